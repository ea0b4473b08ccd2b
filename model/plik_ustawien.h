#pragma once

#include <QString>

namespace czasomer::ui {

// The settings kept between runs, in $XDG_CONFIG_HOME/czasomer/czasomer.conf:
// the global shortcut, the sounds, the sharing and its key.
QString plikUstawien();
// Makes the settings' folder and file, the file its owner's alone to read,
// before anything is written into it; an older file is tightened so. Called
// before every QSettings write: the sharing key is a secret.
void przygotujUstawienia(const QString& plik);

} // namespace czasomer::ui
