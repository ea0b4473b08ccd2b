/*
 * Turns the bytes of a CSV file into norms, with a remark for each row that has to be dropped. The
 * text is decoded and split into rows, the first row is mapped to column positions, and each later
 * row is read through that map. Trouble with the file as a whole ends the reading with only blad
 * set, while trouble with one row goes to uwagi and the reading goes on.
 */
#include "normy_csv.h"

#include "core/opis.h"
#include "core/start.h"
#include "core/wyniki.h"
#include "kodowanie.h"
#include "pola_csv.h"

#include <algorithm>
#include <optional>

namespace czasomer {

namespace {

// "1:02,5" or "8,5": tenths, rounded up as the results' times are.
std::optional<std::int64_t> dziesiate(std::string t) {
    std::optional<std::int64_t> ns = czytajStart(t, RodzajStartu::PoStarcie);
    // Seconds alone lack the minutes, so they are tried again behind "0:", with a zero added when
    // a single digit stands before the separator: "8,5" becomes "0:08,5" and "12,5" becomes
    // "0:12,5".
    if (!ns) {
        ns = czytajStart("0:" + std::string(t.size() < 2 || t[1] == ',' || t[1] == '.' ? "0" : "") +
                             t,
                         RodzajStartu::PoStarcie);
    }
    return ns ? std::optional(dziesiateWGore(*ns)) : std::nullopt;
}

// Positions in a row, counted from 0; a column the header does not name stays empty.
struct Kolumny {
    std::optional<std::size_t> kategoria, plec, rocznik, wiekOd, wiekDo, czasDo, ocena;
};

Kolumny kolumny(const std::vector<std::string>& pola) {
    Kolumny k;
    for (std::size_t i = 0; i < pola.size(); ++i) {
        const std::string n = wyrownanyTekst(tekstZKomorki(pola[i]));
        auto* gdzie = n == "kategoria"             ? &k.kategoria
                      : n == "płeć" || n == "plec" ? &k.plec
                      : n == "rocznik"             ? &k.rocznik
                      : n == "wiek od"             ? &k.wiekOd
                      : n == "wiek do"             ? &k.wiekDo
                      : n == "czas do"             ? &k.czasDo
                      : n == "ocena"               ? &k.ocena
                                                   : nullptr;
        // The first column of a name wins; a later one of the same name is ignored.
        if (gdzie && !*gdzie) {
            *gdzie = i;
        }
    }
    return k;
}

// One row: the norm, or why it is passed over.
std::optional<Norma> norma(const std::vector<std::string>& pola, const Kolumny& k,
                           std::string& powod) {
    // A column the header lacks and a row too short to reach it both give an empty text, so the
    // code below needs no check for either.
    const auto pole = [&pola](std::optional<std::size_t> i) {
        return i && *i < pola.size() ? opisJednejLinii(tekstZKomorki(pola[*i]), 200)
                                     : std::string();
    };
    Norma n;
    n.kategoria = pole(k.kategoria);
    n.plec = pole(k.plec);
    n.ocena = pole(k.ocena);
    const std::string czas = pole(k.czasDo);
    const auto d = dziesiate(czas);
    // The time is checked before the years and the grade, so a row wrong in several ways is told
    // with this reason alone.
    if (!d) {
        powod = "czas „" + czas + "” nie jest czasem";
        return std::nullopt;
    }
    n.czasDoDziesiate = *d;
    for (const auto& [kolumna, cel, nazwa] :
         {std::tuple{k.rocznik, &n.rocznik, "rocznik"}, std::tuple{k.wiekOd, &n.wiekOd, "wiek od"},
          std::tuple{k.wiekDo, &n.wiekDo, "wiek do"}}) {
        const std::string t = pole(kolumna);
        // An empty year or age is no error: the norm's field keeps its initial value.
        if (t.empty()) {
            continue;
        }
        *cel = liczbaLat(t);
        if (!*cel) {
            powod = std::string(nazwa) + " „" + t + "” nie jest liczbą";
            return std::nullopt;
        }
    }
    if (n.ocena.empty()) {
        powod = "brak oceny";
        return std::nullopt;
    }
    return n;
}

} // namespace

OdczytNorm czytajNormy(std::string_view bajty) {
    OdczytNorm w;
    // Left in place, the BOM would stick to the first column's name, which would then match
    // nothing.
    if (bajty.substr(0, 3) == "\xEF\xBB\xBF") {
        bajty.remove_prefix(3);
    }
    const std::string tekst = poprawnyUtf8(bajty) ? std::string(bajty) : zWindows1250(bajty);
    const std::vector<WierszCsv> wiersze = wierszeCsv(tekst, separatorCsv(tekst));
    if (wiersze.empty()) {
        w.blad = "plik jest pusty";
        return w;
    }
    const Kolumny k = kolumny(wiersze.front().pola);
    if (!k.czasDo || !k.ocena) {
        w.blad = !k.czasDo ? "nie ma kolumny „Czas do”" : "nie ma kolumny „Ocena”";
        return w;
    }
    for (std::size_t i = 1; i < wiersze.size(); ++i) {
        const WierszCsv& r = wiersze[i];
        // A blank line reads as one empty field and a line of bare separators as several; both end
        // here, before norma could give a reason for them.
        if (std::all_of(r.pola.begin(), r.pola.end(),
                        [](const std::string& p) { return p.empty(); })) {
            continue;
        }
        std::string powod;
        if (auto n = norma(r.pola, k, powod)) {
            w.normy.push_back(std::move(*n));
        } else {
            // The line comes from the row itself, since i + 1 falls behind once a quoted field
            // spans several lines.
            w.uwagi.push_back("wiersz " + std::to_string(r.linia) + ": " + powod);
        }
    }
    return w;
}

} // namespace czasomer
