#pragma once

#include "core/druzyny.h"
#include "core/lista_startowa.h"
#include "core/ustawienia.h"

#include <string>
#include <vector>

namespace czasomer {

// The team scores for a spreadsheet, by the results CSV's rules (bajtyWynikow):
// a title row (the event's name, and "Wyniki oficjalne" or "Wyniki
// nieoficjalne"), a header row, then each category's teams in
// their order: "Miejsce" (empty for an incomplete team), "Drużyna",
// "Kategoria", "Punkty" (by places), "Czas" (by time: h:mm:ss,s, which a
// spreadsheet reads as a time) and "Zawodnicy" (tekstZawodnikow).
// `druzyny` by the category's place in `kategorie`.
std::string bajtyDruzyn(const std::vector<std::vector<WynikDruzyny>>& druzyny,
                        const std::vector<std::string>& kategorie, const ListaStartowa& lista,
                        const UstawieniaRegionalne& u);

} // namespace czasomer
