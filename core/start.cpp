#include "start.h"

#include <array>

namespace czasomer {

namespace {

constexpr std::int64_t Sekunda = 1'000'000'000;

// The Latin letters in lower case, spaces round the text dropped.
std::string zwykly(std::string_view t) {
    while (!t.empty() && t.front() == ' ') {
        t.remove_prefix(1);
    }
    while (!t.empty() && t.back() == ' ') {
        t.remove_suffix(1);
    }
    std::string w(t);
    for (char& c : w) {
        if (c >= 'A' && c <= 'Z') {
            c = char(c - 'A' + 'a');
        }
    }
    return w;
}

} // namespace

RodzajStartu rodzajKolumny(std::string_view naglowek) {
    const std::string n = zwykly(naglowek);
    if (n == "start" || n == "czas startu") {
        return RodzajStartu::PoStarcie;
    }
    return n == "godzina startu" ? RodzajStartu::Godzina : RodzajStartu::Brak;
}

std::optional<KolumnaStartu> kolumnaStartu(const ListaStartowa& lista) {
    const auto& kolumny = lista.dodatkoweKolumny();
    for (std::size_t i = 0; i < kolumny.size(); ++i) {
        if (const RodzajStartu r = rodzajKolumny(kolumny[i]); r != RodzajStartu::Brak) {
            return KolumnaStartu{i, r};
        }
    }
    return std::nullopt;
}

std::optional<std::int64_t> czytajStart(std::string_view tekst, RodzajStartu rodzaj) {
    const std::string t = zwykly(tekst);
    // Two or three fields of digits, the last the seconds, then the tenths.
    std::array<std::int64_t, 3> czesci{};
    std::size_t ile = 0;
    std::size_t i = 0;
    std::int64_t dziesiate = 0;
    while (ile < czesci.size()) {
        std::size_t cyfr = 0;
        for (; i < t.size() && t[i] >= '0' && t[i] <= '9' && cyfr < 3; ++i, ++cyfr) {
            czesci[ile] = czesci[ile] * 10 + (t[i] - '0');
        }
        if (cyfr == 0 || (ile > 0 && (cyfr != 2 || czesci[ile] > 59))) {
            return std::nullopt;
        }
        ++ile;
        if (i < t.size() && t[i] == ':') {
            ++i;
            continue;
        }
        break;
    }
    if (i + 2 == t.size() && (t[i] == ',' || t[i] == '.') && t[i + 1] >= '0' && t[i + 1] <= '9') {
        dziesiate = t[i + 1] - '0';
        i += 2;
    }
    const bool godzina = rodzaj == RodzajStartu::Godzina;
    if (i != t.size() || ile < 2 || (godzina && ile != 3) || rodzaj == RodzajStartu::Brak) {
        return std::nullopt;
    }
    std::int64_t sekundy = 0;
    for (std::size_t k = 0; k < ile; ++k) {
        sekundy = sekundy * 60 + czesci[k];
    }
    if (godzina && sekundy >= 24 * 3600) {
        return std::nullopt;
    }
    return sekundy * Sekunda + dziesiate * (Sekunda / 10);
}

std::optional<std::int64_t> startZawodnika(const Zawodnik& z, const KolumnaStartu& k) {
    if (k.kolumna >= z.dodatkowe.size()) {
        return std::nullopt;
    }
    return czytajStart(z.dodatkowe[k.kolumna], k.rodzaj);
}

} // namespace czasomer
