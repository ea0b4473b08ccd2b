/*
 * Two separate layers turn text into CSV fields and back. dopiszPoleCsv quotes and wierszeCsv
 * unquotes, while tekstKomorki adds the guarding apostrophe and tekstZKomorki takes it off. A
 * writer therefore guards a text before quoting it, and a reader splits the rows before stripping
 * the apostrophe from a field. No state is kept between calls.
 */
#include "pola_csv.h"

namespace czasomer {

namespace {

constexpr std::string_view PoczatekFormuly = "=+-@\t\r";

} // namespace

void dopiszPoleCsv(std::string& out, std::string_view pole, char separator) {
    if (pole.find_first_of(std::string{separator, '"', '\r', '\n'}) == std::string_view::npos) {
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

std::string tekstKomorki(std::string_view tekst) {
    std::string komorka;
    if (!tekst.empty() && PoczatekFormuly.find(tekst.front()) != std::string_view::npos) {
        komorka += '\'';
    }
    return komorka.append(tekst);
}

std::string_view tekstZKomorki(std::string_view komorka) {
    // A lone apostrophe, or one before ordinary text as in "'abc", is part of the text and stays;
    // "'=1" gives "=1". The result is a view into komorka and must not outlive it.
    if (komorka.size() >= 2 && komorka.front() == '\'' &&
        PoczatekFormuly.find(komorka[1]) != std::string_view::npos) {
        komorka.remove_prefix(1);
    }
    return komorka;
}

std::vector<WierszCsv> wierszeCsv(std::string_view tekst, char separator) {
    std::vector<WierszCsv> wiersze;
    std::size_t linia = 1;
    std::size_t k = 0;
    while (k < tekst.size()) {
        WierszCsv w{linia, {}};
        std::string pole;
        bool wCudzyslowie = false;
        bool koniecWiersza = false;
        while (k < tekst.size() && !koniecWiersza) {
            const char c = tekst[k++];
            if (wCudzyslowie) {
                if (c == '"' && k < tekst.size() && tekst[k] == '"') {
                    pole += '"';
                    ++k;
                } else if (c == '"') {
                    wCudzyslowie = false;
                } else {
                    // A line end inside quotes counts once: of a CR LF pair only the LF adds to
                    // linia.
                    linia += c == '\n' || (c == '\r' && (k == tekst.size() || tekst[k] != '\n'));
                    pole += c;
                }
            } else if (c == '"' && pole.empty()) {
                // A quote opens a quoted part only while the field is empty; in ab"c it is an
                // ordinary character.
                wCudzyslowie = true;
            } else if (c == separator) {
                w.pola.push_back(std::move(pole));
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
        // The last field has no separator after it, so it is added here: "a;" gives two fields and
        // a blank line gives one empty field.
        w.pola.push_back(std::move(pole));
        wiersze.push_back(std::move(w));
    }
    return wiersze;
}

} // namespace czasomer
