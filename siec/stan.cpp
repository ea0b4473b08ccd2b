/*
 * Turns the readout's state and the live results into JSON by appending to one growing string.
 * stanJson writes its fields through pole, which places the commas, and leaves the object open;
 * wynikiJson writes a complete object with one table for all competitors and one for each
 * category. Floating-point values go through liczba and free text through dopiszJson.
 */
#include "stan.h"

#include "http.h"

#include <charconv>
#include <cmath>

namespace czasomer::siec {

namespace {

// JSON has no NaN or infinity, so those become null. to_chars ignores the locale, which keeps the
// point as decimal mark, and writes the shortest text that reads back as the same double; that
// fits in 32 characters.
void liczba(std::string& w, double x) {
    if (!std::isfinite(x)) {
        w += "null";
        return;
    }
    char bufor[32];
    const auto [koniec, blad] = std::to_chars(bufor, bufor + sizeof bufor, x);
    w.append(bufor, blad == std::errc() ? koniec : bufor);
}

// A size of 1 means that only the opening brace is there, so the first field gets no comma. The
// name is not escaped and must be plain text.
void pole(std::string& w, const char* nazwa) {
    if (w.size() > 1) {
        w += ',';
    }
    w += '"';
    w += nazwa;
    w += "\":";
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
    // The inner object is written by hand: pole would see a string longer than 1 and put a comma
    // right after the inner brace.
    if (s.miedzyczas) {
        w += "{\"numer\":" + std::to_string(s.miedzyczas->numer) + ",\"sekundy\":";
        liczba(w, s.miedzyczas->sekundy);
        w += ",\"odPoprzedniego\":";
        if (s.miedzyczas->odPoprzedniego) {
            liczba(w, *s.miedzyczas->odPoprzedniego);
        } else {
            w += "null";
        }
        w += ",\"odSredniej\":";
        if (s.miedzyczas->odSredniej) {
            liczba(w, *s.miedzyczas->odSredniej);
        } else {
            w += "null";
        }
        w += '}';
    } else {
        w += "null";
    }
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
    return w;
}

std::string wynikiJson(const Wyniki& w, const ListaStartowa& lista, const UstawieniaRegionalne& u) {
    const auto& zawodnicy = lista.zawodnicy();
    std::string j = "{\"nazwa\":";
    dopiszJson(j, lista.nazwaZawodow());
    j += ",\"kolumny\":[\"Miejsce\",\"Nr\",\"Nazwisko i imię\",\"Kategoria\",\"Okrążenia\","
         "\"Czas\",\"Strata\"],\"kategorie\":[";
    const auto kategoria = [&](int k, std::string_view nazwa) {
        j += "{\"nazwa\":";
        dopiszJson(j, nazwa);
        j += ",\"wiersze\":[";
        const auto pierwszy = w.czasPierwszego(k);
        bool dalej = false;
        for (const std::uint32_t i : w.kolejnosc(k)) {
            // An index past the end of the list or of the results gives no row, so the comma
            // depends on the rows written and not on the position.
            if (i >= zawodnicy.size() || i >= w.ile()) {
                continue;
            }
            const Wyniki::Wynik& x = w.wynik(i);
            const Zawodnik& z = zawodnicy[i];
            j += dalej ? ",[" : "[";
            dalej = true;
            // The overall table (k = -1) shows the place among all, a category's table the place
            // within it.
            dopiszJson(j, tekstMiejsca(k < 0 ? x.miejsce : x.miejsceWKategorii));
            j += ',';
            dopiszJson(j, std::to_string(z.numer));
            j += ',';
            dopiszJson(j, z.nazwisko);
            j += ',';
            dopiszJson(j, z.kategoria);
            j += ',';
            dopiszJson(j, tekstOkrazen(x, z));
            j += ',';
            dopiszJson(j, tekstCzasu(x, z, u));
            j += ',';
            dopiszJson(j, tekstStraty(x, pierwszy, u));
            j += ']';
        }
        j += "]}";
    };
    // The overall table is written unconditionally, so every category after it can start with a
    // comma.
    kategoria(-1, "Wszyscy");
    for (std::size_t k = 0; k < w.kategorie().size(); ++k) {
        j += ',';
        kategoria(int(k), w.kategorie()[k]);
    }
    j += "]}";
    return j;
}

} // namespace czasomer::siec
