/*
 * Turns each category's finishers into team standings and writes those standings as text.
 * druzyny() finds the team column, gathers each category's finishers in the order of the results
 * and passes them to punktacjaDruzyn(), which separates complete teams from incomplete ones, adds
 * up the scorers and orders the teams. The steps rely on that finishing order: places compare
 * neighbours only, and a team's first runners in the list are its scorers. A place of 0 marks an
 * incomplete team, and the text functions branch on it.
 */
#include "druzyny.h"

#include "wyswietlacz.h"

#include <algorithm>
#include <limits>
#include <map>

namespace czasomer {

namespace {

// The largest value, so that in the ascending comparison of lepszy a team with no next runner
// falls behind one that has one.
constexpr std::int64_t Brak = std::numeric_limits<std::int64_t>::max();

// A team as it is put in order: its result, and what breaks a tie.
struct Kandydat {
    WynikDruzyny wynik;
    std::int64_t nastepny = Brak; // the next runner's place or time; Brak: none
    std::int64_t ostatni = 0;     // the last scorer's place (places alone)
    std::size_t pierwszy = 0;     // the row of its first finisher
};

// Places 1, 2, 2, 4 … of runners in order, equal tenths sharing one.
std::vector<std::uint32_t> miejsca(const std::vector<std::int64_t>& dziesiate) {
    std::vector<std::uint32_t> m(dziesiate.size());
    for (std::size_t i = 0; i < dziesiate.size(); ++i) {
        // Only the neighbour is compared, so equal times must stand side by side. Tenths 300, 305,
        // 305, 310 give 1, 2, 2, 4: the place after a tie comes from the index, not from the last
        // place plus one.
        m[i] = i > 0 && dziesiate[i] == dziesiate[i - 1] ? m[i - 1] : std::uint32_t(i + 1);
    }
    return m;
}

// False both ways round means a full tie; punktacjaDruzyn relies on this to share a place.
bool lepszy(const Kandydat& a, const Kandydat& b) {
    if (a.wynik.punkty != b.wynik.punkty) {
        return a.wynik.punkty < b.wynik.punkty;
    }
    if (a.nastepny != b.nastepny) {
        return a.nastepny < b.nastepny;
    }
    return a.ostatni < b.ostatni;
}

// The runners of each team among `wybrani`, in order, with their places.
std::map<std::string, std::vector<WynikDruzyny::Biegacz>>
wedlugDruzyn(const std::vector<Finiszer>& f, const std::vector<std::size_t>& wybrani) {
    std::vector<std::int64_t> dziesiate;
    for (const std::size_t i : wybrani) {
        dziesiate.push_back(f[i].dziesiate);
    }
    // Places are numbered across the chosen runners of all teams before the split by team, so a
    // runner left out leaves no gap: with the second of three left out, the third gets place 2.
    const std::vector<std::uint32_t> m = miejsca(dziesiate);
    std::map<std::string, std::vector<WynikDruzyny::Biegacz>> d;
    for (std::size_t k = 0; k < wybrani.size(); ++k) {
        const Finiszer& x = f[wybrani[k]];
        d[x.druzyna].push_back({x.numer, m[k], x.dziesiate});
    }
    return d;
}

} // namespace

namespace {

// Each team's finishers, and the row of its first.
struct Sklad {
    std::map<std::string, std::size_t> ile;
    std::map<std::string, std::size_t> pierwszy;
};

Sklad sklad(const std::vector<Finiszer>& finiszerzy) {
    Sklad s;
    for (std::size_t i = 0; i < finiszerzy.size(); ++i) {
        if (const std::string& d = finiszerzy[i].druzyna; !d.empty()) {
            ++s.ile[d];
            // try_emplace leaves an existing entry alone, so the row of the first finisher stays.
            s.pierwszy.try_emplace(d, i);
        }
    }
    return s;
}

// The complete teams with their scorers and displacers, unordered.
std::vector<Kandydat> pelne(const std::vector<Finiszer>& finiszerzy, const Sklad& s,
                            const ZasadyDruzyn& zasady, std::size_t n) {
    const bool miejscami = zasady.rodzaj == ZasadyDruzyn::Rodzaj::Miejsca;
    // Those who count: the runners of complete teams, by places at most the
    // scorers and the displacers of each.
    const std::size_t naDruzyne = miejscami ? n + zasady.wypierajacych : finiszerzy.size();
    std::vector<std::size_t> liczeni;
    std::map<std::string, std::size_t> wzieto;
    for (std::size_t i = 0; i < finiszerzy.size(); ++i) {
        const std::string& d = finiszerzy[i].druzyna;
        // The order of the tests matters: sklad holds no entry for an empty name, so at() would
        // throw on it, and only runners of complete teams may add to wzieto.
        if (!d.empty() && s.ile.at(d) >= n && wzieto[d]++ < naDruzyne) {
            liczeni.push_back(i);
        }
    }
    std::vector<Kandydat> wynik;
    for (auto& [nazwa, biegacze] : wedlugDruzyn(finiszerzy, liczeni)) {
        Kandydat k;
        k.wynik.druzyna = nazwa;
        k.pierwszy = s.pierwszy.at(nazwa);
        for (std::size_t j = 0; j < biegacze.size(); ++j) {
            const WynikDruzyny::Biegacz& b = biegacze[j];
            const std::int64_t wartosc = miejscami ? b.miejsce : b.dziesiate;
            if (j < n) {
                k.wynik.punktujacy.push_back(b);
                k.wynik.punkty += wartosc;
                k.ostatni = b.miejsce;
                continue;
            }
            // The first runner after the scorers breaks ties. By places with no displacers allowed
            // there is none here, so nastepny stays Brak for every team.
            if (j == n) {
                k.nastepny = wartosc;
            }
            if (miejscami) {
                k.wynik.wypierajacy.push_back(b);
            }
        }
        wynik.push_back(std::move(k));
    }
    return wynik;
}

} // namespace

std::vector<WynikDruzyny> punktacjaDruzyn(const std::vector<Finiszer>& finiszerzy,
                                          const ZasadyDruzyn& zasady) {
    // At least one scorer: with zero, teams would have no scorers and all stand level at zero
    // points.
    const std::size_t n = std::max<std::uint32_t>(zasady.punktujacych, 1);
    const Sklad s = sklad(finiszerzy);
    std::vector<Kandydat> p = pelne(finiszerzy, s, zasady, n);
    // pierwszy settles only the order in which tied teams are listed; it is left out of lepszy, so
    // they still share a place.
    std::stable_sort(p.begin(), p.end(), [](const Kandydat& a, const Kandydat& b) {
        return lepszy(a, b) || (!lepszy(b, a) && a.pierwszy < b.pierwszy);
    });
    std::vector<WynikDruzyny> wynik;
    for (std::size_t i = 0; i < p.size(); ++i) {
        // The previous team's wynik has already been moved out, but punkty is a plain integer and
        // keeps its value, so the comparison holds. Two teams tied ahead of a third get 1, 1, 3.
        const bool remis = i > 0 && !lepszy(p[i - 1], p[i]);
        p[i].wynik.miejsce = remis ? wynik.back().miejsce : std::uint32_t(i + 1);
        wynik.push_back(std::move(p[i].wynik));
    }
    // The incomplete teams, with their finishers, after the placed ones.
    std::vector<std::pair<std::size_t, std::string>> niepelne;
    for (const auto& [nazwa, liczba] : s.ile) {
        if (liczba < n) {
            niepelne.emplace_back(s.pierwszy.at(nazwa), nazwa);
        }
    }
    // Pairs sort by the first finisher's row, which differs for each team, so the name never
    // decides.
    std::sort(niepelne.begin(), niepelne.end());
    for (const auto& [od, nazwa] : niepelne) {
        WynikDruzyny w;
        w.druzyna = nazwa;
        for (const Finiszer& f : finiszerzy) {
            if (f.druzyna == nazwa) {
                // The runner's place is 0 because incomplete teams' runners were never numbered;
                // w.miejsce keeps its default 0 too.
                w.punktujacy.push_back({f.numer, 0, f.dziesiate});
            }
        }
        wynik.push_back(std::move(w));
    }
    return wynik;
}

std::optional<std::size_t> kolumnaDruzyny(const ListaStartowa& lista) {
    const std::string& wybrana = lista.zasadyDruzyn().kolumna;
    const std::vector<std::string>& kolumny = lista.dodatkoweKolumny();
    const auto znajdz = [&kolumny](std::string_view nazwa) -> std::optional<std::size_t> {
        for (std::size_t i = 0; i < kolumny.size(); ++i) {
            const std::string& k = kolumny[i];
            // The lengths are compared first because std::equal is given no end for nazwa and
            // would read past a shorter one.
            if (k.size() == nazwa.size() &&
                std::equal(k.begin(), k.end(), nazwa.begin(), [](char a, char b) {
                    const auto male = [](char c) {
                        // Only A to Z are folded; the bytes of other letters must match exactly,
                        // so "SZKOŁA" does not match "Szkoła".
                        return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
                    };
                    return male(a) == male(b);
                })) {
                return i;
            }
        }
        return std::nullopt;
    };
    // A chosen column that the list lacks is no error: the search goes on to the usual names.
    if (!wybrana.empty()) {
        if (const auto k = znajdz(wybrana)) {
            return k;
        }
    }
    // "Drużyna", "Szkoła": the first letters alone change case here.
    for (const std::string_view nazwa :
         {"Drużyna", "drużyna", "Szkoła", "szkoła", "Klub", "Klasa"}) {
        // The order of the names outranks that of the columns: a list with "Klub" before "Szkoła"
        // yields "Szkoła".
        if (const auto k = znajdz(nazwa)) {
            return k;
        }
    }
    return std::nullopt;
}

namespace {

// A tenth of a second in nanoseconds: 312 tenths become 31,200,000,000.
constexpr std::int64_t NsDziesiatej = 100'000'000;

std::string tekstBiegaczy(const std::vector<WynikDruzyny::Biegacz>& biegacze, bool czasem,
                          const UstawieniaRegionalne& u) {
    std::string t;
    for (const WynikDruzyny::Biegacz& b : biegacze) {
        if (!t.empty()) {
            t += ", ";
        }
        t += std::to_string(b.numer);
        t += " (";
        t += czasem ? strCzasZawodnika(b.dziesiate * NsDziesiatej, u) : std::to_string(b.miejsce);
        t += ')';
    }
    return t;
}

} // namespace

std::string_view naglowekPunktow(ZasadyDruzyn::Rodzaj rodzaj) {
    return rodzaj == ZasadyDruzyn::Rodzaj::Czas ? "Czas" : "Punkty";
}

std::string tekstPunktow(const WynikDruzyny& w, ZasadyDruzyn::Rodzaj rodzaj,
                         const UstawieniaRegionalne& u) {
    // An incomplete team's punkty is 0, which as text would look like a score better than any
    // other.
    if (w.miejsce == 0) {
        return {};
    }
    return rodzaj == ZasadyDruzyn::Rodzaj::Czas ? strCzasZawodnika(w.punkty * NsDziesiatej, u)
                                                : std::to_string(w.punkty);
}

std::string tekstZawodnikow(const WynikDruzyny& w, ZasadyDruzyn::Rodzaj rodzaj,
                            const UstawieniaRegionalne& u) {
    if (w.miejsce == 0) {
        std::string t;
        for (const WynikDruzyny::Biegacz& b : w.punktujacy) {
            t += (t.empty() ? "" : ", ") + std::to_string(b.numer);
        }
        return t + " (niepełna)";
    }
    const bool czasem = rodzaj == ZasadyDruzyn::Rodzaj::Czas;
    std::string t = tekstBiegaczy(w.punktujacy, czasem, u);
    // By time pelne fills no displacers, so the brackets appear by places alone.
    if (!w.wypierajacy.empty()) {
        t += " [";
        t += tekstBiegaczy(w.wypierajacy, czasem, u);
        t += ']';
    }
    return t;
}

std::vector<std::vector<WynikDruzyny>> druzyny(const Wyniki& wyniki, const ListaStartowa& lista) {
    std::vector<std::vector<WynikDruzyny>> r;
    const auto kolumna = kolumnaDruzyny(lista);
    if (!kolumna) {
        // No column gives no entries at all, whereas a category without teams still gets its own
        // empty entry below, which keeps the indexes in step with kategorie().
        return r;
    }
    for (std::size_t k = 0; k < wyniki.kategorie().size(); ++k) {
        std::vector<Finiszer> finiszerzy;
        // The same index reads both wyniki and lista.zawodnicy(), so the results must have been
        // computed from this very list.
        for (const std::uint32_t i : wyniki.kolejnosc(int(k))) {
            const Wyniki::Wynik& w = wyniki.wynik(i);
            if (w.grupa != Wyniki::Grupa::Ukonczyl) {
                continue;
            }
            const Zawodnik& z = lista.zawodnicy()[i];
            // A competitor whose extra fields end before the team column counts as having no team.
            finiszerzy.push_back(
                {z.numer, *kolumna < z.dodatkowe.size() ? z.dodatkowe[*kolumna] : std::string(),
                 w.dziesiate});
        }
        r.push_back(punktacjaDruzyn(finiszerzy, lista.zasadyDruzyn()));
    }
    return r;
}

} // namespace czasomer
