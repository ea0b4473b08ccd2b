#pragma once

#include "core/historia.h"
#include "core/lista_startowa.h"
#include "core/ustawienia.h"
#include "core/wyniki.h"

#include <string>
#include <vector>

namespace czasomer {

// The results for a spreadsheet: a title row (the event's name, and
// "Wyniki oficjalne" or "Wyniki nieoficjalne"), a header row, then every
// competitor once in the order of the results: "Miejsce", "Miejsce w
// kategorii" (whole numbers; empty for those without a place), "Nr",
// "Nazwisko i imię", "Kategoria", the list's further columns, "Okrążenia"
// ("1 z 2", when a competitor runs more than one), "Czas" (h:mm:ss,s, which
// a spreadsheet reads as a time; a status or "bez czasu" for those without a
// place), "Strata" (a time too, without a sign) and, when anyone started
// late, "Uwagi" ("start spóźniony o 0:07,4"). What the history adds comes
// after "Strata": "Rekord", "Poprzednio" (times) and "Nowy rekord" ("tak"),
// then "Ocena". UTF-8 with a BOM, CR
// LF, RFC 4180, ";" between the fields where the decimal separator is ",", else ","; a text that
// would start a formula gets a leading apostrophe.
std::string bajtyWynikow(const Wyniki& wyniki, const ListaStartowa& lista,
                         const UstawieniaRegionalne& u, bool oficjalne,
                         const DodatkiHistorii& historia = {});

// A file of results for a spreadsheet by those rules, as it begins: the BOM
// and the title row; each further row's fields between `separator`s, ended
// by CR LF.
struct ArkuszWynikow {
    char separator = ',';
    std::string bajty;

    void wiersz(const std::vector<std::string>& pola);
};
ArkuszWynikow arkuszWynikow(const ListaStartowa& lista, const UstawieniaRegionalne& u,
                            bool oficjalne);

} // namespace czasomer
