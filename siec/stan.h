#pragma once

#include "core/druzyny.h"
#include "core/historia.h"

#include "core/lista_startowa.h"
#include "core/meta.h"
#include "core/ustawienia.h"
#include "core/wyniki.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the shared readout's page is told, as JSON, free of Qt.
namespace czasomer::siec {

// The run as the big readout shows it, at one moment of the monotonic clock.
struct StanOdczytu {
    std::uint64_t wersja = 0; // counts the changes of the records, the list and the statuses
    bool trwa = false;
    double odStartu = 0;       // seconds, at `chwilaMs`
    std::int64_t chwilaMs = 0; // on the server's monotonic clock
    std::int32_t zapisow = 0;
    std::string zapis;   // "Zapis 4: 1,5 s", or empty
    std::string roznice; // "−0,5 s od poprzedniego   −0,3 s od średniej", or empty
    struct Miedzyczas {
        std::int32_t numer = 0;
        double sekundy = 0;
        std::optional<double> odPoprzedniego, odSredniej;
    };
    std::optional<Miedzyczas> miedzyczas;
    std::optional<std::int32_t> celSekund;
    std::string stanCelu;  // "brak", "przed", "koncowka", "po"
    std::string tekstCelu; // "Zostało 4:48", or empty
    std::string separator; // the decimal separator the texts use
    std::string nazwa;     // the event's, or empty
    bool wyniki = false;   // whether there are results to ask for
    // With a start list, each category as a parent follows it: the time since
    // its start (none before it, or while the run is not timed) and its
    // latest finishers, the newest first, in words.
    struct Kategoria {
        std::string nazwa;
        std::optional<double> odStartu; // seconds, at `chwilaMs`
        std::vector<std::string> ostatni;
    };
    std::vector<Kategoria> kategorie;
    // For the helpers' pages, while helpers may record: the finish's latest
    // records, the newest first, as its window shows them.
    struct ZapisMety {
        std::string zapis; // "start", "12"
        std::string czas;  // since the competitor's start: "0:05:21,3"
        TekstyMety teksty;
        bool uwaga = false;
    };
    std::optional<std::vector<ZapisMety>> meta;
};

// The latest `ile` records of the run at the finish, the newest first.
std::vector<StanOdczytu::ZapisMety> zapisyMety(const Meta& meta, const Pomiar& pomiar,
                                               const ListaStartowa& lista,
                                               const UstawieniaRegionalne& u, std::size_t ile = 8);

// The categories of the start list as the page shows them, at `terazNs` of
// the monotonic clock: up to `ile` latest finishers each, as "12 Kowalska
// Zofia, 0:05:21,3, 1. miejsce w kategorii Dziewczęta".
std::vector<StanOdczytu::Kategoria> kategorieOdczytu(const Meta& meta, const Wyniki& wyniki,
                                                     const ListaStartowa& lista,
                                                     const UstawieniaRegionalne& u, bool trwa,
                                                     std::int64_t terazNs, std::size_t ile = 3);

// The object without its closing brace: the server adds its time as it sends.
std::string stanJson(const StanOdczytu& s);

// The live results: every competitor in the order of the results, then each
// category's, each row as the results window shows it, and with a category's
// rows its teams' scores where `druzyny` holds them (by the category's place).
// What the history adds follows "Strata": "Rekord", "Poprzednio", "Nowy rekord", "Ocena".
std::string wynikiJson(const Wyniki& w, const ListaStartowa& lista, const UstawieniaRegionalne& u,
                       const std::vector<std::vector<WynikDruzyny>>& druzyny = {},
                       const DodatkiHistorii& historia = {});

} // namespace czasomer::siec
