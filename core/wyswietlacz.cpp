/*
 * Formats times and differences for display, reads a typed target time back into seconds, and
 * tells how a running time stands against that target. Values are first reduced to whole tenths or
 * seconds, and the digits are then taken by integer division, so a carry such as 59.96 s to a full
 * minute comes out right. The functions keep no state; regional settings supply only the decimal
 * separator.
 */
#include "wyswietlacz.h"

#include "formatowanie.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace czasomer {

namespace {

// h:mm:ss or m:ss of whole seconds.
void dopiszMinutySekundy(std::string& out, std::int64_t sekundy, bool dwieCyfryMinut) {
    const std::int64_t godziny = sekundy / 3600;
    const int minuty = int(sekundy / 60 % 60);
    // Hours appear only when there are some, and minutes then take two digits: 3725 gives 1:02:05,
    // while 65 gives 01:05 or 1:05 depending on the flag.
    if (godziny > 0) {
        dopiszCalkowita(out, std::int32_t(godziny));
        out += ':';
        dopiszDwieCyfry(out, minuty);
    } else if (dwieCyfryMinut) {
        dopiszDwieCyfry(out, minuty);
    } else {
        dopiszCalkowita(out, minuty);
    }
    out += ':';
    dopiszDwieCyfry(out, int(sekundy % 60));
}

} // namespace

std::int64_t dziesiateSekundy(double sekundy) {
    return std::max<std::int64_t>(0, std::llround(sekundy * 10));
}

std::string strCzasZawodnika(std::int64_t ns, const UstawieniaRegionalne& u) {
    constexpr std::int64_t Dziesiata = 100'000'000;
    std::string tekst = ns < 0 ? "\u2212" : "";
    // The negation is done unsigned, because the smallest 64-bit value has no positive signed
    // counterpart.
    const std::uint64_t bez = ns < 0 ? 0 - std::uint64_t(ns) : std::uint64_t(ns);
    // Up for a time after the start; a time before it, up towards the start.
    const std::uint64_t d = ns < 0 ? bez / Dziesiata : (bez + Dziesiata - 1) / Dziesiata;
    const std::uint64_t sekundy = d / 10;
    dopiszCalkowita(tekst, std::int32_t(std::min<std::uint64_t>(sekundy / 3600, INT32_MAX)));
    tekst += ':';
    dopiszDwieCyfry(tekst, int(sekundy / 60 % 60));
    tekst += ':';
    dopiszDwieCyfry(tekst, int(sekundy % 60));
    tekst += u.separatorDziesietny;
    tekst += char('0' + d % 10);
    return tekst;
}

std::string strCzasWyswietlacza(std::int64_t dziesiate, const UstawieniaRegionalne& u) {
    std::string tekst;
    dopiszMinutySekundy(tekst, dziesiate / 10, true);
    tekst += u.separatorDziesietny;
    tekst += char('0' + dziesiate % 10);
    return tekst;
}

std::string strRoznica(double sekundy, const UstawieniaRegionalne& u) {
    // Rounding comes before the choice of sign, so a difference of 0.04 s or -0.04 s shows as
    // plain zero without one.
    const std::int64_t d = std::llround(sekundy * 10);
    std::string tekst = d < 0 ? "\u2212" : d > 0 ? "+" : "";
    const std::int64_t bez = d < 0 ? -d : d;
    dopiszCalkowita(tekst, std::int32_t(bez / 10));
    tekst += u.separatorDziesietny;
    tekst += char('0' + bez % 10);
    tekst += " s";
    return tekst;
}

std::string strCzasDocelowy(std::int64_t sekundy) {
    std::string tekst;
    dopiszMinutySekundy(tekst, sekundy, false);
    return tekst;
}

std::optional<std::int32_t> czytajCzasDocelowy(std::string_view tekst) {
    while (!tekst.empty() && tekst.front() == ' ') {
        tekst.remove_prefix(1);
    }
    while (!tekst.empty() && tekst.back() == ' ') {
        tekst.remove_suffix(1);
    }
    // Up to three fields of digits, the last the seconds.
    std::int64_t czesci[3] = {};
    int ile = 0;
    std::size_t i = 0;
    while (i <= tekst.size() && ile < 3) {
        std::size_t cyfr = 0;
        std::int64_t wartosc = 0;
        // Seven digits keep the arithmetic far from overflow. An eighth stops the field and is
        // then rejected, being neither a colon nor the end.
        while (i < tekst.size() && tekst[i] >= '0' && tekst[i] <= '9' && cyfr < 7) {
            wartosc = wartosc * 10 + (tekst[i] - '0');
            ++i;
            ++cyfr;
        }
        if (cyfr == 0) {
            return std::nullopt;
        }
        czesci[ile++] = wartosc;
        if (i == tekst.size()) {
            break;
        }
        if (tekst[i] != ':') {
            return std::nullopt;
        }
        ++i;
    }
    if (i != tekst.size()) {
        return std::nullopt;
    }
    std::int64_t sekundy = 0;
    for (int k = 0; k < ile; ++k) {
        // Below the first field, minutes and seconds go to 59.
        if (k > 0 && czesci[k] > 59) {
            return std::nullopt;
        }
        sekundy = sekundy * 60 + czesci[k];
    }
    if (sekundy <= 0 || sekundy > NajdluzszyCzasDocelowy) {
        return std::nullopt;
    }
    return std::int32_t(sekundy);
}

StanCelu stanCelu(std::int64_t dziesiate, std::optional<std::int32_t> celSekund) {
    if (!celSekund) {
        return {};
    }
    const std::int64_t cel = std::int64_t(*celSekund) * 10;
    const std::int64_t zostalo = cel - dziesiate;
    if (zostalo < 0) {
        // Overrun is cut down to whole seconds, while time left is rounded up below. With a 60 s
        // target, 59.5 s shows 0:01 left, exactly 60.0 s shows 0:00 left, and 60.5 s shows +0:00.
        return {StanCelu::Rodzaj::Po, "Po czasie +" + strCzasDocelowy(-zostalo / 10)};
    }
    // The last minute, or the last fifth of the target when that is shorter.
    const std::int64_t koncowka = std::min<std::int64_t>(600, cel / 5);
    return {zostalo <= koncowka ? StanCelu::Rodzaj::Koncowka : StanCelu::Rodzaj::Przed,
            "Zostało " + strCzasDocelowy((zostalo + 9) / 10)};
}

} // namespace czasomer
