#include "druzyny_csv.h"

#include "pola_csv.h"

namespace czasomer {

std::string bajtyDruzyn(const std::vector<std::vector<WynikDruzyny>>& druzyny,
                        const std::vector<std::string>& kategorie, const ListaStartowa& lista,
                        const UstawieniaRegionalne& u) {
    const char separator = u.separatorDziesietny == "," ? ';' : ',';
    std::string out("\xEF\xBB\xBF");
    const auto wiersz = [&](const std::vector<std::string>& pola) {
        for (std::size_t i = 0; i < pola.size(); ++i) {
            if (i > 0) {
                out += separator;
            }
            dopiszPoleCsv(out, pola[i], separator);
        }
        out += "\r\n";
    };
    std::vector<std::string> tytul;
    if (!lista.nazwaZawodow().empty()) {
        tytul.push_back(tekstKomorki(lista.nazwaZawodow()));
    }
    tytul.emplace_back(lista.oficjalne() ? "Wyniki oficjalne" : "Wyniki nieoficjalne");
    wiersz(tytul);
    wiersz({"Miejsce", "Drużyna", "Kategoria", "Punkty", "Czas", "Zawodnicy"});
    const ZasadyDruzyn::Rodzaj rodzaj = lista.zasadyDruzyn().rodzaj;
    const bool czasem = rodzaj == ZasadyDruzyn::Rodzaj::Czas;
    for (std::size_t k = 0; k < druzyny.size() && k < kategorie.size(); ++k) {
        for (const WynikDruzyny& d : druzyny[k]) {
            const std::string punkty = tekstPunktow(d, rodzaj, u);
            wiersz({tekstMiejsca(d.miejsce), tekstKomorki(d.druzyna), tekstKomorki(kategorie[k]),
                    czasem ? std::string() : punkty, czasem ? punkty : std::string(),
                    tekstKomorki(tekstZawodnikow(d, rodzaj, u))});
        }
    }
    return out;
}

} // namespace czasomer
