// Another X client beside the program, for the end-to-end runs:
//   czasomer_klient_x11 chwyc              grabs Ctrl+Alt+Space on the root window,
//                                          prints "chwycono" and holds the grab
//                                          until standard input closes
//   czasomer_klient_x11 skrot N MS         presses Ctrl+Alt+Space N times through
//                                          XTest, MS milliseconds apart, Num Lock on
//                                          for the second half
//   czasomer_klient_x11 alts N MS          presses Alt+S N times, MS milliseconds apart
//   czasomer_klient_x11 trzymaj MS         holds Ctrl+Alt+Space down for MS milliseconds,
//                                          long enough for the server to repeat it
// For each press both print the monotonic clock in nanoseconds just before its
// key went down and once the server had handled it, and whether Num Lock was on.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <unistd.h>

namespace {

long long teraz() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000000000LL + t.tv_nsec;
}

void klawisz(Display* ekran, KeySym symbol, bool wcisniety) {
    XTestFakeKeyEvent(ekran, XKeysymToKeycode(ekran, symbol), wcisniety ? True : False, 0);
}

bool numLock(Display* ekran) {
    unsigned stan = 0;
    XkbGetIndicatorState(ekran, XkbUseCoreKbd, &stan);
    return (stan & 2u) != 0; // Num Lock is the second indicator
}

int chwyc(Display* ekran) {
    XGrabKey(ekran, XKeysymToKeycode(ekran, XK_space), ControlMask | Mod1Mask,
             DefaultRootWindow(ekran), True, GrabModeAsync, GrabModeAsync);
    XSync(ekran, False);
    std::puts("chwycono");
    std::fflush(stdout);
    char bufor[64];
    while (read(0, bufor, sizeof bufor) > 0) {
    }
    return 0;
}

// One press of Ctrl+Alt+Space (global) or Alt+S, its key held for `ms`; prints
// the moments around its key going down.
void nacisnij(Display* ekran, bool globalny, int ms) {
    const KeySym glowny = globalny ? XK_space : XK_s;
    if (globalny) {
        klawisz(ekran, XK_Control_L, true);
    }
    klawisz(ekran, XK_Alt_L, true);
    XSync(ekran, False);
    const long long przed = teraz();
    klawisz(ekran, glowny, true);
    XSync(ekran, False);
    const long long po = teraz();
    usleep(static_cast<useconds_t>(ms) * 1000);
    klawisz(ekran, glowny, false);
    klawisz(ekran, XK_Alt_L, false);
    if (globalny) {
        klawisz(ekran, XK_Control_L, false);
    }
    XSync(ekran, False);
    std::printf("%lld %lld %d\n", przed, po, numLock(ekran) ? 1 : 0);
    std::fflush(stdout);
}

int naciskaj(Display* ekran, int ile, int odstepMs, bool globalny) {
    for (int i = 0; i < ile; ++i) {
        if (globalny && i == ile / 2 && !numLock(ekran)) {
            klawisz(ekran, XK_Num_Lock, true);
            klawisz(ekran, XK_Num_Lock, false);
            XSync(ekran, False);
        }
        nacisnij(ekran, globalny, 0);
        usleep(static_cast<useconds_t>(odstepMs) * 1000);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    Display* ekran = XOpenDisplay(nullptr);
    if (!ekran) {
        std::fputs("no display\n", stderr);
        return 1;
    }
    if (argc == 2 && std::strcmp(argv[1], "chwyc") == 0) {
        return chwyc(ekran);
    }
    if (argc == 4 && (std::strcmp(argv[1], "skrot") == 0 || std::strcmp(argv[1], "alts") == 0)) {
        return naciskaj(ekran, std::atoi(argv[2]), std::atoi(argv[3]),
                        std::strcmp(argv[1], "skrot") == 0);
    }
    if (argc == 3 && std::strcmp(argv[1], "trzymaj") == 0) {
        nacisnij(ekran, true, std::atoi(argv[2]));
        return 0;
    }
    std::fputs("usage: czasomer_klient_x11 chwyc | skrot N MS | alts N MS | trzymaj MS\n", stderr);
    return 2;
}
