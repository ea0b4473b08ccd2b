/*
 * Builds a table of the records in memory, one row each under a header row, and returns its bytes.
 * bajtyCsv and tabelaTsv differ in the separator they hand to tabela, which formats the fields and
 * joins them. The decimal mark comes from the regional settings.
 */
#include "eksport_csv.h"

#include "core/formatowanie.h"
#include "pola_csv.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace czasomer {

namespace {

constexpr std::string_view Naglowki[] = {"Nr", "Godzina", "Międzyczas, s", "Od startu, s", "Opis"};

// to_chars writes the shortest digits that read back as the same float, with a point whatever the
// locale; a whole number has none to replace.
std::string liczba(float v, const UstawieniaRegionalne& u) {
    char bufor[32];
    const auto wynik = std::to_chars(bufor, bufor + sizeof bufor, v);
    std::string tekst(bufor, wynik.ptr);
    if (const auto kropka = tekst.find('.'); kropka != std::string::npos) {
        tekst.replace(kropka, 1, u.separatorDziesietny);
    }
    return tekst;
}

// Nanoseconds as seconds with three decimals.
std::string milisekundy(std::int64_t ns, const UstawieniaRegionalne& u) {
    // Half a millisecond added first rounds a non-negative time instead of cutting it:
    // 1,234,567,890 ns gives 1235 ms.
    const std::int64_t ms = (ns + 500'000) / 1'000'000;
    std::string tekst = std::to_string(ms / 1000) + u.separatorDziesietny;
    // Adding 1000 keeps the leading zeros, and the append skips the first digit: 7 ms becomes
    // "1007", then "007".
    const std::string ulamek = std::to_string(ms % 1000 + 1000);
    return tekst.append(ulamek, 1, std::string::npos);
}

// The notes' column only when a record has a note: a table of a store
// without notes stays as it always was.
std::string tabela(const Pomiar& pomiar, const UstawieniaRegionalne& u, char separator) {
    const auto& szczegoly = pomiar.Szczegoly();
    const bool opisy = std::any_of(szczegoly.begin(), szczegoly.end(),
                                   [](const SzczegolyRekordu& s) { return !s.opis.empty(); });
    const std::size_t kolumn = opisy ? 5 : 4;
    std::string out;
    const auto wiersz = [&](const std::string_view(&pola)[5]) {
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
        // Rows count from the latest start, so a second start in the store sets this column back
        // to zero.
        if (s.start) {
            start = s.chwilaNs;
        }
        const std::string pola[] = {FormatujLiczbe(k + 1), strCzasDniaDokladny(s.czasDniaUs, 3, u),
                                    liczba(pomiar.Interwaly()[std::size_t(k)], u),
                                    milisekundy(s.chwilaNs - start, u)};
        const std::string opis = tekstKomorki(s.opis);
        wiersz({pola[0], pola[1], pola[2], pola[3], opis});
    }
    return out;
}

} // namespace

std::string bajtyCsv(const Pomiar& pomiar, const UstawieniaRegionalne& u) {
    // A decimal comma would clash with a comma between fields, so a semicolon separates them then.
    return tabela(pomiar, u, u.separatorDziesietny == "," ? ';' : ',');
}

std::string tabelaTsv(const Pomiar& pomiar, const UstawieniaRegionalne& u) {
    return tabela(pomiar, u, '\t');
}

} // namespace czasomer
