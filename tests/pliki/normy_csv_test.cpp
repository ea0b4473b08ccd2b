/*
 * Parses small tables of norms held as raw bytes and compares the rows, remarks and error text
 * that come back. A bad row costs one remark in `uwagi` and reading goes on, while a missing
 * column or empty input is told in `blad`.
 */
#include "pliki/normy_csv.h"

#include <gtest/gtest.h>

namespace czasomer {

namespace {

TEST(Normy, ReadEveryColumnAndTellTheRowsPassedOver) {
    const OdczytNorm o = czytajNormy("\xEF\xBB\xBF"
                                     "Płeć;Wiek od;Wiek do;Czas do;Ocena\r\n"
                                     "K;11;12;9,5;5\r\n"
                                     "K;11;12;0:10;4\r\n"
                                     ";;;;\r\n"
                                     "M;;;1:02:03,4;3\r\n"
                                     "K;11;12;9,x;2\r\n"
                                     "K;jedenaście;12;11;2\r\n"
                                     "K;11;12;12;\r\n");
    EXPECT_TRUE(o.blad.empty());
    ASSERT_EQ(o.normy.size(), 3u);
    // Times are held in tenths of a second: 9,5 gives 95 and 1:02:03,4 gives (3600 + 120 + 3) * 10
    // + 4 = 37234.
    EXPECT_EQ(o.normy[0], (Norma{"", "K", {}, 11, 12, 95, "5"}));
    EXPECT_EQ(o.normy[1].czasDoDziesiate, 100);
    EXPECT_EQ(o.normy[2], (Norma{"", "M", {}, {}, {}, 37234, "3"}));
    // The header is row 1 and the blank `;;;;` row counts as row 4 without a remark, so 9,x stands
    // in row 6.
    EXPECT_EQ(o.uwagi, (std::vector<std::string>{"wiersz 6: czas „9,x” nie jest czasem",
                                                 "wiersz 7: wiek od „jedenaście” nie jest liczbą",
                                                 "wiersz 8: brak oceny"}));
}

TEST(Normy, ACategoryAndAYearInWindows1250WithCommas) {
    // The literal is split after \xb9 because the c that follows is a hex digit and would join the
    // escape.
    const OdczytNorm o = czytajNormy("KATEGORIA,Rocznik,CZAS DO,Ocena\n"
                                     "Dziewcz\xea"
                                     "ta,2014,8.5,celuj\xb9"
                                     "cy\n");
    ASSERT_EQ(o.normy.size(), 1u) << o.blad;
    EXPECT_EQ(o.normy[0], (Norma{"Dziewczęta", "", 2014, {}, {}, 85, "celujący"}));
}

TEST(Normy, WithoutTheTimeOrTheGradeNothingIsRead) {
    EXPECT_EQ(czytajNormy("Kategoria;Ocena\nA;5\n").blad, "nie ma kolumny „Czas do”");
    EXPECT_EQ(czytajNormy("Kategoria;Czas do\nA;5\n").blad, "nie ma kolumny „Ocena”");
    EXPECT_EQ(czytajNormy("").blad, "plik jest pusty");
}

} // namespace

} // namespace czasomer
