#include "core/meta.h"
#include "przebieg_testowy.h"

#include <functional>
#include <vector>

namespace czasomer {

namespace {

// The competitors of every case: two categories, one runner of two laps.
ListaStartowa listaTestowa() {
    ListaStartowa l;
    l.ustawNazweZawodow("Bieg szkolny");
    l.dodaj({1, "Adamska Ala", "K"});
    l.dodaj({2, "Bielska Beata", "K", 2});
    l.dodaj({3, "Cichy Cezary", "M"});
    l.dodaj({4, "Dudek Dawid", "M"});
    return l;
}

// What a record of the run should read as.
struct Oczekiwany {
    std::uint32_t numer;
    double odStartu; // seconds since the category's start
    std::uint32_t okrazenie = 0;
    bool start = false;
    bool nieznany = false;
    bool naMecie = false;
    bool nieWystartowala = false;
};

} // namespace

class Bieg;

namespace {

struct Przypadek {
    const char* nazwa;
    std::function<void(Bieg&, Przebieg&)> kroki;
    std::vector<Oczekiwany> rekordy; // from the run's first press on
    std::int32_t oczekujacy;
    friend void PrintTo(const Przypadek& p, std::ostream* os) { *os << p.nazwa; }
};

} // namespace

class Bieg : public PrzebiegTest, public ::testing::WithParamInterface<Przypadek> {
public:
    // Both clocks at t for each step.
    void nacisnij(Przebieg& p, double t) { PrzebiegTest::nacisnij(p, t, t); }
    // A number typed at t: the clock is read only for a press, when no record waits.
    void numer(Przebieg& p, std::uint32_t n, double t) {
        Meta m;
        m.przelicz(p.pomiar(), p.lista());
        if (m.oczekujacy() < 0) {
            zegar.odczyt(t, t);
        }
        const std::size_t przeczytane = zegar.przeczytane();
        p.numerNaMecie(n);
        EXPECT_EQ(zegar.przeczytane() - przeczytane, m.oczekujacy() < 0 ? 1u : 0u);
    }
    static void sprawdz(const Przebieg& p, const Przypadek& c, const char* gdzie) {
        Meta m;
        m.przelicz(p.pomiar(), p.lista());
        sprawdz(m, c, gdzie);
    }
    static void sprawdz(const Meta& m, const Przypadek& c, const char* gdzie) {
        ASSERT_EQ(m.koniec() - m.poczatek(), std::int32_t(c.rekordy.size())) << gdzie;
        for (std::size_t k = 0; k < c.rekordy.size(); ++k) {
            const Meta::Wpis& w = m.wpis(m.poczatek() + std::int32_t(k));
            const Oczekiwany& e = c.rekordy[k];
            EXPECT_EQ(w.numer, e.numer) << gdzie << ", record " << k;
            EXPECT_EQ(w.odStartuNs, std::int64_t(e.odStartu * 1e9)) << gdzie << ", record " << k;
            EXPECT_EQ(w.okrazenie, e.okrazenie) << gdzie << ", record " << k;
            EXPECT_EQ(w.start, e.start) << gdzie << ", record " << k;
            EXPECT_EQ(w.nieznanyNumer, e.nieznany) << gdzie << ", record " << k;
            EXPECT_EQ(w.juzNaMecie, e.naMecie) << gdzie << ", record " << k;
            EXPECT_EQ(w.nieWystartowala, e.nieWystartowala) << gdzie << ", record " << k;
            if (w.zawodnik) {
                EXPECT_EQ(w.zawodnik->numer, e.numer) << gdzie;
            }
        }
        EXPECT_EQ(m.oczekujacy(), c.oczekujacy < 0 ? -1 : m.poczatek() + c.oczekujacy) << gdzie;
    }
};

// Each case as it is played, read afresh and as the windows follow it (the
// records appended alone), after its last change taken back and done again,
// and as a restore from the journal after a crash gives it back.
TEST_P(Bieg, EveryRecordIsTheLapOfItsNumberTimedFromItsCategorysStart) {
    const Przypadek& c = GetParam();
    auto p = nowy();
    p->ustawListe(listaTestowa());
    Meta sledzona;
    sledzona.przelicz(p->pomiar(), p->lista());
    p->obserwuj([&](const Zmiana& z) {
        if (z.rodzaj == Zmiana::Rodzaj::Dopisane) {
            sledzona.dolicz(p->pomiar(), p->lista(), z.od);
        } else {
            sledzona.przelicz(p->pomiar(), p->lista());
        }
    });
    c.kroki(*this, *p);
    sprawdz(*p, c, "played");
    sprawdz(sledzona, c, "followed");
    ASSERT_TRUE(p->cofnij());
    ASSERT_TRUE(p->ponow());
    sprawdz(*p, c, "undone and redone");

    const OdczytDziennika o = poAwarii(*p);
    ASSERT_TRUE(o.przyjety) << o.uwaga;
    EXPECT_EQ(o.uwaga, "");
    EXPECT_TRUE(o.opisyNiezapisane); // numbers that no CSV holds keep the journal
    Przebieg odtworzony(zegar.zrodlo(), testy::ustawieniaPolskie());
    odtworzony.przywroc(o);
    EXPECT_EQ(odtworzony.lista(), p->lista());
    EXPECT_EQ(odtworzony.pomiar().Szczegoly(), p->pomiar().Szczegoly());
    sprawdz(odtworzony, c, "restored");
}

INSTANTIATE_TEST_SUITE_P(
    Meta, Bieg,
    ::testing::Values(
        // The finishers pressed as they cross, their numbers typed afterwards in order.
        Przypadek{"TimeFirstNumberLater",
                  [](Bieg& b, Przebieg& p) {
                      b.nacisnij(p, 100.0);
                      for (const double chwila : {110.0, 110.25, 110.5}) {
                          b.nacisnij(p, chwila);
                      }
                      b.numer(p, 3, 120.0);
                      b.numer(p, 1, 121.0);
                      b.numer(p, 4, 122.0);
                  },
                  {{0, 0.0, 0, true}, {3, 10.0, 1}, {1, 10.25, 1}, {4, 10.5, 1}},
                  -1},
        // No record waits: the number's Enter is the finisher's moment; a
        // runner of two laps finishes at the second, and a third is too many.
        Przypadek{"NumberAndTimeTogetherWithLaps",
                  [](Bieg& b, Przebieg& p) {
                      b.nacisnij(p, 100.0);
                      b.numer(p, 2, 105.0);
                      b.numer(p, 1, 107.5);
                      b.numer(p, 2, 109.0);
                      b.numer(p, 2, 112.0);
                  },
                  {{0, 0.0, 0, true},
                   {2, 5.0, 1},
                   {1, 7.5, 1},
                   {2, 9.0, 2},
                   {2, 12.0, 3, false, false, true}},
                  -1},
        // A number goes to the oldest record waiting, and with the next
        // Enter, none waiting, to a new one; an unknown number is told.
        Przypadek{"WaitingRecordsFirstThenNewOnesUnknownTold",
                  [](Bieg& b, Przebieg& p) {
                      b.nacisnij(p, 100.0);
                      b.nacisnij(p, 110.0);
                      b.nacisnij(p, 111.0);
                      b.numer(p, 1, 112.0);
                      b.numer(p, 77, 113.0);
                      b.numer(p, 4, 114.0);
                  },
                  {{0, 0.0, 0, true}, {1, 10.0, 1}, {77, 11.0, 1, false, true}, {4, 14.0, 1}},
                  -1},
        // Each category from its own wave; a category no wave named starts
        // with the run; a wave start waits for no number.
        Przypadek{"TwoWaves",
                  [](Bieg& b, Przebieg& p) {
                      b.nacisnij(p, 100.0);
                      b.fala(p, {"K"}, 160.0);
                      b.nacisnij(p, 300.0);
                      b.nacisnij(p, 310.0);
                      b.numer(p, 1, 320.0);
                      b.numer(p, 3, 321.0);
                  },
                  {{0, 0.0, 0, true}, {0, 60.0, 0, true}, {1, 140.0, 1}, {3, 210.0, 1}},
                  -1},
        // A record numbered before its category's wave, a number changed, a
        // number taken off: that record waits again.
        Przypadek{"BeforeTheWaveChangedAndTakenOff",
                  [](Bieg& b, Przebieg& p) {
                      b.nacisnij(p, 100.0);
                      b.nacisnij(p, 150.0);
                      b.fala(p, {"M"}, 200.0);
                      b.nacisnij(p, 260.0);
                      b.numer(p, 3, 270.0); // to the record at 150 s, before M's wave
                      b.numer(p, 2, 271.0); // to the record at 260 s
                      const std::int32_t ostatni = p.pomiar().IloscCzasow() - 1;
                      p.numeruj(ostatni, 4); // 2 was a mistake: 4
                      p.numeruj(ostatni, 0); // and no one after all
                  },
                  {{0, 0.0, 0, true},
                   {3, -50.0, 1, false, false, false, true},
                   {0, 100.0, 0, true},
                   {0, 160.0}},
                  3}),
    [](const auto& i) { return std::string(i.param.nazwa); });

// A number given, changed or taken off tells the records that read
// otherwise: that one, and the later laps of the numbers it moved between.
TEST_F(PrzebiegTest, TheFinishTellsWhichRecordsReadOtherwise) {
    auto p = nowy();
    p->ustawListe(listaTestowa());
    for (const double t : {100.0, 110.0, 120.0, 130.0, 140.0}) {
        nacisnij(*p, t, t);
    }
    Meta m;
    const auto po = [&](auto zmiana) {
        m.przelicz(p->pomiar(), p->lista());
        zmiana();
        m.przelicz(p->pomiar(), p->lista());
        return m.zmienione();
    };
    using Zakres = std::pair<std::int32_t, std::int32_t>;
    EXPECT_EQ(po([&] { p->numeruj(2, 2); }), Zakres(2, 3));
    EXPECT_EQ(po([&] { p->numeruj(4, 2); }), Zakres(4, 5));       // 2's second lap
    EXPECT_EQ(po([&] { p->numeruj(2, 3); }), Zakres(2, 5));       // and now its first
    EXPECT_EQ(po([&] { p->opisz(3, "notatka"); }), Zakres(0, 0)); // a note reads the same
    EXPECT_EQ(po([&] { p->numeruj(2, 0); }), Zakres(2, 3));
}

// A new run is read from its own first press; the records before it are another run's.
TEST_F(PrzebiegTest, TheFinishReadsTheLatestRunOnly) {
    auto p = nowy();
    p->ustawListe(listaTestowa());
    nacisnij(*p, 10.0, 10.0);
    nacisnij(*p, 20.0, 20.0);
    p->zatrzymaj();
    nacisnij(*p, 50.0, 50.0);
    nacisnij(*p, 53.0, 53.0);
    zegar.odczyt(60.0, 60.0);
    EXPECT_EQ(p->numerNaMecie(1), 3); // not the first run's split
    Meta m;
    m.przelicz(p->pomiar(), p->lista());
    EXPECT_EQ(m.poczatek(), 2);
    EXPECT_EQ(m.wpis(3).odStartuNs, 3'000'000'000);
}

} // namespace czasomer
