#pragma once

#include "ustawienia.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace czasomer {

// The texts of the big readout. Everything it shows comes from the elapsed
// time as shown, in whole tenths of a second (rounded as the main window's
// elapsed-time label rounds), so that all its texts change together.
std::int64_t dziesiateSekundy(double sekundy);

// "mm:ss,s" under an hour, "h:mm:ss,s" from an hour on (the hours go on past
// 24), with the locale's decimal separator: "00:59,9", "1:00:00,0".
std::string strCzasWyswietlacza(std::int64_t dziesiate, const UstawieniaRegionalne& u);

// A competitor's time as hand timing gives it: h:mm:ss,s, the tenths
// rounded up ("0:00:12,4" for 12.31 s); a time before the start with a
// minus sign ("−0:00:05,0").
std::string strCzasZawodnika(std::int64_t ns, const UstawieniaRegionalne& u);

// A difference between two splits, to the tenth: "−0,8 s" (a true minus
// sign), "+1,2 s", "0,0 s".
std::string strRoznica(double sekundy, const UstawieniaRegionalne& u);

// A target time: "m:ss" under an hour, "h:mm:ss" from one on ("5:00").
std::string strCzasDocelowy(std::int64_t sekundy);
// The longest target time, in seconds: 99 hours.
inline constexpr std::int32_t NajdluzszyCzasDocelowy = 99 * 3600;
// A target time as the user types it: "5:00", "1:30:00", "90" (seconds),
// spaces around it allowed; nothing for any other text, for 0 and for more
// than NajdluzszyCzasDocelowy.
std::optional<std::int32_t> czytajCzasDocelowy(std::string_view tekst);

// How the run stands against its target time.
struct StanCelu {
    enum class Rodzaj {
        Brak,     // no target
        Przed,    // time left
        Koncowka, // the last minute, or the last fifth when that is shorter
        Po,       // past the target
    };
    Rodzaj rodzaj = Rodzaj::Brak;
    // "Zostało 0:45", "Po czasie +0:12"; empty without a target.
    std::string tekst;
    bool operator==(const StanCelu&) const = default;
};
// The time left counts whole seconds up ("Zostało 0:01" until the target),
// the time over it whole seconds down ("Po czasie +0:00" in its first second).
StanCelu stanCelu(std::int64_t dziesiate, std::optional<std::int32_t> celSekund);

} // namespace czasomer
