// A start list file read, written back as "Zapisz listę…" and the journal
// write it, and read again: the second reading is the first, to the byte of
// what it writes. Any difference aborts.
#include "dziennik/dziennik_wiersze.h"
#include "pliki/lista_startowa_csv.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dane, std::size_t rozmiar) {
    using namespace czasomer;
    const OdczytListy pierwszy =
        czytajListeStartowa({reinterpret_cast<const char*>(dane), rozmiar});
    const std::string bajty = bajtyListyStartowej(pierwszy.lista);
    const OdczytListy drugi = czytajListeStartowa(bajty);
    if (!(drugi.lista == pierwszy.lista) || !drugi.uwagi.empty() || !drugi.blad.empty() ||
        bajtyListyStartowej(drugi.lista) != bajty) {
        std::abort();
    }
    // The journal's line of the whole list, official results included.
    ListaStartowa lista = pierwszy.lista;
    lista.ustawOficjalne(rozmiar % 2 == 1);
    lista.ustawNazweZawodow(
        std::string(reinterpret_cast<const char*>(dane), std::min<std::size_t>(rozmiar, 40)));
    const OdczytDziennika d = czytajWiersze(wiersz::naglowek() + wiersz::listaCala(lista));
    if (!d.jestLista || !(d.lista == lista)) {
        std::abort();
    }
    return 0;
}
