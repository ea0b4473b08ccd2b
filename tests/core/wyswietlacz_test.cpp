/*
 * Checks the texts made for the display: elapsed time, competitors' times, signed differences and
 * the state of a target time. Elapsed seconds pass through dziesiateSekundy first, and both the
 * clock text and stanCelu work on the whole tenths it returns. Tables pair inputs with exact
 * strings, most of them placed on either side of a rounding or range limit.
 */
#include "core/wyswietlacz.h"
#include "support/ustawienia_testowe.h"

#include <gtest/gtest.h>

namespace czasomer {
namespace {

using testy::ustawieniaKropka;
using testy::ustawieniaPolskie;

TEST(WyswietlaczTest, TheElapsedTimeInBothSeparators) {
    struct {
        double sekundy;
        const char* kropka;
        const char* przecinek;
    } const przypadki[] = {
        {0, "00:00.0", "00:00,0"},          {0.04999, "00:00.0", "00:00,0"},
        {0.05, "00:00.1", "00:00,1"},       {59.9, "00:59.9", "00:59,9"},
        {59.96, "01:00.0", "01:00,0"}, // rounded as the elapsed-time label rounds
        {3599.94, "59:59.9", "59:59,9"},    {3600, "1:00:00.0", "1:00:00,0"},
        {3725.3, "1:02:05.3", "1:02:05,3"}, {25 * 3600, "25:00:00.0", "25:00:00,0"},
    };
    // Rounding to tenths comes before the split into fields, so a carry reaches the minutes: 59.96
    // s becomes 600 tenths and shows 01:00.0. Hours appear from 3600 s on and run past 24.
    for (const auto& p : przypadki) {
        const std::int64_t d = dziesiateSekundy(p.sekundy);
        EXPECT_EQ(strCzasWyswietlacza(d, ustawieniaKropka()), p.kropka) << p.sekundy;
        EXPECT_EQ(strCzasWyswietlacza(d, ustawieniaPolskie()), p.przecinek) << p.sekundy;
    }
}

// Hand timing's rule: a started tenth counts whole.
TEST(WyswietlaczTest, ACompetitorsTimeHasItsTenthsRoundedUp) {
    struct {
        std::int64_t ns;
        const char* tekst;
    } const przypadki[] = {
        {0, "0:00:00,0"},
        {1, "0:00:00,1"},
        {12'300'000'000, "0:00:12,3"},
        {12'300'000'001, "0:00:12,4"},
        {59'950'000'000, "0:01:00,0"},
        {3'725'250'000'000, "1:02:05,3"},
        {-5'030'000'000, "\u22120:00:05,0"},
        {-1, "\u22120:00:00,0"},
    };
    // Rounding goes up towards plus infinity, also below zero: one nanosecond over 12.3 s gives
    // 12,4, but -5.03 s gives 5,0 with a minus. The sign stays even when the digits are all zero,
    // as for -1 ns.
    for (const auto& p : przypadki) {
        EXPECT_EQ(strCzasZawodnika(p.ns, ustawieniaPolskie()), p.tekst) << p.ns;
    }
    EXPECT_EQ(strCzasZawodnika(1, ustawieniaKropka()), "0:00:00.1");
}

TEST(WyswietlaczTest, DifferencesCarryTheirSignAndTheTenth) {
    EXPECT_EQ(strRoznica(-0.8, ustawieniaPolskie()), "\u22120,8 s");
    EXPECT_EQ(strRoznica(1.23, ustawieniaPolskie()), "+1,2 s");
    EXPECT_EQ(strRoznica(1.25, ustawieniaKropka()), "+1.3 s");
    // Unlike a competitor's time, a difference that rounds to zero loses its sign, whichever side
    // it came from.
    EXPECT_EQ(strRoznica(0.04, ustawieniaKropka()), "0.0 s");
    EXPECT_EQ(strRoznica(-0.04, ustawieniaKropka()), "0.0 s");
    // Differences stay in seconds and are not split into minutes.
    EXPECT_EQ(strRoznica(-75.5, ustawieniaKropka()), "\u221275.5 s");
}

TEST(WyswietlaczTest, TargetTimesAreReadAsTyped) {
    struct {
        const char* tekst;
        std::optional<std::int32_t> sekundy;
    } const przypadki[] = {
        {"5:00", 300},
        {" 5:00 ", 300},
        {"90", 90},
        {"0:45", 45},
        {"1:30:00", 5400},
        {"99:00:00", 356400},
        {"1:05", 65},
        {"", std::nullopt},
        {"0", std::nullopt},
        {"0:00", std::nullopt},
        {"5:60", std::nullopt},
        {"1:60:00", std::nullopt},
        {"5,5", std::nullopt},
        {"5:", std::nullopt},
        {":30", std::nullopt},
        {"1:2:3:4", std::nullopt},
        {"99:00:01", std::nullopt},
        {"-5", std::nullopt},
        {"5 min", std::nullopt},
    };
    // A lone number means seconds and may exceed 59, but minutes or seconds after a colon may not
    // reach 60. Zero is refused, and 99:00:00 is the largest target accepted.
    for (const auto& p : przypadki) {
        EXPECT_EQ(czytajCzasDocelowy(p.tekst), p.sekundy) << '"' << p.tekst << '"';
    }
    EXPECT_EQ(strCzasDocelowy(300), "5:00");
    EXPECT_EQ(strCzasDocelowy(5400), "1:30:00");
    // Writing and reading must be inverse: 3725 = 3600 + 2 * 60 + 5 gives 1:02:05 and comes back
    // as 3725.
    EXPECT_EQ(strCzasDocelowy(*czytajCzasDocelowy(strCzasDocelowy(3725))), "1:02:05");
}

TEST(WyswietlaczTest, TheTargetStandsBeforeInItsLastStretchAndPast) {
    using R = StanCelu::Rodzaj;
    struct {
        double sekundy;
        std::int32_t cel;
        R rodzaj;
        const char* tekst;
    } const przypadki[] = {
        {0, 300, R::Przed, "Zostało 5:00"},
        {0.1, 300, R::Przed, "Zostało 5:00"}, // whole seconds counted up
        {239.9, 300, R::Przed, "Zostało 1:01"},
        {240, 300, R::Koncowka, "Zostało 1:00"}, // the last minute of five
        {255, 300, R::Koncowka, "Zostało 0:45"},
        {299.95, 300, R::Koncowka, "Zostało 0:00"},
        {300, 300, R::Koncowka, "Zostało 0:00"},
        {300.1, 300, R::Po, "Po czasie +0:00"},
        {312.4, 300, R::Po, "Po czasie +0:12"},
        {3900, 300, R::Po, "Po czasie +1:00:00"},
        {79.9, 100, R::Przed, "Zostało 0:21"}, // a fifth of 100 s is shorter than a minute
        {80, 100, R::Koncowka, "Zostało 0:20"},
    };
    // Time left is rounded up to whole seconds and time past the target down: at 239.9 of 300 the
    // remaining 60.1 s show 1:01, while 12.4 s over show +0:12. At 299.95 the tenths already round
    // to 300.0, so 0:00 is left. The last stretch of 100 s starts at 80, a fifth before the end.
    for (const auto& p : przypadki) {
        const StanCelu s = stanCelu(dziesiateSekundy(p.sekundy), p.cel);
        EXPECT_EQ(s.rodzaj, p.rodzaj) << p.sekundy << " of " << p.cel;
        EXPECT_EQ(s.tekst, p.tekst) << p.sekundy << " of " << p.cel;
    }
    // Without a target the result is the default state, whatever time has elapsed.
    EXPECT_EQ(stanCelu(1234, std::nullopt), StanCelu{});
}

} // namespace
} // namespace czasomer
