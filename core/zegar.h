#pragma once

#include "ustawienia.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace czasomer {

// A moment on the monotonic clock, which no clock change moves.
using Chwila = std::chrono::steady_clock::time_point;
// The moment in nanoseconds, as the records keep it.
inline std::int64_t nanosekundy(Chwila c) {
    return c.time_since_epoch() / std::chrono::nanoseconds(1);
}

// Both clocks read at the same moment.
struct Odczyt {
    double czasDnia = 0; // local time of day, seconds since midnight
    Chwila monotoniczny{};
};

// The stopwatch's time source: the wall clock gives each record's time of
// day, the monotonic clock every interval and the elapsed time.
using ZrodloCzasu = std::function<Odczyt()>;

// The system clocks: the local time of day to the microsecond, and steady_clock.
Odczyt odczytZegarow();

// The local time of day of a wall-clock moment; a leap second stays inside the day.
double czasDniaLokalny(std::chrono::system_clock::time_point t);

// A local time of day (seconds since midnight, as Odczyt gives it) to the
// whole second, in the regional time format: the clock's text.
std::string strCzasZegara(double czasDnia, const UstawieniaRegionalne& u);
std::string strGodzina(int godzina, int minuta, int sekunda, const UstawieniaRegionalne& u);

// A time format with its time-zone token ("t", "tt", ...) removed, together
// with the brackets, separators and spaces that belonged to it: "H:mm:ss (t)",
// "HH:mm:ss, t" and "t HH:mm:ss" all give the hours, minutes and seconds alone.
// Quoted text is left as it is.
std::string bezStrefyCzasu(std::string_view format);

// The timestamp of an input event: the display server's monotonic clock in
// milliseconds, wrapping at 2^32, as X11 and Wayland give it.
struct ZnacznikZdarzenia {
    std::uint32_t ms = 0;
};

// How old an event may be when its press is handled; an older timestamp is
// taken as coming from another clock.
inline constexpr std::chrono::seconds NajstarszeZdarzenie{60};

// The moment on our monotonic clock at which an event with this timestamp
// happened, seen at `teraz`; nothing when it would lie in the future or more
// than NajstarszeZdarzenie in the past.
std::optional<Chwila> chwilaZdarzenia(ZnacznikZdarzenia znacznik, Chwila teraz);

// A moment that another process of this machine read on the same monotonic
// clock: a press sent from the command line, stamped first thing there.
struct ChwilaPolecenia {
    Chwila chwila{};
};

// How old such a moment may be when its press is handled.
inline constexpr std::chrono::seconds NajstarszePolecenie{2};

// The moment itself, seen at `teraz`; nothing when it lies in the future or
// more than NajstarszePolecenie in the past.
std::optional<Chwila> chwilaPolecenia(ChwilaPolecenia polecenie, Chwila teraz);

} // namespace czasomer
