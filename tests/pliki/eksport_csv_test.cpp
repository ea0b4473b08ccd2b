/*
 * Presses a scripted clock through a measurement and compares the text made of its records, byte
 * for byte, with the table expected. Each press gives the clock a time of day and a monotonic
 * reading, and then records it. bajtyCsv or tabelaTsv turns the store into text under the regional
 * settings passed in. The tests of numbers and sources then change stored records in place and
 * expect further columns. Record indexes in the code start at 0, the Nr column at 1.
 */
#include "core/zrodlo.h"
#include "pliki/eksport_csv.h"
#include "support/ustawienia_testowe.h"
#include "support/zegar_skryptowy.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <random>

namespace czasomer {
namespace {

class EksportCsvTest : public ::testing::Test {
protected:
    // Declared before pomiar, whose initialiser calls zegar.zrodlo(): members are built in the
    // order of their declaration.
    testy::ZegarSkryptowy zegar;
    Pomiar pomiar{zegar.zrodlo()};

    // The reading is set first, so that StartZapis finds this press's own times when it asks the
    // clock's source.
    void nacisnij(double czas, double mono) {
        zegar.odczyt(czas, mono);
        pomiar.StartZapis();
    }
    // Two runs: 12:34:56.25, +5.5 s, +60.375 s; stopped; 13:00:00, +0.1 s. The time of day
    // is exact, where the 32-bit value would show 13:00:00.102.
    void dwaPrzebiegi() {
        nacisnij(45296.25, 100.0);
        nacisnij(45301.75, 105.5);
        nacisnij(45362.125, 165.875);
        // After the stop the next press opens a new run: its interval is 0, not the 1834.125 s
        // between 165.875 and 2000.0.
        pomiar.Zatrzymaj();
        nacisnij(46800.0, 2000.0);
        nacisnij(46800.1, 2000.1);
    }
};

TEST_F(EksportCsvTest, PolishSettingsSeparateFieldsBySemicolons) {
    dwaPrzebiegi();
    // An interval has its shortest text (5,5), the time from the start three decimals (5,500). The
    // comma in "Międzyczas, s" needs no quotes here, as ";" is the separator.
    EXPECT_EQ(bajtyCsv(pomiar, testy::ustawieniaPolskie()),
              "Nr;Godzina;Międzyczas, s;Od startu, s\r\n"
              "1;12:34:56,250;0;0,000\r\n"
              "2;12:35:01,750;5,5;5,500\r\n"
              "3;12:36:02,125;60,375;65,875\r\n"
              "4;13:00:00,000;0;0,000\r\n"
              "5;13:00:00,100;0,1;0,100\r\n");
}

// With "," between the fields, a header holding one is quoted.
TEST_F(EksportCsvTest, OtherSettingsSeparateByCommasAndQuoteWhereNeeded) {
    dwaPrzebiegi();
    EXPECT_EQ(bajtyCsv(pomiar, testy::ustawieniaKropka()),
              "Nr,Godzina,\"Międzyczas, s\",\"Od startu, s\"\r\n"
              "1,12:34:56.250,0,0.000\r\n"
              "2,12:35:01.750,5.5,5.500\r\n"
              "3,12:36:02.125,60.375,65.875\r\n"
              "4,13:00:00.000,0,0.000\r\n"
              "5,13:00:00.100,0.1,0.100\r\n");
}

TEST_F(EksportCsvTest, TheClipboardTableHasTabs) {
    nacisnij(100.0, 10.0);
    nacisnij(101.5, 11.5);
    EXPECT_EQ(tabelaTsv(pomiar, testy::ustawieniaPolskie()),
              "Nr\tGodzina\tMiędzyczas, s\tOd startu, s\r\n"
              "1\t00:01:40,000\t0\t0,000\r\n"
              "2\t00:01:41,500\t1,5\t1,500\r\n");
}

// Records with competitor numbers bring the competitors' columns after the
// notes: the number, and the name and category from the start list.
TEST_F(EksportCsvTest, NumbersBringTheCompetitorsColumns) {
    nacisnij(100.0, 10.0);
    nacisnij(101.5, 11.5);
    nacisnij(102.0, 12.0);
    nacisnij(102.5, 12.5);
    ListaStartowa lista;
    lista.dodaj({7, "Żak; Józef", "M"});
    lista.dodaj({8, "=Ewa", "K"});
    // Replaces the one record at i with a changed copy of itself, so its times stay as pressed.
    const auto numer = [this](std::int32_t i, std::uint32_t n) {
        Rekord r = pomiar.RekordNr(i);
        r.szczegoly.numer = n;
        pomiar.Zamien(i, 1, {r});
    };
    numer(1, 7);
    numer(2, 8);
    numer(3, 99); // not on the list
    // The ";" inside Żak's name forces quotes, "=Ewa" gets an apostrophe, and 99 keeps its number
    // beside an empty name and category.
    EXPECT_EQ(bajtyCsv(pomiar, testy::ustawieniaPolskie(), &lista),
              "Nr;Godzina;Międzyczas, s;Od startu, s;Opis;Numer;Zawodnik;Kategoria\r\n"
              "1;00:01:40,000;0;0,000;;;;\r\n"
              "2;00:01:41,500;1,5;1,500;;7;\"Żak; Józef\";M\r\n"
              "3;00:01:42,000;0,5;2,000;;8;'=Ewa;K\r\n"
              "4;00:01:42,500;0,5;2,500;;99;;\r\n");
}

// A record a helper's page made brings "Źródło", each record's source, after
// the competitors' columns; a store of the window's and commands' records alone
// has none.
TEST_F(EksportCsvTest, AHelpersRecordBringsEachRecordsSource) {
    nacisnij(100.0, 10.0);
    nacisnij(101.5, 11.5);
    nacisnij(102.0, 12.0);
    const auto zrodlo = [this](std::int32_t i, std::uint32_t z) {
        Rekord r = pomiar.RekordNr(i);
        r.szczegoly.zrodlo = z;
        pomiar.Zamien(i, 1, {r});
    };
    zrodlo(1, ZrodloPolecenie);
    // Checked before any helper's record exists: a command's record alone must not bring the
    // column.
    EXPECT_EQ(bajtyCsv(pomiar, testy::ustawieniaPolskie()).find("Źródło"), std::string::npos);
    zrodlo(2, ZrodloPomocnika + 1);
    // One helper's record is enough for all three rows to name their source, the untouched first
    // one as "klawiatura". The offset 1 is written as "pomocnik 2".
    EXPECT_EQ(bajtyCsv(pomiar, testy::ustawieniaPolskie()),
              "Nr;Godzina;Międzyczas, s;Od startu, s;Opis;Numer;Zawodnik;Kategoria;Źródło\r\n"
              "1;00:01:40,000;0;0,000;;;;;klawiatura\r\n"
              "2;00:01:41,500;1,5;1,500;;;;;wiersz poleceń\r\n"
              "3;00:01:42,000;0,5;2,000;;;;;pomocnik 2\r\n");
}

// The shortest text of each interval reads back to the same 32-bit float.
TEST_F(EksportCsvTest, EveryNumberReadsBackToItsFloat) {
    // A fixed seed, so that a failure can be repeated.
    std::mt19937 los(7);
    std::uniform_real_distribution<double> odstep(0.001, 500.0);
    double mono = 0;
    nacisnij(3600.0, mono);
    for (int i = 0; i < 2000; ++i) {
        mono += odstep(los);
        nacisnij(3600.0 + mono, mono);
    }
    const std::string csv = bajtyCsv(pomiar, testy::ustawieniaKropka());
    std::size_t wiersz = csv.find("\r\n") + 2;
    for (std::int32_t k = 0; k < pomiar.IloscCzasow(); ++k) {
        const std::size_t koniec = csv.find("\r\n", wiersz);
        const std::string linia = csv.substr(wiersz, koniec - wiersz);
        // The interval lies between the second and third commas: in "2,12:35:01.750,5.5,5.500" p1
        // is 14 and p2 is 18. This needs the settings with a decimal point; a decimal comma would
        // shift the count.
        const auto p1 = linia.find(',', linia.find(',') + 1);
        const auto p2 = linia.find(',', p1 + 1);
        float odczyt = 0;
        std::from_chars(linia.data() + p1 + 1, linia.data() + p2, odczyt);
        // Bits are compared, not values, so even a zero of the other sign would fail.
        ASSERT_EQ(std::bit_cast<std::uint32_t>(odczyt),
                  std::bit_cast<std::uint32_t>(pomiar.Interwaly()[std::size_t(k)]))
            << linia;
        wiersz = koniec + 2;
    }
}

TEST_F(EksportCsvTest, AnEmptyStoreGivesTheHeaderAlone) {
    EXPECT_EQ(bajtyCsv(pomiar, testy::ustawieniaPolskie()),
              "Nr;Godzina;Międzyczas, s;Od startu, s\r\n");
}

} // namespace
} // namespace czasomer
