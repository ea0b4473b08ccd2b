/*
 * Plays laptop presses and delayed helper actions into one run, then checks where each record
 * lands, what the helper is answered and what the journal gives back. The fixture scripts the
 * clock just before the call that may read it, so an action carries two times: the moment it was
 * made and the moment it arrives. The table cases cover the placing of taps by moment and the
 * refusals around a start or a stop. The single tests cover repeated identities, a restore after a
 * crash, numbers typed by a helper and wave starts.
 */
#include "core/zrodlo.h"
#include "przebieg_testowy.h"

#include <functional>
#include <string>
#include <vector>

namespace czasomer {

namespace {

using Wynik = OdpowiedzPomocnikowi::Wynik;

// Two helpers' pages. An accepted identity is 16 lowercase hexadecimal digits, a dash and a number
// from 1; the malformed ones near the end of EachActionIsDoneOnceEvenAfterARestoreAndAnUndo each
// break one part of that.
constexpr const char* StronaA = "0123456789abcdef";
constexpr const char* StronaB = "fedcba9876543210";

std::string tozsamosc(const char* strona, int n) {
    return std::string(strona) + '-' + std::to_string(n);
}

// What a record of the store should be: its moment and where it came from.
struct Oczekiwany {
    double chwila;
    // The default lets a case write {10} for the laptop's own press and {9.9, P1} for a helper's
    // tap.
    std::uint32_t zrodlo = ZrodloOkno;
    bool operator==(const Oczekiwany&) const = default;
    friend void PrintTo(const Oczekiwany& o, std::ostream* os) {
        *os << o.chwila << " z " << o.zrodlo;
    }
};

} // namespace

class Pomocnicy : public PrzebiegTest {
public:
    // One counter serves both pages, and an identity given by the caller does not move it: after
    // an explicit number 1 of StronaA, the first tap of StronaB is still number 1.
    int licznik = 0;

    // A laptop press; the wall clock 1000 s ahead of the monotonic one.
    void nacisnij(Przebieg& p, double t) { PrzebiegTest::nacisnij(p, t + 1000, t); }
    void zatrzymaj(Przebieg& p, double t) {
        // The stop needs a scripted moment because later taps are judged against it: after a stop
        // at 4, a tap of 3.9 counts and one of 4.2 does not.
        zegar.odczyt(t + 1000, t);
        p.zatrzymaj();
    }
    // A helper's action of the moment `chwila`, arriving at `przybycie`.
    OdpowiedzPomocnikowi akcja(Przebieg& p, AkcjaPomocnika a, double chwila, double przybycie,
                               const char* strona = StronaA) {
        // The action is a copy, so the number given here does not reach the caller's object. An
        // action reused with an empty identity is new at each call; one with an identity set is a
        // repeat.
        if (a.id.empty()) {
            a.id = tozsamosc(strona, ++licznik);
        }
        a.chwila = testy::chwila(chwila);
        zegar.odczyt(przybycie + 1000, przybycie);
        return p.pomocnik(a);
    }
    OdpowiedzPomocnikowi tap(Przebieg& p, double chwila, double przybycie,
                             const char* strona = StronaA) {
        return akcja(p, {}, chwila, przybycie, strona);
    }

