/*
 * Builds the JSON text of the shared readout: the state of the run and the table of results.
 * kategorieOdczytu and zapisyMety pick from the finish's records, newest first, what goes into a
 * StanOdczytu, and stanJson writes that struct out; wynikiJson goes straight from the results, the
 * start list and the teams to text. The helpers append to one string passed down by reference, so
 * the order of the calls is the order of the JSON. Nothing is kept between calls.
 */
#include "stan.h"

#include "http.h"

#include "core/wyswietlacz.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <span>

namespace czasomer::siec {

namespace {

// JSON has no infinity or NaN, so both become null. std::to_chars writes the shortest digits that
// read back as the same double, with a decimal point whatever the locale.
void liczba(std::string& w, double x) {
    if (!std::isfinite(x)) {
        w += "null";
        return;
    }
    char bufor[32];
    const auto [koniec, blad] = std::to_chars(bufor, bufor + sizeof bufor, x);
    w.append(bufor, blad == std::errc() ? koniec : bufor);
}

// Starts a member. The comma depends on the length alone: one character is the bare opening brace,
// so w must begin with it and hold nothing more before the first member. nazwa is written
// unescaped.
void pole(std::string& w, const char* nazwa) {
    if (w.size() > 1) {
        w += ',';
    }
    w += '"';
    w += nazwa;
    w += "\":";
}

void dopiszMiedzyczas(std::string& w, const std::optional<StanOdczytu::Miedzyczas>& m) {
    if (!m) {
        w += "null";
        return;
    }
    const auto moze = [&w](std::optional<double> x) {
        if (x) {
            liczba(w, *x);
        } else {
            w += "null";
        }
    };
    w += "{\"numer\":" + std::to_string(m->numer) + ",\"sekundy\":";
    liczba(w, m->sekundy);
    w += ",\"odPoprzedniego\":";
    moze(m->odPoprzedniego);
    w += ",\"odSredniej\":";
    moze(m->odSredniej);
    w += '}';
}

void dopiszKategorie(std::string& w, const std::vector<StanOdczytu::Kategoria>& kategorie) {
    w += '[';
    for (std::size_t k = 0; k < kategorie.size(); ++k) {
        const StanOdczytu::Kategoria& kat = kategorie[k];
        w += k > 0 ? ",{\"nazwa\":" : "{\"nazwa\":";
        dopiszJson(w, kat.nazwa);
        w += ",\"odStartu\":";
        if (kat.odStartu) {
            liczba(w, *kat.odStartu);
        } else {
            w += "null";
        }
        w += ",\"ostatni\":[";
        for (std::size_t i = 0; i < kat.ostatni.size(); ++i) {
            w += i > 0 ? "," : "";
            dopiszJson(w, kat.ostatni[i]);
        }
        w += "]}";
    }
    w += ']';
}

void dopiszMete(std::string& w, const std::vector<StanOdczytu::ZapisMety>& zapisy) {
    w += '[';
    for (std::size_t k = 0; k < zapisy.size(); ++k) {
        const StanOdczytu::ZapisMety& z = zapisy[k];
        w += k > 0 ? ",{\"zapis\":" : "{\"zapis\":";
        dopiszJson(w, z.zapis);
        w += ",\"czas\":";
        dopiszJson(w, z.czas);
        w += ",\"numer\":";
        dopiszJson(w, z.teksty.numer);
        w += ",\"zawodnik\":";
        dopiszJson(w, z.teksty.zawodnik);
        w += ",\"kategoria\":";
        dopiszJson(w, z.teksty.kategoria);
        w += ",\"uwagi\":";
        dopiszJson(w, z.teksty.uwagi);
        w += z.uwaga ? ",\"uwaga\":true}" : ",\"uwaga\":false}";
    }
    w += ']';
}

} // namespace

std::string stanJson(const StanOdczytu& s) {
    std::string w = "{";
    pole(w, "wersja");
    w += std::to_string(s.wersja);
    pole(w, "trwa");
    w += s.trwa ? "true" : "false";
    pole(w, "odStartu");
    liczba(w, s.odStartu);
    pole(w, "chwila");
    w += std::to_string(s.chwilaMs);
    pole(w, "zapisow");
    w += std::to_string(s.zapisow);
    pole(w, "zapis");
    dopiszJson(w, s.zapis);
    pole(w, "roznice");
    dopiszJson(w, s.roznice);
    pole(w, "miedzyczas");
    dopiszMiedzyczas(w, s.miedzyczas);
    pole(w, "cel");
    w += s.celSekund ? std::to_string(*s.celSekund) : std::string("null");
    pole(w, "stanCelu");
    dopiszJson(w, s.stanCelu);
    pole(w, "tekstCelu");
    dopiszJson(w, s.tekstCelu);
    pole(w, "separator");
    dopiszJson(w, s.separator);
    pole(w, "nazwa");
    dopiszJson(w, s.nazwa);
    pole(w, "wyniki");
    w += s.wyniki ? "true" : "false";
    pole(w, "kategorie");
    dopiszKategorie(w, s.kategorie);
    // An absent list leaves the member out, while an empty one gives an empty array, so the two
    // can be told apart. pole puts its comma before a member, so none is left over here.
    if (s.meta) {
        pole(w, "meta");
        dopiszMete(w, *s.meta);
    }
    return w;
}

std::vector<StanOdczytu::ZapisMety> zapisyMety(const Meta& meta, const Pomiar& pomiar,
                                               const ListaStartowa& lista,
                                               const UstawieniaRegionalne& u, std::size_t ile) {
    std::vector<StanOdczytu::ZapisMety> w;
    // Counts down from the newest index. With poczatek() 0, koniec() 12 and ile 8 it takes 11 down
    // to 4; with koniec() 3 it takes 2, 1 and 0, the last one named "start".
    for (std::int32_t i = meta.koniec() - 1; i >= meta.poczatek() && w.size() < ile; --i) {
        const Meta::Wpis& wpis = meta.wpis(i);
        w.push_back({i == meta.poczatek() ? std::string("start") : std::to_string(i),
                     strCzasZawodnika(wpis.odStartuNs, u), meta.teksty(i, pomiar, lista),
                     Meta::uwaga(wpis)});
    }
    return w;
}

std::vector<StanOdczytu::Kategoria> kategorieOdczytu(const Meta& meta, const Wyniki& wyniki,
                                                     const ListaStartowa& lista,
                                                     const UstawieniaRegionalne& u, bool trwa,
                                                     std::int64_t terazNs, std::size_t ile) {
    // Each category gets its entry first, so one without finishers is still shown, and an index
    // into nazwy serves for kategorie too.
    std::vector<StanOdczytu::Kategoria> kategorie;
    const std::vector<std::string> nazwy = lista.kategorie();
    for (const std::string& n : nazwy) {
        StanOdczytu::Kategoria k{n, std::nullopt, {}};
        // Before its start a category has no time rather than a negative one. A start at
        // 5'000'000'000 ns and terazNs of 12'500'000'000 give 7.5 s.
        if (const auto start = meta.startKategorii(n); start && trwa && terazNs >= *start) {
            k.odStartu = double(terazNs - *start) / 1e9;
        }
        kategorie.push_back(std::move(k));
    }
    // The finishes, the newest first: a competitor's record of their last lap.
    const auto& zawodnicy = lista.zawodnicy();
    // Counts the categories that already hold ile finishers, so the walk can stop early. Each is
    // counted once, at the push that fills it; one category with too few makes the walk go on to
    // the oldest record.
    std::size_t pelnych = 0;
    for (std::int32_t r = meta.koniec() - 1; r >= meta.poczatek() && pelnych < kategorie.size();
         --r) {
        const Meta::Wpis& w = meta.wpis(r);
        // A finish needs a competitor on their last lap, with neither juzNaMecie nor
        // nieWystartowala set. The pointer must also lie inside this list's vector, since the
        // subtraction below turns it into an index, which has no meaning for a pointer from
        // elsewhere.
        if (!w.zawodnik || w.juzNaMecie || w.nieWystartowala ||
            w.okrazenie != w.zawodnik->okrazenia || zawodnicy.empty() ||
            w.zawodnik < zawodnicy.data() || w.zawodnik >= zawodnicy.data() + zawodnicy.size()) {
            continue;
        }
        const auto i = std::size_t(w.zawodnik - zawodnicy.data());
        const auto kat = std::find(nazwy.begin(), nazwy.end(), w.zawodnik->kategoria);
        if (kat == nazwy.end() || i >= wyniki.ile()) {
            continue;
        }
        StanOdczytu::Kategoria& k = kategorie[std::size_t(kat - nazwy.begin())];
        if (k.ostatni.size() == ile) {
            continue;
        }
        const Wyniki::Wynik& x = wyniki.wynik(std::uint32_t(i));
        std::string t = std::to_string(w.zawodnik->numer) + " " + w.zawodnik->nazwisko + ", " +
                        tekstCzasu(x, *w.zawodnik, u);
        if (x.miejsceWKategorii > 0) {
            t += ", " + tekstMiejsca(x.miejsceWKategorii) + ". miejsce w kategorii " +
                 (kat->empty() ? std::string("(bez kategorii)") : *kat);
        }
        k.ostatni.push_back(std::move(t));
        pelnych += k.ostatni.size() == ile ? 1 : 0;
    }
    return kategorie;
}

namespace {

// A row of texts: ["…","…"].
void dopiszWiersz(std::string& j, std::span<const std::string_view> pola) {
    // The first text brings the opening bracket and later ones a comma, so pola must hold at least
    // one text; a results row has seven or more, a team's row four.
    char przed = '[';
    for (const std::string_view p : pola) {
        j += przed;
        dopiszJson(j, p);
        przed = ',';
    }
    j += ']';
}
void dopiszWiersz(std::string& j, std::initializer_list<std::string_view> pola) {
    dopiszWiersz(j, std::span(pola.begin(), pola.size()));
}

// A category's teams: {"kolumny":[…],"wiersze":[[place, team, points, runners]…]}.
void dopiszDruzyny(std::string& j, const std::vector<WynikDruzyny>& druzyny,
                   ZasadyDruzyn::Rodzaj rodzaj, const UstawieniaRegionalne& u) {
    j += "{\"kolumny\":";
    // Headings and row fields are matched by position alone, so a column added here needs its
    // field in the rows below.
    dopiszWiersz(j, {"Miejsce", "Drużyna", naglowekPunktow(rodzaj), "Zawodnicy"});
    j += ",\"wiersze\":[";
    for (std::size_t i = 0; i < druzyny.size(); ++i) {
        const WynikDruzyny& d = druzyny[i];
        if (i > 0) {
            j += ',';
        }
        dopiszWiersz(j, {tekstMiejsca(d.miejsce), d.druzyna, tekstPunktow(d, rodzaj, u),
                         tekstZawodnikow(d, rodzaj, u)});
    }
    j += "]}";
}

} // namespace

namespace {

// A result's row as the results window shows it, with what the history adds.
std::vector<std::string> polaWyniku(const Wyniki::Wynik& x, const Zawodnik& z, bool ogolem,
                                    std::optional<std::int64_t> pierwszy,
                                    const UstawieniaRegionalne& u, const DodatkiHistorii& historia,
                                    std::size_t i, bool uwagi) {
    // The order must follow the columns written in wynikiJson: seven fixed ones, then the
    // history's, then the remarks.
    std::vector<std::string> pola{tekstMiejsca(ogolem ? x.miejsce : x.miejsceWKategorii),
                                  std::to_string(z.numer),
                                  z.nazwisko,
                                  z.kategoria,
                                  tekstOkrazen(x, z),
                                  tekstCzasu(x, z, u),
                                  tekstStraty(x, pierwszy, u)};
    for (std::string& p : polaHistorii(historia, i, u)) {
        pola.push_back(std::move(p));
    }
    if (uwagi) {
        pola.push_back(tekstUwag(x, u));
    }
    return pola;
}

} // namespace

std::string wynikiJson(const Wyniki& w, const ListaStartowa& lista, const UstawieniaRegionalne& u,
                       const std::vector<std::vector<WynikDruzyny>>& druzyny,
                       const DodatkiHistorii& historia) {
    const auto& zawodnicy = lista.zawodnicy();
    std::string j = "{\"nazwa\":";
    dopiszJson(j, lista.nazwaZawodow());
    // Settled once over the whole order of results, so the rows of each category have as many
    // fields as the shared headings, even where that category has no remarks.
    const bool uwagi = saUwagi(w, w.kolejnosc());
    j += ",\"kolumny\":[\"Miejsce\",\"Nr\",\"Nazwisko i imię\",\"Kategoria\",\"Okrążenia\","
         "\"Czas\",\"Strata\"";
    for (const std::string_view k : kolumnyHistorii(historia)) {
        j += ',';
        dopiszJson(j, k);
    }
    j += uwagi ? ",\"Uwagi\"],\"kategorie\":[" : "],\"kategorie\":[";
    // Writes one group: k is an index into w.kategorie(), or -1 for everyone together, which also
    // makes polaWyniku show the overall place. pierwszy is taken for the same k, so losses are
    // counted within the group shown.
    const auto kategoria = [&](int k, std::string_view nazwa) {
        j += "{\"nazwa\":";
        dopiszJson(j, nazwa);
        j += ",\"wiersze\":[";
        const auto pierwszy = w.czasPierwszego(k);
        // A flag, not the loop's position, decides the comma: if the first index is skipped, the
        // second row must still be written without one.
        bool dalej = false;
        for (const std::uint32_t i : w.kolejnosc(k)) {
            if (i >= zawodnicy.size() || i >= w.ile()) {
                continue;
            }
            const Wyniki::Wynik& x = w.wynik(i);
            const Zawodnik& z = zawodnicy[i];
            if (dalej) {
                j += ',';
            }
            dalej = true;
            const std::vector<std::string> pola =
                polaWyniku(x, z, k < 0, pierwszy, u, historia, i, uwagi);
            const std::vector<std::string_view> widoki(pola.begin(), pola.end());
            dopiszWiersz(j, std::span(widoki.data(), widoki.size()));
        }
        j += ']';
        // Teams are matched by the category's index, and druzyny may be shorter than the
        // categories; no teams means no member at all. The test for k >= 0 comes first because -1
        // would become a huge index.
        if (k >= 0 && std::size_t(k) < druzyny.size() && !druzyny[std::size_t(k)].empty()) {
            j += ",\"druzyny\":";
            dopiszDruzyny(j, druzyny[std::size_t(k)], lista.zasadyDruzyn().rodzaj, u);
        }
        j += '}';
    };
    kategoria(-1, "Wszyscy");
    for (std::size_t k = 0; k < w.kategorie().size(); ++k) {
        j += ',';
        kategoria(int(k), w.kategorie()[k]);
    }
    j += "]}";
    return j;
}

} // namespace czasomer::siec
