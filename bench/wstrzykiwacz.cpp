// Presses the real program's buttons through XTest at planned moments of the
// monotonic clock and prints, for each press, the wall-clock moment at which
// it was sent, so that bench/accuracy can compare it with the file.
//   czasomer_wstrzykiwacz losowo N SEED X Y   N presses 40-400 ms apart: Alt+S, or a
//                                             click at X,Y (pressed for 20-60 ms)
//   czasomer_wstrzykiwacz zajety N SEED       N times: a key typed into the list, so
//                                             that the next press rebuilds it, a press,
//                                             and a second press 10 ms after it
//   czasomer_wstrzykiwacz zapis N SEED WINDOW N times: Ctrl+S in WINDOW, a press 5 ms
//                                             later, and Return for the message 400 ms on
//   czasomer_wstrzykiwacz zapelnij N          N presses of Alt+S at full speed, unmeasured
//   czasomer_wstrzykiwacz rowno N MS [KEY]    N presses of Alt+S (Alt+KEY, a keysym name)
//                                             MS milliseconds apart, unmeasured
//   czasomer_wstrzykiwacz numery N MS FIRST [KEY]  N numbers typed with Return (or
//                                             KEY, a keysym name), MS milliseconds apart:
//                                             FIRST, FIRST + 1 ..., unmeasured
//   czasomer_wstrzykiwacz menu N MS KEY       N times the Menu key, and KEY (a keysym
//                                             name) MS/2 later, MS apart, unmeasured
// Output: one line per measured press, "SECONDS.NANOSECONDS KIND" (k key, m mouse,
// a the press that rebuilds, b the press behind it, z the press during a save).
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>
#include <string>

namespace {

Display* ekran = nullptr;

void czekajDo(const timespec& kiedy) {
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &kiedy, nullptr) != 0) {
    }
}

timespec teraz() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t;
}

timespec dodaj(timespec t, long ms) {
    t.tv_nsec += (ms % 1000) * 1000000L;
    t.tv_sec += ms / 1000 + t.tv_nsec / 1000000000L;
    t.tv_nsec %= 1000000000L;
    return t;
}

void klawisz(KeySym symbol, bool wcisniety) {
    XTestFakeKeyEvent(ekran, XKeysymToKeycode(ekran, symbol), wcisniety ? True : False, 0);
}