    static std::vector<Oczekiwany> rekordy(const Pomiar& p) {
        std::vector<Oczekiwany> w;
        for (const SzczegolyRekordu& s : p.Szczegoly()) {
            // The difference is taken in whole nanoseconds and divided last, so 9 900 000 000 ns
            // gives the same double as the literal 9.9 and the records can be compared with ==.
            w.push_back({double(s.chwilaNs - nanosekundy(testy::chwila(0))) / 1e9, s.zrodlo});
        }
        return w;
    }
    // Every record as a press would have left it: identities rising, each
    // interval from the record before, the time of day of its moment.
    static void sprawdzSpojnosc(const Pomiar& p) {
        const auto& sz = p.Szczegoly();
        for (std::size_t i = 0; i < sz.size(); ++i) {
            SCOPED_TRACE(i);
            // The wall clock runs 1000 s ahead, so a tap of 9.9 that arrives at 20.05 must read
            // 1009.9 s, not 1020.05 s.
            EXPECT_NEAR(double(sz[i].czasDniaUs) / 1e6,
                        1000 + double(sz[i].chwilaNs - nanosekundy(testy::chwila(0))) / 1e9, 1e-3);
            if (i > 0) {
                // Strictly rising, also where a tap went in between two older records.
                EXPECT_LT(sz[i - 1].id, sz[i].id);
            }
            // A record put in between also shortens the interval of the one after it: with taps at
            // 9.9 and 9.95, the press at 10 measures 0.05 s and no longer 10 s from the start.
            const double interwal = sz[i].start ? 0.0 : p.SekundyMiedzyczasu(std::int32_t(i));
            EXPECT_NEAR(p.Interwaly()[i], interwal, 1e-6);
        }
    }
};

namespace {

struct Przypadek {
    const char* nazwa;
    std::function<void(Pomocnicy&, Przebieg&)> kroki;
    std::vector<Oczekiwany> rekordy;
    friend void PrintTo(const Przypadek& p, std::ostream* os) { *os << p.nazwa; }
};

} // namespace

// A class of its own for the table, so that the steps can use the fixture's taps while the single
// tests below run on Pomocnicy without a parameter.
class Miejsca : public Pomocnicy, public ::testing::WithParamInterface<Przypadek> {};

TEST_P(Miejsca, EachTapTakesItsPlaceByItsMomentAndComesBackFromTheJournal) {
    auto p = nowy();
    GetParam().kroki(*this, *p);
    EXPECT_EQ(rekordy(p->pomiar()), GetParam().rekordy);
    sprawdzSpojnosc(p->pomiar());
    // The journal puts back the same records, in the same order.
    const OdczytDziennika odczyt = poAwarii(*p);
    ASSERT_TRUE(odczyt.przyjety) << odczyt.uwaga;
    EXPECT_EQ(odczyt.szczegoly, p->pomiar().Szczegoly());
    EXPECT_EQ(odczyt.interwaly.size(), std::size_t(p->pomiar().IloscCzasow()));
    // Compared exactly: the journal must give the intervals as they stand after the taps went in,
    // not as they were first measured.
    for (std::size_t i = 0; i < odczyt.interwaly.size(); ++i) {
        EXPECT_EQ(odczyt.interwaly[i], p->pomiar().Interwaly()[i]) << i;
    }
    // Undone, each tap leaves the laptop's records as they were.
    while (p->cofnij()) {
    }
    sprawdzSpojnosc(p->pomiar());
    for (const Oczekiwany& o : rekordy(p->pomiar())) {
        EXPECT_EQ(o.zrodlo, ZrodloOkno);
    }
}

namespace {

// What each step's answer should be.
void odrzucony(const OdpowiedzPomocnikowi& o, const std::string& powod) {
    EXPECT_EQ(o.wynik, Wynik::Odrzucona);
    // The text is checked as well as the result, since different refusals share the same result.
    EXPECT_EQ(o.powod, powod);
}

void przyjety(const OdpowiedzPomocnikowi& o, std::int32_t zapis) {
    EXPECT_EQ(o.wynik, Wynik::Przyjeta) << o.powod;
    // The index counts from 0 and holds at the time of the answer. A later insertion moves the
    // record: the tap of 3.9 is answered with 3 and stands at 4 once the tap of 2 has gone in.
    EXPECT_EQ(o.zapis, zapis);
}

// The first helper heard from has this source, the second P1 + 1.
constexpr std::uint32_t P1 = ZrodloPomocnika;

} // namespace

// The case names hold spaces and commas, which GoogleTest does not accept in test names. With no
// naming function the tests are numbered, and PrintTo shows the name.
INSTANTIATE_TEST_SUITE_P(
    Pomocnicy, Miejsca,
    ::testing::Values(
        Przypadek{"a tap that arrives after a later press goes before it",
                  [](Pomocnicy& f, Przebieg& p) {
                      f.nacisnij(p, 0);
                      f.nacisnij(p, 10);
                      f.nacisnij(p, 20);
                      // Both taps arrive after the press at 20. The first goes to index 1 and
                      // pushes the press at 10 to 2; the second, later than 9.9 but before 10,
                      // takes 2 and pushes it to 3.
                      przyjety(f.tap(p, 9.9, 20.05), 1);
                      przyjety(f.tap(p, 9.95, 20.1), 2);
                  },
                  {{0}, {9.9, P1}, {9.95, P1}, {10}, {20}}},
        Przypadek{"a tap after every record is appended, one of a press's moment goes after it",
                  [](Pomocnicy& f, Przebieg& p) {
                      f.nacisnij(p, 0);
                      przyjety(f.tap(p, 5, 5.03), 1);
                      f.nacisnij(p, 7);
                      // On a tie the record already there stays first: the press of 7 keeps index
                      // 2 and the tap gets 3.
                      przyjety(f.tap(p, 7, 7.2), 3);
                  },
                  {{0}, {5, P1}, {7}, {7, P1}}},
        Przypadek{"a tap later than its arrival counts at its arrival",
                  [](Pomocnicy& f, Przebieg& p) {
                      f.nacisnij(p, 0);
                      przyjety(f.tap(p, 7, 6), 1);
                  },
                  {{0}, {6, P1}}},
        Przypadek{"a tap before the start, or before the latest run's, is refused",
                  [](Pomocnicy& f, Przebieg& p) {
                      odrzucony(f.tap(p, 1, 1.1), "bieg się jeszcze nie zaczął");
                      f.nacisnij(p, 10);
                      odrzucony(f.tap(p, 9.5, 10.02), "chwila sprzed startu biegu");
                      f.zatrzymaj(p, 12);
                      f.nacisnij(p, 20);
                      // The moment 11 lies inside the first run, from 10 to 12, but a tap is held
                      // against the start of the latest run, at 20.
                      odrzucony(f.tap(p, 11, 20.5), "chwila sprzed startu biegu");
                  },
                  {{10}, {20}}},
        Przypadek{"a tap on its way at the stop counts, one after the stop does not",
                  [](Pomocnicy& f, Przebieg& p) {
                      f.nacisnij(p, 0);
                      przyjety(f.tap(p, 1, 1.05), 1);
                      f.nacisnij(p, 3);
                      f.zatrzymaj(p, 4);
                      // The tap's moment decides, not its arrival: both late taps arrive after the
                      // stop at 4 but were made before it. Taking them must not set the run going
                      // again.
                      przyjety(f.tap(p, 3.9, 4.05), 3);
                      przyjety(f.tap(p, 2, 4.1), 2);
                      odrzucony(f.tap(p, 4.2, 4.3), "bieg jest zatrzymany");
                      EXPECT_TRUE(p.pomiar().Zatrzymany());
                  },
                  {{0}, {1, P1}, {2, P1}, {3}, {3.9, P1}}},
        Przypadek{"each helper is known by their page, in the order first heard from",
                  [](Pomocnicy& f, Przebieg& p) {
                      f.nacisnij(p, 0);
                      // StronaB is heard first and becomes P1, whatever the order of the pages'
                      // texts; its second tap finds the same source again.
                      przyjety(f.tap(p, 1, 1.1, StronaB), 1);
                      przyjety(f.tap(p, 2, 2.1, StronaA), 2);
                      przyjety(f.tap(p, 3, 3.1, StronaB), 3);
                  },
                  {{0}, {1, P1}, {2, P1 + 1}, {3, P1}}}));

TEST_F(Pomocnicy, EachActionIsDoneOnceEvenAfterARestoreAndAnUndo) {
    auto p = nowy();
    nacisnij(*p, 0);
    const std::string id = tozsamosc(StronaA, 1);
    AkcjaPomocnika a{AkcjaPomocnika::Rodzaj::Zapis, id};
    przyjety(akcja(*p, a, 1, 1.1), 1);
    EXPECT_EQ(akcja(*p, a, 1, 1.2).wynik, Wynik::JuzPrzyjeta);
    // Taken back by the user, it is not taken again.
    ASSERT_TRUE(p->cofnij());
    // The identity outlives the record: an undo removes the split but does not free its identity,
    // or a helper's resend would bring back what the user took away.
    EXPECT_EQ(akcja(*p, a, 1, 1.3).wynik, Wynik::JuzPrzyjeta);
    ASSERT_TRUE(p->ponow());
    przyjety(tap(*p, 2, 2.1, StronaB), 2);
    // The start, the action sent three times and the tap of StronaB: the repeats added no record.
    EXPECT_EQ(p->pomiar().IloscCzasow(), 3);

    // After a crash: the journal knows what was taken, and whose page was whose.
    const OdczytDziennika odczyt = poAwarii(*p);
    EXPECT_EQ(odczyt.pomocnicy, (std::vector<std::string>{id, tozsamosc(StronaB, 1)}));
    p.reset();
    auto q = nowy();
    q->przywroc(odczyt);
    EXPECT_EQ(akcja(*q, a, 1, 5).wynik, Wynik::JuzPrzyjeta);
    // A new journal of the restored run keeps the identities too.
    EXPECT_EQ(poAwarii(*q).pomocnicy, odczyt.pomocnicy);
    nacisnij(*q, 10);
    przyjety(tap(*q, 11, 11.1, StronaB), 4);
    // The restored run is stopped with three records, so the press at 10 starts a new run at index
    // 3 and the tap is record 4. StronaB is still the second helper, though StronaA has added no
    // record since the restore.
    EXPECT_EQ(q->pomiar().Szczegoly()[4].zrodlo, ZrodloPomocnika + 1);

    // In order: the number 0, capital letters, a page too short, text after the number, and no
    // page or number at all.
    for (const char* zla :
         {"0123456789abcdef-0", "0123456789ABCDEF-1", "0123-1", "0123456789abcdef-1 2", "x"}) {
        odrzucony(akcja(*q, {AkcjaPomocnika::Rodzaj::Zapis, zla}, 12, 12.1),
                  "nieprawidłowy identyfikator");
    }
}

// The program killed while a run is timed: the taps then on their way count
// in the run put back; after a run stopped before the end, they do not.
TEST_F(Pomocnicy, TapsOnTheirWayWhenTheProgramEndedCountInTheRunPutBack) {
    for (const bool zatrzymany : {false, true}) {
        SCOPED_TRACE(zatrzymany);
        auto p = nowy();
        nacisnij(*p, 0);
        nacisnij(*p, 10);
        if (zatrzymany) {
            zatrzymaj(*p, 11);
        }
        const OdczytDziennika odczyt = poAwarii(*p);
        EXPECT_EQ(odczyt.trwal, !zatrzymany);
        p.reset();
        auto q = nowy();
        q->przywroc(odczyt);
        ASSERT_TRUE(q->pomiar().Zatrzymany());
        // Made at 10.5, it arrives long after the restore. In the run stopped at 11 it is refused
        // although its moment is before the stop, unlike a late tap that reaches the program which
        // made the stop.
        const OdpowiedzPomocnikowi o = tap(*q, 10.5, 40);
        if (zatrzymany) {
            odrzucony(o, "bieg jest zatrzymany");
        } else {
            przyjety(o, 2);
        }
        // The run's journal now says it is stopped: another end and restore
        // takes no more.
        EXPECT_FALSE(poAwarii(*q).trwal);
    }
}

TEST_F(Pomocnicy, ANumberGoesToTheWaitingRecordElseItIsASplitAtItsMoment) {
    auto p = nowy();
    nacisnij(*p, 0);
    nacisnij(*p, 10);
    AkcjaPomocnika numer{AkcjaPomocnika::Rodzaj::Numer};
    numer.numer = 7;
    // Record 1 waits: no clock is read for it.
    numer.id = tozsamosc(StronaA, 100);
    numer.chwila = testy::chwila(11);
    przyjety(p->pomocnik(numer), 1);
    EXPECT_EQ(p->pomiar().Szczegoly()[1].numer, 7u);
    // The number came from a helper, but the time is still the laptop's, so the source does not
    // change.
    EXPECT_EQ(p->pomiar().Szczegoly()[1].zrodlo, ZrodloOkno);
    numer.numer = 8;
    numer.id.clear();
    // Record 1 has its number and a start waits for none, so 8 makes a split of its own. Its
    // moment 9 puts it before the press at 10, which moves to index 2.
    przyjety(akcja(*p, numer, 9, 12), 1);
    const SzczegolyRekordu& wlasny = p->pomiar().Szczegoly()[1];
    EXPECT_EQ(wlasny.numer, 8u);
    EXPECT_EQ(wlasny.zrodlo, ZrodloPomocnika);
    EXPECT_EQ(wlasny.chwilaNs, nanosekundy(testy::chwila(9)));
    numer.numer = 0;
    numer.id.clear();
    odrzucony(akcja(*p, numer, 13, 13), "nieprawidłowy numer");
    EXPECT_EQ(poAwarii(*p).szczegoly, p->pomiar().Szczegoly());
}

TEST_F(Pomocnicy, AWaveStartStartsTheRunOrGoesInAmongItsRecords) {
    auto p = nowy();
    ListaStartowa lista;
    lista.dodaj({1, "Adamska Ala", "K"});
    lista.dodaj({2, "Bury Bartek", "M"});
    p->ustawListe(lista);
    AkcjaPomocnika fala{AkcjaPomocnika::Rodzaj::Fala};
    fala.kategorie = {"K"};
    // With no run yet, the wave becomes the start, at its own moment 5 and not at its arrival 5.2.
    przyjety(akcja(*p, fala, 5, 5.2), 0);
    EXPECT_TRUE(p->pomiar().PomiarTrwa());
    EXPECT_TRUE(p->pomiar().Szczegoly()[0].start);
    EXPECT_EQ(p->pomiar().Szczegoly()[0].chwilaNs, nanosekundy(testy::chwila(5)));
    nacisnij(*p, 30);
    fala.kategorie = {"M"};
    // Made at 20 and arriving after the press at 30, the wave goes in before that press. It is a
    // record within the run, not a second start.
    przyjety(akcja(*p, fala, 20, 30.1), 1);
    EXPECT_EQ(p->pomiar().Szczegoly()[1].fala, std::vector<std::string>{"M"});
    EXPECT_FALSE(p->pomiar().Szczegoly()[1].start);
    fala.kategorie = {"X"};
    odrzucony(akcja(*p, fala, 31, 31), "nie ma kategorii X");
    fala.kategorie = {};
    odrzucony(akcja(*p, fala, 31, 31), "nie wybrano kategorii");
    sprawdzSpojnosc(p->pomiar());
    EXPECT_EQ(poAwarii(*p).szczegoly, p->pomiar().Szczegoly());
}

} // namespace czasomer
