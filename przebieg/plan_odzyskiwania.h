#pragma once

#include "dziennik/dziennik_folder.h"
#include "dziennik/dziennik_wiersze.h"

#include <memory>
#include <string>
#include <vector>

namespace czasomer {

// A journal of an ended run, held locked, with what it holds.
struct ZnalezionyDziennik {
    ZakonczonyDziennik dziennik;
    OdczytDziennika odczyt;
};

// What the start does with the journals of ended runs, decided before
// anything is shown: which to remove without a word, which to keep aside
// with a word, which to offer back, and the folder for this run's journal.
struct PlanOdzyskiwania {
    // The journal folder, made if missing; empty, with the reason in Polish in
    // blad, where it cannot be had (this run then keeps no journal).
    std::shared_ptr<FolderDziennikow> folder;
    std::string blad;
    // Nothing in it (not one whole line), or every record in it saved and no
    // line damaged.
    std::vector<ZakonczonyDziennik> doUsuniecia;
    // Unreadable, or damaged with nothing left to restore: kept aside as
    // "dziennik-…" for good, odczyt.uwaga says why.
    std::vector<ZnalezionyDziennik> doOdlozenia;
    // Records or notes that no file holds: asked about, the newest first.
    std::vector<ZnalezionyDziennik> doPytania;
};

// Looks at the journal folder at `sciezka`: the journals of ended runs (those
// of running copies are locked and left alone, those kept aside or declined
// are not journals any more), each read and sorted into the plan.
PlanOdzyskiwania planOdzyskiwania(const std::string& sciezka);

} // namespace czasomer
