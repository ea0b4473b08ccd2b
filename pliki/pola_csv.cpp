/*
 * Writes and reads CSV fields in two layers. The outer one is the quoting, added by dopiszPoleCsv
 * and undone by wierszeCsv; the inner one is the apostrophe that keeps a text from being run as a
 * formula, added by tekstKomorki and taken off by tekstZKomorki. So the apostrophe goes on before
 * the quotes when writing, and comes off after the split when reading.
 */
#include "pola_csv.h"

namespace czasomer {

namespace {

constexpr std::string_view PoczatekFormuly = "=+-@\t\r";

} // namespace

void dopiszPoleCsv(std::string& out, std::string_view pole, char separator,
                   std::string_view takze) {
    if (pole.find_first_of(std::string{separator, '"', '\r', '\n'}.append(takze)) ==
        std::string_view::npos) {
        out += pole;
        return;
    }
    out += '"';
    for (const char c : pole) {
        out += c;
        if (c == '"') {
            out += '"';
        }
    }
    out += '"';
}

namespace {

// Whether the text, past any apostrophes it begins with, begins a formula.
bool jakFormula(std::string_view tekst) {
    const std::size_t k = tekst.find_first_not_of('\'');
    return k != std::string_view::npos && PoczatekFormuly.find(tekst[k]) != std::string_view::npos;
}

} // namespace

std::string tekstKomorki(std::string_view tekst) {
    std::string komorka;
    // "=1" becomes "'=1" and "'=1" becomes "''=1", so the two stay apart when read back; "'abc"
    // gets nothing, as no formula start follows its apostrophe.
    if (jakFormula(tekst)) {
        komorka += '\'';
    }
    return komorka.append(tekst);
}

// An apostrophe comes off only where tekstKomorki would have put one, so "'abc" keeps its own. The
// result is a view into the characters of komorka and must not outlive them.
std::string_view tekstZKomorki(std::string_view komorka) {
    if (komorka.size() >= 2 && komorka.front() == '\'' && jakFormula(komorka.substr(1))) {
        komorka.remove_prefix(1);
    }
    return komorka;
}

char separatorCsv(std::string_view tekst) {
    std::size_t ile[3] = {};
    constexpr char Rodzaje[] = {'\t', ';', ','};
    bool wCudzyslowie = false;
    for (const char c : tekst) {
        if (c == '"') {
            wCudzyslowie = !wCudzyslowie; // a doubled quote turns twice
        } else if (!wCudzyslowie && (c == '\r' || c == '\n')) {
            break;
        } else if (!wCudzyslowie) {
            for (std::size_t i = 0; i < 3; ++i) {
                ile[i] += c == Rodzaje[i];
            }
        }
    }
    std::size_t najwiecej = 0;
    char wybrany = ';';
    for (std::size_t i = 0; i < 3; ++i) {
        // Only a strictly larger count wins, so a tie goes to the kind listed first: one tab and
        // one comma give the tab.
        if (ile[i] > najwiecej) {
            najwiecej = ile[i];
            wybrany = Rodzaje[i];
        }
    }
    return wybrany;
}

std::vector<WierszCsv> wierszeCsv(std::string_view tekst, char separator) {
    std::vector<WierszCsv> wiersze;
    std::size_t linia = 1;
    std::size_t k = 0;
    // A line end that closes the text starts no further row, while a blank line between rows gives
    // a row with one empty field.
    while (k < tekst.size()) {
        WierszCsv w{linia, {}, false};
        std::string pole;
        bool wCudzyslowie = false;
        bool koniecWiersza = false;
        // Where the open quote began, to read its field again as plain text.
        std::size_t poCudzyslowie = 0;
        std::size_t liniaCudzyslowu = 0;
        while (!koniecWiersza) {
            if (k == tekst.size()) {
                if (!wCudzyslowie) {
                    break;
                }
                wCudzyslowie = false;
                w.cudzyslowBezKonca = true;
                // Position and line number go back together, as the line ends passed inside the
                // quote will be met and counted again.
                k = poCudzyslowie;
                linia = liniaCudzyslowu;
                // With the quote kept as text the field is no longer empty, so a quote right after
                // it cannot open the field again and bring the reading back here without end.
                pole.assign(1, '"');
                continue;
            }
            const char c = tekst[k++];
            if (wCudzyslowie) {
                if (c == '"' && k < tekst.size() && tekst[k] == '"') {
                    pole += '"';
                    ++k;
                } else if (c == '"') {
                    wCudzyslowie = false;
                } else {
                    // CR LF inside quotes counts as one line: the CR is passed over and its LF
                    // counted.
                    linia += c == '\n' || (c == '\r' && (k == tekst.size() || tekst[k] != '\n'));
                    pole += c;
                }
            } else if (c == '"' && pole.empty()) {
                // Reached only while the field is still empty; a quote after other text, as in 5",
                // stays a plain character.
                wCudzyslowie = true;
                poCudzyslowie = k;
                liniaCudzyslowu = linia;
            } else if (c == separator) {
                w.pola.push_back(std::move(pole));
                // A moved-from string has no specified content, so it is emptied before the next
                // field.
                pole.clear();
            } else if (c == '\r' || c == '\n') {
                if (c == '\r' && k < tekst.size() && tekst[k] == '\n') {
                    ++k;
                }
                ++linia;
                koniecWiersza = true;
            } else {
                pole += c;
            }
        }
        w.pola.push_back(std::move(pole));
        wiersze.push_back(std::move(w));
    }
    return wiersze;
}

} // namespace czasomer
