#include "dziennik/dziennik_folder.h"
#include "dziennik/dziennik_wiersze.h"
#include "support/proces_potomny.h"
#include "support/suma_dziennika.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace czasomer {
namespace {

namespace fs = std::filesystem;

using testy::zSuma;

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
        d->rekord(100.0f, 0.0f, {.id = 1});
        d->rekord(102.5f, 2.5f, {.id = 2});
    }
    const std::string sciezka = jedyny();
    dopisz(sciezka, "N 3 42cd0000 40"); // killed in the middle of a line
    const OdczytDziennika o = czytajDziennik(sciezka);
    EXPECT_TRUE(o.przyjety);
    EXPECT_EQ(o.uwaga, "");
    EXPECT_EQ(o.czasy, (std::vector<float>{100.0f, 102.5f}));
    EXPECT_EQ(o.niezapisane, 2u);
}

// A record line of fields given as the journal writes them: the identity,
// the time of day and the interval as float bits, the moment, the exact time
// of day in microseconds, the start.
std::string liniaRekordu(const char* id, const char* czas, const char* interwal,
                         const char* chwila = "000000174876e800", // 100 s
                         const char* us = "0000000005f5e100", char start = '0') {
    return std::string("N ") + id + ' ' + czas + ' ' + interwal + ' ' + chwila + ' ' + us + ' ' +
           start;
}

