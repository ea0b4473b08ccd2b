/*
 * Compares the bytes made from a scripted series of presses with expected files, and checks the
 * path and the Windows-1250 conversion on their own. Each press sets the clock first and then
 * records, and the bytes are built from the records and `opcje` as they stand at the call.
 */
#include "pliki/kodowanie.h"
#include "pliki/plik_czasow.h"
#include "support/ustawienia_testowe.h"
#include "support/zegar_skryptowy.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace czasomer {
namespace {

using testy::ZegarSkryptowy;

// Binary mode keeps CR LF as it is in the expected file. A file that can't be opened fails the
// check but doesn't stop the test, which then compares with an empty string.
std::string wczytaj(const std::string& nazwa) {
    std::ifstream plik(std::string(CZASOMER_OCZEKIWANE) + "/" + nazwa, std::ios::binary);
    EXPECT_TRUE(plik) << nazwa;
    std::ostringstream s;
    s << plik.rdbuf();
    return s.str();
}

class PlikCzasowTest : public ::testing::Test {
protected:
    ZegarSkryptowy zegar;
    // Takes its time source from `zegar`, so `zegar` has to be declared, and thus built, before
    // it.
    Pomiar pomiar{zegar.zrodlo()};
    OpcjeZapisu opcje;

    void nacisnij(float pierwszy, float drugi) {
        zegar.nacisniecie(pierwszy, drugi);
        pomiar.StartZapis();
    }
    // 12:34:56.25, 12:35:01.75 and 12:36:02.125 with the intervals 0, 5.5 and 60.375.
    void trzyRekordy() {
        nacisnij(45296.25f, 45296.25f);
        nacisnij(45301.75f, 45301.75f);
        nacisnij(45362.125f, 45362.125f);
    }
    std::string bajty(const UstawieniaRegionalne& u = testy::ustawieniaKropka()) {
        return bajtyPlikuCzasow(pomiar, opcje, u);
    }
};

struct Flagi {
    const char* plik;
    bool numer, czas, miedzyczas;
};

TEST_F(PlikCzasowTest, EveryFlagCombinationThatMattersMatchesItsFile) {
    trzyRekordy();
    const Flagi przypadki[] = {
        {"wszystkie.txt", true, true, true}, {"numer.txt", true, false, false},
        {"czas.txt", false, true, false},    {"miedzyczas.txt", false, false, true},
        {"zadne.txt", false, false, false},
    };
    // The same three records are written five times over, so making the bytes must leave `pomiar`
    // unchanged.
    for (const auto& f : przypadki) {
        opcje.CzyZapisywacNumerKolejny = f.numer;
        opcje.CzyZapisywacCzas = f.czas;
        opcje.CzyZapisywacMiedzyczas = f.miedzyczas;
        EXPECT_EQ(bajty(), wczytaj(f.plik)) << f.plik;
    }
}

TEST_F(PlikCzasowTest, PolishSettingsWriteDecimalCommas) {
    trzyRekordy();
    EXPECT_EQ(bajty(testy::ustawieniaPolskie()), wczytaj("wszystkie_pl.txt"));
}

// Arabic and Persian settings use U+066B, which Windows-1250 has no byte for:
// written as "?", no number would read back.
TEST_F(PlikCzasowTest, ADecimalSeparatorWithoutAByteIsWrittenAsAPoint) {
    trzyRekordy();
    UstawieniaRegionalne arabskie = testy::ustawieniaKropka();
    arabskie.separatorDziesietny = "\u066b";
    arabskie.separatorTysiecy = "\u066c";
    EXPECT_EQ(bajty(arabskie), wczytaj("wszystkie.txt"));
}

TEST_F(PlikCzasowTest, DisplayFlagsDoNotTouchTheFile) {
    trzyRekordy();
    // The flags for writing keep their defaults here, and the match with wszystkie.txt needs all
    // three of those on.
    opcje.CzyPodawacNumerKolejny = opcje.CzyPodawacCzas = opcje.CzyPodawacMiedzyczas = false;
    EXPECT_EQ(bajty(), wczytaj("wszystkie.txt"));
}

TEST_F(PlikCzasowTest, AnEmptyStoreWritesTheHeaderAlone) {
    const std::string b = bajty();
    EXPECT_EQ(b, wczytaj("naglowek.txt"));
    // A fixed index works because the letter takes one byte; in UTF-8 it would take two.
    EXPECT_EQ(b[35], '\xB3') << "the l with stroke in Windows-1250";
}

TEST_F(PlikCzasowTest, SeveralRunsListEveryRecordEachStartWithZero) {
    nacisnij(10.0f, 10.0f);
    nacisnij(12.5f, 12.5f);
    pomiar.Zatrzymaj();
    // The first press after the stop opens a second run, so its interval is 0 and not the 87.5 s
    // since 12.5.
    nacisnij(100.0f, 100.0f);
    nacisnij(101.25f, 101.25f);
    EXPECT_EQ(bajty(), wczytaj("dwa_przebiegi.txt"));
}

TEST_F(PlikCzasowTest, LongNumbersKeepTheTimeInColumn15) {
    for (int i = 0; i < 10000; ++i) {
        // Record n is pressed at second n - 1: number 1000 at 999 s, which is 0:16:39, and number
        // 10000 at 9999 s, which is 2:46:39.
        nacisnij(float(i), float(i));
    }
    const std::string b = bajty();
    const auto wiersz = [&b](int numer) {
        // The leading CR LF ties the match to the start of a line, so the digits can't be found
        // inside a longer number; the + 2 below steps over it.
        const std::string poczatek = "\r\n" + std::to_string(numer) + ":  ";
        const auto i = b.find(poczatek);
        EXPECT_NE(i, std::string::npos) << numer;
        return b.substr(i + 2, b.find("\r\n", i + 2) - i - 2);
    };
    EXPECT_EQ(wiersz(1000), "1000:         0:16:39.00      - 1.0");
    EXPECT_EQ(wiersz(10000), "10000:        2:46:39.00      - 1.0");
    EXPECT_EQ(b.size(), 38 + 10000 * 37u) << "every line is 28 + 7 characters and CR LF";
}

TEST(SciezkaPlikuCzasow, AddsASeparatorOnlyWhenTheFolderLacksOne) {
    const std::pair<const char*, const char*> przypadki[] = {
        {"/", "/czasy.txt"},
        {"/home/ala/Pomiary", "/home/ala/Pomiary/czasy.txt"},
        {"/home/ala/Pomiary/", "/home/ala/Pomiary/czasy.txt"},
        {"C:\\", "C:\\czasy.txt"},
        {"D:\\Pomiary", "D:\\Pomiary/czasy.txt"},
        {"", "/czasy.txt"},
    };
    // A backslash at the end counts as a separator too, but the one added is "/", even after
    // D:\Pomiary.
    for (const auto& [folder, sciezka] : przypadki) {
        EXPECT_EQ(sciezkaPlikuCzasow(folder), sciezka) << '"' << folder << '"';
    }
}

TEST(Windows1250, MapsPolishLettersAndReplacesTheRest) {
    std::string b;
    dopiszWindows1250(b, "zażółć gęślą jaźń ŁŚŻŹĆŃ\u00A0€");
    EXPECT_EQ(b, "za\xBF\xF3\xB3\xE6 g\xEA\x9Cl\xB9 ja\x9F\xF1 \xA3\x8C\xAF\x8F\xC6\xD1\xA0\x80");
    // The function appends, so the first result has to be cleared away.
    b.clear();
    dopiszWindows1250(
        b, "\u0663 \u4E2D \xF0\x9F\x98\x80 \xC3 x"); // Arabic, CJK, emoji, a cut sequence
    // One "?" stands for a whole character, even the four-byte emoji, and the cut sequence doesn't
    // swallow the space after it.
    EXPECT_EQ(b, "? ? ? ? x");
}

} // namespace
} // namespace czasomer
