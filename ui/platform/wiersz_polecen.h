#pragma once

#include "core/zegar.h"

#include <QString>

#include <optional>

namespace czasomer::ui {

struct PrzedOknami {
    std::optional<int> koniec; // the exit status when the program is to end here
    bool nacisnij = false;     // the windows, once open, start a run
    QString lista = {};        // a start list file the windows, once open, read
};

// What the program does before its windows: --help and --version (Polish
// texts, no display needed); --zapis, --zatrzymaj and --pokaz, sent to the
// copy that runs, with `wywolanie`, the moment the program started; and a
// display that cannot be reached, told in one Polish line on standard error.
// With no copy running, --zapis opens the windows to start a run at once,
// --pokaz opens them, and --zatrzymaj ends with a Polish line and status 1.
// A file named is a start list: sent to the copy that runs, or read by the
// windows once open.
PrzedOknami przedOknami(int argc, char** argv, Chwila wywolanie);

// Closes the connection through which przedOknami found the X display. It is
// kept open until the windows have their own: an X server resets when its
// last client leaves, and a connection made during that reset fails.
void poOtwarciuEkranu();

} // namespace czasomer::ui
