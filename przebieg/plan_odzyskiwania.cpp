/*
 * Sorts the journals of ended runs into those to delete, to set aside and to ask about, moving
 * each journal's handle into the plan.
 */
#include "plan_odzyskiwania.h"

#include <utility>

namespace czasomer {

PlanOdzyskiwania planOdzyskiwania(const std::string& sciezka) {
    PlanOdzyskiwania plan;
    plan.folder = FolderDziennikow::otworz(sciezka, true, plan.blad);
    if (!plan.folder) {
        return plan;
    }
    // Oldest first as listed: the questions go the other way.
    for (ZakonczonyDziennik& z : zakonczoneDzienniki(plan.folder)) {
        OdczytDziennika o = czytajDziennik(z.fd());
        // Unsaved notes count only while there are records for them to belong to.
        const bool niezapisane = o.niezapisane > 0 || (o.opisyNiezapisane && !o.szczegoly.empty());
        // Fully saved records do not suffice for deletion: with pominiete at 1 the journal is set
        // aside.
        if (o.pusty || (o.przyjety && !niezapisane && o.pominiete == 0)) {
            plan.doUsuniecia.push_back(std::move(z));
        } else if (niezapisane) {
            plan.doPytania.push_back({std::move(z), std::move(o)});
        } else {
            plan.doOdlozenia.push_back({std::move(z), std::move(o)});
        }
    }
    std::vector<ZnalezionyDziennik> najnowszeNajpierw;
    for (auto i = plan.doPytania.size(); i-- > 0;) {
        najnowszeNajpierw.push_back(std::move(plan.doPytania[i]));
    }
    plan.doPytania = std::move(najnowszeNajpierw);
    return plan;
}

} // namespace czasomer
