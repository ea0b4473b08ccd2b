#pragma once

#include "core/druzyny.h"
#include "core/historia.h"
#include "core/lista_startowa.h"
#include "core/ustawienia.h"
#include "core/wyniki.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

class QPagedPaintDevice;

namespace czasomer::ui {

// The results as they are printed: a title, then one section per category.
struct DrukWynikow {
    struct Sekcja {
        QString tytul;
        QStringList naglowki;
        std::vector<bool> doPrawej; // each column's alignment
        std::vector<QStringList> wiersze;
        // A category's results begin a page; its teams' table follows them.
        bool zNowejStrony = true;
    };
    QString tytul;    // the event's name and the date
    QString podtytul; // "Wyniki oficjalne" or "Wyniki nieoficjalne"
    std::vector<Sekcja> sekcje;
};

// Each category's results in the order of the results: its place, number,
// name, the list's further columns, the laps where it runs more than one,
// the time and the time behind its first; then, where `druzyny` holds its
// teams' scores (by the category's place), its teams' table: "Miejsce",
// "Drużyna", "Punkty" or "Czas", "Zawodnicy". What the history adds follows
// the time behind: "Rekord", "Poprzednio", "Nowy rekord", "Ocena".
DrukWynikow drukWynikow(const Wyniki& wyniki, const ListaStartowa& lista,
                        const UstawieniaRegionalne& u, bool oficjalne, QDate dzien,
                        const std::vector<std::vector<WynikDruzyny>>& druzyny = {},
                        const DodatkiHistorii& historia = {});

// Draws the printout on the pages of `urzadzenie` (a printer or a PDF): the
// title on the first page, each section from a new page, the columns' header
// on every page and "strona N z M" at the foot of each. The number of pages.
int rysujDruk(QPagedPaintDevice& urzadzenie, const DrukWynikow& druk);

} // namespace czasomer::ui
