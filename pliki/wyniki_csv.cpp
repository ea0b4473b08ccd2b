/*
 * Builds the results table as the bytes of one CSV file. arkuszWynikow begins the sheet, and each
 * row is appended through ArkuszWynikow::wiersz, so quoting and line ends are settled in one
 * place. bajtyWynikow decides once which optional columns appear and uses the same answers for the
 * header and the competitors' rows, which keeps them aligned. wiersz adds only the CSV quoting, so
 * a text that might start a formula has to pass through tekstKomorki first.
 */
#include "wyniki_csv.h"

#include "pola_csv.h"

#include <algorithm>

namespace czasomer {

void ArkuszWynikow::wiersz(const std::vector<std::string>& pola) {
    for (std::size_t i = 0; i < pola.size(); ++i) {
        if (i > 0) {
            bajty += separator;
        }
        dopiszPoleCsv(bajty, pola[i], separator);
    }
    bajty += "\r\n";
}

ArkuszWynikow arkuszWynikow(const ListaStartowa& lista, const UstawieniaRegionalne& u,
                            bool oficjalne) {
    // With ";" a time such as 0:07,4 does not hold the separator and needs no quotes.
    ArkuszWynikow a{u.separatorDziesietny == "," ? ';' : ',', "\xEF\xBB\xBF"};
    std::vector<std::string> tytul;
    if (!lista.nazwaZawodow().empty()) {
        tytul.push_back(tekstKomorki(lista.nazwaZawodow()));
    }
    tytul.emplace_back(oficjalne ? "Wyniki oficjalne" : "Wyniki nieoficjalne");
    a.wiersz(tytul);
    return a;
}

std::string bajtyWynikow(const Wyniki& wyniki, const ListaStartowa& lista,
                         const UstawieniaRegionalne& u, bool oficjalne,
                         const DodatkiHistorii& historia) {
    ArkuszWynikow arkusz = arkuszWynikow(lista, u, oficjalne);
    const auto& zawodnicy = lista.zawodnicy();
    // One competitor with more than one lap is enough to give every row the column.
    const bool okrazenia = std::any_of(zawodnicy.begin(), zawodnicy.end(),
                                       [](const Zawodnik& z) { return z.okrazenia > 1; });
    std::vector<std::string> naglowek{"Miejsce", "Miejsce w kategorii", "Nr", "Nazwisko i imię",
                                      "Kategoria"};
    for (const std::string& n : lista.dodatkoweKolumny()) {
        naglowek.push_back(tekstKomorki(n));
    }
    if (okrazenia) {
        naglowek.emplace_back("Okrążenia");
    }
    naglowek.insert(naglowek.end(), {"Czas", "Strata"});
    for (const std::string_view k : kolumnyHistorii(historia)) {
        naglowek.emplace_back(k);
    }
    const bool uwagi = saUwagi(wyniki, wyniki.kolejnosc());
    if (uwagi) {
        naglowek.emplace_back("Uwagi");
    }
    arkusz.wiersz(naglowek);
    const auto pierwszy = wyniki.czasPierwszego();
    // The order holds indices into zawodnicy, so wyniki must belong to this same list.
    for (const std::uint32_t i : wyniki.kolejnosc()) {
        const Wyniki::Wynik& w = wyniki.wynik(i);
        const Zawodnik& z = zawodnicy[i];
        std::vector<std::string> pola{tekstMiejsca(w.miejsce), tekstMiejsca(w.miejsceWKategorii),
                                      std::to_string(z.numer), tekstKomorki(z.nazwisko),
                                      tekstKomorki(z.kategoria)};
        // Nothing is padded here: the cells stay under their headings only while a competitor has
        // as many further fields as the list has further columns.
        for (const std::string& d : z.dodatkowe) {
            pola.push_back(tekstKomorki(d));
        }
        // "1 z 2" rather than "1/2", which a spreadsheet takes for a date; the
        // time behind without its "+", which would start a formula: a time too.
        if (okrazenia) {
            pola.push_back(std::to_string(w.okrazen) + " z " + std::to_string(z.okrazenia));
        }
        pola.push_back(tekstCzasu(w, z, u));
        const std::string strata = tekstStraty(w, pierwszy, u);
        // Drops the sign, "+0:07,4" giving "0:07,4"; an empty text is passed on as it is, since
        // substr(1) would throw on it.
        pola.push_back(strata.empty() ? strata : strata.substr(1));
        // A grade is the norms' file's text: never a formula.
        for (const std::string& p : polaHistorii(historia, i, u)) {
            pola.push_back(tekstKomorki(p));
        }
        if (uwagi) {
            pola.push_back(tekstUwag(w, u));
        }
        arkusz.wiersz(pola);
    }
    // A member of a local object is not moved from by a plain return, so the move is spelled out
    // to avoid copying the whole file.
    return std::move(arkusz.bajty);
}

} // namespace czasomer
