/*
 * Tests team scoring by places and by times, the texts shown for a team's result, and the choice
 * of the start list's team column. Races are written as short strings of team letters: finiszerzy
 * turns one into finishers, punktacjaDruzyn scores them and tekst flattens a team's result into
 * one line. A row of the table therefore holds a race, its rules and the lines expected. The tests
 * share nothing that changes, so they can run in any order.
 */
#include "core/druzyny.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace czasomer {

namespace {

// Finishers from a text: "A B B A" are teams in the order they finished, a
// second apart, numbered from 1; "-" a runner without a team, "=" before a
// team a runner with the time of the one before.
std::vector<Finiszer> finiszerzy(const std::string& kolejnosc) {
    std::vector<Finiszer> f;
    // Tenths of a second. The step is added before a runner is stored, so the first finishes at
    // 110 and the next at 120; the sums expected for R::Czas rest on these numbers.
    std::int64_t czas = 100;
    bool rowno = false;
    for (const char c : kolejnosc) {
        if (c == ' ') {
            continue;
        }
        if (c == '=') {
            rowno = true;
            continue;
        }
        czas += rowno ? 0 : 10;
        // The mark holds for one runner. In "A =B B A" the first B shares A's 110, the second B is
        // at 120 and the last A at 130.
        rowno = false;
        f.push_back(
            {std::uint32_t(f.size() + 1), c == '-' ? std::string() : std::string(1, c), czas});
    }
    return f;
}

// A team's result as a line: "A 1: 1+2+3=6 (4)" (place, the scorers'
// numbers with their places, the points, the displacers in brackets); an
// incomplete team "B -: 2 4".
std::string tekst(const WynikDruzyny& w, bool czasem) {
    std::string t = w.druzyna;
    t += ' ';
    t += w.miejsce ? std::to_string(w.miejsce) : std::string("-");
    t += ':';
    // Place 0 means an incomplete team. It has no points to print, so its runners' numbers are
    // listed instead: B in "A B A B A" gives "B -: 2 4".
    if (!w.miejsce) {
        for (const auto& b : w.punktujacy) {
            t += ' ' + std::to_string(b.numer);
        }
        return t;
    }
    std::string suma;
    for (const auto& b : w.punktujacy) {
        // The sum is empty just before the first scorer, who gets the space after the colon; later
        // ones get a plus.
        suma += suma.empty() ? ' ' : '+';
        suma += std::to_string(czasem ? b.dziesiate : b.miejsce);
    }
    t += suma;
    t += '=';
    // The points are taken from the result, not added up here, so a total that disagrees with its
    // scorers fails the comparison.
    t += std::to_string(w.punkty);
    for (std::size_t i = 0; i < w.wypierajacy.size(); ++i) {
        t += i ? " " : " (";
        t += std::to_string(w.wypierajacy[i].miejsce);
    }
    if (!w.wypierajacy.empty()) {
        t += ')';
    }
    return t;
}

using R = ZasadyDruzyn::Rodzaj;

// The expected lines stand in the order the teams are returned, so the order is tested too. In "A
// B B A" with two scorers both teams have 5 points; B's last scorer is third and A's fourth, so
// B's line comes first.
struct Przypadek {
    const char* nazwa;
    const char* kolejnosc;
    R rodzaj;
    std::uint32_t punktujacych;
    std::uint32_t wypierajacych;
    std::vector<std::string> oczekiwane;
};

// Worked by hand.
const Przypadek przypadki[] = {
    {"an incomplete team takes no places: A counts 1, 2, 3",
     "A B A B A",
     R::Miejsca,
     3,
     2,
     {"A 1: 1+2+3=6", "B -: 2 4"}},
    {"the help's worked example",
     "A B A C A B A B C B",
     R::Miejsca,
     3,
     2,
     {"A 1: 1+3+4=8 (6)", "B 2: 2+5+7=14 (8)", "C -: 4 9"}},
    {"runners without a team take no places",
     "- A - A B A B B",
     R::Miejsca,
     3,
     2,
     {"A 1: 1+2+4=7", "B 2: 3+5+6=14"}},
    {"a tie is broken by the next runner after the scorers",
     "A B B A A B",
     R::Miejsca,
     2,
     2,
     {"A 1: 1+4=5 (5)", "B 2: 2+3=5 (6)"}},
    {"a team without a next runner is behind",
     "A B B A B",
     R::Miejsca,
     2,
     2,
     {"B 1: 2+3=5 (5)", "A 2: 1+4=5"}},
    {"then the lower last scorer wins", "A B B A", R::Miejsca, 2, 0, {"B 1: 2+3=5", "A 2: 1+4=5"}},
    {"displacers push another team's runners down",
     "A A A B B C C",
     R::Miejsca,
     2,
     1,
     {"A 1: 1+2=3 (3)", "B 2: 4+5=9", "C 3: 6+7=13"}},
    {"without displacers they do not",
     "A A A B B C C",
     R::Miejsca,
     2,
     0,
     {"A 1: 1+2=3", "B 2: 3+4=7", "C 3: 5+6=11"}},
    {"beyond the displacers a runner takes no place",
     "A A A A B B",
     R::Miejsca,
     2,
     1,
     {"A 1: 1+2=3 (3)", "B 2: 4+5=9"}},
    {"runners at the same tenth share a place",
     "A =B B A",
     R::Miejsca,
     2,
     0,
     {"B 1: 1+3=4", "A 2: 1+4=5"}},
    {"teams level in everything share a place", "A =B", R::Miejsca, 1, 0, {"A 1: 1=1", "B 1: 1=1"}},
    {"by time: the sum of the best times",
     "A B A B A B",
     R::Czas,
     2,
     0,
     {"A 1: 110+130=240", "B 2: 120+140=260"}},
    {"by time, a tie is broken by the next time, a team without one behind",
     "A B B A A",
     R::Czas,
     2,
     0,
     {"A 1: 110+140=250", "B 2: 120+130=250"}},
};

} // namespace