// Lines no program writes, each with a right checksum, between two records:
// passed over or brought into range, and the record after them is read.
TEST_F(DziennikTest, AHostileLineIsPassedOverOrBroughtIntoRange) {
    struct Przypadek {
        std::string linia;
        std::size_t rekordy;
        std::size_t pominiete;
        std::size_t bezZapisu = 0;
        std::size_t bezZawodnika = 0;
    } przypadki[] = {
        {liniaRekordu("2", "7fc00000", "00000000"), 2, 1}, // a time of day that is not a number
        {liniaRekordu("2", "42c80000", "7f800000"), 2, 1}, // an endless interval
        {liniaRekordu("2", "42c80000", "bf800000"), 3, 0}, // a negative interval: 0
        {liniaRekordu("2", "47a8c100", "00000000"), 3,
         0}, // past the end of the day: its last second
        {liniaRekordu("2", "42c80000", "7f7fffff"), 3, 0}, // an interval of 3.4e38 s
        {liniaRekordu("2", "42c80000", "3f800000", "8000000000000000"), 3,
         0}, // moments at the ends
        {liniaRekordu("2", "42c80000", "3f800000", "7fffffffffffffff"), 3, 0}, // of the clock
        {liniaRekordu("2", "42c80000", "3f800000", "ffffffffffffffff"), 3, 0},
        {liniaRekordu("2", "42c80000", "3f800000", "000000174876e800", "7fffffffffffffff"), 3, 0},
        {liniaRekordu("0", "42c80000", "00000000"), 2, 1},                 // no record is number 0
        {liniaRekordu("2", "42c80000", "0000000"), 2, 1},                  // a digit short
        {"N 42c80000 00000000 000000174876e800 0000000005f5e100 0", 2, 1}, // no identity
        {"S 5", 2, 1},      // a save of records never made
        {"F 2f00", 2, 1},   // a folder name with a NUL byte in it
        {"O 1111", 2, 1},   // too few flags
        {"T 356401", 2, 1}, // a target past 99 hours
        {"T -5", 2, 1},
        {"R 1 100000", 2, 1}, // a number past the start list's
        {"R 1", 2, 1},
        {"A 1 4", 2, 1},    // half a byte
        {"L 41", 2, 1},     // a name without a list
        {"R 7 5", 2, 0, 1}, // a number for a record never made
        {"A 7 4b", 2, 0, 1},
        {"Y", 2, 1},           // no such line
        {"J 2 3 2", 2, 1},     // team scores by a rule of no kind
        {"J 0 0 2", 2, 1},     // of no scorers
        {"J 0 3 100", 2, 1},   // of more displacers than a team may have
        {"J 0 3 2 4b6", 2, 1}, // a column of half a byte
        {"U 7", 2, 0, 1},      // a delete of a record never made
        {"P 7 41", 2, 0, 1},
        {"D 301f411f1f31", 2, 1},          // a competitor numbered 0
        {"D 311f411f1f30", 2, 1},          // of no laps
        {"D 311f41", 2, 1},                // without their laps
        {"X 17 31", 2, 1},                 // more than a number
        {"E 17 311f411f1f31", 2, 0, 0, 1}, // a change of a competitor not on the list
        {"X 17", 2, 0, 0, 1},
        {"Q 17 4", 2, 1},       // a status past "NS"
        {"Q 17", 2, 1},         // without one
        {"Q 17 2", 2, 0, 0, 1}, // of a competitor not on the list
    };
    for (const auto& p : przypadki) {
        std::string sciezka;
        {
            auto d = nowy();
            d->rekord(100.0f, 0.0f, {100'000'000'000, 100'000'000, true, {}, 1});
            sciezka = d->sciezka();
        }
        dopisz(sciezka, zSuma(p.linia) + zSuma(liniaRekordu("3", "42cc0000", "40800000",
                                                            "000000183e132200"))); // 104 s
        const OdczytDziennika o = czytajDziennik(sciezka);
        EXPECT_TRUE(o.przyjety) << p.linia;
        ASSERT_EQ(o.czasy.size(), p.rekordy) << p.linia;
        EXPECT_EQ(o.czasy.back(), 102.0f) << p.linia;
        EXPECT_EQ(o.pominiete, p.pominiete) << p.linia;
        EXPECT_EQ(o.bezZapisu, p.bezZapisu) << p.linia;
        EXPECT_EQ(o.bezZawodnika, p.bezZawodnika) << p.linia;
        for (std::size_t i = 0; i < o.czasy.size(); ++i) {
            const SzczegolyRekordu& s = o.szczegoly[i];
            EXPECT_TRUE(o.czasy[i] >= 0.0f && o.czasy[i] <= 86401.0f) << p.linia;
            EXPECT_TRUE(o.interwaly[i] >= 0.0f && o.interwaly[i] <= 316'224'000.0f) << p.linia;
            EXPECT_TRUE(s.czasDniaUs >= 0 && s.czasDniaUs <= 86'401'000'000) << p.linia;
            // Within the run, forward and within its span, so that nothing made of them overflows.
            EXPECT_EQ(s.start, i == 0) << p.linia;
            EXPECT_GE(s.chwilaNs, i == 0 ? 0 : o.szczegoly[i - 1].chwilaNs) << p.linia;
            EXPECT_LE(s.chwilaNs - o.szczegoly[0].chwilaNs, Pomiar::NajdluzszyPrzebiegNs)
                << p.linia;
        }
        if (p.bezZapisu > 0) {
            EXPECT_EQ(o.uwaga, "Pominięto też 1 zmianę zapisu z uszkodzonych wierszy.") << p.linia;
        } else if (p.bezZawodnika > 0) {
            EXPECT_EQ(o.uwaga, "Pominięto też 1 zmianę listy startowej z uszkodzonych wierszy.")
                << p.linia;
        } else {
            EXPECT_EQ(o.uwaga,
                      p.pominiete ? "1 wiersz dziennika był uszkodzony i został pominięty." : "")
                << p.linia;
        }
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

// A journal of 100 records, 60 of them saved, as the writer leaves it.
std::string stoRekordow() {
    std::string t = wiersz::naglowek();
    for (int i = 0; i < 100; ++i) {
        t += wiersz::rekord(float(1000 + i), i == 0 ? 0.0f : 1.0f,
                            {std::int64_t(i) * 1'000'000'000,
                             std::int64_t(1000 + i) * 1'000'000,
                             i == 0,
                             {},
                             std::uint64_t(i) + 1});
        if (i == 59) {
            t += wiersz::zapis(60);
        }
    }
    return t + wiersz::zatrzymanie();
}

// The start of the n-th line (0: the header).
std::size_t linia(const std::string& t, std::size_t n) {
    std::size_t od = 0;
    for (std::size_t i = 0; i < n; ++i) {
        od = t.find('\n', od) + 1;
    }
    return od;
}

TEST(CzytajWiersze, EveryIntactRecordOfADamagedJournalIsRead) {
    using Uszkodzenie = std::function<void(std::string&)>;
    const auto odwroc = [](std::size_t gdzie) {
        return Uszkodzenie([gdzie](std::string& t) { t[gdzie] ^= 0x20; });
    };
    const std::string wzor = stoRekordow();
    const std::size_t ostatniRekord = linia(wzor, 101); // line 61 is the save
    struct Przypadek {
        const char* opis;
        Uszkodzenie uszkodz;
        std::size_t rekordy;
        std::size_t niezapisane;
        std::size_t pominiete;
        std::size_t bezZapisu = 0;
        std::size_t bezZawodnika = 0;
    } przypadki[] = {
        {"a flipped byte in the header", odwroc(3), 100, 40, 1},
        {"a flipped byte in the first record", odwroc(linia(wzor, 1) + 5), 99, 40, 1},
        {"a flipped byte at offset 120", odwroc(120), 99, 40, 1},
        {"a flipped byte in the middle", odwroc(linia(wzor, 50) + 9), 99, 40, 1},
        {"a flipped byte in the last record", odwroc(ostatniRekord + 20), 99, 39, 1},
        {"a flipped byte in the save", odwroc(linia(wzor, 61) + 2), 100, 100, 1},
        {"a bad checksum", [&](std::string& t) { t[linia(t, 31) - 2] ^= 1; }, 99, 40, 1},
        {"a torn last line", [](std::string& t) { t.resize(t.size() - 4); }, 100, 40, 0},
        {"a line of NUL bytes", // the save after it still counts
         [&](std::string& t) {
             std::fill(t.begin() + long(linia(t, 20)), t.begin() + long(linia(t, 21)) - 1, '\0');
         },
         99, 40, 1},
        // What a file system leaves of a tail it lost: damage, not a line being written.
        {"NUL bytes after the end", [](std::string& t) { t += std::string(4096, '\0'); }, 100, 40,
         1},
        {"the second half NUL bytes",
         [&](std::string& t) {
             const std::size_t polowa = linia(t, 51);
             t.replace(polowa, std::string::npos, std::string(4096, '\0'));
         },
         50, 50, 1}, // the save was in the half lost
        {"a leap second",
         [](std::string& t) {
             t += wiersz::rekord(86400.5f, 1.0f, {200'000'000'000, 86'400'500'000, false, {}, 101});
         },
         101, 41, 0},
        {"a not-a-number time",
         [](std::string& t) { t += zSuma(liniaRekordu("101", "7fc00000", "3f800000")); }, 100, 40,
         1},
        // Mending lines: a delete of a record that is not there, or a damaged
        // one, leaves the store unknown, so that nothing counts as saved.
        {"a delete of no record", [](std::string& t) { t += wiersz::usuniecie(101); }, 100, 100, 0,
         1},
        {"a damaged delete",
         [](std::string& t) {
             std::string u = wiersz::usuniecie(11);
             u[2] ^= 1;
             t += u;
         },
         100, 100, 1},
        {"a delete after the save", [](std::string& t) { t += wiersz::usuniecie(11); }, 99, 99, 0},
        {"a note on no record", [](std::string& t) { t += wiersz::opis(101, "nr 5"); }, 100, 40, 0,
         1},
        {"50 MB of garbage",
         [](std::string& t) {
             std::string smieci(50u << 20, '\0');
             std::uint32_t x = 12345;
             for (char& c : smieci) {
                 x = x * 1103515245u + 12345u;
                 c = char(x >> 24);
             }
             const std::size_t linie = std::size_t(std::count(smieci.begin(), smieci.end(), '\n'));
             t = t.substr(0, linia(t, 50)) + smieci + "\n" + t.substr(linia(t, 50));
             ASSERT_GT(linie, 1000u);
         },
         100, 100, 0}, // what the save after it held cannot be told any more
    };
    for (auto& p : przypadki) {
        std::string t = wzor;
        p.uszkodz(t);
        const OdczytDziennika o = czytajWiersze(t);
        ASSERT_TRUE(o.przyjety) << p.opis;
        EXPECT_EQ(o.czasy.size(), p.rekordy) << p.opis;
        EXPECT_EQ(o.niezapisane, p.niezapisane) << p.opis;
        if (std::string(p.opis) == "50 MB of garbage") {
            EXPECT_GT(o.pominiete, 1000u);
            EXPECT_NE(o.uwaga.find("wierszy dziennika było uszkodzonych"), std::string::npos);
        } else {
            EXPECT_EQ(o.pominiete, p.pominiete) << p.opis;
        }
        EXPECT_EQ(o.bezZapisu, p.bezZapisu) << p.opis;
        if (std::string_view(p.opis).find("NUL") != std::string_view::npos) {
            EXPECT_NE(o.uwaga.find("nieczytelna"), std::string::npos) << p.opis;
        }
        // In order, and each the record it was.
        for (std::size_t i = 1; i < o.szczegoly.size(); ++i) {
            EXPECT_LT(o.szczegoly[i - 1].chwilaNs, o.szczegoly[i].chwilaNs) << p.opis;
        }
        for (std::size_t i = 0; i < o.czasy.size(); ++i) {
            EXPECT_EQ(std::llround(double(o.czasy[i]) * 1e6), o.szczegoly[i].czasDniaUs) << p.opis;
        }
    }
}

// A record of the journal below: its second `s` of the run, its identity,
// whether it starts the run, and its interval.
Rekord rekordNr(std::uint64_t id, int s, bool start, float interwal = 1.0f) {
    return {
        float(1000 + s), start ? 0.0f : interwal,
        SzczegolyRekordu{
            std::int64_t(s) * 1'000'000'000, std::int64_t(1000 + s) * 1'000'000, start, {}, id}};
}

// A journal that uses every kind of line, as the program writes them: a run
// cleared, a new one with a note, a record deleted from the middle (the next
// one takes its interval), a save, a stop taken back, one more record with a
// note, a CSV save, a stop.
ListaStartowa listaTestowa() {
    ListaStartowa l;
    l.ustawNazweZawodow("Bieg");
    l.dodaj({17, "Żak Józef", "M", 2});
    return l;
}

// The test list edited as the start list's window edits it: one added, one
// changed, one removed, the name changed, the results made official, the
// team scores changed, a column added (the whole list again, official still,
// with its team scores).
std::vector<ListaStartowa> edycjeListy() {
    std::vector<ListaStartowa> l{listaTestowa()};
    const auto dalej = [&l](auto zmiana) {
        l.push_back(l.back());
        zmiana(l.back());
    };
    dalej([](ListaStartowa& x) { x.dodaj({23, "Nowak Ewa", "K", 1}); });
    dalej([](ListaStartowa& x) { x.dodaj({5, "Lis Jan", "M", 1}); });
    dalej([](ListaStartowa& x) { x.zmien(0, {18, "Żak Józef", "M", 3}); });
    dalej([](ListaStartowa& x) { x.usun(1); });
    dalej([](ListaStartowa& x) { x.ustawNazweZawodow("Bieg Niepodległości"); });
    dalej([](ListaStartowa& x) { x.ustawOficjalne(true); });
    dalej([](ListaStartowa& x) {
        x.ustawZasadyDruzyn({ZasadyDruzyn::Rodzaj::Czas, 4, 0, "Szkoła"});
    });
    dalej([](ListaStartowa& x) { x.ustawDodatkoweKolumny({"Klasa"}); });
    return l;
}

std::string kazdyRodzajWierszy() {
    std::string t = wiersz::naglowek();
    t += wiersz::opcje({true, false, true, false, true, false});
    t += wiersz::folder("/home/uczen/wyniki");
    t += wiersz::cel(90);
    const std::vector<ListaStartowa> edycje = edycjeListy();
    t += wiersz::lista(edycje.front());
    for (std::size_t k = 1; k < edycje.size(); ++k) {
        for (const std::string& l : wiersz::zmianaListy(edycje[k - 1], edycje[k])) {
            t += l;
        }
    }
    const Rekord pierwszy = rekordNr(1, 0, true);
    t += wiersz::rekord(pierwszy.czas, pierwszy.interwal, pierwszy.szczegoly);
    t += wiersz::wyczyszczenie();
    for (int i = 2; i <= 7; ++i) {
        const Rekord r = rekordNr(std::uint64_t(i), i, i == 2);
        t += wiersz::rekord(r.czas, r.interwal, r.szczegoly);
    }
    t += wiersz::opis(4, "trzy");
    t += wiersz::numer(4, 17);
    t += wiersz::fala(3, {"K", "", "M"});
    t += wiersz::usuniecie(5);
    t += wiersz::wstawienie(rekordNr(6, 6, false, 2.0f));
    t += wiersz::zapis(9);
    t += wiersz::zatrzymanie();
    t += wiersz::wznowienie();
    const Rekord ostatni = rekordNr(8, 9, false, 2.0f);
    t += wiersz::rekord(ostatni.czas, ostatni.interwal, ostatni.szczegoly);
    t += wiersz::opis(8, "osiem");
    t += wiersz::zapisCsv(4); // the notes, the number and the wave start
    t += wiersz::cel(300);
    return t + wiersz::zatrzymanie();
}

// The lines of a journal, each with its line end.
std::vector<std::string> wiersze(const std::string& t) {
    std::vector<std::string> w;
    for (std::size_t od = 0; od < t.size();) {
        const std::size_t koniec = std::min(t.find('\n', od), t.size() - 1) + 1;
        w.push_back(t.substr(od, koniec - od));
        od = koniec;
    }
    return w;
}

TEST(CzytajWiersze, EveryLineOfEveryKindIsReadByItsRecordsIdentity) {
    const std::string wzor = kazdyRodzajWierszy();
    const OdczytDziennika caly = czytajWiersze(wzor);
    ASSERT_TRUE(caly.przyjety);
    EXPECT_EQ(caly.uwaga, "");
    std::vector<SzczegolyRekordu> oczekiwane;
    for (const Rekord& r :
         {rekordNr(2, 2, true), rekordNr(3, 3, false), rekordNr(4, 4, false),
          rekordNr(6, 6, false, 2.0f), rekordNr(7, 7, false), rekordNr(8, 9, false, 2.0f)}) {
        oczekiwane.push_back(r.szczegoly);
    }
    oczekiwane[2].opis = "trzy";
    oczekiwane[2].numer = 17;
    oczekiwane[1].fala = {"K", "", "M"};
    oczekiwane[5].opis = "osiem";
    EXPECT_EQ(caly.szczegoly, oczekiwane);
    EXPECT_EQ(caly.interwaly, (std::vector<float>{0, 1, 1, 2, 1, 2}));
    EXPECT_EQ(caly.folder, "/home/uczen/wyniki");
    EXPECT_EQ(caly.czasDocelowy, std::optional<std::int32_t>(300));
    EXPECT_TRUE(caly.jestLista);
    EXPECT_EQ(caly.lista, edycjeListy().back());
    EXPECT_EQ(caly.niezapisane, 1u);
    EXPECT_FALSE(caly.opisyNiezapisane);

    // One byte changed anywhere damages its line alone: the journal reads as
    // if that line were not there, every other line on its own record, and
    // says so once. A line end changed joins two lines into one damaged one;
    // the last one changed into a character is a torn line, dropped unsaid.
    const std::vector<std::string> linie = wiersze(wzor);
    std::size_t poczatek = 0;
    for (std::size_t n = 0; n < linie.size(); poczatek += linie[n++].size()) {
        for (std::size_t k = 0; k < linie[n].size(); ++k) {
            for (const char maska : {'\x01', '\x20'}) {
                std::string t = wzor;
                t[poczatek + k] = char(t[poczatek + k] ^ maska);
                const bool koniecLinii = k + 1 == linie[n].size();
                std::string bez;
                for (std::size_t m = 0; m < linie.size(); ++m) {
                    const bool zlaczona = koniecLinii && m == n + 1;
                    bez += m == n || zlaczona || m == 0 ? "" : linie[m];
                }
                bez = wiersz::naglowek() + bez;
                const OdczytDziennika o = czytajWiersze(t);
                const OdczytDziennika b = czytajWiersze(bez);
                const std::string gdzie = "line " + std::to_string(n) + ", byte " +
                                          std::to_string(k) + " ^ " + std::to_string(int(maska));
                ASSERT_TRUE(o.przyjety) << gdzie;
                EXPECT_EQ(o.szczegoly, b.szczegoly) << gdzie;
                EXPECT_EQ(o.czasy, b.czasy) << gdzie;
                EXPECT_EQ(o.interwaly, b.interwaly) << gdzie;
                EXPECT_EQ(o.lista, b.lista) << gdzie;
                const bool rozdarty =
                    koniecLinii && n + 1 == linie.size() && t.back() >= ' ' && t.back() <= '~';
                EXPECT_EQ(o.pominiete, rozdarty ? 0u : 1u) << gdzie;
                // Never fewer records than the intact lines hold.
                EXPECT_GE(o.szczegoly.size(), std::min(caly.szczegoly.size(), b.szczegoly.size()))
                    << gdzie;
            }
        }
    }
}

// A start list edited all day long goes into the journal a competitor at a
// time: the journal stays far below what it reads, and gives the list back
// as it was left. A change of many at once goes in whole.
TEST_F(DziennikTest, TheStartListIsJournaledByTheCompetitorEachEditTouches) {
    // Texts with a number (appended: GCC 12 warns of "lit" + std::string wrongly).
    const auto z = [](const char* tekst, std::uint32_t n) {
        return std::string(tekst).append(std::to_string(n));
    };
    ListaStartowa lista;
    for (std::uint32_t n = 1; n <= 2000; ++n) {
        lista.dodaj({n, z("Zawodnik ", n), z("K", n % 8), 1, {}});
    }
    lista.ustawDodatkoweKolumny({"Klub"});
    {
        const auto d = nowy();
        ASSERT_TRUE(d);
        d->lista(lista);
        for (std::uint32_t k = 0; k < 3000; ++k) {
            const std::size_t i = (k * 7919) % lista.zawodnicy().size();
            Zawodnik zmieniony = lista.zawodnicy()[i];
            switch (k % 3) {
            case 0:
                zmieniony.nazwisko += z(" ", k);
                zmieniony.dodatkowe = {"AZS"};
                lista.zmien(i, zmieniony);
                break;
            case 1:
                lista.usun(i);
                break;
            default:
                lista.dodaj({10000 + k, z("Dopisany ", k), "K9", 2, {"MKS"}});
            }
            d->lista(lista);
        }
        ListaStartowa wklejona = lista;
        wklejona.zmien(0, {99999, "Pierwszy", "K1", 1, {}});
        wklejona.usun(wklejona.zawodnicy().size() - 1);
        d->lista(wklejona);
        lista = wklejona;
        d->zatrzymanie(); // a line of its own after the list's
        ASSERT_TRUE(d->oproznij());
    }
    const std::string sciezka = jedyny();
    // The whole list twice, and a few hundred bytes an edit.
    EXPECT_LT(fs::file_size(sciezka), 2 * wiersz::lista(lista).size() + 3000 * 300);
    const OdczytDziennika o = czytajDziennik(sciezka);
    ASSERT_TRUE(o.przyjety);
    EXPECT_EQ(o.pominiete, 0u);
    EXPECT_EQ(o.lista, lista);
}

// A journal of version 2 named records by their place; it reads as it did.
TEST(CzytajWiersze, AJournalOfVersionTwoStillReadsByPlace) {
    // The fields of a record after its identity, as version 2 wrote them.
    const auto pola = [](const Rekord& r) {
        std::string l = wiersz::wstawienie(r);
        l = l.substr(l.find(' ', 2) + 1);
        return l.substr(0, l.rfind(" #"));
    };
    std::string t = zSuma("czasomer-dziennik 2");
    for (int i = 0; i < 5; ++i) {
        t += zSuma("N " + pola(rekordNr(0, i, i == 0)));
    }
    t += zSuma("P 2 6e6f7461");                                              // a note on the third
    t += zSuma("U 1 2") + zSuma("I 1 " + pola(rekordNr(0, 2, false, 2.0f))); // the second deleted
    t += zSuma("S 7") + zSuma("P 0 7374617274");
    const OdczytDziennika o = czytajWiersze(t);
    ASSERT_TRUE(o.przyjety) << o.uwaga;
    EXPECT_EQ(o.czasy, (std::vector<float>{1000, 1002, 1003, 1004}));
    EXPECT_EQ(o.interwaly, (std::vector<float>{0, 2, 1, 1}));
    ASSERT_EQ(o.szczegoly.size(), 4u);
    EXPECT_EQ(o.szczegoly[0].opis, "start");
    EXPECT_EQ(o.szczegoly[1].opis, ""); // the record put back has its note no more
    // Identities in the order of the store, for the journal that follows.
    for (std::size_t i = 0; i < o.szczegoly.size(); ++i) {
        EXPECT_EQ(o.szczegoly[i].id, i + 1);
    }
    EXPECT_EQ(o.niezapisane, 0u);
}

TEST(CzytajWiersze, WhatIsNotAJournalOrHoldsNothingIsToldApart) {
    struct Przypadek {
        std::string tekst;
        bool przyjety;
        bool pusty;
        const char* uwaga;
    } przypadki[] = {
        {"", false, true, "Dziennik jest pusty."},
        {"czasomer-dzien", false, true, "Dziennik jest pusty."}, // torn before its first line end
        {std::string("\x7f"
                     "ELF\x02\x01\x01\0\n\n",
                     10),
         false, false, "To nie jest dziennik Czasomera."},
        {zSuma("inny-program 1") + zSuma("N 42c80000 00000000"), false, false,
         "To nie jest dziennik Czasomera."},
        {zSuma("czasomer-dziennik 2"), true, false, ""},
        {wiersz::naglowek(), true, false, ""},
        {std::string(4096, '\0'), false, false, "Dziennik jest nieczytelny."}, // all of it lost
    };
    for (const auto& p : przypadki) {
        const OdczytDziennika o = czytajWiersze(p.tekst);
        EXPECT_EQ(o.przyjety, p.przyjety) << p.tekst;
        EXPECT_EQ(o.pusty, p.pusty) << p.tekst;
        EXPECT_EQ(o.uwaga, p.uwaga) << p.tekst;
        EXPECT_TRUE(o.czasy.empty());
    }
}

// A journal of any length is read, a piece at a time: records on both sides
// of a 65 MiB stretch of NUL bytes (the size that was once refused), and past
// a line longer than any the program writes, all come back.
TEST_F(DziennikTest, AJournalOfAnyLengthIsReadLineByLine) {
    std::string sciezka;
    {
        auto d = nowy();
        d->rekord(100.0f, 0.0f, {.id = 1});
        ASSERT_TRUE(d->oproznij());
        sciezka = d->sciezka();
    }
    const auto dopisz = [&sciezka](off_t przerwa, const std::string& tekst) {
        const int fd = ::open(sciezka.c_str(), O_WRONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        const off_t koniec = ::lseek(fd, 0, SEEK_END) + przerwa;
        ASSERT_EQ(::pwrite(fd, tekst.data(), tekst.size(), koniec), ssize_t(tekst.size()));
        ::close(fd);
    };
    dopisz(off_t(65) << 20, "\n" + wiersz::rekord(101.0f, 1.0f, {.id = 2}));
    dopisz(off_t(130) << 20, "\n" + wiersz::rekord(102.0f, 1.0f, {.id = 3}));
    const OdczytDziennika o = czytajDziennik(sciezka);
    EXPECT_TRUE(o.przyjety) << o.uwaga;
    EXPECT_EQ(o.czasy, (std::vector<float>{100.0f, 101.0f, 102.0f}));
    EXPECT_EQ(o.pominiete, 2u);
}

TEST(CzytajWiersze, TheStoreHoldsWhatItHoldsAndTheLinesAfterItStillCount) {
    const auto journal = [](int rekordy, const std::string& potem) {
        std::string t = wiersz::naglowek();
        for (int i = 0; i < rekordy; ++i) {
            t += wiersz::rekord(float(i % 86400), i == 0 ? 0.0f : 0.5f,
                                {std::int64_t(i) * 500'000'000,
                                 std::int64_t(i % 86400) * 1'000'000,
                                 i == 0,
                                 {},
                                 std::uint64_t(i) + 1});
        }
        return t + potem;
    };
    const auto pelny = std::size_t(Pomiar::NajwiekszaIloscCzasow);
    // Full, then a stop and a save of everything: all of it, with nothing to say.
    OdczytDziennika o = czytajWiersze(journal(32767, wiersz::zatrzymanie() + wiersz::zapis(32767)));
    EXPECT_EQ(o.czasy.size(), pelny);
    EXPECT_EQ(o.uwaga, "");
    EXPECT_EQ(o.niezapisane, 0u);
    // One record past the store: the store, and a word about the rest.
    o = czytajWiersze(journal(32768, wiersz::zatrzymanie()));
    EXPECT_EQ(o.czasy.size(), pelny);
    EXPECT_EQ(o.pominiete, 0u);
    EXPECT_NE(o.uwaga.find("32767 pierwszych"), std::string::npos) << o.uwaga;
}

TEST_F(DziennikTest, ARunningJournalIsLockedAndEachCopyHasItsOwn) {
    auto pierwszy = nowy();
    auto drugi = nowy();
    EXPECT_NE(pierwszy->sciezka(), drugi->sciezka());
    pierwszy->rekord(1.0f, 0.0f, {.id = 1});
    drugi->rekord(2.0f, 0.0f, {.id = 1});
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

// Declined journals make room for newer ones; those kept aside for their
// records' sake, and anything else in the folder, are never pruned.
TEST_F(DziennikTest, OfTheDeclinedTheNewestTenStayAndNothingElseIsPruned) {
    std::vector<std::string> przed;
    for (int i = 0; i < 12; ++i) {
        for (const char* przedrostek : {"odrzucony-", "dziennik-"}) {
            const std::string nazwa =
                przedrostek + std::string("2020-01-01-0000") + std::to_string(10 + i) + ".txt";
            std::ofstream(folder / nazwa) << "x";
            przed.push_back(nazwa);
        }
    }
    { nowy()->rekord(1.0f, 0.0f, {.id = 1}); }
    { nowy()->rekord(2.0f, 0.0f, {.id = 1}); }
    auto zakonczone = zakonczoneDzienniki(folder.string());
    ASSERT_EQ(zakonczone.size(), 2u);
    ASSERT_TRUE(zakonczone[0].odloz());
    ASSERT_TRUE(zakonczone[1].odrzuc());
    const std::string odlozony = fs::path(zakonczone[0].sciezka()).filename().string();
    const std::string odrzucony = fs::path(zakonczone[1].sciezka()).filename().string();
    EXPECT_TRUE(odlozony.starts_with("dziennik-20")) << odlozony;
    EXPECT_TRUE(odrzucony.starts_with("odrzucony-20")) << odrzucony;
    std::vector<std::string> nazwy;
    for (const auto& w : fs::directory_iterator(folder)) {
        nazwy.push_back(w.path().filename().string());
    }
    std::sort(nazwy.begin(), nazwy.end());
    std::vector<std::string> oczekiwane;
    for (const auto& n : przed) {
        // The three oldest declined went.
        if (n != "odrzucony-2020-01-01-000010.txt" && n != "odrzucony-2020-01-01-000011.txt" &&
            n != "odrzucony-2020-01-01-000012.txt") {
            oczekiwane.push_back(n);
        }
    }
    oczekiwane.push_back(odlozony);
    oczekiwane.push_back(odrzucony);
    std::sort(oczekiwane.begin(), oczekiwane.end());
    EXPECT_EQ(nazwy, oczekiwane);
    EXPECT_EQ(czytajDziennik((folder / odlozony).string()).czasy, std::vector<float>{1.0f});
}

TEST_F(DziennikTest, AFolderThatCannotBeMadeIsReportedInPolish) {
    std::ofstream(folder / "plik") << "x";
    std::string blad;
    EXPECT_FALSE(utworzDziennik((folder / "plik" / "czasomer").string(), blad));
    EXPECT_EQ(blad, "Część ścieżki nie jest folderem.");
}

// A journal folder that is a link, or that is someone else's, is refused: the
// journal would be written, and files pruned, where the user never meant.
TEST_F(DziennikTest, ALinkedOrForeignFolderIsRefusedAndAnOpenOneClosed) {
    const fs::path cudzy = folder / "cudzy";
    fs::create_directory(cudzy);
    std::ofstream(cudzy / "odrzucony-2020-01-01-000000.txt") << "cudze";
    fs::create_directory_symlink(cudzy, folder / "czasomer");
    std::string blad;
    EXPECT_FALSE(FolderDziennikow::otworz((folder / "czasomer").string(), true, blad));
    EXPECT_EQ(blad, "Folder dziennika jest dowiązaniem symbolicznym; program nie podąża za nim.");
    EXPECT_FALSE(utworzDziennik((folder / "czasomer").string(), blad));
    EXPECT_TRUE(zakonczoneDzienniki((folder / "czasomer").string()).empty());
    EXPECT_EQ(std::distance(fs::directory_iterator(cudzy), fs::directory_iterator()), 1);

    const fs::path otwarty = folder / "otwarty";
    fs::create_directory(otwarty);
    fs::permissions(otwarty, fs::perms::all);
    EXPECT_TRUE(FolderDziennikow::otworz(otwarty.string(), true, blad)) << blad;
    EXPECT_EQ(fs::status(otwarty).permissions(), fs::perms::owner_all);

    if (::geteuid() != 0) {
        GTEST_SKIP() << "a folder of another user needs root to make";
    }
    ASSERT_EQ(::chown(cudzy.c_str(), 65534, 65534), 0);
    EXPECT_FALSE(FolderDziennikow::otworz(cudzy.string(), true, blad));
    EXPECT_EQ(blad, "Folder dziennika należy do innego użytkownika.");
}

// A full disk: the failure is told once, the lines wait, and once there is
// room again every one of them is written, with no torn line between them.
TEST_F(DziennikTest, OnAFullDiskNoLineIsLostAndTheFailureIsToldOnce) {
    const std::string f = folder.string();
    CZASOMER_WYNIK_POTOMKA(testy::wProcesiePotomnym([f]() -> std::string {
        if (auto blad = testy::zamontujTmpfs(f, "size=64k"); !blad.empty()) {
            return blad;
        }
        std::string blad;
        auto d = utworzDziennik(f, blad);
        if (!d) {
            return "no journal: " + blad;
        }
        std::atomic<int> zmiany{0};
        d->ustawBudzik([&zmiany] { ++zmiany; });
        int n = 0;
        const auto rekordy = [&](int ile) {
            for (int i = 0; i < ile; ++i, ++n) {
                d->rekord(float(n), n == 0 ? 0.0f : 1.0f,
                          {n * 1'000'000'000LL, n * 1'000'000LL, n == 0, {}, std::uint64_t(n) + 1});
            }
            return d->oproznij();
        };
        if (!rekordy(5)) {
            return "the first records failed";
        }
        testy::wypelnij(f + "/wypelniacz");
        // The records fill what is left of the journal's last page, then fail.
        std::string wynik;
        int proby = 0;
        while (rekordy(1) && ++proby < 1000) {
        }
        if (proby == 1000) {
            return "the disk never filled";
        }
        for (int i = 0; i < 20; ++i) {
            if (rekordy(1)) {
                wynik += "a write on a full disk succeeded; ";
            }
        }
        if (d->blad() != ENOSPC || zmiany != 1) {
            wynik += "blad " + std::to_string(d->blad()) + ", told " + std::to_string(zmiany) +
                     " times; ";
        }
        ::unlink((f + "/wypelniacz").c_str());
        if (!rekordy(1) || d->blad() != 0) {
            wynik += "not back after room was made; ";
        }
        const std::string sciezka = d->sciezka();
        d.reset(); // the writing thread has made its last call
        if (zmiany != 2) {
            wynik += "the way back told " + std::to_string(zmiany - 1) + " times; ";
        }
        const OdczytDziennika o = czytajDziennik(sciezka);
        if (o.czasy.size() != std::size_t(n) || o.pominiete != 0) {
            wynik += "read " + std::to_string(o.czasy.size()) + " of " + std::to_string(n) +
                     " records, " + std::to_string(o.pominiete) + " damaged lines";
        }
        for (std::size_t i = 0; i < o.czasy.size(); ++i) {
            if (o.czasy[i] != float(i)) {
                wynik += "record " + std::to_string(i) + " out of order";
                break;
            }
        }
        return wynik;
    }));
}

// The flushes of a journal, watched: each is noted with the file's length at
// that moment, and the first `bledy` of them fail with EIO.
class Utrwalenia {
public:
    explicit Utrwalenia(int bledy = 0) : bledy_(bledy) {}

    Dziennik::Utrwalanie funkcja() {
        return [this](int fd) {
            struct stat st {};
            ::fstat(fd, &st);
            std::lock_guard blokada(mutex_);
            dlugosci_.push_back(std::uint64_t(st.st_size));
            chwile_.push_back(std::chrono::steady_clock::now());
            zmiana_.notify_all();
            if (bledy_ > 0) {
                --bledy_;
                errno = EIO;
                return -1;
            }
            return ::fdatasync(fd);
        };
    }
    std::vector<std::uint64_t> dlugosci() {
        std::lock_guard blokada(mutex_);
        return dlugosci_;
    }
    // The moment of flush n (from 1); nothing if it did not come in a minute.
    std::optional<std::chrono::steady_clock::time_point> chwila(std::size_t n) {
        std::unique_lock blokada(mutex_);
        if (!zmiana_.wait_for(blokada, std::chrono::minutes(1),
                              [&] { return chwile_.size() >= n; })) {
            return std::nullopt;
        }
        return chwile_[n - 1];
    }

private:
    std::mutex mutex_;
    std::condition_variable zmiana_;
    int bledy_;
    std::vector<std::uint64_t> dlugosci_;
    std::vector<std::chrono::steady_clock::time_point> chwile_;
};

std::uint64_t dlugosc(const fs::path& plik) {
    return std::uint64_t(fs::file_size(plik));
}

// A journal in the file `plik` whose flushes `utrwalenia` watches.
std::unique_ptr<Dziennik> obserwowany(const fs::path& plik, Utrwalenia& utrwalenia,
                                      std::chrono::milliseconds grupa) {
    return std::make_unique<Dziennik>(
        ::open(plik.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600), plik.string(), -1,
        utrwalenia.funkcja(), grupa);
}

// A line with no flush just before it is flushed at once; lines handed over
// right after a flush are in the file at once (a program that ends loses none
// of them) and reach the disk together with the next flush.
TEST_F(DziennikTest, ALineIsFlushedAtOnceAndTheLinesRightAfterItShareTheNext) {
    const fs::path plik = folder / "dziennik.log";
    Utrwalenia utrwalenia;
    auto d = obserwowany(plik, utrwalenia, std::chrono::hours(1));
    ASSERT_TRUE(utrwalenia.chwila(1)) << "the header waited for its flush";
    const std::uint64_t naglowek = wiersz::naglowek().size();
    EXPECT_EQ(utrwalenia.dlugosci(), std::vector<std::uint64_t>{naglowek});
    for (int i = 0; i < 3; ++i) {
        d->rekord(float(100 + i), i == 0 ? 0.0f : 1.0f, {.id = std::uint64_t(i) + 1});
    }
    const std::uint64_t wszystko = naglowek + 3 * wiersz::rekord(100.0f, 0.0f, {.id = 1}).size();
    const auto najdluzej = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (dlugosc(plik) < wszystko && std::chrono::steady_clock::now() < najdluzej) {
        std::this_thread::yield();
    }
    ASSERT_EQ(dlugosc(plik), wszystko);
    EXPECT_EQ(utrwalenia.dlugosci().size(), 1u); // their wait is not over
    EXPECT_EQ(czytajDziennik(plik.string()).czasy.size(), 3u);
    EXPECT_TRUE(d->oproznij());
    EXPECT_EQ(utrwalenia.dlugosci(), (std::vector<std::uint64_t>{naglowek, wszystko}));
    EXPECT_TRUE(d->oproznij()); // nothing new: no flush
    EXPECT_EQ(utrwalenia.dlugosci().size(), 2u);
}

// A line right after a flush is flushed when its wait is over, with no later
// line or request to bring it there.
TEST_F(DziennikTest, ALineRightAfterAFlushIsFlushedWhenItsWaitIsOver) {
    const fs::path plik = folder / "dziennik.log";
    Utrwalenia utrwalenia;
    auto d = obserwowany(plik, utrwalenia, std::chrono::milliseconds(30));
    const auto pierwsza = utrwalenia.chwila(1);
    ASSERT_TRUE(pierwsza);
    d->rekord(100.0f, 0.0f, {.id = 1});
    const auto druga = utrwalenia.chwila(2);
    ASSERT_TRUE(druga) << "the line was never flushed";
    EXPECT_GE(*druga - *pierwsza, std::chrono::milliseconds(30));
    EXPECT_EQ(utrwalenia.dlugosci().back(),
              wiersz::naglowek().size() + wiersz::rekord(100.0f, 0.0f, {.id = 1}).size());
}

// A flush that fails takes the lines it was to bring back off the file; they
// are written again, once each, with the next line.
TEST_F(DziennikTest, AFailedFlushIsToldAndItsLinesAreWrittenAgainOnce) {
    const fs::path plik = folder / "dziennik.log";
    Utrwalenia utrwalenia(1);
    {
        auto d = obserwowany(plik, utrwalenia, std::chrono::hours(1));
        ASSERT_TRUE(utrwalenia.chwila(1)); // the header's, which fails
        EXPECT_FALSE(d->oproznij());
        EXPECT_EQ(d->blad(), EIO);
        EXPECT_EQ(dlugosc(plik), 0u);
        d->rekord(100.0f, 0.0f, {.id = 1});
        d->rekord(101.5f, 1.5f, {.id = 2});
        EXPECT_TRUE(d->oproznij());
        EXPECT_EQ(d->blad(), 0);
    }
    const OdczytDziennika o = czytajDziennik(plik.string());
    EXPECT_EQ(o.czasy, (std::vector<float>{100.0f, 101.5f}));
    EXPECT_EQ(o.pominiete, 0u);
    EXPECT_EQ(utrwalenia.dlugosci().size(), 2u);
}

// With no room even for its first line, the journal says so at once.
TEST_F(DziennikTest, AJournalStartedOnAFullDiskSaysSo) {
    const std::string f = folder.string();
    CZASOMER_WYNIK_POTOMKA(testy::wProcesiePotomnym([f]() -> std::string {
        if (auto blad = testy::zamontujTmpfs(f, "size=64k"); !blad.empty()) {
            return blad;
        }
        testy::wypelnij(f + "/wypelniacz");
        std::string blad;
        auto d = utworzDziennik(f, blad);
        if (!d) {
            return "no journal: " + blad;
        }
        if (d->oproznij() || d->blad() != ENOSPC) {
            return "the failed start was not told";
        }
        return "";
    }));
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
