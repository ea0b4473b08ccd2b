#include "plik_czasow.h"

#include "core/formatowanie.h"
#include "kodowanie.h"

namespace czasomer {

namespace {

constexpr std::size_t SzerokoscPola = 14;
constexpr std::string_view KoniecWiersza = "\r\n";

// Windows-1250 has one byte per character, so the column is the byte count.
void uzupelnijDoKolumny(std::string& out, std::size_t poczatekWiersza, std::size_t kolumna) {
    const std::size_t zajete = out.size() - poczatekWiersza;
    if (zajete < kolumna) {
        out.append(kolumna - zajete, ' ');
    }
}

// The settings the file is written with: a decimal separator that Windows-1250
// cannot hold would come out as "?" and the numbers would not read back, so
// it is written as "." (the window keeps the locale's own).
UstawieniaRegionalne ustawieniaPliku(const UstawieniaRegionalne& u) {
    std::string bajty;
    dopiszWindows1250(bajty, u.separatorDziesietny);
    if (bajty.find('?') == std::string::npos ||
        u.separatorDziesietny.find('?') != std::string::npos) {
        return u;
    }
    UstawieniaRegionalne wPliku = u;
    wPliku.separatorDziesietny.assign(1, '.');
    return wPliku;
}

} // namespace

std::string sciezkaPlikuCzasow(std::string_view folder) {
    std::string sciezka(folder);
    if (sciezka.empty() || (sciezka.back() != '\\' && sciezka.back() != '/')) {
        sciezka += '/';
    }
    sciezka += NazwaPlikuCzasow;
    return sciezka;
}

std::string bajtyPlikuCzasow(const Pomiar& pomiar, const OpcjeZapisu& opcje,
                             const UstawieniaRegionalne& regionalne) {
    const UstawieniaRegionalne u = ustawieniaPliku(regionalne);
    std::string out;
    dopiszWindows1250(out, "num           czas          interwał");
    out += KoniecWiersza;

    const std::int32_t ilosc = pomiar.IloscCzasow();
    out.reserve(out.size() + std::size_t(ilosc) * 48);
    std::string pole;
    for (std::int32_t k = 0; k < ilosc; ++k) {
        const std::size_t poczatek = out.size();
        if (opcje.CzyZapisywacNumerKolejny) {
            pole.clear();
            dopiszNumerKolejny(pole, k + 1);
            dopiszWindows1250(out, pole);
        }
        uzupelnijDoKolumny(out, poczatek, SzerokoscPola);
        if (opcje.CzyZapisywacCzas) {
            pole.clear();
            dopiszCzasZapisu(pole, pomiar.Czasy()[std::size_t(k)], u);
            dopiszWindows1250(out, pole);
        }
        uzupelnijDoKolumny(out, poczatek, 2 * SzerokoscPola);
        if (opcje.CzyZapisywacMiedzyczas) {
            pole.clear();
            dopiszMiedzyczas(pole, pomiar.Interwaly()[std::size_t(k)], u);
            dopiszWindows1250(out, pole);
        }
        out += KoniecWiersza;
    }
    return out;
}

} // namespace czasomer
