#pragma once

#include <QString>
#include <QtGlobal>

namespace czasomer {

// The program's modules, each loaded when first used so that what it needs
// (QtMultimedia for the sounds, Qt Network for the shared readout, Qt Print
// Support for the printer) is not even mapped before: czasomer-NAME.so in the
// folder of the window program, the build tree's app/ and the installation's
// libexec/czasomer/ alike. A module stays loaded for the rest of the run.

// The folder they are looked for in (the tests': the build tree's).
void ustawFolderModulow(QString folder);
// Function `funkcja` of module `modul`; nullptr when the module is missing or
// cannot be loaded, with the reason in `blad` (told once on stderr).
QFunctionPointer funkcjaModulu(const char* modul, const char* funkcja, QString* blad = nullptr);

template <class Funkcja>
Funkcja funkcjaModulu(const char* modul, const char* funkcja, QString* blad = nullptr) {
    return reinterpret_cast<Funkcja>(funkcjaModulu(modul, funkcja, blad));
}

} // namespace czasomer
