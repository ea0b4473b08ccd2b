#include "core/start.h"

#include <gtest/gtest.h>

namespace czasomer {

namespace {

constexpr std::int64_t S = 1'000'000'000;

struct Tekst {
    const char* tekst;
    RodzajStartu rodzaj;
    std::optional<std::int64_t> ns;
};

using R = RodzajStartu;

const Tekst teksty[] = {
    {"1:30", R::PoStarcie, 90 * S},
    {"0:00", R::PoStarcie, 0},
    {" 12:05 ", R::PoStarcie, 725 * S},
    {"1:02:30,5", R::PoStarcie, 3750 * S + S / 2},
    {"0:30.4", R::PoStarcie, 30 * S + 4 * S / 10},
    {"120:00", R::PoStarcie, 7200 * S}, // minutes past the hour stay minutes
    {"10:15:30", R::Godzina, 36930 * S},
    {"9:05:00,1", R::Godzina, 32700 * S + S / 10},
    {"", R::PoStarcie, std::nullopt},
    {"90", R::PoStarcie, std::nullopt},   // seconds alone: not a start's text
    {"1:3", R::PoStarcie, std::nullopt},  // one digit of seconds
    {"1:60", R::PoStarcie, std::nullopt}, // sixty seconds
    {"1:30,55", R::PoStarcie, std::nullopt},
    {"1:30,", R::PoStarcie, std::nullopt},
    {"-1:00", R::PoStarcie, std::nullopt},
    {"1:00:00:00", R::PoStarcie, std::nullopt},
    {"1,5:00", R::PoStarcie, std::nullopt},
    {"10:15", R::Godzina, std::nullopt}, // a time of day has its seconds
    {"24:00:00", R::Godzina, std::nullopt},
    {"1:30", R::Brak, std::nullopt},
};

} // namespace

TEST(StartTest, StartTextsReadAsWritten) {
    for (const Tekst& t : teksty) {
        EXPECT_EQ(czytajStart(t.tekst, t.rodzaj), t.ns) << t.tekst;
    }
}

TEST(StartTest, TheStartColumnIsFoundByItsNames) {
    EXPECT_EQ(rodzajKolumny("Start"), RodzajStartu::PoStarcie);
    EXPECT_EQ(rodzajKolumny(" czas startu "), RodzajStartu::PoStarcie);
    EXPECT_EQ(rodzajKolumny("GODZINA STARTU"), RodzajStartu::Godzina);
    EXPECT_EQ(rodzajKolumny("Starty"), RodzajStartu::Brak);
    ListaStartowa l;
    l.ustawDodatkoweKolumny({"Klasa", "Godzina startu"});
    const auto k = kolumnaStartu(l);
    ASSERT_TRUE(k);
    EXPECT_EQ(k->kolumna, 1u);
    EXPECT_EQ(k->rodzaj, RodzajStartu::Godzina);
    l.dodaj({7, "Ala", "K", 1, {"4a", "10:00:30"}});
    EXPECT_EQ(startZawodnika(l.zawodnicy()[0], *k), 36030 * S);
    l.ustawDodatkoweKolumny({"Klasa"});
    EXPECT_FALSE(kolumnaStartu(l));
}

} // namespace czasomer
