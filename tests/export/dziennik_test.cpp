#include "export/dziennik_folder.h"
#include "export/dziennik_wiersze.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace czasomer {
namespace {

namespace fs = std::filesystem;

// A journal line as a program writes it: its FNV-1a checksum and a line end.
std::string zSuma(std::string linia) {
    std::uint32_t h = 2166136261u;
    for (const char c : linia) {
        h = (h ^ std::uint8_t(c)) * 16777619u;
    }
    char hex[16];
    std::snprintf(hex, sizeof hex, " #%08x\n", h);
    return linia + hex;
}

// A folder of its own for each test, removed afterwards.
class DziennikTest : public ::testing::Test {
protected:
    fs::path folder;

    void SetUp() override {
        char wzor[] = "/tmp/czasomer-dziennik-XXXXXX";
        folder = ::mkdtemp(wzor);
    }
    void TearDown() override { fs::remove_all(folder); }

    std::unique_ptr<Dziennik> nowy() {
        std::string blad;
        auto d = utworzDziennik(folder.string(), blad);
        EXPECT_TRUE(d) << blad;
        return d;
    }
    std::string jedyny() {
        const auto z = zakonczoneDzienniki(folder.string());
        EXPECT_EQ(z.size(), 1u);
        return z.empty() ? std::string() : z.front().sciezka();
    }
    static void dopisz(const std::string& sciezka, const std::string& bajty) {
        std::ofstream(sciezka, std::ios::binary | std::ios::app) << bajty;
    }
};

TEST_F(DziennikTest, ATornLastLineLosesOnlyThatLine) {
    {
        auto d = nowy();
        d->rekord(100.0f, 0.0f, {});
        d->rekord(102.5f, 2.5f, {});
    }
    const std::string sciezka = jedyny();
    dopisz(sciezka, "N 42cd0000 40"); // killed in the middle of a line
    const OdczytDziennika o = czytajDziennik(sciezka);
    EXPECT_TRUE(o.przyjety);
    EXPECT_EQ(o.uwaga, "");
    EXPECT_EQ(o.czasy, (std::vector<float>{100.0f, 102.5f}));
    EXPECT_EQ(o.niezapisane, 2u);
}

// Lines no program writes, each with a right checksum: the reading stops there.
TEST_F(DziennikTest, AHostileLineEndsTheReadingWithAMessage) {
    const char* wrogie[] = {
        "N 7fc00000 00000000", // a time of day that is not a number
        "N 42c80000 bf800000", // a negative interval
        "N 47a8c100 00000000", // past the end of the day
        "S 5",                 // a save of records never made
        "F 2f00",              // a folder name with a NUL byte in it
        "O 1111",              // too few flags
        "X",                   // no such line
        "N 42c80000 0000000",  // a digit short
    };
    for (const char* linia : wrogie) {
        std::string sciezka;
        {
            auto d = nowy();
            d->rekord(100.0f, 0.0f, {});
            sciezka = d->sciezka();
        }
        dopisz(sciezka, zSuma(linia) + zSuma("N 42cc0000 40800000"));
        const OdczytDziennika o = czytajDziennik(sciezka);
        EXPECT_TRUE(o.przyjety) << linia;
        EXPECT_EQ(o.czasy.size(), 1u) << linia;
        EXPECT_EQ(o.uwaga, "Dziennik jest uszkodzony od wiersza 3; odczytano go do tego miejsca.")
            << linia;
        fs::remove(sciezka);
    }
}

// A journal of version 1 knows its records' 32-bit values only: each start is
// the first record after a stop, each moment follows from the intervals.
TEST(CzytajWiersze, AJournalOfVersionOneGetsItsStartsAndMoments) {
    // 100 s and 0, 102.5 s and 2.5 s; stopped; 200 s and 0, 200.125 s and 0.125 s.
    const std::string tekst =
        zSuma("czasomer-dziennik 1") + zSuma("N 42c80000 00000000") + zSuma("N 42cd0000 40200000") +
        zSuma("Z") + zSuma("N 43480000 00000000") + zSuma("N 43482000 3e000000") + zSuma("S 2");
    const OdczytDziennika o = czytajWiersze(tekst);
    ASSERT_TRUE(o.przyjety) << o.uwaga;
    ASSERT_EQ(o.szczegoly.size(), 4u);
    const std::vector<bool> starty = {o.szczegoly[0].start, o.szczegoly[1].start,
                                      o.szczegoly[2].start, o.szczegoly[3].start};
    EXPECT_EQ(starty, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(o.szczegoly[1].chwilaNs - o.szczegoly[0].chwilaNs, 2'500'000'000);
    EXPECT_EQ(o.szczegoly[3].chwilaNs - o.szczegoly[2].chwilaNs, 125'000'000);
    EXPECT_EQ(o.szczegoly[3].czasDniaUs, 200'125'000);
    EXPECT_EQ(o.niezapisane, 2u);
}

TEST_F(DziennikTest, GarbageADamagedLineAndAnEnormousFileAreHandled) {
    const std::string smieci = (folder / "dziennik-1-1.log").string();
    std::ofstream(smieci, std::ios::binary) << std::string("\x7f"
                                                           "ELF\x02\x01\x01\0\n\n",
                                                           10);
    OdczytDziennika o = czytajDziennik(smieci);
    EXPECT_FALSE(o.przyjety);
    EXPECT_EQ(o.uwaga, "To nie jest dziennik Czasomera.");

    std::string sciezka;
    {
        auto d = nowy();
        for (int i = 0; i < 5; ++i) {
            d->rekord(float(100 + i), float(i > 0), {});
        }
        sciezka = d->sciezka();
    }
    std::string tekst;
    {
        std::ifstream plik(sciezka, std::ios::binary);
        std::ostringstream s;
        s << plik.rdbuf();
        tekst = s.str();
    }
    tekst[tekst.find("N ", tekst.find("N ") + 1) + 3] ^= 1; // a bit flipped in the second record
    std::ofstream(sciezka, std::ios::binary | std::ios::trunc) << tekst;
    o = czytajDziennik(sciezka);
    EXPECT_TRUE(o.przyjety);
    EXPECT_EQ(o.czasy.size(), 1u);
    EXPECT_NE(o.uwaga.find("wiersza 3"), std::string::npos) << o.uwaga;

    // Ten million lines and more: refused before a byte of it is read.
    ::truncate(sciezka.c_str(), off_t(10'000'000) * 29);
    o = czytajDziennik(sciezka);
    EXPECT_FALSE(o.przyjety);
    EXPECT_EQ(o.uwaga, "Dziennik jest zbyt duży, by go odczytać.");
    EXPECT_TRUE(o.czasy.empty());
}

TEST_F(DziennikTest, NeverMoreThanTheStoreHolds) {
    std::string sciezka;
    {
        auto d = nowy();
        for (int i = 0; i < 40000; ++i) {
            d->rekord(float(i % 86400), 0.5f, {});
        }
        sciezka = d->sciezka();
    }
    const OdczytDziennika o = czytajDziennik(sciezka);
    EXPECT_EQ(o.czasy.size(), std::size_t(Pomiar::NajwiekszaIloscCzasow));
    EXPECT_NE(o.uwaga, "");
}

TEST_F(DziennikTest, ARunningJournalIsLockedAndEachCopyHasItsOwn) {
    auto pierwszy = nowy();
    auto drugi = nowy();
    EXPECT_NE(pierwszy->sciezka(), drugi->sciezka());
    pierwszy->rekord(1.0f, 0.0f, {});
    drugi->rekord(2.0f, 0.0f, {});
    EXPECT_TRUE(zakonczoneDzienniki(folder.string()).empty());
    const std::string sciezka = drugi->sciezka();
    drugi.reset();
    const auto zakonczone = zakonczoneDzienniki(folder.string());
    ASSERT_EQ(zakonczone.size(), 1u);
    EXPECT_EQ(zakonczone.front().sciezka(), sciezka);
    EXPECT_EQ(czytajDziennik(sciezka).czasy, std::vector<float>{2.0f});
    // While one start looks at it, another start does not see it.
    EXPECT_TRUE(zakonczoneDzienniki(folder.string()).empty());
}

TEST_F(DziennikTest, KeptAsideAsDatedFilesOfWhichTheNewestTenStay) {
    for (int i = 0; i < 12; ++i) {
        const std::string stary =
            (folder / ("dziennik-2020-01-01-0000" + std::to_string(10 + i) + ".txt")).string();
        std::ofstream(stary) << "x";
    }
    { nowy()->rekord(1.0f, 0.0f, {}); }
    auto zakonczone = zakonczoneDzienniki(folder.string());
    ASSERT_EQ(zakonczone.size(), 1u);
    ASSERT_TRUE(zakonczone.front().odloz());
    const std::string odlozony = fs::path(zakonczone.front().sciezka()).filename().string();
    EXPECT_TRUE(odlozony.starts_with("dziennik-20")) << odlozony;
    std::vector<std::string> nazwy;
    for (const auto& w : fs::directory_iterator(folder)) {
        nazwy.push_back(w.path().filename().string());
    }
    std::sort(nazwy.begin(), nazwy.end());
    ASSERT_EQ(nazwy.size(), NajwiecejOdlozonych);
    EXPECT_EQ(nazwy.front(), "dziennik-2020-01-01-000013.txt"); // the three oldest went
    EXPECT_EQ(nazwy.back(), odlozony);
    EXPECT_EQ(czytajDziennik((folder / odlozony).string()).czasy, std::vector<float>{1.0f});
}

TEST_F(DziennikTest, AFolderThatCannotBeMadeIsReported) {
    std::ofstream(folder / "plik") << "x";
    std::string blad;
    EXPECT_FALSE(utworzDziennik((folder / "plik" / "czasomer").string(), blad));
    EXPECT_EQ(blad, std::strerror(ENOTDIR));
}

TEST(FolderDziennikow, FollowsXdgStateHomeThenHome) {
    const std::string stan = std::getenv("XDG_STATE_HOME") ? std::getenv("XDG_STATE_HOME") : "";
    const std::string dom = std::getenv("HOME") ? std::getenv("HOME") : "";
    ::setenv("XDG_STATE_HOME", "/stan", 1);
    ::setenv("HOME", "/dom/ania", 1);
    EXPECT_EQ(folderDziennikow(), "/stan/czasomer");
    ::setenv("XDG_STATE_HOME", "wzgledny", 1); // not absolute: ignored, as the XDG rules say
    EXPECT_EQ(folderDziennikow(), "/dom/ania/.local/state/czasomer");
    ::unsetenv("XDG_STATE_HOME");
    EXPECT_EQ(folderDziennikow(), "/dom/ania/.local/state/czasomer");
    ::setenv("XDG_STATE_HOME", stan.c_str(), 1);
    ::setenv("HOME", dom.c_str(), 1);
}

} // namespace
} // namespace czasomer
