#pragma once

#include "lista_startowa.h"
#include "ustawienia.h"
#include "wyniki.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace czasomer {

// Team scores within each category (ZasadyDruzyn, kept with the start list):
// schools and clubs placed by their runners.

// A finisher of one category, in the order of the results: their number,
// their team ("" for none) and their time in tenths.
struct Finiszer {
    std::uint32_t numer = 0;
    std::string druzyna;
    std::int64_t dziesiate = 0;
};

struct WynikDruzyny {
    // A runner who counted for the team, with the place they took among
    // those counted (the time's rule: their place among all finishers).
    struct Biegacz {
        std::uint32_t numer = 0;
        std::uint32_t miejsce = 0;
        std::int64_t dziesiate = 0;
        bool operator==(const Biegacz&) const = default;
    };
    std::string druzyna;
    std::uint32_t miejsce = 0; // 0: an incomplete team, which gets none
    std::int64_t punkty = 0;   // the places' sum, or the times' in tenths
    std::vector<Biegacz> punktujacy;
    std::vector<Biegacz> wypierajacy;

    bool operator==(const WynikDruzyny&) const = default;
};

// One category's teams, placed first in their order, then the incomplete
// ones in the order of their first finisher. Runners without a team neither
// score nor take places. A tie is broken by the places (or times) of the
// teams' next runners after the scorers (a team without one is behind), then,
// by places, by the lower last scorer; teams tied still share a place.
std::vector<WynikDruzyny> punktacjaDruzyn(const std::vector<Finiszer>& finiszerzy,
                                          const ZasadyDruzyn& zasady);

// The column of the start list that names each competitor's team: the
// rules' column when the list has it, else the first of "Drużyna", "Szkoła",
// "Klub" and "Klasa" it has (their first letters in either case, the Latin
// letters in any); none when it has none of them.
std::optional<std::size_t> kolumnaDruzyny(const ListaStartowa& lista);

// Every category's teams from the results (those who finished alone: a
// runner on the course, or with NU, DSQ or NS, neither scores nor takes a
// place), by the category's place in Wyniki::kategorie().
// The texts of a team's result, as the window, the printout and the files
// show it. The header of its points' column: "Punkty", or "Czas" by time.
std::string_view naglowekPunktow(ZasadyDruzyn::Rodzaj rodzaj);
// Its points: the places' sum ("12"), or the times' ("0:01:02,3");
// "" for an incomplete team.
std::string tekstPunktow(const WynikDruzyny& w, ZasadyDruzyn::Rodzaj rodzaj,
                         const UstawieniaRegionalne& u);
// Its runners: the scorers' numbers with their places, the displacers in
// brackets, "12 (1), 15 (3) [31 (6)]" (by time, their times: "12 (0:00:31,2)");
// an incomplete team's finishers with "niepełna": "12, 15 (niepełna)".
std::string tekstZawodnikow(const WynikDruzyny& w, ZasadyDruzyn::Rodzaj rodzaj,
                            const UstawieniaRegionalne& u);

// Empty without a team column.
std::vector<std::vector<WynikDruzyny>> druzyny(const Wyniki& wyniki, const ListaStartowa& lista);

} // namespace czasomer
