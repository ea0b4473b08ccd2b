/*
 * Converts competitors' starts between the text of a list column and nanoseconds, and deals out a
 * start to each competitor of a list. To read one, kolumnaStartu finds the column and its kind
 * from the headers, and startZawodnika uses both to parse the competitor's cell with czytajStart.
 * To deal them out, rozstawStarty takes an order of indices from kolejnoscStartow, adds up the
 * gaps and stores each sum as the text that tekstStartu makes of it.
 */
#include "start.h"

#include <algorithm>
#include <array>
#include <random>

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
        // Only the bytes A to Z change, so the bytes of other UTF-8 letters pass through as they
        // are.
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
        // A field takes three digits at most, which keeps the sums far from overflow. The first
        // may have one to three digits of any value, so 90:00 reads as 5400 seconds after the
        // first press; a later one must be two digits up to 59.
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

std::string tekstStartu(std::int64_t ns) {
    // A negative start is written as 0, and what is under a tenth is cut off, not rounded. 3750.5
    // s is 37505 tenths: 1 hour, 62 % 60 = 2 minutes, 30 seconds and 5 tenths, so 1:02:30,5.
    const std::int64_t dziesiate = std::max<std::int64_t>(ns, 0) / (Sekunda / 10);
    const std::int64_t sekundy = dziesiate / 10;
    const auto dwie = [](std::int64_t v) {
        return std::string(v < 10 ? "0" : "") + std::to_string(v);
    };
    std::string t = sekundy >= 3600 ? std::to_string(sekundy / 3600) + ':' + dwie(sekundy / 60 % 60)
                                    : std::to_string(sekundy / 60);
    t += ':' + dwie(sekundy % 60);
    if (dziesiate % 10 != 0) {
        t += ',' + std::to_string(dziesiate % 10);
    }
    return t;
}

namespace {

// The competitors' places in the list in the order they start.
std::vector<std::size_t> kolejnoscStartow(const ListaStartowa& lista, const Rozstawienie& r,
                                          std::vector<bool>& poPrzerwie) {
    const auto& z = lista.zawodnicy();
    std::vector<std::size_t> k(z.size());
    for (std::size_t i = 0; i < k.size(); ++i) {
        k[i] = i;
    }
    poPrzerwie.assign(k.size(), false);
    using K = Rozstawienie::Kolejnosc;
    if (r.kolejnosc == K::WedlugKategorii) {
        const std::vector<std::string> kategorie = lista.kategorie();
        const auto miejsce = [&kategorie](const std::string& n) {
            return std::find(kategorie.begin(), kategorie.end(), n) - kategorie.begin();
        };
        std::stable_sort(k.begin(), k.end(), [&](std::size_t a, std::size_t b) {
            return miejsce(z[a].kategoria) < miejsce(z[b].kategoria);
        });
        for (std::size_t i = 1; i < k.size(); ++i) {
            poPrzerwie[i] = z[k[i]].kategoria != z[k[i - 1]].kategoria;
        }
    } else if (r.kolejnosc == K::Losowo) {
        // The generator's sequence is the standard's, and so is the draw.
        std::mt19937_64 los(r.ziarno);
        // Each turn swaps the last place not yet settled with one drawn from the places up to and
        // including it. std::shuffle would leave the draw to the library, and the same seed could
        // then give another order elsewhere.
        for (std::size_t i = k.size(); i > 1; --i) {
            std::swap(k[i - 1], k[std::size_t(los() % i)]);
        }
    }
    return k;
}

} // namespace

ListaStartowa rozstawStarty(ListaStartowa lista, const Rozstawienie& r) {
    std::vector<std::string> kolumny = lista.dodatkoweKolumny();
    std::size_t kolumna = kolumny.size();
    // A start column already there is reused and its cells are overwritten below, so no time of
    // day is left under the new header.
    if (const auto k = kolumnaStartu(lista)) {
        kolumna = k->kolumna;
        kolumny[kolumna] = "Start";
    } else {
        kolumny.emplace_back("Start");
    }
    lista.ustawDodatkoweKolumny(kolumny);
    std::vector<bool> poPrzerwie;
    const std::vector<std::size_t> kolejnosc = kolejnoscStartow(lista, r, poPrzerwie);
    std::int64_t start = r.pierwszyNs;
    for (std::size_t n = 0; n < kolejnosc.size(); ++n) {
        if (n > 0) {
            // The sum is kept in nanoseconds, so the cut to tenths in the text does not add up
            // from row to row. With 30 s between starts, 60 s more between categories and two
            // competitors in each, the starts are 0:00, 0:30, 2:00 and 2:30.
            start += r.odstepNs + (poPrzerwie[n] ? r.przerwaNs : 0);
        }
        Zawodnik z = lista.zawodnicy()[kolejnosc[n]];
        z.dodatkowe[kolumna] = tekstStartu(start);
        lista.zmien(kolejnosc[n], std::move(z));
    }
    return lista;
}

} // namespace czasomer
