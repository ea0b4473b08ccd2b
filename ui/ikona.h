#pragma once

#include <QIcon>
#include <QPixmap>

namespace czasomer::ui {

// The program's clock-face icon, drawn so that it is sharp at every size.
QIcon ikonaZegara();
// The about box's own 32 x 32 picture: a stopwatch.
QPixmap ikonaOProgramie();

} // namespace czasomer::ui
