#include "core/pomiar.h"
#include "support/zegar_skryptowy.h"

#include <gtest/gtest.h>

namespace czasomer {
namespace {

using testy::ZegarSkryptowy;

class PomiarTest : public ::testing::Test {
protected:
    ZegarSkryptowy zegar;
    Pomiar pomiar{zegar.zrodlo()};

    Nacisniecie nacisnij(float pierwszy, float drugi) {
        zegar.nacisniecie(pierwszy, drugi);
        return pomiar.StartZapis();
    }

    void expectRekord(int i, float czas, float interwal) {
        ASSERT_LT(i, pomiar.IloscCzasow());
        EXPECT_EQ(pomiar.Czasy()[std::size_t(i)], czas) << "record " << i;
        EXPECT_EQ(pomiar.Interwaly()[std::size_t(i)], interwal) << "record " << i;
    }
};

TEST_F(PomiarTest, StartsStoppedWithSixEmptySlots) {
    EXPECT_TRUE(pomiar.Zatrzymany());
    EXPECT_FALSE(pomiar.PomiarTrwa());
    EXPECT_EQ(pomiar.IloscCzasow(), 0);
    EXPECT_EQ(pomiar.Czasy().size(), 6u);
    EXPECT_EQ(pomiar.Interwaly().size(), 6u);
    EXPECT_EQ(pomiar.Interwal(), 0.0f);
    EXPECT_EQ(pomiar.CzasStartu(), 0.0f);
    EXPECT_EQ(zegar.przeczytane(), 0u);
}

TEST_F(PomiarTest, FirstPressStartsARunAndRecordsTheFirstReading) {
    EXPECT_EQ(nacisnij(100.0f, 100.25f), Nacisniecie::Start);
    EXPECT_TRUE(pomiar.PomiarTrwa());
    EXPECT_FALSE(pomiar.Zatrzymany());
    EXPECT_EQ(pomiar.IloscCzasow(), 1);
    expectRekord(0, 100.0f, 0.0f);
    EXPECT_EQ(pomiar.Interwal(), 0.0f);
    EXPECT_EQ(pomiar.CzasStartu(), 100.25f);
    EXPECT_EQ(pomiar.CzasOstatni(), 100.25f);
    EXPECT_EQ(pomiar.CzasKlikniecia(), 100.0f);
    EXPECT_EQ(zegar.przeczytane(), 2u);
}

TEST_F(PomiarTest, SplitIntervalRunsBetweenSecondReadings) {
    nacisnij(100.0f, 100.25f);
    EXPECT_EQ(nacisnij(102.0f, 102.75f), Nacisniecie::Miedzyczas);
    expectRekord(1, 102.0f, 2.5f);
    EXPECT_EQ(pomiar.CzasPoprzedni(), 100.25f);
    EXPECT_EQ(pomiar.CzasOstatni(), 102.75f);
    EXPECT_EQ(nacisnij(110.5f, 110.5f), Nacisniecie::Miedzyczas);
    expectRekord(2, 110.5f, 7.75f);
    EXPECT_EQ(pomiar.Interwal(), 7.75f);
    EXPECT_TRUE(pomiar.PomiarTrwa());
}

TEST_F(PomiarTest, EqualReadingsGiveAZeroSplit) {
    nacisnij(5.0f, 5.0f);
    nacisnij(5.0f, 5.0f);
    expectRekord(1, 5.0f, 0.0f);
    EXPECT_EQ(pomiar.Interwal(), 0.0f);
}

TEST_F(PomiarTest, StoreGrowsByOneSlotFromTheSixthRecord) {
    // Slots after each press: five records fit in six, then one free slot stays above the last.
    const std::size_t oczekiwane[] = {6, 6, 6, 6, 6, 7, 8, 9};
    for (std::size_t n = 0; n < std::size(oczekiwane); ++n) {
        nacisnij(float(n), float(n));
        EXPECT_EQ(pomiar.Czasy().size(), oczekiwane[n]) << "after press " << n + 1;
        EXPECT_EQ(pomiar.Interwaly().size(), oczekiwane[n]);
    }
    for (int i = 0; i < 8; ++i) {
        expectRekord(i, float(i), i == 0 ? 0.0f : 1.0f);
    }
}

TEST_F(PomiarTest, StopKeepsRecordsAndTheLastIntervalAndANewPressStartsAnotherRun) {
    nacisnij(10.0f, 10.0f);
    nacisnij(13.0f, 13.5f);
    pomiar.Zatrzymaj();
    EXPECT_TRUE(pomiar.Zatrzymany());
    EXPECT_FALSE(pomiar.PomiarTrwa());
    EXPECT_EQ(pomiar.Interwal(), 3.5f);
    EXPECT_EQ(pomiar.CzasStartu(), 0.0f);
    EXPECT_EQ(pomiar.CzasOstatni(), 0.0f);
    EXPECT_EQ(pomiar.CzasPoprzedni(), 0.0f);
    EXPECT_EQ(pomiar.CzasKlikniecia(), 13.0f);
    EXPECT_EQ(pomiar.IloscCzasow(), 2);

    EXPECT_EQ(nacisnij(50.0f, 50.5f), Nacisniecie::Start);
    EXPECT_EQ(pomiar.IloscCzasow(), 3);
    expectRekord(0, 10.0f, 0.0f);
    expectRekord(1, 13.0f, 3.5f);
    expectRekord(2, 50.0f, 0.0f);
    EXPECT_EQ(pomiar.CzasStartu(), 50.5f);
    EXPECT_EQ(pomiar.Interwal(), 0.0f);
}

TEST_F(PomiarTest, StopWhileStoppedChangesNothing) {
    nacisnij(1.0f, 1.0f);
    nacisnij(3.0f, 3.0f);
    pomiar.Zatrzymaj();
    pomiar.Zatrzymaj();
    EXPECT_TRUE(pomiar.Zatrzymany());
    EXPECT_EQ(pomiar.Interwal(), 2.0f);
    EXPECT_EQ(pomiar.IloscCzasow(), 2);
}

TEST_F(PomiarTest, ClearDuringARunEmptiesTheStoreButKeepsTheLastInterval) {
    for (int i = 0; i < 9; ++i) {
        nacisnij(float(2 * i), float(2 * i));
    }
    pomiar.Wyczysc();
    EXPECT_TRUE(pomiar.Zatrzymany());
    EXPECT_FALSE(pomiar.PomiarTrwa());
    EXPECT_EQ(pomiar.IloscCzasow(), 0);
    EXPECT_EQ(pomiar.Czasy().size(), 6u);
    EXPECT_EQ(pomiar.Interwaly().size(), 6u);
    EXPECT_EQ(pomiar.Interwal(), 2.0f);
    EXPECT_EQ(pomiar.CzasKlikniecia(), 16.0f);
    EXPECT_EQ(pomiar.CzasStartu(), 0.0f);

    EXPECT_EQ(nacisnij(40.0f, 40.0f), Nacisniecie::Start);
    EXPECT_EQ(pomiar.IloscCzasow(), 1);
    expectRekord(0, 40.0f, 0.0f);
}

TEST_F(PomiarTest, ElapsedTimeCountsFromTheSecondReadingOfTheStartPress) {
    nacisnij(100.0f, 100.5f);
    zegar.dodaj({100.5f, 161.75f});
    EXPECT_EQ(pomiar.CzasOdStartu(), 0.0f);
    EXPECT_EQ(pomiar.CzasOdStartu(), 61.25f);
}

TEST_F(PomiarTest, SpansAcrossMidnightGetOneDayAdded) {
    nacisnij(86390.0f, 86390.0f);
    zegar.dodaj({5.5f});
    EXPECT_FLOAT_EQ(pomiar.CzasOdStartu(), 15.5f);
    nacisnij(86395.0f, 86395.0f);
    EXPECT_EQ(pomiar.Interwal(), 5.0f);
    nacisnij(2.5f, 2.5f); // the split that spans midnight
    EXPECT_EQ(pomiar.Interwal(), 7.5f);
    nacisnij(4.0f, 4.0f);
    EXPECT_EQ(pomiar.Interwal(), 1.5f);
}

TEST(PomiarPelny, PressOnAFullStoreChangesNothing) {
    float teraz = 0.0f;
    Pomiar pomiar([&teraz] { return teraz += 0.125f; });
    for (int i = 0; i < Pomiar::NajwiekszaIloscCzasow; ++i) {
        ASSERT_NE(pomiar.StartZapis(), Nacisniecie::Pominiete);
    }
    ASSERT_EQ(pomiar.IloscCzasow(), 32767);
    const float odczytPrzed = teraz;
    const float interwal = pomiar.Interwal();
    const float ostatni = pomiar.CzasOstatni();
    const float klikniecie = pomiar.CzasKlikniecia();
    const auto miejsca = pomiar.Czasy().size();

    EXPECT_EQ(pomiar.StartZapis(), Nacisniecie::Pominiete);
    EXPECT_EQ(pomiar.IloscCzasow(), 32767);
    EXPECT_EQ(teraz, odczytPrzed) << "the clock was read";
    EXPECT_EQ(pomiar.Interwal(), interwal);
    EXPECT_EQ(pomiar.CzasOstatni(), ostatni);
    EXPECT_EQ(pomiar.CzasKlikniecia(), klikniecie);
    EXPECT_EQ(pomiar.Czasy().size(), miejsca);
    EXPECT_TRUE(pomiar.PomiarTrwa());

    pomiar.Wyczysc();
    EXPECT_EQ(pomiar.StartZapis(), Nacisniecie::Start);
}

TEST(LokalnyCzasDnia, IsATimeOfDay) {
    const float t = lokalnyCzasDnia();
    EXPECT_GE(t, 0.0f);
    EXPECT_LT(t, 86400.0f);
}

} // namespace
} // namespace czasomer
