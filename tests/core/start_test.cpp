/*
 * Checks how a start's text becomes nanoseconds and back, how the start column is recognised by
 * its heading, and how starts are spread over a list. A table pairs each text and kind with the
 * value it must give, or with nothing when it must be refused. The drawing test builds a list of
 * ten, passes it through rozstawStarty and flattens the result with starty into "number text"
 * strings in start order, so that a whole draw is compared at once.
 */
#include "core/start.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace czasomer {

namespace {

constexpr std::int64_t S = 1'000'000'000;

struct Tekst {
    const char* tekst;
    RodzajStartu rodzaj;
    // Nothing here means that the text must be refused, which differs from a start of 0 ns.
    std::optional<std::int64_t> ns;
};

using R = RodzajStartu;

// Expected values are whole seconds times S plus tenths: "1:02:30,5" is 3600 + 120 + 30 = 3750 s
// and half of S. Integer arithmetic keeps them exact.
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
    // The index counts the additional columns from 0 and also picks the competitor's text from
    // dodatkowe, here "10:00:30", or 36030 s.
    EXPECT_EQ(k->kolumna, 1u);
    EXPECT_EQ(k->rodzaj, RodzajStartu::Godzina);
    l.dodaj({7, "Ala", "K", 1, {"4a", "10:00:30"}});
    EXPECT_EQ(startZawodnika(l.zawodnicy()[0], *k), 36030 * S);
    l.ustawDodatkoweKolumny({"Klasa"});
    EXPECT_FALSE(kolumnaStartu(l));
}

} // namespace czasomer

namespace czasomer {

namespace {

// Odd numbers are in K and even ones in M, so an order by category differs from the order by
// number. The list has no start column yet.
ListaStartowa dziesiecioro() {
    ListaStartowa l;
    l.ustawDodatkoweKolumny({"Klasa"});
    for (std::uint32_t n = 1; n <= 10; ++n) {
        std::string nazwa = "Z";
        nazwa += std::to_string(n);
        l.dodaj({n, nazwa, n % 2 ? "K" : "M", 1, {"4a"}});
    }
    return l;
}

// The numbers in the order of their starts, each with its start's text.
std::vector<std::string> starty(const ListaStartowa& l) {
    const auto k = kolumnaStartu(l);
    std::vector<std::pair<std::int64_t, std::string>> s;
    for (const Zawodnik& z : l.zawodnicy()) {
        const auto ns = k ? startZawodnika(z, *k) : std::nullopt;
        std::string t = std::to_string(z.numer);
        t += ' ';
        t += z.dodatkowe[k->kolumna];
        // A start that could not be read becomes -1 and so sorts before 0, the earliest start.
        s.emplace_back(ns.value_or(-1), t);
    }
    // Pairs compare by nanoseconds first, so "10 5:30" comes last; sorted as text it would follow
    // "1 1:00".
    std::stable_sort(s.begin(), s.end());
    std::vector<std::string> r;
    for (const auto& [ns, t] : s) {
        r.push_back(t);
    }
    return r;
}

} // namespace

TEST(StartTest, AStartsTextReadsBackAsItself) {
    // The values include zero, halves of a second and both sides of the full hour.
    for (const std::int64_t ns : std::initializer_list<std::int64_t>{
             0, 30 * S, 90 * S + S / 2, 3599 * S, 3600 * S, 3750 * S + S / 2}) {
        EXPECT_EQ(czytajStart(tekstStartu(ns), RodzajStartu::PoStarcie), ns) << tekstStartu(ns);
    }
    EXPECT_EQ(tekstStartu(90 * S + S / 2), "1:30,5");
    EXPECT_EQ(tekstStartu(3750 * S), "1:02:30");
}

TEST(StartTest, StartsAreDrawnInTheOrderChosen) {
    Rozstawienie r;
    r.pierwszyNs = 60 * S;
    r.odstepNs = 30 * S;
    const ListaStartowa l = dziesiecioro();
    const ListaStartowa jak = rozstawStarty(l, r);
    EXPECT_EQ(jak.dodatkoweKolumny(), (std::vector<std::string>{"Klasa", "Start"}));
    EXPECT_EQ(starty(jak).front(), "1 1:00");
    // The tenth start is 60 + 9 * 30 = 330 s.
    EXPECT_EQ(starty(jak).back(), "10 5:30");

    r.kolejnosc = Rozstawienie::Kolejnosc::WedlugKategorii;
    r.przerwaNs = 120 * S;
    const std::vector<std::string> k = starty(rozstawStarty(l, r));
    // The break is added to the usual interval: K ends at 180 s, so M begins at 180 + 30 + 120 =
    // 330 s, or 5:30.
    EXPECT_EQ(k, (std::vector<std::string>{"1 1:00", "3 1:30", "5 2:00", "7 2:30", "9 3:00",
                                           "2 5:30", "4 6:00", "6 6:30", "8 7:00", "10 7:30"}));

    // The same seed, the same draw; every competitor once, 30 s apart.
    r.kolejnosc = Rozstawienie::Kolejnosc::Losowo;
    r.ziarno = 2027;
    const std::vector<std::string> a = starty(rozstawStarty(l, r));
    EXPECT_EQ(starty(rozstawStarty(l, r)), a);
    std::vector<std::string> numery;
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].substr(a[i].find(' ') + 1), tekstStartu(60 * S + std::int64_t(i) * 30 * S));
        numery.push_back(a[i].substr(0, a[i].find(' ')));
    }
    // Sorted as text, "10" falls between "1" and "2".
    std::sort(numery.begin(), numery.end());
    EXPECT_EQ(numery,
              (std::vector<std::string>{"1", "10", "2", "3", "4", "5", "6", "7", "8", "9"}));
    r.ziarno = 2028;
    // A draw that ignored the seed would pass every check above.
    EXPECT_NE(starty(rozstawStarty(l, r)), a);
    EXPECT_NE(a, starty(jak));
}

} // namespace czasomer
