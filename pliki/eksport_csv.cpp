/*
 * Writes the store's records as one table, for CSV and for the clipboard, with the separator as
 * the difference. A look over the records first settles the number of columns; the header and
 * every row then pass through one lambda that cuts them to that width. Rows are built with all
 * nine fields, empty where a record lacks one.
 */
#include "eksport_csv.h"

#include "core/formatowanie.h"
#include "core/zrodlo.h"
#include "pola_csv.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace czasomer {

namespace {

constexpr std::string_view Naglowki[] = {"Nr",           "Godzina",   "Międzyczas, s",
                                         "Od startu, s", "Opis",      "Numer",
                                         "Zawodnik",     "Kategoria", "Źródło"};

std::string liczba(float v, const UstawieniaRegionalne& u) {
    char bufor[32];
    // to_chars writes a point whatever the program's locale, so the locale's separator is put in
    // afterwards: 12.5 becomes "12,5" in Polish.
    const auto wynik = std::to_chars(bufor, bufor + sizeof bufor, v);
    std::string tekst(bufor, wynik.ptr);
    if (const auto kropka = tekst.find('.'); kropka != std::string::npos) {
        tekst.replace(kropka, 1, u.separatorDziesietny);
    }
    return tekst;
}

// Nanoseconds as seconds with three decimals.
std::string milisekundy(std::int64_t ns, const UstawieniaRegionalne& u) {
    // Adding half a millisecond rounds to the nearest one for times from zero up: 1'234'567'890 ns
    // gives 1235 ms.
    const std::int64_t ms = (ns + 500'000) / 1'000'000;
    std::string tekst = std::to_string(ms / 1000) + u.separatorDziesietny;
    // The added 1000 keeps leading zeros and its own digit is skipped: 5 ms gives "1005", of which
    // "005" is appended.
    const std::string ulamek = std::to_string(ms % 1000 + 1000);
    return tekst.append(ulamek, 1, std::string::npos);
}

// The notes' column only when a record has a note, the competitors' columns
// only when a record has a number, and where each record came from only when
// a helper made one: a table of a store without them stays as it always was.
std::string tabela(const Pomiar& pomiar, const UstawieniaRegionalne& u, char separator,
                   const ListaStartowa* lista) {
    const auto& szczegoly = pomiar.Szczegoly();
    const auto jest = [&](auto warunek) {
        return std::any_of(szczegoly.begin(), szczegoly.end(), warunek);
    };
    const bool zrodla = jest([](const SzczegolyRekordu& s) { return s.zrodlo >= ZrodloPomocnika; });
    const bool numery = zrodla || jest([](const SzczegolyRekordu& s) { return s.numer != 0; });
    const bool opisy = numery || jest([](const SzczegolyRekordu& s) { return !s.opis.empty(); });
    // The count is a prefix of Naglowki, so a wider set brings the narrower ones: one helper's
    // record gives all nine columns even when no record has a note.
    const std::size_t kolumn = zrodla ? 9 : numery ? 8 : opisy ? 5 : 4;
    std::string out;
    const auto wiersz = [&](const auto& pola) {
        for (std::size_t i = 0; i < kolumn; ++i) {
            if (i > 0) {
                out += separator;
            }
            dopiszPoleCsv(out, pola[i], separator);
        }
        out += "\r\n";
    };
    wiersz(Naglowki);
    // The time since the start and the time of day are exact, to the millisecond.
    std::int64_t start = 0;
    for (std::int32_t k = 0; k < pomiar.IloscCzasow(); ++k) {
        const SzczegolyRekordu& s = szczegoly[std::size_t(k)];
        // Set before the row is built, so a start shows zero itself and the records after it count
        // from it until the next start.
        if (s.start) {
            start = s.chwilaNs;
        }
        const Zawodnik* z = lista && s.numer != 0 ? lista->znajdz(s.numer) : nullptr;
        const std::string pola[] = {FormatujLiczbe(k + 1),
                                    strCzasDniaDokladny(s.czasDniaUs, 3, u),
                                    liczba(pomiar.Interwaly()[std::size_t(k)], u),
                                    milisekundy(s.chwilaNs - start, u),
                                    tekstKomorki(s.opis),
                                    s.numer != 0 ? std::to_string(s.numer) : std::string(),
                                    z ? tekstKomorki(z->nazwisko) : std::string(),
                                    z ? tekstKomorki(z->kategoria) : std::string(),
                                    tekstZrodla(s.zrodlo)};
        wiersz(pola);
    }
    return out;
}

} // namespace

std::string bajtyCsv(const Pomiar& pomiar, const UstawieniaRegionalne& u,
                     const ListaStartowa* lista) {
    // With "," for both, a number such as 12,5 would hold the field separator and need quotes.
    return tabela(pomiar, u, u.separatorDziesietny == "," ? ';' : ',', lista);
}

std::string tabelaTsv(const Pomiar& pomiar, const UstawieniaRegionalne& u,
                      const ListaStartowa* lista) {
    return tabela(pomiar, u, '\t', lista);
}

} // namespace czasomer