TEST(DruzynyTest, TeamsArePlacedAsWorkedByHand) {
    for (const Przypadek& p : przypadki) {
        ZasadyDruzyn z;
        z.rodzaj = p.rodzaj;
        z.punktujacych = p.punktujacych;
        z.wypierajacych = p.wypierajacych;
        std::vector<std::string> t;
        for (const WynikDruzyny& d : punktacjaDruzyn(finiszerzy(p.kolejnosc), z)) {
            t.push_back(tekst(d, p.rodzaj == R::Czas));
        }
        // Whole lists are compared, which also catches a team missing, added or out of order.
        EXPECT_EQ(t, p.oczekiwane) << p.nazwa;
    }
}

TEST(DruzynyTest, ATeamsPointsAndRunnersReadAsShown) {
    UstawieniaRegionalne u;
    u.separatorDziesietny = ",";
    ZasadyDruzyn z;
    z.punktujacych = 2;
    z.wypierajacych = 1;
    // A finishes 1st, 3rd and 4th: 1+3=4 points, with the 4th as displacer. C has one runner where
    // two must score, so it comes last, without points.
    const auto w = punktacjaDruzyn(finiszerzy("A B A A B C"), z);
    ASSERT_EQ(w.size(), 3u);
    EXPECT_EQ(tekstPunktow(w[0], z.rodzaj, u), "4");
    EXPECT_EQ(tekstZawodnikow(w[0], z.rodzaj, u), "1 (1), 3 (3) [4 (4)]");
    EXPECT_EQ(tekstPunktow(w[2], z.rodzaj, u), "");
    EXPECT_EQ(tekstZawodnikow(w[2], z.rodzaj, u), "6 (niepełna)");
    // The displacers are still set to 1, but the text expected by time shows no brackets for A's
    // third runner.
    z.rodzaj = ZasadyDruzyn::Rodzaj::Czas;
    const auto c = punktacjaDruzyn(finiszerzy("A B A A B C"), z);
    EXPECT_EQ(tekstPunktow(c[0], z.rodzaj, u), "0:00:24,0"); // 11.0 s + 13.0 s
    EXPECT_EQ(tekstZawodnikow(c[0], z.rodzaj, u), "1 (0:00:11,0), 3 (0:00:13,0)");
}

TEST(DruzynyTest, TheTeamColumnIsTheOneChosenOrTheFirstKnown) {
    ListaStartowa l;
    l.ustawDodatkoweKolumny({"Klasa", "rocznik", "SZKOŁA", "klub"});
    EXPECT_EQ(kolumnaDruzyny(l), 3u); // "klub" before "Klasa"; "SZKOŁA" is not "Szkoła"
    // Each call replaces the rules of the list captured by reference, so a choice lasts until the
    // next call.
    const auto wybrana = [&l](const char* kolumna) {
        ZasadyDruzyn z;
        z.kolumna = kolumna;
        l.ustawZasadyDruzyn(z);
        return kolumnaDruzyny(l);
    };
    EXPECT_EQ(wybrana("KLASA"), 0u);
    EXPECT_EQ(wybrana("rocznik"), 1u);
    EXPECT_EQ(wybrana("Drużyna"), 3u); // not in the list: the first known
    // Clears the choice of "Drużyna" left by the last call. Otherwise the final check would find
    // that column because it was chosen, and not because it goes before "Szkoła" among the known
    // names.
    wybrana("");
    l.ustawDodatkoweKolumny({"rocznik"});
    EXPECT_EQ(kolumnaDruzyny(l), std::nullopt);
    l.ustawDodatkoweKolumny({"Rocznik", "Szkoła", "Drużyna"});
    EXPECT_EQ(kolumnaDruzyny(l), 2u);
}

} // namespace czasomer
