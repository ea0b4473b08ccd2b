#pragma once

#include <optional>

namespace czasomer::ui {

// What the program does before its windows: --help and --version (Polish
// texts, no display needed), and a display that cannot be reached, told in one
// Polish line on standard error. Gives the exit status when the program is to
// end here, nothing when its windows are to open.
std::optional<int> przedOknami(int argc, char** argv);

// Closes the connection through which przedOknami found the X display. It is
// kept open until the windows have their own: an X server resets when its
// last client leaves, and a connection made during that reset fails.
void poOtwarciuEkranu();

} // namespace czasomer::ui
