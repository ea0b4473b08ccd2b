/*
 * Pins down the texts made from numbers and times: rounding, grouping, padding, regional
 * separators and clock formats. Most single-value cases are rows of one parameterized fixture,
 * each holding a call that takes the settings, so that every row runs once with point and comma
 * and once with Polish settings. Plain tests cover long separators, the fields of the patterns,
 * time formats with and without a zone, and the moment at which a shown text next changes.
 */
#include "core/formatowanie.h"
#include "core/zegar.h"
#include "support/ustawienia_testowe.h"

#include <gtest/gtest.h>

#include <functional>

namespace czasomer {
namespace {

using testy::poPolsku;
using testy::ustawieniaKropka;
using testy::ustawieniaPolskie;

// The call is stored and not its result, because the settings are chosen only by the test that
// runs it.
struct Przypadek {
    const char* nazwa;
    std::function<std::string(const UstawieniaRegionalne&)> wywolanie;
    std::string tekst; // with "." and ","
};

// GoogleTest prints a parameter through this operator, so a failure shows the case's name.
std::ostream& operator<<(std::ostream& os, const Przypadek& p) {
    return os << p.nazwa;
}

// The name becomes part of the test's name, so within one suite it must be unique and made of
// letters and digits.
std::string nazwaPrzypadku(const ::testing::TestParamInfo<Przypadek>& p) {
    return p.param.nazwa;
}

class TekstyTest : public ::testing::TestWithParam<Przypadek> {};

TEST_P(TekstyTest, WithPointAndComma) {
    EXPECT_EQ(GetParam().wywolanie(ustawieniaKropka()), GetParam().tekst);
}

// The expected text is written once, with point and comma; poPolsku converts it for this run.
TEST_P(TekstyTest, WithPolishSettings) {
    EXPECT_EQ(GetParam().wywolanie(ustawieniaPolskie()), poPolsku(GetParam().tekst));
}

// The pattern is captured by reference and used only when the test runs, long after this returns,
// so it must be a lasting object and not a temporary. The value is copied.
auto liczba(float v, const Wzor& w) {
    return [v, &w](const UstawieniaRegionalne& u) { return FormatujLiczbe(v, w, u); };
}
// Hands FormatujLiczbe a std::int32_t, where liczba hands it a float.
auto calkowita(std::int32_t v, const Wzor& w) {
    return [v, &w](const UstawieniaRegionalne& u) { return FormatujLiczbe(v, w, u); };
}
auto czasDnia(float t) {
    return [t](const UstawieniaRegionalne& u) { return strCzasDnia(t, u); };
}
auto spacje(std::int32_t n, std::int32_t min) {
    return [n, min](const UstawieniaRegionalne&) { return DodajPoczatkoweSpacje(n, min); };
}

// Values are first taken to seven significant digits, then rounded half away from zero. 0.35f is
// really 0.34999999, becomes 0.3500000 and so gives 0.4; 1234567.8f becomes 1234568 before its
// tenth is written. WzorUlamka keeps two decimals and adds a third only when it is not zero:
// 0.1204 rounds to 0.120 and reads .12, while 0.9995 carries over to 1.00.
INSTANTIATE_TEST_SUITE_P(
    Liczby, TekstyTest,
    ::testing::Values(
        Przypadek{"Zero", liczba(0.0f, WzorSekund), "0.0"},
        Przypadek{"BelowHalfATenth", liczba(0.04f, WzorSekund), "0.0"},
        Przypadek{"QuarterRoundsUp", liczba(0.25f, WzorSekund), "0.3"},
        Przypadek{"FloatBelowPoint35CountsAsPoint35", liczba(0.35f, WzorSekund), "0.4"},
        Przypadek{"FloatBelow2Point45CountsAs2Point45", liczba(2.45f, WzorSekund), "2.5"},
        Przypadek{"CarryAddsAWholeDigit", liczba(999.96f, WzorSekund), "1000.0"},
        Przypadek{"NoGroupingUnderWzorSekund", liczba(1234.5f, WzorSekund), "1234.5"},
        Przypadek{"GroupedThousands", liczba(1234.5f, WzorSekundGrupowany), "1,234.5"},
        Przypadek{"NegativeAcrossMidnight", liczba(-86399.4f, WzorSekundGrupowany), "-86,399.4"},
        Przypadek{"SevenSignificantDigitsFirst", liczba(1234567.8f, WzorSekundGrupowany),
                  "1,234,568.0"},
        Przypadek{"NegativeQuarterRoundsAwayFromZero", liczba(-0.25f, WzorSekund), "-0.3"},
        Przypadek{"SmallNegativeKeepsItsSign", liczba(-0.04f, WzorSekund), "-0.0"},
        Przypadek{"HugeValue", liczba(1e30f, WzorSekund), "1000000000000000000000000000000.0"},
        Przypadek{"TinyValue", liczba(1e-30f, WzorSekund), "0.0"},
        Przypadek{"TwoDigitsOfZero", calkowita(0, WzorDwuCyfr), "00"},
        Przypadek{"TwoDigitsOfFive", calkowita(5, WzorDwuCyfr), "05"},
        Przypadek{"TwoDigitsNeverCut", calkowita(100, WzorDwuCyfr), "100"},
        Przypadek{"WholeNumberGrouped", calkowita(-1234567, WzorSekundGrupowany), "-1,234,567.0"},
        Przypadek{"FractionOfZero", liczba(0.0f, WzorUlamka), ".00"},
        Przypadek{"FractionHalf", liczba(0.5f, WzorUlamka), ".50"},
        Przypadek{"FractionThirdDecimal", liczba(0.125f, WzorUlamka), ".125"},
        Przypadek{"FractionThirdDecimalZeroLeftOff", liczba(0.1204f, WzorUlamka), ".12"},
        Przypadek{"FractionNearHalfAThousandth", liczba(0.0005f, WzorUlamka), ".001"},
        Przypadek{"FractionRoundingToOne", liczba(0.9995f, WzorUlamka), "1.00"}),
    nazwaPrzypadku);

// Here the fraction follows the float itself, without the seven-digit step: 45296.85f is stored as
// 45296.8515625 and reads .852, not .85. A fraction that rounds up to a whole second must carry
// through the fields: 5000.9995 becomes 5001 s, which is 1:23:21, and 3599.9995 becomes a full
// hour. The last case is the largest float below 86400.
INSTANTIATE_TEST_SUITE_P(
    CzasDnia, TekstyTest,
    ::testing::Values(Przypadek{"Midnight", czasDnia(0.0f), "0:00:00.00"},
                      Przypadek{"UnderAMinute", czasDnia(59.75f), "0:00:59.75"},
                      Przypadek{"MinuteWithLeadingZero", czasDnia(65.5f), "0:01:05.50"},
                      Przypadek{"ThirdDecimal", czasDnia(3725.125f), "1:02:05.125"},
                      Przypadek{"FloatNear45296Point85", czasDnia(45296.85f), "12:34:56.852"},
                      Przypadek{"FractionCarriedIntoSeconds", czasDnia(5000.9995f), "1:23:21.00"},
                      Przypadek{"CarryIntoTheNextMinute", czasDnia(3599.9995f), "1:00:00.00"},
                      Przypadek{"LastReadingOfTheDay", czasDnia(86399.9921875f), "23:59:59.992"}),
    nazwaPrzypadku);

// The parts of a row bring their own spacing, so joining them needs none: the time ends with one
// space and the split starts with two, which makes the three before the hyphen in WholeRow.
// Padding only ever lengthens a text, and the minus sign counts towards the width. Splits are not
// grouped, as -86399.4 shows.
INSTANTIATE_TEST_SUITE_P(
    Wiersze, TekstyTest,
    ::testing::Values(
        Przypadek{"PaddedToThree", spacje(7, 3), "  7"},
        Przypadek{"ExactlyThree", spacje(123, 3), "123"},
        Przypadek{"LongerNeverCut", spacje(1234, 3), "1234"},
        Przypadek{"NegativePadded", spacje(-5, 3), " -5"},
        Przypadek{"MinimumZeroChangesNothing", spacje(7, 0), "7"},
        Przypadek{"NegativeMinimumChangesNothing", spacje(7, -4), "7"},
        Przypadek{"NumberPart", [](const auto&) { return strNumerKolejny(3); }, "  3:  "},
        Przypadek{"TimePart", [](const auto& u) { return strCzasZapisu(45296.5f, u); },
                  "12:34:56.50 "},
        Przypadek{"SplitPart", [](const auto& u) { return strMiedzyczas(2.25f, u); }, "  - 2.3"},
        Przypadek{"NegativeSplitPart", [](const auto& u) { return strMiedzyczas(-86399.4f, u); },
                  "  - -86399.4"},
        Przypadek{"WholeRow",
                  [](const auto& u) {
                      return strNumerKolejny(3) + strCzasZapisu(45296.5f, u) +
                             strMiedzyczas(2.25f, u);
                  },
                  "  3:  12:34:56.50   - 2.3"}),
    nazwaPrzypadku);

TEST(FormatujLiczbe, WithoutAPatternWritesPlainDigits) {
    EXPECT_EQ(FormatujLiczbe(0), "0");
    EXPECT_EQ(FormatujLiczbe(1234567), "1234567");
    EXPECT_EQ(FormatujLiczbe(-42), "-42");
    // The smallest value has no positive counterpart in 32 bits, so code that simply negated it
    // would overflow.
    EXPECT_EQ(FormatujLiczbe(std::numeric_limits<std::int32_t>::min()), "-2147483648");
}

// Separators are written whole, however long: a locale may use several
// characters, and UTF-8 makes even one of them up to four bytes.
TEST(FormatujLiczbe, WritesSeparatorsOfAnyLength) {
    UstawieniaRegionalne u;
    u.separatorTysiecy = "\u00a0tys.\u00a0";
    u.separatorDziesietny = "[separator dziesiętny]";
    EXPECT_EQ(FormatujLiczbe(1234567.0f, WzorSekundGrupowany, u),
              "1\u00a0tys.\u00a0234\u00a0tys.\u00a0567[separator dziesiętny]0");
    // A whole number under this pattern still gets its decimal place, and the sign stands before
    // the first group with no separator between them.
    EXPECT_EQ(FormatujLiczbe(std::int32_t(-1234567), WzorSekundGrupowany, u),
              "-1\u00a0tys.\u00a0234\u00a0tys.\u00a0567[separator dziesiętny]0");
    EXPECT_EQ(FormatujLiczbe(-0.04f, WzorSekund, u), "-0[separator dziesiętny]0");
    EXPECT_EQ(strCzasDnia(45296.25f, u), "12:34:56[separator dziesiętny]25");
    // 1008.5 is large enough for a thousands separator, so its absence shows that splits are
    // written ungrouped.
    EXPECT_EQ(strMiedzyczas(1008.5f, u), "  - 1008[separator dziesiętny]5");
}

TEST(Wzor, PatternsAreReadFromTheirText) {
    EXPECT_EQ(WzorSekundGrupowany.cyfryCalkowite, 1);
    EXPECT_TRUE(WzorSekundGrupowany.grupowanie);
    EXPECT_EQ(WzorSekund.miejscaUlamka, 1);
    EXPECT_FALSE(WzorSekund.grupowanie);
    EXPECT_EQ(WzorDwuCyfr.cyfryCalkowite, 2);
    EXPECT_FALSE(WzorDwuCyfr.ulamek);
    EXPECT_EQ(WzorUlamka.cyfryCalkowite, 0);
    EXPECT_EQ(WzorUlamka.miejscaUlamka, 3);
    EXPECT_EQ(WzorUlamka.zeraUlamka, 2);
}

struct Godzina {
    const char* format;
    int g, m, s;
    const char* tekst;
};

// An AP or ap mark anywhere in the format switches the hours to twelve and sets the case of the
// mark: hour 0 reads 12 AM, 12 stays 12 PM and 14 becomes 2 PM. Quoted text is copied, and a
// doubled quote inside it gives one apostrophe.
TEST(StrGodzina, FollowsTheRegionalTimeFormat) {
    const Godzina przypadki[] = {
        {"HH:mm:ss", 14, 3, 27, "14:03:27"},      {"H:mm:ss", 9, 5, 7, "9:05:07"},
        {"HH:mm:ss", 0, 0, 0, "00:00:00"},        {"h:mm:ss AP", 14, 3, 27, "2:03:27 PM"},
        {"h:mm:ss ap", 9, 3, 27, "9:03:27 am"},   {"hh:mm:ss AP", 0, 0, 5, "12:00:05 AM"},
        {"h:mm:ss AP", 12, 30, 0, "12:30:00 PM"}, {"HH'h'mm'm'ss", 14, 3, 27, "14h03m27"},
        {"HH 'o''clock'", 7, 0, 0, "07 o'clock"}, {"HH.mm.ss", 23, 59, 59, "23.59.59"},
    };
    for (const auto& p : przypadki) {
        UstawieniaRegionalne u = ustawieniaKropka();
        u.formatCzasu = p.format;
        EXPECT_EQ(strGodzina(p.g, p.m, p.s, u), p.tekst) << p.format;
    }
}

// An unquoted run of t goes together with the space, comma or brackets around it, wherever it
// stands. A t within quotes is literal text and stays, as in 'Klock' or 'tt'.
TEST(BezStrefyCzasu, DropsTheZoneWithWhatBelongedToIt) {
    const std::pair<const char*, const char*> przypadki[] = {
        {"HH:mm:ss t", "HH:mm:ss"},
        {"H:mm:ss (t)", "H:mm:ss"},                 // ca_ES, eu_ES, fa_IR
        {"'Klock' H.mm:ss (t)", "'Klock' H.mm:ss"}, // nds_DE
        {"APh:mm:ss [t]", "APh:mm:ss"},             // yue_HK, zh_TW
        {"HH:mm:ss, t", "HH:mm:ss"},                // be_BY
        {"h:mm:ss AP, t", "h:mm:ss AP"},            // sq_AL
        {"t HH:mm:ss", "HH:mm:ss"},                 // my_MM
        {"t APh:mm:ss", "APh:mm:ss"},               // zh_HK
        {"HH:mm:ss tttt", "HH:mm:ss"},
        {"H:mm:ss 'ч'. t", "H:mm:ss 'ч'."},                   // bg_BG: the abbreviation stays
        {"H 'h' mm 'min' ss 's' t", "H 'h' mm 'min' ss 's'"}, // quoted letters stay
        {"HH 'tt' mm", "HH 'tt' mm"},
        {"HH:mm:ss", "HH:mm:ss"},
    };
    for (const auto& [format, oczekiwany] : przypadki) {
        EXPECT_EQ(bezStrefyCzasu(format), oczekiwany) << format;
    }
}

// The time is cut, not rounded, so 86399.9999 stays 23:59:59 and does not reach the next day. The
// values are doubles for a reason: as a float, 45296.999 would already be 45297.
TEST(StrCzasZegara, WritesTheTimeOfDayToTheWholeSecond) {
    const std::pair<double, const char*> przypadki[] = {
        {0.0, "00:00:00"},       {0.999999, "00:00:00"}, {45296.5, "12:34:56"},
        {45296.999, "12:34:56"}, {45297.0, "12:34:57"},  {86399.9999, "23:59:59"},
    };
    for (const auto& [czas, tekst] : przypadki) {
        EXPECT_EQ(strCzasZegara(czas, ustawieniaPolskie()), tekst) << czas;
    }
}

// The elapsed-time label is redrawn exactly when its text changes: the moment
// found must be the first at which the text differs, for small values, where
// the half-tenth decides, and large ones, where seven significant digits do.
TEST(NastepnaZmianaTekstu, IsTheFirstValueWithAnotherText) {
    // The text is made from a float while the moments are doubles, so the search has to find where
    // the narrowed value changes its text.
    const auto tekst = [](double v) {
        return FormatujLiczbe(static_cast<float>(v), WzorSekundGrupowany, ustawieniaPolskie());
    };
    for (const double v : {0.0, 0.01, 0.049, 0.05, 0.2, 1.0, 59.96, 999.95, 1234.5678, 9999.96,
                           12345.04, 86399.97, 99999.96, 123456.7}) {
        const double zmiana = nastepnaZmianaTekstu(v, WzorSekundGrupowany, ustawieniaPolskie());
        EXPECT_GT(zmiana, v) << v;
        // Tenths are shown, so a change is at most 0.1 away; the small addition allows for the
        // search's precision.
        EXPECT_LE(zmiana - v, 0.1 + 1e-6) << v;
        EXPECT_NE(tekst(zmiana), tekst(v)) << v;
        // Just before the moment found the old text must still stand, which shows that the moment
        // is not late by more than 2e-6.
        EXPECT_EQ(tekst(zmiana - 2e-6), tekst(v)) << v;
    }
    // 0.0 is shown until 0.05 rounds up to 0.1, and 1.07, shown as 1.1, until 1.15 rounds up to
    // 1.2.
    EXPECT_NEAR(nastepnaZmianaTekstu(0.0, WzorSekundGrupowany, ustawieniaPolskie()), 0.05, 1e-6);
    EXPECT_NEAR(nastepnaZmianaTekstu(1.07, WzorSekundGrupowany, ustawieniaPolskie()), 1.15, 1e-6);
    // 12345.045 already counts as 12345.05 at seven digits, and so as 12345.1.
    EXPECT_NEAR(nastepnaZmianaTekstu(12345.0, WzorSekundGrupowany, ustawieniaPolskie()), 12345.045,
                1e-3);
}

} // namespace
} // namespace czasomer
