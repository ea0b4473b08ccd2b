/*
 * Grabs one key combination on the root window of each X screen and tells a first key press from
 * auto-repeat, by reading raw xcb events before Qt handles them. A single object, made at first
 * use, holds the grab, a table of the keys that are down and a ring of the latest presses; the
 * free functions at the end forward to it, or fall back where there is no X11 connection. A raw
 * press updates the table and the ring, and runs the callback if it is the grabbed combination.
 * Qt's own key event comes later and is matched against the ring.
 */
#include "klawiatura_x11.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QtGui/qguiapplication_platform.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <sys/socket.h>
#include <utility>
#include <vector>
#include <xcb/xcb.h>
// The XKB header names a field "explicit", a word of C++.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

namespace czasomer::ui {

namespace {

// Qt's modifiers as the X server's modifier mask.
std::uint16_t maskaX11(Qt::KeyboardModifiers qt) {
    // Alt as Mod1 and Meta as Mod4 is the usual arrangement of X keyboards and is taken as fixed:
    // the server is not asked. Modifiers outside this table, such as Qt's keypad flag, are
    // dropped.
    const std::pair<Qt::KeyboardModifier, std::uint16_t> maski[] = {
        {Qt::ShiftModifier, XCB_MOD_MASK_SHIFT},
        {Qt::ControlModifier, XCB_MOD_MASK_CONTROL},
        {Qt::AltModifier, XCB_MOD_MASK_1},
        {Qt::MetaModifier, XCB_MOD_MASK_4},
    };
    std::uint16_t maska = 0;
    for (const auto& [modyfikator, x11] : maski) {
        if (qt & modyfikator) {
            maska |= x11;
        }
    }
    return maska;
}

constexpr std::uint32_t XK_Num_Lock = 0xff7f;
constexpr std::uint32_t XK_Scroll_Lock = 0xff14;

// The keysym of a key as Qt names it; 0 for a key without one here.
std::uint32_t symbolKlawisza(Qt::Key klawisz) {
    const int k = klawisz;
    if (k >= Qt::Key_A && k <= Qt::Key_Z) {
        // Keysyms of letters are those of the unshifted, small letter, while Qt's codes are the
        // capitals: Key_C is 0x43 and gives 0x63. This test has to precede the next one, whose
        // range also covers A to Z.
        return static_cast<std::uint32_t>(k - Qt::Key_A + 'a');
    }
    if (k >= Qt::Key_Space && k <= Qt::Key_AsciiTilde) {
        // In printable ASCII the keysym equals the character code, as Qt's key code does.
        return static_cast<std::uint32_t>(k);
    }
    if (k >= Qt::Key_F1 && k <= Qt::Key_F35) {
        // The function keys are consecutive in both numberings, so F12 gives 0xffbe + 11 = 0xffc9.
        return static_cast<std::uint32_t>(0xffbe + (k - Qt::Key_F1));
    }
    struct Para {
        Qt::Key qt;
        std::uint32_t x;
    };
    static constexpr std::array<Para, 19> Inne{{
        {Qt::Key_Escape, 0xff1b},
        {Qt::Key_Tab, 0xff09},
        {Qt::Key_Backspace, 0xff08},
        {Qt::Key_Return, 0xff0d},
        {Qt::Key_Enter, 0xff8d},
        {Qt::Key_Insert, 0xff63},
        {Qt::Key_Delete, 0xffff},
        {Qt::Key_Pause, 0xff13},
        {Qt::Key_Print, 0xff61},
        {Qt::Key_Home, 0xff50},
        {Qt::Key_End, 0xff57},
        {Qt::Key_Left, 0xff51},
        {Qt::Key_Up, 0xff52},
        {Qt::Key_Right, 0xff53},
        {Qt::Key_Down, 0xff54},
        {Qt::Key_PageUp, 0xff55},
        {Qt::Key_PageDown, 0xff56},
        {Qt::Key_Menu, 0xff67},
        {Qt::Key_MediaPlay, 0x1008ff14},
    }};
    const auto p = std::find_if(Inne.begin(), Inne.end(), [k](const Para& a) { return a.qt == k; });
    return p == Inne.end() ? 0 : p->x;
}

// The constructor fills korzenie_ before it installs the filter, since matching an event with the
// grab needs the list of roots. Access is through klawiatura(), which makes one instance.
class KlawiaturaX11 final : public QAbstractNativeEventFilter {
public:
    explicit KlawiaturaX11(xcb_connection_t* polaczenie) : polaczenie_(polaczenie) {
        // Qt has taken the XKB extension into use on this connection; a held
        // key then sends presses alone, and its one release when it goes up.
        const auto flaga = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
        // The answer itself is not used, but it has to be collected and freed, or xcb would keep
        // it queued. A failed request gives null, which free() accepts.
        std::free(xcb_xkb_per_client_flags_reply(
            polaczenie_,
            xcb_xkb_per_client_flags(polaczenie_, XCB_XKB_ID_USE_CORE_KBD, flaga, flaga, 0, 0, 0),
            nullptr));
        for (auto it = xcb_setup_roots_iterator(xcb_get_setup(polaczenie_)); it.rem > 0;
             xcb_screen_next(&it)) {
            korzenie_.push_back(it.data->root);
        }
        qApp->installNativeEventFilter(this);
    }

