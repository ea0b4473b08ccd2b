/*
 * Drives Pomiar with a scripted clock and checks what presses, stops and clears leave in its
 * records and its running state. A reading pairs a wall-clock time of day, which becomes the
 * record's time, with a monotonic moment, from which intervals and elapsed time are taken. The
 * cases script readings first and then call the method that consumes them, in the same order.
 * Later groups cover wall-clock jumps, presses handled after they happened, a store filled to its
 * limit and the real clocks.
 */
#include "core/pomiar.h"
#include "support/zegar_skryptowy.h"

#include <gtest/gtest.h>

namespace czasomer {
namespace {

using testy::ZegarSkryptowy;

class PomiarTest : public ::testing::Test {
protected:
    // Must stay declared before pomiar: members are initialised in declaration order, and pomiar
    // takes its time source from this object.
    ZegarSkryptowy zegar;
    Pomiar pomiar{zegar.zrodlo()};

    // The first argument is the wall clock and the second the monotonic clock, so a case can let
    // the two drift apart.
    Nacisniecie nacisnij(float pierwszy, float drugi) {
        zegar.nacisniecie(pierwszy, drugi);
        return pomiar.StartZapis();
    }

    void expectRekord(int i, float czas, float interwal) {
        // Czasy and Interwaly also hold free slots above the last record, so the index is checked
        // against the record count and not against their size. A failed ASSERT leaves only this
        // helper; the calling test goes on.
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
    // Building the store must not consume a reading, or the scripted presses would be off by one.
    EXPECT_EQ(zegar.przeczytane(), 0u);
}

TEST_F(PomiarTest, FirstPressStartsARunAndRecordsTheWallClock) {
    // The two clocks are far apart on purpose: the record takes 100 from the wall clock, and 7.25
    // shows up in none of the values checked here.
    EXPECT_EQ(nacisnij(100.0f, 7.25f), Nacisniecie::Start);
    EXPECT_TRUE(pomiar.PomiarTrwa());
    EXPECT_FALSE(pomiar.Zatrzymany());
    EXPECT_EQ(pomiar.IloscCzasow(), 1);
    expectRekord(0, 100.0f, 0.0f);
    EXPECT_EQ(pomiar.Interwal(), 0.0f);
    EXPECT_EQ(pomiar.CzasStartu(), 100.0f);
    EXPECT_EQ(pomiar.CzasOstatni(), 100.0f);
    EXPECT_EQ(pomiar.CzasKlikniecia(), 100.0f);
    EXPECT_EQ(zegar.przeczytane(), 1u) << "both clocks are read once, together";
}

TEST_F(PomiarTest, SplitIntervalRunsOnTheMonotonicClock) {
    nacisnij(100.0f, 100.25f);
    EXPECT_EQ(nacisnij(102.0f, 102.75f), Nacisniecie::Miedzyczas);
    // 102.75 - 100.25 = 2.5 on the monotonic clock, where the wall clock would give 2.0. The next
    // split is measured from this press and not from the start: 110.5 - 102.75 = 7.75.
    expectRekord(1, 102.0f, 2.5f);
    EXPECT_EQ(pomiar.CzasPoprzedni(), 100.0f);
    EXPECT_EQ(pomiar.CzasOstatni(), 102.0f);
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
    // Growing must carry the older records over, so all eight are read back after the last press.
    // Only the start press has interval 0.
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
    // Stopping zeroes the moments of the run but leaves the last interval, 13.5 - 10.0 = 3.5, and
    // the time of the last press.
    EXPECT_EQ(pomiar.Interwal(), 3.5f);
    EXPECT_EQ(pomiar.CzasStartu(), 0.0f);
    EXPECT_EQ(pomiar.CzasOstatni(), 0.0f);
    EXPECT_EQ(pomiar.CzasPoprzedni(), 0.0f);
    EXPECT_EQ(pomiar.CzasKlikniecia(), 13.0f);
    EXPECT_EQ(pomiar.IloscCzasow(), 2);

    // The new run is appended after the old records. Its first interval is 0 and not the 37 s
    // since the last press of the stopped run.
    EXPECT_EQ(nacisnij(50.0f, 50.5f), Nacisniecie::Start);
    EXPECT_EQ(pomiar.IloscCzasow(), 3);
    expectRekord(0, 10.0f, 0.0f);
    expectRekord(1, 13.0f, 3.5f);
    expectRekord(2, 50.0f, 0.0f);
    EXPECT_EQ(pomiar.CzasStartu(), 50.0f);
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
    // Nine presses take the store beyond its six initial slots, so the size check after the clear
    // shows that it shrinks back.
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

    // The clear also ended the run, so this press is a start and goes into record 0 again.
    EXPECT_EQ(nacisnij(40.0f, 40.0f), Nacisniecie::Start);
    EXPECT_EQ(pomiar.IloscCzasow(), 1);
    expectRekord(0, 40.0f, 0.0f);
}

TEST_F(PomiarTest, ElapsedTimeCountsFromTheStartPressOnTheMonotonicClock) {
    nacisnij(100.0f, 100.5f);
    zegar.odczyt(3.0, 100.5);   // the wall clock stepped meanwhile
    zegar.odczyt(50.0, 161.75); // and again
    // Each call consumes one scripted reading, in order: 100.5 - 100.5 = 0, then 161.75 - 100.5 =
    // 61.25. The wall-clock values 3.0 and 50.0 must have no influence.
    EXPECT_EQ(pomiar.CzasOdStartu(), 0.0f);
    EXPECT_EQ(pomiar.CzasOdStartu(), 61.25f);
}

// Each case: the wall clock and the monotonic clock at the start press, and
// at the split press; what the wall clock did in between is in the name.
struct ZmianaZegara {
    const char* nazwa;
    double scianaStart, monoStart, scianaSplit, monoSplit;
    float czasSplitu, interwal, odStartu;
};

class ZmianyZegara : public ::testing::TestWithParam<ZmianaZegara> {};

TEST_P(ZmianyZegara, IntervalIsTheRealTimeAndTheTimeOfDayTheWallClock) {
    const ZmianaZegara& p = GetParam();
    testy::ZegarSkryptowy zegar;
    Pomiar pomiar(zegar.zrodlo());
    zegar.odczyt(p.scianaStart, p.monoStart);
    pomiar.StartZapis();
    zegar.odczyt(p.scianaSplit, p.monoSplit);
    ASSERT_EQ(pomiar.StartZapis(), Nacisniecie::Miedzyczas);
    EXPECT_EQ(pomiar.Czasy()[1], p.czasSplitu);
    EXPECT_EQ(pomiar.Interwaly()[1], p.interwal);
    EXPECT_EQ(pomiar.Interwal(), p.interwal);
    // No reading is scripted for this call, so the expected value relies on the scripted clock
    // still standing at the split press. For AutumnChangeBack that is 512 - 500 = 12.
    EXPECT_EQ(pomiar.CzasOdStartu(), p.odStartu);
}

// In AutumnChangeBack the wall clock goes from 10795 to 7207, so a difference of wall times would
// be -3588 s instead of 12. The names given by the lambda end up in the test names, where
// GoogleTest wants letters and digits without spaces.
INSTANTIATE_TEST_SUITE_P(
    Pomiar, ZmianyZegara,
    ::testing::Values(
        // 02:59:55 summer time, 12 s later 02:00:07 winter time.
        ZmianaZegara{"AutumnChangeBack", 10795.0, 500.0, 7207.0, 512.0, 7207.0f, 12.0f, 12.0f},
        // 01:59:58 winter time, 4 s later 03:00:02 summer time.
        ZmianaZegara{"SpringChangeForward", 7198.0, 500.0, 10802.0, 504.0, 10802.0f, 4.0f, 4.0f},
        // NTP steps the clock 5 s back during a 1.625 s split.
        ZmianaZegara{"StepBack", 43200.0, 900.0, 43196.625, 901.625, 43196.625f, 1.625f, 1.625f},
        // A step of an hour forward during a 2 s split.
        ZmianaZegara{"StepForward", 43200.0, 900.0, 46802.0, 902.0, 46802.0f, 2.0f, 2.0f},
        ZmianaZegara{"Midnight", 86390.0, 100.0, 2.5, 112.5, 2.5f, 12.5f, 12.5f},
        // 25 hours: the time of day is an hour on, the interval the whole span.
        ZmianaZegara{"LongerThanADay", 3600.0, 0.0, 7200.0, 90000.0, 7200.0f, 90000.0f, 90000.0f}),
    [](const auto& przypadek) { return std::string(przypadek.param.nazwa); });

// A press handled after its event: the event's timestamp gives the moment of
// the press, and the wall clock is taken back by the event's age.
struct MomentNacisniecia {
    const char* nazwa;
    double monoZdarzenia; // moment of the event on the scripted monotonic clock
    double monoObslugi;   // when the press is handled
    double scianaObslugi;
    float czasRekordu, interwal;
};

class MomentyNacisniec : public ::testing::TestWithParam<MomentNacisniecia> {};

TEST_P(MomentyNacisniec, PressCountsAtItsEventWhenTheTimestampFits) {
    const MomentNacisniecia& p = GetParam();
    testy::ZegarSkryptowy zegar;
    Pomiar pomiar(zegar.zrodlo());
    zegar.odczyt(36000.0, 100.0); // start press at 10:00:00, handled at once
    pomiar.StartZapis(testy::znacznik(100.0));
    zegar.odczyt(p.scianaObslugi, p.monoObslugi);
    pomiar.StartZapis(testy::znacznik(p.monoZdarzenia));
    // For MouseHeldForASecond the event is 103.5 - 102.5 = 1 s old, so the record reads 36003.5 -
    // 1 = 36002.5 and the interval is 102.5 - 100 = 2.5.
    EXPECT_EQ(pomiar.Czasy()[1], p.czasRekordu);
    EXPECT_EQ(pomiar.Interwaly()[1], p.interwal);
}

// FarInThePast is 73 s old and falls back to the moment of handling. BeforeThePreviousPress is
// only 1 s old and is accepted: its record goes back to 35999.5, while the interval of -0.5 s is
// held at 0.
INSTANTIATE_TEST_SUITE_P(
    Pomiar, MomentyNacisniec,
    ::testing::Values(
        MomentNacisniecia{"HandledAtOnce", 102.5, 102.5, 36002.5, 36002.5f, 2.5f},
        MomentNacisniecia{"Handled107msLate", 102.5, 102.607, 36002.607, 36002.5f, 2.5f},
        MomentNacisniecia{"MouseHeldForASecond", 102.5, 103.5, 36003.5, 36002.5f, 2.5f},
        // A timestamp ahead of the clock, or far behind it, comes from another
        // clock: the moment of handling counts.
        MomentNacisniecia{"FromTheFuture", 104.0, 103.0, 36003.0, 36003.0f, 3.0f},
        MomentNacisniecia{"FarInThePast", 30.0, 103.0, 36003.0, 36003.0f, 3.0f},
        // Pressed before the previous press counted: no negative interval.
        MomentNacisniecia{"BeforeThePreviousPress", 99.5, 100.5, 36000.5, 35999.5f, 0.0f}),
    [](const auto& przypadek) { return std::string(przypadek.param.nazwa); });

TEST(ChwilaZdarzenia, MapsTheServerMillisecondsOntoTheMonotonicClock) {
    const Chwila teraz = testy::chwila(50.0);
    EXPECT_EQ(chwilaZdarzenia(testy::znacznik(49.9), teraz), testy::chwila(49.9));
    EXPECT_EQ(chwilaZdarzenia(testy::znacznik(50.0), teraz), teraz);
    // One millisecond ahead of the clock is already refused, while an equal timestamp is accepted.
    EXPECT_EQ(chwilaZdarzenia(testy::znacznik(50.001), teraz), std::nullopt);
    // An age of exactly 60 s still counts, even though the moment lies before the zero of the
    // clock; one millisecond more does not.
    EXPECT_EQ(chwilaZdarzenia(testy::znacznik(50.0 - 60.0), teraz), testy::chwila(-10.0));
    EXPECT_EQ(chwilaZdarzenia(testy::znacznik(50.0 - 60.001), teraz), std::nullopt);
    // Zero would be only 50 s old here and within the limit, so it is refused as a value of its
    // own and not for its age.
    EXPECT_EQ(chwilaZdarzenia(ZnacznikZdarzenia{0}, teraz), std::nullopt);
    // The server's milliseconds wrap at 2^32 (49.7 days); the age does not.
    const Chwila poZawinieciu(std::chrono::milliseconds((1ll << 32) + 20));
    // 0xFFFFFFF6 is 2^32 - 10 and the clock stands at 2^32 + 20, so the age modulo 2^32 is 30 ms
    // and the moment falls before the wrap.
    EXPECT_EQ(chwilaZdarzenia(ZnacznikZdarzenia{0xFFFFFFF6u}, poZawinieciu),
              Chwila(std::chrono::milliseconds((1ll << 32) - 10)));
}

// A press from the command line counts at the moment its process read, when
// that is at most two seconds old and not ahead of the clock.
TEST(ChwilaPolecenia, CountsWhenNotInTheFutureAndAtMostTwoSecondsOld) {
    struct Przypadek {
        double wyslana, obsluzona;
        std::optional<double> chwila;
    };
    // The cases sit on the limits: 7 ms late, exactly 2 s, 1 ms over 2 s, and 0.1 ms ahead of the
    // clock. An empty chwila means that the moment of handling counts.
    for (const Przypadek p :
         {Przypadek{102.25, 102.257, 102.25}, Przypadek{100.0, 102.0, 100.0},
          Przypadek{100.0, 102.001, std::nullopt}, Przypadek{102.5, 102.4999, std::nullopt}}) {
        SCOPED_TRACE(p.wyslana);
        testy::ZegarSkryptowy zegar;
        Pomiar pomiar(zegar.zrodlo());
        zegar.odczyt(36000.0, 99.0);
        pomiar.StartZapis();
        // The wall clock advances in step with the monotonic one. For the first case it stands at
        // 36003.257 when handled, and the record must read 36003.25.
        zegar.odczyt(36000.0 + p.obsluzona - 99.0, p.obsluzona);
        EXPECT_EQ(pomiar.StartZapis(ChwilaPolecenia{testy::chwila(p.wyslana)}),
                  Nacisniecie::Miedzyczas);
        const double chwila = p.chwila.value_or(p.obsluzona);
        // The details keep the moment in whole nanoseconds, so it is compared exactly, while the
        // record's time and interval are rounded to float.
        EXPECT_EQ(pomiar.Szczegoly().back().chwilaNs,
                  testy::chwila(chwila).time_since_epoch().count());
        EXPECT_EQ(pomiar.Interwaly()[1], static_cast<float>(chwila - 99.0));
        EXPECT_EQ(pomiar.Czasy()[1], static_cast<float>(36000.0 + chwila - 99.0));
    }
}

TEST(PomiarPelny, PressOnAFullStoreChangesNothing) {
    float teraz = 0.0f;
    // Every read moves teraz on by 0.125 s, so an unchanged teraz later proves that the clock was
    // not read. The steps stay exact in a float up to 4095.875, the value after 32767 reads.
    Pomiar pomiar([&teraz] {
        teraz += 0.125f;
        return Odczyt{teraz, testy::chwila(teraz)};
    });
    for (int i = 0; i < Pomiar::NajwiekszaIloscCzasow; ++i) {
        ASSERT_NE(pomiar.StartZapis(), Nacisniecie::Pominiete);
    }
    ASSERT_EQ(pomiar.IloscCzasow(), 32767);
    const float odczytPrzed = teraz;
    const float interwal = pomiar.Interwal();
    const float ostatni = pomiar.CzasOstatni();
    const float klikniecie = pomiar.CzasKlikniecia();
    const auto miejsca = pomiar.Czasy().size();

    // The refused press must leave the store, the last times and the run as they were; the run is
    // not stopped by it.
    EXPECT_EQ(pomiar.StartZapis(), Nacisniecie::Pominiete);
    EXPECT_EQ(pomiar.IloscCzasow(), 32767);
    EXPECT_EQ(teraz, odczytPrzed) << "the clock was read";
    EXPECT_EQ(pomiar.Interwal(), interwal);
    EXPECT_EQ(pomiar.CzasOstatni(), ostatni);
    EXPECT_EQ(pomiar.CzasKlikniecia(), klikniecie);
    EXPECT_EQ(pomiar.Czasy().size(), miejsca);
    EXPECT_TRUE(pomiar.PomiarTrwa());

    // Clearing makes room again, and the next press opens a run.
    pomiar.Wyczysc();
    EXPECT_EQ(pomiar.StartZapis(), Nacisniecie::Start);
}

TEST(OdczytZegarow, GivesATimeOfDayAndAMonotonicMoment) {
    const Odczyt a = odczytZegarow();
    const Odczyt b = odczytZegarow();
    EXPECT_GE(a.czasDnia, 0.0);
    EXPECT_LT(a.czasDnia, 86400.0);
    // Two reads in a row may return the same tick, so equality is allowed.
    EXPECT_LE(a.monotoniczny, b.monotoniczny);
}

} // namespace
} // namespace czasomer
