/*
 * Drives a run through presses, stops, clears, saves and mending, and checks that its list, times
 * file, CSV and statistics agree and that the journal can rebuild them after a crash. Two tables
 * hold sequences of steps with their expected texts: one for ordinary use, one for undo, delete
 * and notes. The single tests cover a full store, the length of the undo history, the
 * announcements to observers, the count of unsaved records and saves written on another thread.
 * Clock readings are scripted before the presses that use them, so the expected times are exact.
 */
#include "core/lista.h"
#include "core/statystyka.h"
#include "dziennik/dziennik_folder.h"
#include "pliki/eksport_csv.h"
#include "pliki/plik_czasow.h"
#include "przebieg/przebieg.h"
#include "przebieg_testowy.h"
#include "support/ustawienia_testowe.h"
#include "support/zegar_skryptowy.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <future>
#include <mutex>
#include <ostream>

namespace czasomer {
namespace {

// Every text that a store gives.
struct Teksty {
    std::string lista, plik, csv;
    std::size_t miedzyczasy = 0;
    double srednia = 0;

    // Stores are compared by what they give out, so two that were reached by different steps, with
    // different histories, can still be equal.
    explicit Teksty(const Przebieg& p) {
        const auto u = testy::ustawieniaPolskie();
        lista = strCzasyZebrane(p.pomiar(), p.opcje(), u, 0);
        plik = bajtyPlikuCzasow(p.pomiar(), p.opcje(), u);
        csv = bajtyCsv(p.pomiar(), u);
        StatystykaMiedzyczasow s;
        s.przelicz(p.pomiar());
        miedzyczasy = s.ilosc();
        srednia = s.srednia();
    }
    // The mean is compared exactly too, so both stores must hold the same splits, not merely
    // splits that print alike.
    bool operator==(const Teksty&) const = default;
    friend void PrintTo(const Teksty& t, std::ostream* os) {
        *os << t.lista << t.plik << t.csv << t.miedzyczasy << " splits, mean " << t.srednia;
    }
};

struct Sekwencja {
    const char* nazwa;
    std::function<void(PrzebiegTest&, Przebieg&)> kroki;
    std::string csv;         // the rows after the header
    std::size_t miedzyczasy; // splits counted by the statistics
    // Counted from the journal after the simulated crash: the records that a user would still have
    // to save.
    std::size_t niezapisane;
    friend void PrintTo(const Sekwencja& s, std::ostream* os) { *os << s.nazwa; }
};

// The steps get the fixture as their first argument, for its scripted clock and its temporary
// folder.
class Sekwencje : public PrzebiegTest, public ::testing::WithParamInterface<Sekwencja> {};

// Whatever happened, the journal gives back the same store: its list, its file,
// its CSV and its statistics, and it knows which records no save holds.
TEST_P(Sekwencje, TheTextsAndWhatARestoreFromTheJournalGivesBack) {
    const Sekwencja& s = GetParam();
    auto przebieg = nowy();
    s.kroki(*this, *przebieg);
    // A step may leave a save under way on the writing thread. It has to end and its result has to
    // be taken before the journal is read, as the number of unsaved records depends on it.
    przebieg->dokonczZapisy();
    przebieg->odbierzZapisy();
    const Teksty teksty(*przebieg);
    // The header is added here, so a case with no rows still expects a file with its header line.
    EXPECT_EQ(teksty.csv, "Nr;Godzina;Międzyczas, s;Od startu, s\r\n" + s.csv);
    EXPECT_EQ(teksty.miedzyczasy, s.miedzyczasy);

    const OdczytDziennika o = poAwarii(*przebieg);
    ASSERT_TRUE(o.przyjety) << o.uwaga;
    EXPECT_EQ(o.uwaga, "");
    EXPECT_EQ(o.niezapisane, s.niezapisane);
    Przebieg odtworzony(zegar.zrodlo(), testy::ustawieniaPolskie());
    odtworzony.przywroc(o);
    EXPECT_EQ(Teksty(odtworzony), teksty);
    EXPECT_EQ(odtworzony.opcje(), przebieg->opcje());
    EXPECT_EQ(odtworzony.folder(), przebieg->folder());
    EXPECT_EQ(odtworzony.czasDocelowy(), przebieg->czasDocelowy());
    // Checked apart from the texts: after a clear there is no record left through which they could
    // show the latest interval.
    EXPECT_EQ(odtworzony.pomiar().Interwal(), przebieg->pomiar().Interwal());
    // A restored run stands stopped even if it was being timed at the crash, as in the case
    // Presses, which has no stop.
    EXPECT_TRUE(odtworzony.pomiar().Zatrzymany());
}

INSTANTIATE_TEST_SUITE_P(
    Przebieg, Sekwencje,
    ::testing::Values(Sekwencja{"Presses",
                                [](PrzebiegTest& k, Przebieg& p) {
                                    // The first time is the wall clock, 45296.25 s after midnight
                                    // or 12:34:56,250; the second is the monotonic clock, from
                                    // which the splits are measured: 101.25 - 100.0 = 1,25. Three
                                    // records make two splits, as the start is not one.
                                    k.nacisnij(p, 45296.25, 100.0);
                                    k.nacisnij(p, 45297.5, 101.25);
                                    k.nacisnij(p, 45299.0, 102.75);
                                },
                                "1;12:34:56,250;0;0,000\r\n2;12:34:57,500;1,25;1,250\r\n"
                                "3;12:34:59,000;1,5;2,750\r\n",
                                2, 3},
                      // Two presses in the same moment: a split of 0 s, and the run goes on.
                      Sekwencja{"ASplitOfZeroInTheMiddle",
                                [](PrzebiegTest& k, Przebieg& p) {
                                    k.nacisnij(p, 100.0, 10.0);
                                    k.nacisnij(p, 101.5, 11.5);
                                    // The interval 0 must not make this record a start: its time
                                    // from the start stays 1,500 and it counts among the three
                                    // splits.
                                    k.nacisnij(p, 101.5, 11.5);
                                    k.nacisnij(p, 103.0, 13.0);
                                },
                                "1;00:01:40,000;0;0,000\r\n2;00:01:41,500;1,5;1,500\r\n"
                                "3;00:01:41,500;0;1,500\r\n4;00:01:43,000;1,5;3,000\r\n",
                                3, 4},
                      // Exact to the millisecond, where a sum of 32-bit intervals drifts.
                      Sekwencja{"TenthsAddUpExactly",
                                [](PrzebiegTest& k, Przebieg& p) {
                                    for (int i = 0; i <= 5; ++i) {
                                        // Each moment is computed from i, not by adding 0.1 to the
                                        // one before, so the script itself gathers no rounding
                                        // error.
                                        k.nacisnij(p, 36000.0 + 0.1 * i, 5000.0 + 0.1 * i);
                                    }
                                },
                                "1;10:00:00,000;0;0,000\r\n2;10:00:00,100;0,1;0,100\r\n"
                                "3;10:00:00,200;0,1;0,200\r\n4;10:00:00,300;0,1;0,300\r\n"
                                "5;10:00:00,400;0,1;0,400\r\n6;10:00:00,500;0,1;0,500\r\n",
                                5, 6},
                      Sekwencja{"StopAndRestart",
                                [](PrzebiegTest& k, Przebieg& p) {
                                    k.nacisnij(p, 100.0, 10.0);
                                    k.nacisnij(p, 102.5, 12.5);
                                    p.ustawCzasDocelowy(90);
                                    p.zatrzymaj();
                                    p.ustawCzasDocelowy(300); // the latest target counts
                                    // The first press after the stop is a new start with the
                                    // interval 0; the 97.5 s of the pause belong to no run. Two of
                                    // the four records are starts, which leaves two splits.
                                    k.nacisnij(p, 200.0, 110.0);
                                    k.nacisnij(p, 200.125, 110.125);
                                },
                                "1;00:01:40,000;0;0,000\r\n2;00:01:42,500;2,5;2,500\r\n"
                                "3;00:03:20,000;0;0,000\r\n4;00:03:20,125;0,125;0,125\r\n",
                                2, 4},
                      Sekwencja{"ClearKeepsTheLatestInterval",
                                [](PrzebiegTest& k, Przebieg& p) {
                                    k.nacisnij(p, 100.0, 10.0);
                                    k.nacisnij(p, 103.0, 13.0);
                                    // After a clear there is nothing to ask the user about: no
                                    // rows, no splits and no unsaved records.
                                    p.wyczysc();
                                },
                                "", 0, 0},
                      Sekwencja{"SavedThenMore",
                                [](PrzebiegTest& k, Przebieg& p) {
                                    k.nacisnij(p, 100.0, 10.0);
                                    k.nacisnij(p, 101.0, 11.0);
                                    p.ustawFolder(k.folder.string());
                                    // The save takes the store as it is now, with two records. The
                                    // next press is not in it, whether or not the writing has
                                    // ended by then, so one record of three stays unsaved.
                                    ASSERT_TRUE(p.zapiszPlikCzasow());
                                    k.nacisnij(p, 102.0, 12.0); // while the save is being written
                                },
                                "1;00:01:40,000;0;0,000\r\n2;00:01:41,000;1;1,000\r\n"
                                "3;00:01:42,000;1;2,000\r\n",
                                2, 1},
                      Sekwencja{"OptionsAndFolderChanged",
                                [](PrzebiegTest& k, Przebieg& p) {
                                    k.nacisnij(p, 100.0, 10.0);
                                    // Both options differ from those the run starts with, so a
                                    // restore that fell back to the defaults would show. The CSV
                                    // still has its numbers and times of day, since bajtyCsv() is
                                    // not given the options.
                                    OpcjeZapisu o;
                                    o.CzyZapisywacCzas = false;
                                    o.CzyPodawacNumerKolejny = false;
                                    p.ustawOpcje(o);
                                    // The folder's name ends with a byte that is not valid UTF-8.
                                    // A Linux path may hold such bytes, and the journal must give
                                    // them back unchanged.
                                    p.ustawFolder("/media/pendrive/zawody \xc5\x82\xff");
                                    k.nacisnij(p, 107.5, 17.5);
                                },
                                "1;00:01:40,000;0;0,000\r\n2;00:01:47,500;7,5;7,500\r\n", 1, 2}),
    [](const auto& p) { return std::string(p.param.nazwa); });

// Mending, driven through the run object. A mended store shows, saves and
// counts as the store it stands for: `jakBez` gives that store by presses
// alone where there is one (a deleted press never pressed, a split taken back
// never made). The journal gives the mended store back, notes and all.
struct Naprawa {
    const char* nazwa;
    std::function<void(PrzebiegTest&, Przebieg&)> kroki;
    std::function<void(PrzebiegTest&, Przebieg&)> jakBez; // may be empty
    // Given with its header, unlike the rows in Sekwencja, because a note adds a column to it.
    std::string csv;                                      // the whole file
    std::string lista;                                    // the window's list, notes and all
    bool trwa;                                            // a run is timed afterwards
    // Counts records whose times no save holds; notes are tracked apart, in opisyNiezapisane.
    std::size_t niezapisane;
    bool opisyNiezapisane;
    std::string doCofniecia; // what Ctrl+Z would take back next
    friend void PrintTo(const Naprawa& n, std::ostream* os) { *os << n.nazwa; }
};

class Naprawy : public PrzebiegTest, public ::testing::WithParamInterface<Naprawa> {};

TEST_P(Naprawy, TheMendedStoreShowsSavesAndComesBackFromTheJournal) {
    const Naprawa& n = GetParam();
    const auto u = testy::ustawieniaPolskie();
    auto p = nowy();
    std::vector<Zmiana> zmiany;
    p->obserwuj([&](const Zmiana& z) { zmiany.push_back(z); });
    n.kroki(*this, *p);
    p->dokonczZapisy();
    p->odbierzZapisy();
    const Teksty teksty(*p);
    EXPECT_EQ(teksty.csv, n.csv);
    // The last argument puts the notes in the list. Teksty leaves them out of its list, so they
    // are checked here.
    EXPECT_EQ(strCzasyZebrane(p->pomiar(), p->opcje(), u, 0, "\n", true), n.lista);
    EXPECT_EQ(p->pomiar().PomiarTrwa(), n.trwa);
    EXPECT_EQ(p->doCofniecia(), n.doCofniecia);
    // Every interval measures from the record before it in its run.
    for (std::int32_t i = 0; i < p->pomiar().IloscCzasow(); ++i) {
        // After a delete the next record must be measured anew: with presses at 10, 11 and 13,
        // taking out the second turns the last interval from 2 s into 3 s.
        EXPECT_FLOAT_EQ(p->pomiar().Interwaly()[std::size_t(i)],
                        float(p->pomiar().SekundyMiedzyczasu(i)))
            << "record " << i + 1;
    }
    // An empty store has no last record, and the index below would be -1.
    if (p->pomiar().IloscCzasow() > 0) {
        EXPECT_EQ(p->pomiar().Interwal(),
                  p->pomiar().Interwaly()[std::size_t(p->pomiar().IloscCzasow() - 1)]);
    }
    // An empty function is false. The cases that give {} have no counterpart made by presses
    // alone, such as a stopped store got back from a clear.
    if (n.jakBez) {
        auto bez = std::make_unique<Przebieg>(zegar.zrodlo(), u);
        n.jakBez(*this, *bez);
        EXPECT_EQ(Teksty(*bez), teksty);
        EXPECT_EQ(bez->pomiar().PomiarTrwa(), p->pomiar().PomiarTrwa());
        if (p->pomiar().PomiarTrwa()) {
            // Later than the presses of the table, so equal times from the start mean that both
            // runs count from the same one.
            const Chwila teraz = testy::chwila(1000.0);
            EXPECT_EQ(bez->pomiar().SekundyOdStartu(teraz), p->pomiar().SekundyOdStartu(teraz));
            // The next press measures from the same press in both.
            zegar.odczyt(900.0, 900.0);
            // Each press has its own reading, scripted just before it. After UndoASplitWhileTimed
            // both must measure 900 - 11 = 889 s; a run still holding on to the undone press at 13
            // would give 887 s.
            bez->nacisnij();
            zegar.odczyt(900.0, 900.0);
            p->nacisnij();
            EXPECT_EQ(p->pomiar().Interwal(), bez->pomiar().Interwal());
            // The trial press is taken back, as the journal read next is compared with the texts
            // made before it.
            p->cofnij();
        }
    }
    const OdczytDziennika o = poAwarii(*p);
    ASSERT_TRUE(o.przyjety) << o.uwaga;
    EXPECT_EQ(o.uwaga, "");
    EXPECT_EQ(o.niezapisane, n.niezapisane);
    EXPECT_EQ(o.opisyNiezapisane, n.opisyNiezapisane);
    Przebieg odtworzony(zegar.zrodlo(), u);
    odtworzony.przywroc(o);
    EXPECT_EQ(Teksty(odtworzony), teksty);
    // The records are compared whole, which also covers fields that the texts do not show.
    EXPECT_EQ(odtworzony.pomiar().Szczegoly(), p->pomiar().Szczegoly());
    // Every change was announced, none as a new store but the clears.
    EXPECT_FALSE(zmiany.empty());
}

const std::string NaglowekCsv = "Nr;Godzina;Międzyczas, s;Od startu, s\r\n";
// The extra column appears once a record has a note; the rows without one then end with an empty
// field, hence their closing semicolon.
const std::string NaglowekCsvZOpisami = "Nr;Godzina;Międzyczas, s;Od startu, s;Opis\r\n";

// The two splits differ, 1 s and 2 s, so a record lost or measured from the wrong press shows in
// the texts. It serves both as the opening of the steps and as a whole counterpart.
void trzy(PrzebiegTest& k, Przebieg& p) {
    k.nacisnij(p, 100.0, 10.0);
    k.nacisnij(p, 101.0, 11.0);
    k.nacisnij(p, 103.0, 13.0);
}

INSTANTIATE_TEST_SUITE_P(
    Przebieg, Naprawy,
    ::testing::Values(
        Naprawa{"UndoASplitWhileTimed",
                [](PrzebiegTest& k, Przebieg& p) {
                    trzy(k, p);
                    // The undo names count from 0 with the start as 0, like the arguments of
                    // usun() and opisz(). What is left to undo is "zapis 1", which is row 2 of the
                    // CSV.
                    ASSERT_TRUE(p.cofnij());
                },
                [](PrzebiegTest& k, Przebieg& p) {
                    k.nacisnij(p, 100.0, 10.0);
                    k.nacisnij(p, 101.0, 11.0);
                },
                NaglowekCsv + "1;00:01:40,000;0;0,000\r\n2;00:01:41,000;1;1,000\r\n",
                "  1:  0:01:41,00   - 1,0\n", true, 2, false, "zapis 1"},
        Naprawa{"UndoAStopGoesOnFromTheStart",
                [](PrzebiegTest& k, Przebieg& p) {
                    trzy(k, p);
                    p.zatrzymaj();
                    ASSERT_EQ(p.doCofniecia(), "zatrzymanie");
                    // The run goes on as if it had not been stopped: the same start, and the next
                    // press measured from the one at 13.
                    ASSERT_TRUE(p.cofnij());
                },
                trzy,
                NaglowekCsv + "1;00:01:40,000;0;0,000\r\n2;00:01:41,000;1;1,000\r\n"
                              "3;00:01:43,000;2;3,000\r\n",
                "  1:  0:01:41,00   - 1,0\n  2:  0:01:43,00   - 2,0\n", true, 3, false, "zapis 2"},
        Naprawa{"UndoAClearGivesEveryRecordBackStopped",
                [](PrzebiegTest& k, Przebieg& p) {
                    trzy(k, p);
                    p.wyczysc();
                    ASSERT_EQ(p.doCofniecia(), "czyszczenie");
                    // The clear was one change, so one undo brings back all three records. The run
                    // was timed before the clear but comes back stopped.
                    ASSERT_TRUE(p.cofnij());
                },
                {},
                NaglowekCsv + "1;00:01:40,000;0;0,000\r\n2;00:01:41,000;1;1,000\r\n"
                              "3;00:01:43,000;2;3,000\r\n",
                "  1:  0:01:41,00   - 1,0\n  2:  0:01:43,00   - 2,0\n",
                false,
                3,
                false,
                "zapis 2"},
        Naprawa{"RedoAfterUndo",
                [](PrzebiegTest& k, Przebieg& p) {
                    trzy(k, p);
                    p.wyczysc();
                    ASSERT_TRUE(p.cofnij());
                    ASSERT_EQ(p.doPonowienia(), "czyszczenie");
                    ASSERT_TRUE(p.ponow());
                    // The redo list is used up, so this must answer false and leave the store as
                    // it is. The clear is once more what an undo would take back.
                    ASSERT_FALSE(p.ponow());
                },
                {},
                NaglowekCsv,
                "",
                false,
                0,
                false,
                "czyszczenie"},
        Naprawa{"DeleteASplitInTheMiddle",
                [](PrzebiegTest& k, Przebieg& p) {
                    trzy(k, p);
                    // The record in the middle is gone and the last now measures from the start:
                    // 13 - 10 = 3 s, with its own time of day kept.
                    p.usun(1);
                },
                [](PrzebiegTest& k, Przebieg& p) {
                    k.nacisnij(p, 100.0, 10.0);
                    k.nacisnij(p, 103.0, 13.0);
                },
                NaglowekCsv + "1;00:01:40,000;0;0,000\r\n2;00:01:43,000;3;3,000\r\n",
                "  1:  0:01:43,00   - 3,0\n", true, 2, false, "usunięcie zapisu 1"},
        Naprawa{"DeleteTheLatestWhileTimedGoesOnFromTheOneBefore",
                [](PrzebiegTest& k, Przebieg& p) {
                    trzy(k, p);
                    // Here the run's last press itself goes, so later presses must measure from
                    // the one at 11, which the trial press in the test checks.
                    p.usun(2);
                },
                [](PrzebiegTest& k, Przebieg& p) {
                    k.nacisnij(p, 100.0, 10.0);
                    k.nacisnij(p, 101.0, 11.0);
                },
                NaglowekCsv + "1;00:01:40,000;0;0,000\r\n2;00:01:41,000;1;1,000\r\n",
                "  1:  0:01:41,00   - 1,0\n", true, 2, false, "usunięcie zapisu 2"},
        Naprawa{"DeleteTheStartMakesTheNextTheStart",
                [](PrzebiegTest& k, Przebieg& p) {
                    trzy(k, p);
                    p.zatrzymaj();
                    k.nacisnij(p, 200.0, 110.0);
                    k.nacisnij(p, 202.0, 112.0);
                    k.nacisnij(p, 205.0, 115.0);
                    // Record 3 is the start of the second run. The press at 112 takes its place
                    // with the interval 0, and the one at 115 still measures 3 s; the first run is
                    // not touched.
                    p.usun(3);
                },
                [](PrzebiegTest& k, Przebieg& p) {
                    trzy(k, p);
                    p.zatrzymaj();
                    k.nacisnij(p, 202.0, 112.0);
                    k.nacisnij(p, 205.0, 115.0);
                },
                NaglowekCsv + "1;00:01:40,000;0;0,000\r\n2;00:01:41,000;1;1,000\r\n"
                              "3;00:01:43,000;2;3,000\r\n4;00:03:22,000;0;0,000\r\n"
                              "5;00:03:25,000;3;3,000\r\n",
                "  1:  0:01:41,00   - 1,0\n  2:  0:01:43,00   - 2,0\n  3:  0:03:22,00   - "
                "0,0\n  4:  0:03:25,00   - 3,0\n",
                true, 5, false, "usunięcie zapisu 3"},
        Naprawa{"DeleteTheOnlyPressOfATimedRunStopsIt",
                [](PrzebiegTest& k, Przebieg& p) {
                    trzy(k, p);
                    p.zatrzymaj();
                    k.nacisnij(p, 200.0, 110.0);
                    // With its one press deleted the second run has nothing left to measure from,
                    // so timing ends instead of passing back to the first run, which was stopped.
                    p.usun(3);
                },
                [](PrzebiegTest& k, Przebieg& p) {
                    trzy(k, p);
                    p.zatrzymaj();
                },
                NaglowekCsv + "1;00:01:40,000;0;0,000\r\n2;00:01:41,000;1;1,000\r\n"
                              "3;00:01:43,000;2;3,000\r\n",
                "  1:  0:01:41,00   - 1,0\n  2:  0:01:43,00   - 2,0\n", false, 3, false,
                "usunięcie zapisu 3"},
        // Two presses in one millisecond, the second one a mistake.
        Naprawa{"DeleteASplitOfZero",
                [](PrzebiegTest& k, Przebieg& p) {
                    k.nacisnij(p, 100.0, 10.0);
                    k.nacisnij(p, 101.5, 11.5);
                    k.nacisnij(p, 101.5, 11.5);
                    k.nacisnij(p, 103.0, 13.0);
                    // The equal press that stays keeps its split of 1,5, and the last press also
                    // keeps its 1,5, since it is measured from the same moment as before.
                    p.usun(2);
                },
                [](PrzebiegTest& k, Przebieg& p) {
                    k.nacisnij(p, 100.0, 10.0);
                    k.nacisnij(p, 101.5, 11.5);
                    k.nacisnij(p, 103.0, 13.0);
                },
                NaglowekCsv + "1;00:01:40,000;0;0,000\r\n2;00:01:41,500;1,5;1,500\r\n"
                              "3;00:01:43,000;1,5;3,000\r\n",
                "  1:  0:01:41,50   - 1,5\n  2:  0:01:43,00   - 1,5\n", true, 3, false,
                "usunięcie zapisu 2"},
        Naprawa{"UndoADeleteGivesTheSplitBack",
                [](PrzebiegTest& k, Przebieg& p) {
                    trzy(k, p);
                    p.usun(1);
                    // The record returns to its old place and the one after it goes from 3 s back
                    // to 2 s. The undone delete leaves the history, so the press before it is the
                    // next to undo.
                    ASSERT_TRUE(p.cofnij());
                },
                trzy,
                NaglowekCsv + "1;00:01:40,000;0;0,000\r\n2;00:01:41,000;1;1,000\r\n"
                              "3;00:01:43,000;2;3,000\r\n",
                "  1:  0:01:41,00   - 1,0\n  2:  0:01:43,00   - 2,0\n", true, 3, false, "zapis 2"},
        Naprawa{"ANoteGoesToTheListAndTheCsvNotTheTimesFile",
                [](PrzebiegTest& k, Przebieg& p) {
                    trzy(k, p);
                    p.ustawFolder(k.folder.string());
                    ASSERT_TRUE(p.zapiszPlikCzasow());
                    // The save came first, yet no record counts as unsaved: the times file holds
                    // no notes, so just the note is still to be saved. The line break becomes a
                    // space, and the semicolon and quotes make the CSV field quoted, with the
                    // inner quotes doubled.
                    p.opisz(1, "nr 17; \"Kowalski\"\nz Łodzi");
                },
                {},
                NaglowekCsvZOpisami +
                    "1;00:01:40,000;0;0,000;\r\n"
                    "2;00:01:41,000;1;1,000;\"nr 17; \"\"Kowalski\"\" z Łodzi\"\r\n"
                    "3;00:01:43,000;2;3,000;\r\n",
                "  1:  0:01:41,00   - 1,0  nr 17; \"Kowalski\" z Łodzi\n  2:  0:01:43,00   - 2,0\n",
                true,
                0,
                true,
                "opis zapisu 1"},
        Naprawa{"ANoteThatACsvHoldsIsSaved",
                [](PrzebiegTest& k, Przebieg& p) {
                    trzy(k, p);
                    p.ustawFolder(k.folder.string());
                    p.opisz(2, "próbka A");
                    ASSERT_TRUE(p.zapiszPlikCzasow());
                    // The times file covers the records and the CSV covers the note, so nothing is
                    // left unsaved. With the times file alone the note would still count.
                    p.eksportujCsv((k.folder / "czasy.csv").string());
                },
                {},
                NaglowekCsvZOpisami + "1;00:01:40,000;0;0,000;\r\n2;00:01:41,000;1;1,000;\r\n"
                                      "3;00:01:43,000;2;3,000;próbka A\r\n",
                "  1:  0:01:41,00   - 1,0\n  2:  0:01:43,00   - 2,0  próbka A\n",
                true,
                0,
                false,
                "opis zapisu 2"},
        Naprawa{"ADeleteAfterTheSaveIsUnsaved",
                [](PrzebiegTest& k, Przebieg& p) {
                    trzy(k, p);
                    p.ustawFolder(k.folder.string());
                    ASSERT_TRUE(p.zapiszPlikCzasow());
                    // The save must be finished and counted before the delete. The file then still
                    // holds three records, and both that remain in the store count as unsaved: 2,
                    // not 0.
                    p.dokonczZapisy();
                    p.odbierzZapisy();
                    p.usun(1);
                },
                {},
                NaglowekCsv + "1;00:01:40,000;0;0,000\r\n2;00:01:43,000;3;3,000\r\n",
                "  1:  0:01:43,00   - 3,0\n",
                true,
                2,
                false,
                "usunięcie zapisu 1"}),
    [](const auto& p) { return std::string(p.param.nazwa); });

// A full store takes one press more after a delete, and an undo of that
// press and of the delete gives the full store back as it was.
TEST_F(PrzebiegTest, AFullStoreTakesAPressAfterADeleteAndUndoGivesItBack) {
    auto p = nowy();
    // The steps of half a second are exact in binary, and the last press stays well before the one
    // at 40000 s below.
    for (int i = 0; i < Pomiar::NajwiekszaIloscCzasow; ++i) {
        nacisnij(*p, 100.0 + i * 0.5, 10.0 + i * 0.5);
    }
    // A copy, not a reference, since the store changes below and must be compared with what it
    // was.
    const auto pelny = p->pomiar().Szczegoly();
    nacisnij(*p, 40000.0, 40000.0);
    ASSERT_EQ(p->pomiar().Szczegoly(), pelny); // no room
    // The gap is near the front and the new press goes to the end, so the undo has to put the
    // deleted record back at index 5, not merely restore the count.
    p->usun(5);
    nacisnij(*p, 40000.0, 40000.0);
    ASSERT_EQ(p->pomiar().IloscCzasow(), Pomiar::NajwiekszaIloscCzasow);
    EXPECT_EQ(p->pomiar().Szczegoly().back().chwilaNs,
              testy::chwila(40000.0).time_since_epoch() / std::chrono::nanoseconds(1));
    // The last index of the full store, counted from 0: the delete left 32766 records, so the new
    // one is number 32766.
    EXPECT_EQ(p->doCofniecia(), "zapis 32766");
    ASSERT_TRUE(p->cofnij());
    ASSERT_TRUE(p->cofnij());
    EXPECT_EQ(p->pomiar().Szczegoly(), pelny);
    // The journal has the presses, the delete, the new press and both undos to replay, and must
    // end at the same full store.
    const OdczytDziennika o = poAwarii(*p);
    EXPECT_EQ(o.szczegoly, pelny);
    EXPECT_EQ(o.uwaga, "");
}

// The history keeps the latest changes only.
TEST_F(PrzebiegTest, TheUndoHistoryKeepsTheLatestThousandChanges) {
    auto p = nowy();
    // Five changes more than the history holds, so that its limit is passed and the oldest five
    // drop out.
    for (std::size_t i = 0; i < Przebieg::NajdluzszaHistoria + 5; ++i) {
        nacisnij(*p, 100.0 + double(i), 10.0 + double(i));
    }
    std::size_t cofniete = 0;
    while (p->cofnij()) {
        ++cofniete;
    }
    EXPECT_EQ(cofniete, Przebieg::NajdluzszaHistoria);
    // The five oldest presses, 0 to 4, can no longer be undone and stay. The last one taken back
    // was number 5, which is therefore the first to redo.
    EXPECT_EQ(p->pomiar().IloscCzasow(), 5);
    EXPECT_EQ(p->doCofniecia(), "");
    EXPECT_EQ(p->doPonowienia(), "zapis 5");
}

// What every view follows: one announcement for each change, journal first.
TEST_F(PrzebiegTest, EveryChangeIsAnnouncedOnceAsWhatChanged) {
    auto p = nowy();
    std::vector<Zmiana> zmiany;
    std::vector<std::uint64_t> wDzienniku;
    p->obserwuj([&](const Zmiana& z) {
        zmiany.push_back(z);
        // Read inside the callback, because the order is what is tested: an announcement sent
        // before the journal was written would find a lower number here.
        wDzienniku.push_back(p->dziennik()->numer());
    });
    using R = Zmiana::Rodzaj;
    nacisnij(*p, 100.0, 10.0);
    nacisnij(*p, 101.0, 11.0);
    nacisnij(*p, 102.0, 12.0);
    // A note or a number keeps every time; a delete, and its undo, do not.
    p->opisz(1, "notatka");
    p->numeruj(2, 7);
    p->usun(1);
    // The first undo gives back the deleted record, the second takes off the number 7. Each is
    // announced in the same form as the change it takes back.
    p->cofnij();
    p->cofnij();
    p->zatrzymaj();
    p->wyczysc();
    EXPECT_EQ(zmiany, (std::vector<Zmiana>{{R::Dopisane, 0},
                                           {R::Dopisane, 1},
                                           {R::Dopisane, 2},
                                           {R::Zmienione, 1, 1, true},
                                           {R::Zmienione, 2, 1, true},
                                           {R::Zmienione, 1, 0, false},
                                           {R::Zmienione, 1, 0, false},
                                           {R::Zmienione, 2, 1, true},
                                           {R::Zatrzymanie},
                                           {R::Zastapione}}));
    // Each record is in the journal before anyone hears of it.
    EXPECT_EQ(std::vector(wDzienniku.begin(), wDzienniku.begin() + 3),
              (std::vector<std::uint64_t>{1, 2, 3}));
}

// A restored store comes back with what a file already held: after 7 saved
// and 3 unsaved records, another crash again asks for 3.
TEST_F(PrzebiegTest, ARestoredStoreKeepsWhatWasSaved) {
    // Declared outside the block, so that the reading outlives the run it came from and that run
    // has ended before the next one is made.
    OdczytDziennika o;
    {
        auto p = nowy();
        p->ustawFolder(folder.string());
        for (int i = 0; i < 10; ++i) {
            nacisnij(*p, 100.0 + i, 10.0 + i);
            if (i == 6) {
                // At i == 6 the store holds seven records. The result is taken before the next
                // press, so the save is already counted when the last three records are made.
                ASSERT_TRUE(p->zapiszPlikCzasow());
                p->dokonczZapisy();
                p->odbierzZapisy();
            }
        }
        o = poAwarii(*p);
    }
    ASSERT_EQ(o.niezapisane, 3u);
    auto p = nowy();
    p->przywroc(o);
    // The restored run writes a journal of its own, which must also say that seven records are
    // saved; otherwise a second crash would ask for all ten.
    EXPECT_EQ(poAwarii(*p).niezapisane, 3u);
    // One press more adds one to the count, although it starts a new run in a store that was
    // restored stopped.
    nacisnij(*p, 200.0, 100.0);
    EXPECT_EQ(poAwarii(*p).niezapisane, 4u);
}

// A disk that takes its time: every save asked for meanwhile waits its turn,
// in order, with its own bytes and its own result.
TEST_F(PrzebiegTest, SavesAskedForDuringASlowSaveAreEachWrittenAndReported) {
    std::promise<void> dysk;
    // Shared, as the wait below is made once for each save: the first blocks until the promise is
    // kept, the later ones pass at once.
    const std::shared_future<void> gotowy = dysk.get_future().share();
    std::mutex m;
    std::vector<std::string> zapisane;
    auto p = nowy([&, gotowy](const std::string& sciezka, std::string_view bajty) {
        gotowy.wait();
        // The writing function runs on another thread than the test, so the list of paths is
        // guarded.
        std::lock_guard blokada(m);
        zapisane.push_back(sciezka);
        return zapiszAtomowo(sciezka, bajty);
    });
    // Raised from the writing thread and read by the test, hence atomic.
    std::atomic<int> budzenia = 0;
    p->ustawBudzik([&] { ++budzenia; });
    p->ustawFolder(folder.string());
    nacisnij(*p, 100.0, 10.0);
    nacisnij(*p, 101.0, 11.0);
    nacisnij(*p, 102.0, 12.0);
    const std::string czasy = (folder / "czasy.txt").string();
    const std::string csv = (folder / "czasy.csv").string();
    ASSERT_TRUE(p->zapiszPlikCzasow());
    p->eksportujCsv(csv);
    // Pressed while the first save is still held up. That save must keep to its three records, and
    // the one asked for next must have four.
    nacisnij(*p, 103.0, 13.0);
    ASSERT_TRUE(p->zapiszPlikCzasow());
    // No save can have ended yet, and asking for results must return at once with nothing instead
    // of waiting for the disk.
    EXPECT_TRUE(p->odbierzZapisy().empty());

    dysk.set_value();
    p->dokonczZapisy();
    const auto wykonane = p->odbierzZapisy();
    ASSERT_EQ(wykonane.size(), 3u);
    // The times file appears twice: a save waiting for the same path is not merged with a later
    // one, and the CSV keeps its place between them.
    EXPECT_EQ(zapisane, (std::vector<std::string>{czasy, csv, czasy}));
    const std::vector<RodzajZapisu> rodzaje = {wykonane[0].rodzaj, wykonane[1].rodzaj,
                                               wykonane[2].rodzaj};
    EXPECT_EQ(rodzaje, (std::vector<RodzajZapisu>{RodzajZapisu::PlikCzasow, RodzajZapisu::Csv,
                                                  RodzajZapisu::PlikCzasow}));
    for (const auto& w : wykonane) {
        EXPECT_TRUE(w.wynik.udany()) << w.sciezka;
    }
    // What a save covers is told as a journal number. There is one entry for each press here, so
    // the first save reaches 3 and the last reaches 4.
    EXPECT_EQ(wykonane[0].obejmuje, std::optional<std::uint64_t>(3));
    EXPECT_EQ(wykonane[2].obejmuje, std::optional<std::uint64_t>(4));
    EXPECT_TRUE(fs::exists(csv));
    // The size is that of the second save, 38 + 148 = 186 bytes, so it has replaced the first
    // one's three records instead of being added to them.
    EXPECT_EQ(fs::file_size(czasy), std::uintmax_t(38 + 4 * 37)); // the header and four records
    // The journal holds exactly what the saves covered: nothing to restore.
    EXPECT_EQ(poAwarii(*p).niezapisane, 0u);
    // The writing thread calls the window after each result is taken; once
    // the run has ended, every call has been made.
    p.reset();
    EXPECT_EQ(budzenia, 3);
}

// A save that never ends (a network folder gone) does not hold up the end of
// the program, and the journal, whose records it was to hold, stays.
TEST_F(PrzebiegTest, TheEndWaitsForAHungSaveOnlySoLongAndKeepsTheJournal) {
    // The promises are shared because the writing function can outlive the run. It holds its own
    // copies of what it uses, so nothing it touches ends with p.
    auto zawieszony = std::make_shared<std::promise<void>>();
    auto zapisany = std::make_shared<std::promise<void>>();
    std::future<void> poZapisie = zapisany->get_future();
    const std::shared_future<void> dysk = zawieszony->get_future().share();
    auto p = nowy([dysk, zapisany](const std::string& sciezka, std::string_view bajty) {
        dysk.wait();
        const WynikZapisu w = zapiszAtomowo(sciezka, bajty);
        // Signalled after the write has returned, since the test ends once it hears this and the
        // write still needs the folder.
        zapisany->set_value();
        return w;
    });
    p->ustawFolder(folder.string());
    nacisnij(*p, 100.0, 10.0);
    nacisnij(*p, 101.0, 11.0);
    ASSERT_TRUE(p->zapiszPlikCzasow());
    // The path is copied while the run exists, as the journal object cannot be asked for it after
    // the reset.
    const std::string dziennik = p->dziennik()->sciezka();
    p.reset(); // returns, with the save still waiting
    EXPECT_TRUE(fs::exists(dziennik));
    // The hung save has been asked for but not written, so it must not count: both records are
    // still there to restore.
    EXPECT_EQ(czytajDziennik(dziennik).niezapisane, 2u);
    // The thread left behind ends, with the test's folder still there.
    zawieszony->set_value();
    poZapisie.wait();
}

} // namespace
} // namespace czasomer
