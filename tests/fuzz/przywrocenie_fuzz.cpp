// A journal put back into the run, and every text and figure made of the
// store: the list, czasy.txt, the CSV file, the copied table, the statistics
// and the big readout's differences. Undefined behaviour aborts (the harness
// is built with UndefinedBehaviorSanitizer).
#include "core/lista.h"
#include "core/statystyka.h"
#include "core/wyswietlacz.h"
#include "pliki/eksport_csv.h"
#include "pliki/plik_czasow.h"
#include "przebieg/przebieg.h"
#include "sumy.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dane, std::size_t rozmiar) {
    using namespace czasomer;
    const OdczytDziennika o =
        czytajWiersze(fuzz::zSumami({reinterpret_cast<const char*>(dane), rozmiar}));
    const UstawieniaRegionalne u{",", "\u00A0", "HH:mm:ss", "AM", "PM"};
    Przebieg p([] { return Odczyt{3600, Chwila(std::chrono::seconds(1'000'000))}; }, u);
    p.przywroc(o);
    const Pomiar& pomiar = p.pomiar();
    StatystykaMiedzyczasow s;
    s.przelicz(pomiar);
    std::size_t dlugosc = strCzasyZebrane(pomiar, p.opcje(), u, 0).size() +
                          bajtyPlikuCzasow(pomiar, p.opcje(), u).size() +
                          bajtyCsv(pomiar, u).size() + tabelaTsv(pomiar, u).size();
    for (std::int32_t i = 0; i < pomiar.IloscCzasow(); ++i) {
        const double m = pomiar.SekundyMiedzyczasu(i);
        dlugosc += strRoznica(m - s.srednia(), u).size();
        dlugosc += strCzasWyswietlacza(dziesiateSekundy(m), u).size();
    }
    if (s.ilosc() > 0) {
        dlugosc += std::size_t(s.mediana() + s.odchylenie() + s.percentyl95() >= 0);
    }
    // A press after the restore starts a run of its own.
    p.nacisnij();
    static volatile std::size_t wynik = 0; // kept, so that nothing above is left out
    wynik = wynik + dlugosc;
    return 0;
}