// Alt+S (or Alt with another key) whole; the moment printed is that of the
// key going down.
void altS(const char* rodzaj, KeySym symbol = XK_s) {
    klawisz(XK_Alt_L, true);
    timespec sciana{};
    clock_gettime(CLOCK_REALTIME, &sciana);
    klawisz(symbol, true);
    XFlush(ekran);
    klawisz(symbol, false);
    klawisz(XK_Alt_L, false);
    XFlush(ekran);
    if (rodzaj) {
        std::printf("%lld.%09ld %s\n", static_cast<long long>(sciana.tv_sec), sciana.tv_nsec,
                    rodzaj);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: see the top of bench/wstrzykiwacz.cpp\n");
        return 2;
    }
    ekran = XOpenDisplay(nullptr);
    if (!ekran) {
        std::fprintf(stderr, "no X display\n");
        return 2;
    }
    const std::string tryb = argv[1];
    const int ile = std::atoi(argv[2]);
    std::mt19937 los(argc > 3 ? unsigned(std::atoi(argv[3])) : 1u);

    if (tryb == "zapelnij") {
        // 1.5 ms apart: a key released and pressed again within the same
        // millisecond reads as a key repeat, which counts as no press.
        timespec kiedy = teraz();
        for (int i = 0; i < ile; ++i) {
            kiedy = dodaj(kiedy, i % 2 == 0 ? 1 : 2);
            czekajDo(kiedy);
            altS(nullptr);
        }
    } else if (tryb == "rowno" && argc >= 4) {
        const long odstep = std::atol(argv[3]);
        const KeySym symbol = argc > 4 ? XStringToKeysym(argv[4]) : XK_s;
        if (symbol == NoSymbol) {
            std::fprintf(stderr, "no key named %s\n", argv[4]);
            return 2;
        }
        timespec kiedy = teraz();
        for (int i = 0; i < ile; ++i) {
            kiedy = dodaj(kiedy, odstep);
            czekajDo(kiedy);
            altS(nullptr, symbol);
        }
    } else if (tryb == "numery" && argc >= 5) {
        const long odstep = std::atol(argv[3]);
        const long pierwszy = std::atol(argv[4]);
        const KeySym koniec = argc >= 6 ? XStringToKeysym(argv[5]) : XK_Return;
        timespec kiedy = teraz();
        for (int i = 0; i < ile; ++i) {
            kiedy = dodaj(kiedy, odstep);
            czekajDo(kiedy);
            for (const char c : std::to_string(pierwszy + i)) {
                const KeySym cyfra = XK_0 + KeySym(c - '0');
                klawisz(cyfra, true);
                klawisz(cyfra, false);
            }
            klawisz(koniec, true);
            klawisz(koniec, false);
            XFlush(ekran);
        }
    } else if (tryb == "menu" && argc >= 5) {
        // The context menu opened with the Menu key, and KEY in it half way to the next.
        const long odstep = std::atol(argv[3]);
        const KeySym wybor = XStringToKeysym(argv[4]);
        timespec kiedy = teraz();
        for (int i = 0; i < ile; ++i) {
            kiedy = dodaj(kiedy, odstep);
            czekajDo(kiedy);
            klawisz(XK_Menu, true);
            klawisz(XK_Menu, false);
            XFlush(ekran);
            czekajDo(dodaj(kiedy, odstep / 2));
            klawisz(wybor, true);
            klawisz(wybor, false);
            XFlush(ekran);
        }
    } else if (tryb == "losowo" && argc >= 6) {
        const int x = std::atoi(argv[4]);
        const int y = std::atoi(argv[5]);
        XTestFakeMotionEvent(ekran, -1, x, y, 0);
        XSync(ekran, False);
        std::uniform_int_distribution<long> odstep(40, 400);
        std::uniform_int_distribution<long> przytrzymanie(20, 60);
        std::bernoulli_distribution mysza(0.5);
        timespec kiedy = dodaj(teraz(), 200);
        for (int i = 0; i < ile; ++i) {
            czekajDo(kiedy);
            const long doNastepnego = odstep(los);
            if (mysza(los)) {
                timespec sciana{};
                clock_gettime(CLOCK_REALTIME, &sciana);
                XTestFakeButtonEvent(ekran, 1, True, 0);
                XFlush(ekran);
                std::printf("%lld.%09ld m\n", static_cast<long long>(sciana.tv_sec),
                            sciana.tv_nsec);
                czekajDo(dodaj(kiedy, std::min(przytrzymanie(los), doNastepnego - 15)));
                XTestFakeButtonEvent(ekran, 1, False, 0);
                XFlush(ekran);
            } else {
                altS("k");
            }
            kiedy = dodaj(kiedy, doNastepnego);
        }
    } else if (tryb == "zajety") {
        std::uniform_int_distribution<long> odstep(200, 400);
        timespec kiedy = dodaj(teraz(), 200);
        for (int i = 0; i < ile; ++i) {
            czekajDo(kiedy);
            klawisz(XK_x, true);
            klawisz(XK_x, false);
            XFlush(ekran);
            czekajDo(dodaj(kiedy, 20));
            altS("a");
            czekajDo(dodaj(kiedy, 30));
            altS("b");
            kiedy = dodaj(kiedy, odstep(los));
        }
    } else if (tryb == "zapis" && argc >= 5) {
        // The message box takes the focus; without a window manager it is not
        // given back when the box closes.
        const auto okno = static_cast<Window>(std::strtoul(argv[4], nullptr, 0));
        timespec kiedy = dodaj(teraz(), 200);
        for (int i = 0; i < ile; ++i) {
            czekajDo(kiedy);
            XSetInputFocus(ekran, okno, RevertToParent, CurrentTime);
            klawisz(XK_Control_L, true);
            klawisz(XK_s, true);
            klawisz(XK_s, false);
            klawisz(XK_Control_L, false);
            XFlush(ekran);
            czekajDo(dodaj(kiedy, 5));
            altS("z");
            czekajDo(dodaj(kiedy, 400));
            klawisz(XK_Return, true);
            klawisz(XK_Return, false);
            XFlush(ekran);
            kiedy = dodaj(kiedy, 700);
        }
    } else {
        std::fprintf(stderr, "unknown mode %s\n", tryb.c_str());
        return 2;
    }
    XSync(ekran, False);
    XCloseDisplay(ekran);
    return 0;
}
