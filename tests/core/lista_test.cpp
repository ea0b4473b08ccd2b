/*
 * Checks the text that strCzasyZebrane builds from the records of a Pomiar. The cases script
 * presses through nacisnij, render the store with lista and compare whole strings, so spaces and
 * line ends count too. Expected texts are written once with point and comma, and t turns them into
 * the Polish form when the parameter asks for it.
 */
#include "core/lista.h"
#include "support/ustawienia_testowe.h"
#include "support/zegar_skryptowy.h"

#include <gtest/gtest.h>

namespace czasomer {
namespace {

using testy::ustawieniaKropka;
using testy::ustawieniaPolskie;
using testy::ZegarSkryptowy;

// A store whose records carry the given times and intervals: each press reads
// the record's time first and then the second reading that yields the interval.
// Every case runs with "." and "," and with the Polish settings.
class ListaTest : public ::testing::TestWithParam<bool> {
protected:
    ZegarSkryptowy zegar;
    Pomiar pomiar{zegar.zrodlo()};
    OpcjeZapisu opcje;

    // The reading has to be scripted before the press, because StartZapis takes it from the clock
    // during the call.
    void nacisnij(float czas, float drugi) {
        zegar.nacisniecie(czas, drugi);
        pomiar.StartZapis();
    }
    bool polskie() const { return GetParam(); }
    std::string lista(std::int32_t od = 0) {
        return strCzasyZebrane(pomiar, opcje, polskie() ? ustawieniaPolskie() : ustawieniaKropka(),
                               od);
    }
    // The expected text, written with "." and ",".
    std::string t(const std::string& s) const { return polskie() ? testy::poPolsku(s) : s; }
    // Times 45290.25, 45292.5 and 45301.0 with intervals 0, 2.25 and 8.5.
    void trzyRekordy() {
        nacisnij(45290.25f, 45290.25f);
        nacisnij(45292.5f, 45292.5f);
        nacisnij(45301.0f, 45301.0f);
    }
};

TEST_P(ListaTest, EmptyWithNoneOrOneRecord) {
    EXPECT_EQ(lista(), "");
    // Record 0 is the opening start press, which gets no row, so a store with one record still
    // lists nothing.
    nacisnij(10.0f, 10.0f);
    EXPECT_EQ(lista(), "");
}

TEST_P(ListaTest, ListsEverySplitButTheFirstStartPress) {
    trzyRekordy();
    // Row numbers are record indices, hence 1 and 2 for three records. The split of 2.25 s is a
    // tie at one decimal and rounds up to 2.3.
    EXPECT_EQ(lista(), t("  1:  12:34:52.50   - 2.3\r\n"
                         "  2:  12:35:01.00   - 8.5\r\n"));
}

TEST_P(ListaTest, FirstIndexBelowOneCountsAsOneAndAboveTheLastGivesNothing) {
    trzyRekordy();
    EXPECT_EQ(lista(-7), lista(0));
    EXPECT_EQ(lista(1), lista(0));
    EXPECT_EQ(lista(2), t("  2:  12:35:01.00   - 8.5\r\n"));
    EXPECT_EQ(lista(3), "");
    EXPECT_EQ(lista(1000), "");
}

TEST_P(ListaTest, FlagsChooseTheColumns) {
    trzyRekordy();
    struct Kolumny {
        bool numer, czas, miedzyczas;
        const char* wiersz2;
    };
    const Kolumny przypadki[] = {
        {false, false, false, ""},
        {true, false, false, "  2:  "},
        {false, true, false, "12:35:01.00 "},
        {false, false, true, "  - 8.5"},
        {true, false, true, "  2:    - 8.5"},
        {false, true, true, "12:35:01.00   - 8.5"},
    };
    // Each column brings its own padding, so the expected rows are plain joins: "12:35:01.00 " and
    // "  - 8.5" meet with three spaces between them.
    for (const auto& k : przypadki) {
        opcje.CzyPodawacNumerKolejny = k.numer;
        opcje.CzyPodawacCzas = k.czas;
        opcje.CzyPodawacMiedzyczas = k.miedzyczas;
        EXPECT_EQ(lista(2), t(std::string(k.wiersz2) + "\r\n"))
            << k.numer << k.czas << k.miedzyczas;
    }
    opcje = {false, false, false, true, true, true};
    EXPECT_EQ(lista(), "\r\n\r\n") << "all columns off leaves the line ends";
}

TEST_P(ListaTest, FileFlagsDoNotTouchTheList) {
    trzyRekordy();
    const std::string przed = lista();
    opcje.CzyZapisywacNumerKolejny = opcje.CzyZapisywacCzas = opcje.CzyZapisywacMiedzyczas = false;
    EXPECT_EQ(lista(), przed);
}

TEST_P(ListaTest, NumbersRunOnAcrossRunsAndWidenFromOneThousand) {
    // Presses 0 to 1000 fill indices 0 to 1000, each i seconds into the day, so record 999 reads
    // 0:16:39.
    for (int i = 0; i <= 1000; ++i) {
        nacisnij(float(i), float(i));
    }
    pomiar.Zatrzymaj();
    nacisnij(2000.0f, 2000.0f);
    // Record 1001 opens the second run and is still listed, with a split of 0.0; only record 0 is
    // left out.
    EXPECT_EQ(lista(999), t("999:  0:16:39.00   - 1.0\r\n"
                            "1000:  0:16:40.00   - 1.0\r\n"
                            "1001:  0:33:20.00   - 0.0\r\n"));
}

TEST_P(ListaTest, OtherLineEnds) {
    trzyRekordy();
    EXPECT_EQ(strCzasyZebrane(pomiar, opcje, ustawieniaKropka(), 0, "\n"),
              "  1:  12:34:52.50   - 2.3\n"
              "  2:  12:35:01.00   - 8.5\n");
}

INSTANTIATE_TEST_SUITE_P(Ustawienia, ListaTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) {
                             return p.param ? "Polish" : "PointAndComma";
                         });

} // namespace
} // namespace czasomer
