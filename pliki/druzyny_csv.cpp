/*
 * Builds the team table in the sheet that arkuszWynikow opens, row by row, and hands its bytes
 * over.
 */
#include "druzyny_csv.h"

#include "pola_csv.h"
#include "wyniki_csv.h"

namespace czasomer {

std::string bajtyDruzyn(const std::vector<std::vector<WynikDruzyny>>& druzyny,
                        const std::vector<std::string>& kategorie, const ListaStartowa& lista,
                        const UstawieniaRegionalne& u) {
    ArkuszWynikow arkusz = arkuszWynikow(lista, u, lista.oficjalne());
    arkusz.wiersz({"Miejsce", "Drużyna", "Kategoria", "Punkty", "Czas", "Zawodnicy"});
    const ZasadyDruzyn::Rodzaj rodzaj = lista.zasadyDruzyn().rodzaj;
    const bool czasem = rodzaj == ZasadyDruzyn::Rodzaj::Czas;
    // Ends with the shorter list, so that kategorie[k] exists: three team lists and two categories
    // write two.
    for (std::size_t k = 0; k < druzyny.size() && k < kategorie.size(); ++k) {
        for (const WynikDruzyny& d : druzyny[k]) {
            const std::string punkty = tekstPunktow(d, rodzaj, u);
            // One score text fills one of two columns: by time "Punkty" is empty, otherwise "Czas"
            // is, and the row keeps six fields.
            arkusz.wiersz({tekstMiejsca(d.miejsce), tekstKomorki(d.druzyna),
                           tekstKomorki(kategorie[k]), czasem ? std::string() : punkty,
                           czasem ? punkty : std::string(),
                           tekstKomorki(tekstZawodnikow(d, rodzaj, u))});
        }
    }
    return std::move(arkusz.bajty);
}

} // namespace czasomer
