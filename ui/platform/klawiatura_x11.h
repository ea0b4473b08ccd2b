#pragma once

#include "core/zegar.h"

#include <QKeyCombination>

#include <functional>

class QKeyEvent;

namespace czasomer::ui {

// Whether a key event repeats a key held down. On X11 the server is asked to
// tell a held key by its down state (XKB's detectable auto-repeat), and each
// key's state is followed here, so that two real presses are always two,
// however close; elsewhere the window system's own flag tells.
bool powtorzenieKlawisza(const QKeyEvent& zdarzenie);

// The X connection's send buffer made at least this large (as the system
// allows), so that a frame of large digits goes out without the program
// waiting for the server to read it. Nothing without X11.
void buforDoSerweraX11(int bajtow);

// A key combination grabbed on every X11 screen, for every state of the lock
// keys (Caps Lock, Num Lock, Scroll Lock), so that it reaches the program
// whichever window has the focus. A key held down is one press; the press
// carries the X event's timestamp. One combination at a time.
enum class ChwytX11 {
    Chwycony,    // grabbed
    Zajety,      // another program holds it
    BezKlawisza, // no key of the keyboard gives it
    BezX11       // the program does not run on X11
};
ChwytX11 chwycX11(QKeyCombination kombinacja, std::function<void(ZnacznikZdarzenia)> nacisniety);
void puscX11();

} // namespace czasomer::ui