    bool powtorzenie(const QKeyEvent& zdarzenie) const {
        if (zdarzenie.type() != QEvent::KeyPress) {
            return false; // every release is the key going up
        }
        // Qt hands key events on later than it reads them: the press is
        // looked for among the latest ones, newest first.
        for (std::size_t i = 0; i < ostatnie_.size(); ++i) {
            // nastepny_ is the slot written next, so the newest press lies just before it. Adding
            // the size first keeps the unsigned sum from going below zero: with nastepny_ and i
            // both 0, the slot is (0 + 64 - 1) % 64 = 63.
            const Nacisniecie& n =
                ostatnie_[(nastepny_ + ostatnie_.size() - 1 - i) % ostatnie_.size()];
            // Key and time must both agree, as two keys can go down within one millisecond. X
            // timestamps have 32 bits and Qt's has more, hence the cast.
            if (n.klawisz == zdarzenie.nativeScanCode() &&
                n.czas == static_cast<std::uint32_t>(zdarzenie.timestamp())) {
                return n.powtorzenie;
            }
        }
        // The press is not in the ring: over 64 newer ones have pushed it out, or it did not come
        // through the filter. Qt's own flag decides then.
        return zdarzenie.isAutoRepeat();
    }

    // The earlier grab is given up first, so whenever this returns anything but Chwycony, nothing
    // is grabbed and no callback is held.
    ChwytX11 chwytaj(QKeyCombination kombinacja,
                     std::function<void(ZnacznikZdarzenia)> nacisniety) {
        zwolnij();
        const std::uint32_t symbol = symbolKlawisza(kombinacja.key());
        const Mapa mapa = czytajMape();
        // Symbol 0 must not be looked up: unused places in the server's table hold 0 too, and the
        // search would return some unrelated key.
        const xcb_keycode_t klawisz = symbol == 0 ? 0 : mapa.klawisz(symbol);
        if (klawisz == 0) {
            return ChwytX11::BezKlawisza;
        }
        const std::uint16_t modyfikatory = maskaX11(kombinacja.keyboardModifiers());
        const std::array<std::uint16_t, 3> zamki{XCB_MOD_MASK_LOCK,
                                                 mapa.maskaModyfikatora(XK_Num_Lock),
                                                 mapa.maskaModyfikatora(XK_Scroll_Lock)};
        // Kept for naszSkrot, which leaves these bits out when it compares an event's state.
        zamki_ = 0;
        for (std::uint16_t z : zamki) {
            zamki_ |= z;
        }
        // Every combination of the lock keys that are on, on every screen.
        std::vector<xcb_void_cookie_t> prosby;
        std::vector<std::uint16_t> stany;
        // Each bit of podzbior stands for one lock key. With Ctrl (0x04), Caps Lock 0x02, Num Lock
        // 0x10 and a Scroll Lock that sets no modifier, subset 3 gives 0x16, while subset 4 gives
        // 0x04 once more and is skipped; four states remain of the eight.
        for (unsigned podzbior = 0; podzbior < 8; ++podzbior) {
            std::uint16_t stan = modyfikatory;
            for (unsigned i = 0; i < zamki.size(); ++i) {
                if ((podzbior & (1u << i)) != 0) {
                    stan |= zamki[i];
                }
            }
            if (std::find(stany.begin(), stany.end(), stan) != stany.end()) {
                continue; // a lock key without a modifier of its own
            }
            stany.push_back(stan);
            // Reported to the root even when one of our own windows has the
            // focus (owner_events off): it is the shortcut there too.
            for (xcb_window_t korzen : korzenie_) {
                // The grabs are all sent before an answer is awaited, which spares a round trip
                // for each. With both modes asynchronous, the server freezes neither keyboard nor
                // pointer while the key is held.
                prosby.push_back(xcb_grab_key_checked(polaczenie_, 0, korzen, stan, klawisz,
                                                      XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
            }
        }
        bool zajety = false;
        // The loop goes on after a first failure, so that each request's error is fetched and
        // freed here instead of remaining with xcb.
        for (const xcb_void_cookie_t prosba : prosby) {
            if (xcb_generic_error_t* blad = xcb_request_check(polaczenie_, prosba)) {
                zajety = true;
                std::free(blad);
            }
        }
        // Stored before the outcome is looked at, because zwolnij works from these fields: if one
        // state was refused, it undoes the grabs that did succeed. Releasing a state that was not
        // obtained has no effect.
        klawisz_ = klawisz;
        modyfikatory_ = modyfikatory;
        stany_ = stany;
        if (zajety) {
            zwolnij();
            return ChwytX11::Zajety;
        }
        kombinacja_ = kombinacja;
        nacisniety_ = std::move(nacisniety);
        return ChwytX11::Chwycony;
    }

    // May be called at any time; with klawisz_ at 0 there is nothing to release on the server.
    void zwolnij() {
        if (klawisz_ != 0) {
            for (std::uint16_t stan : stany_) {
                for (xcb_window_t korzen : korzenie_) {
                    xcb_ungrab_key(polaczenie_, klawisz_, korzen, stan);
                }
            }
            // Without the flush the requests could wait in xcb's output buffer, and the
            // combination would stay taken from other programs meanwhile.
            xcb_flush(polaczenie_);
        }
        klawisz_ = 0;
        stany_.clear();
        nacisniety_ = nullptr;
    }

    // Returning true keeps an event from Qt. Just the presses and releases of the grabbed
    // combination are held back; the rest is observed and passed on.
    bool nativeEventFilter(const QByteArray& rodzaj, void* wiadomosc, qintptr*) override {
        if (rodzaj != "xcb_generic_event_t") {
            return false;
        }
        auto* zdarzenie = static_cast<xcb_generic_event_t*>(wiadomosc);
        // The top bit marks an event sent by another client, so it is masked off to get the type:
        // 0x82 becomes 2, a key press.
        switch (zdarzenie->response_type & 0x7f) {
        case XCB_KEY_PRESS: {
            auto* k = reinterpret_cast<xcb_key_press_event_t*>(zdarzenie);
            // Read before the mark is set: a key already marked as down has had no release since,
            // so this press is a repeat.
            const bool powtorzone = wcisniete_[k->detail];
            wcisniete_[k->detail] = true;
            ostatnie_[nastepny_] = {k->detail, k->time, powtorzone};
            nastepny_ = (nastepny_ + 1) % ostatnie_.size();
            if (naszSkrot(k->event, k->detail, k->state)) {
                if (!powtorzone && nacisniety_) {
                    // A copy is called, because the callback may itself release or change the
                    // grab, which replaces nacisniety_ while it is still running.
                    const auto wywolaj = nacisniety_;
                    wywolaj(ZnacznikZdarzenia{k->time});
                }
                // Repeats of the shortcut are held back from Qt as well, though they do not run
                // the callback.
                return true;
            }
            return false;
        }
        case XCB_KEY_RELEASE: {
            auto* k = reinterpret_cast<xcb_key_release_event_t*>(zdarzenie);
            // Cleared whether or not the key is the shortcut's, so that the next press of it
            // counts as a new one.
            wcisniete_[k->detail] = false;
            return naszSkrot(k->event, k->detail, k->state);
        }
        case XCB_FOCUS_IN:
        case XCB_FOCUS_OUT:
            // Keys released while another window had the focus never told us.
            wcisniete_.fill(false);
            return false;
        case XCB_MAPPING_NOTIFY:
            // Another layout may put the combination on another key.
            if (klawisz_ != 0 && nacisniety_) {
                // Copied first, since chwytaj begins with zwolnij, and that empties nacisniety_.
                auto wywolaj = nacisniety_;
                chwytaj(kombinacja_, std::move(wywolaj));
            }
            return false;
        default:
            return false;
        }
    }

private:
    // A copy of the server's keyboard and modifier tables, read afresh for each grab. symbole
    // holds naKlawisz symbols for each keycode in turn, beginning with keycode pierwszy.
    struct Mapa {
        xcb_keycode_t pierwszy = 0;
        std::uint8_t naKlawisz = 0;
        std::vector<xcb_keysym_t> symbole;
        // The keys of each of the eight modifiers, naModyfikator a modifier.
        int naModyfikator = 0;
        std::vector<xcb_keycode_t> modyfikatory;

        xcb_keycode_t klawisz(std::uint32_t symbol) const {
            for (std::size_t i = 0; i < symbole.size(); ++i) {
                if (symbole[i] == symbol) {
                    // The row number gives the key: with pierwszy 8 and 7 symbols a key, index 212
                    // is in row 30, so keycode 38. The lowest keycode carrying the symbol wins, in
                    // whichever column it stands.
                    return static_cast<xcb_keycode_t>(pierwszy + i / naKlawisz);
                }
            }
            // X keycodes begin at 8, so 0 is free to mean that no key has the symbol.
            return 0;
        }

        // The modifier bit that a lock key sets; 0 when it sets none.
        std::uint16_t maskaModyfikatora(std::uint32_t symbol) const {
            const xcb_keycode_t szukany = klawisz(symbol);
            for (std::size_t i = 0; szukany != 0 && i < modyfikatory.size(); ++i) {
                if (modyfikatory[i] == szukany) {
                    // The rows run Shift, Lock, Control, Mod1 to Mod5, in the order of the mask
                    // bits. With 4 keys a modifier, index 17 is in row 4 and gives 0x10, Mod2.
                    // When naModyfikator is 0 the list is empty and the division is not reached.
                    return static_cast<std::uint16_t>(1u << (i / std::size_t(naModyfikator)));
                }
            }
            return 0;
        }
    };

    Mapa czytajMape() const {
        Mapa mapa;
        const xcb_setup_t* ustawienia = xcb_get_setup(polaczenie_);
        mapa.pierwszy = ustawienia->min_keycode;
        // Keycodes lie between 8 and 255, so the count is at most 248 and fits the request's
        // single byte.
        const int ile = ustawienia->max_keycode - ustawienia->min_keycode + 1;
        // Both asked for before either answer is awaited: one round trip.
        const auto klawiatura =
            xcb_get_keyboard_mapping(polaczenie_, mapa.pierwszy, static_cast<std::uint8_t>(ile));
        const auto modyfikatory = xcb_get_modifier_mapping(polaczenie_);
        // Without this answer the list stays empty, and Num Lock and Scroll Lock count as setting
        // no modifier.
        if (xcb_get_modifier_mapping_reply_t* m =
                xcb_get_modifier_mapping_reply(polaczenie_, modyfikatory, nullptr)) {
            mapa.naModyfikator = m->keycodes_per_modifier;
            const xcb_keycode_t* k = xcb_get_modifier_mapping_keycodes(m);
            mapa.modyfikatory.assign(k, k + xcb_get_modifier_mapping_keycodes_length(m));
            std::free(m);
        }
        xcb_get_keyboard_mapping_reply_t* odpowiedz =
            xcb_get_keyboard_mapping_reply(polaczenie_, klawiatura, nullptr);
        if (odpowiedz) {
            mapa.naKlawisz = odpowiedz->keysyms_per_keycode;
            const xcb_keysym_t* s = xcb_get_keyboard_mapping_keysyms(odpowiedz);
            mapa.symbole.assign(s, s + xcb_get_keyboard_mapping_keysyms_length(odpowiedz));
            std::free(odpowiedz);
        }
        // naKlawisz is a divisor in klawisz() and must not be 0. With no answer the table is
        // empty, each lookup gives 0, and chwytaj reports BezKlawisza.
        if (mapa.naKlawisz == 0) {
            mapa.symbole.clear();
            mapa.naKlawisz = 1;
        }
        return mapa;
    }

    // Num Lock and mouse button bits fall away before the comparison: state 0x16 leaves 0x04,
    // plain Ctrl. The window must be a root, which is where the grab reports; the same keys sent
    // to an ordinary window are not taken for it.
    bool naszSkrot(xcb_window_t okno, xcb_keycode_t klawisz, std::uint16_t stan) const {
        constexpr std::uint16_t Modyfikatory =
            XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;
        return klawisz_ != 0 && klawisz == klawisz_ &&
               (stan & Modyfikatory & ~zamki_) == modyfikatory_ &&
               std::find(korzenie_.begin(), korzenie_.end(), okno) != korzenie_.end();
    }

    struct Nacisniecie {
        std::uint32_t klawisz = 0;
        std::uint32_t czas = 0;
        bool powtorzenie = false;
    };

    xcb_connection_t* polaczenie_;
    std::vector<xcb_window_t> korzenie_;
    // Indexed by keycode, which has 8 bits, so 256 places cover them all.
    std::array<bool, 256> wcisniete_{};
    std::array<Nacisniecie, 64> ostatnie_{};
    std::size_t nastepny_ = 0;
    // 0 means that nothing is grabbed; zwolnij, naszSkrot and the mapping change all test it.
    xcb_keycode_t klawisz_ = 0;
    std::uint16_t modyfikatory_ = 0;
    std::uint16_t zamki_ = 0;
    // The distinct modifier states that were grabbed; zwolnij has to release exactly these.
    std::vector<std::uint16_t> stany_;
    QKeyCombination kombinacja_;
    std::function<void(ZnacznikZdarzenia)> nacisniety_;
};

KlawiaturaX11* klawiatura() {
    // The result is kept for good, null included, so the first call has to come after the
    // application object exists.
    static KlawiaturaX11* jedyna = []() -> KlawiaturaX11* {
        auto* x11 =
            qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        if (!x11 || !x11->connection()) {
            return nullptr;
        }
        // Lives as long as the program: Qt calls it until its connection closes.
        return new KlawiaturaX11(x11->connection());
    }();
    return jedyna;
}

} // namespace

// The size is raised, not lowered. The system may grant less than was asked for, and a failure
// leaves the buffer as it was, which costs speed alone. The filter object is not created by this.
void buforDoSerweraX11(int bajtow) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) {
        return;
    }
    const int gniazdo = xcb_get_file_descriptor(x11->connection());
    int teraz = 0;
    socklen_t dlugosc = sizeof teraz;
    if (getsockopt(gniazdo, SOL_SOCKET, SO_SNDBUF, &teraz, &dlugosc) == 0 && teraz < bajtow) {
        setsockopt(gniazdo, SOL_SOCKET, SO_SNDBUF, &bajtow, sizeof bajtow);
    }
}

bool powtorzenieKlawisza(const QKeyEvent& zdarzenie) {
    if (KlawiaturaX11* k = klawiatura()) {
        return k->powtorzenie(zdarzenie);
    }
    return zdarzenie.isAutoRepeat();
}

// Without X11 the callback is dropped. Otherwise it runs inside Qt's native event filter, before
// Qt goes on to further events.
ChwytX11 chwycX11(QKeyCombination kombinacja, std::function<void(ZnacznikZdarzenia)> nacisniety) {
    KlawiaturaX11* k = klawiatura();
    return k ? k->chwytaj(kombinacja, std::move(nacisniety)) : ChwytX11::BezX11;
}

void puscX11() {
    if (KlawiaturaX11* k = klawiatura()) {
        k->zwolnij();
    }
}

} // namespace czasomer::ui
