// Input from outside the program (a journal damaged or crafted, a moment sent
// over the session bus, a note pasted) never corrupts a record or a figure.
#include "core/statystyka.h"
#include "core/wyswietlacz.h"
#include "pliki/eksport_csv.h"
#include "przebieg_testowy.h"
#include "support/suma_dziennika.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <fstream>
#include <sstream>

namespace czasomer {
namespace {

std::string tresc(const std::string& sciezka) {
    std::ifstream f(sciezka, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

void zapisz(const std::string& sciezka, const std::string& bajty) {
    std::ofstream(sciezka, std::ios::binary | std::ios::trunc) << bajty;
}

// The start of the n-th line (from 0) that begins with `przedrostek`.
std::size_t linia(const std::string& t, const std::string& przedrostek, int n) {
    for (std::size_t od = 0; od < t.size(); od = t.find('\n', od) + 1) {
        if (t.compare(od, przedrostek.size(), przedrostek) == 0 && n-- == 0) {
            return od;
        }
    }
    ADD_FAILURE() << "no such line: " << przedrostek;
    return 0;
}

std::vector<std::int64_t> chwile(const std::vector<SzczegolyRekordu>& s) {
    std::vector<std::int64_t> c;
    for (const auto& r : s) {
        c.push_back(r.chwilaNs);
    }
    return c;
}

std::int64_t ns(double sekundy) {
    return testy::chwila(sekundy).time_since_epoch().count();
}

// A run of 20 splits, the latest deleted, 5 more and a note on the last, with
// one byte of one journal line changed: every operation still lands on its
// own record, and the one damaged line is told as one.
TEST_F(PrzebiegTest, ADamagedLineMovesNoOperationOntoAnotherRecord) {
    struct Przypadek {
        const char* nazwa;
        const char* przedrostek; // of the line damaged
        int ktora;               // of those lines
        std::vector<double> bez; // the moments of the run not offered back
    } przypadki[] = {
        {"the fifth record", "N ", 4, {104, 120}},
        {"the delete", "U ", 0, {}}, // the deleted record is offered again, never one less
        {"the latest record", "N ", 25, {120, 125}},
    };
    for (const auto& p : przypadki) {
        fs::remove_all(folder);
        fs::create_directories(folder);
        auto przebieg = nowy();
        for (int i = 0; i <= 20; ++i) {
            nacisnij(*przebieg, 1000 + i, 100 + i);
        }
        przebieg->usun(20);
        for (int i = 21; i <= 25; ++i) {
            nacisnij(*przebieg, 1000 + i, 100 + i);
        }
        przebieg->opisz(przebieg->pomiar().IloscCzasow() - 1, "meta");
        przebieg->dziennik()->oproznij();
        const std::string sciezka = przebieg->dziennik()->sciezka();
        std::string t = tresc(sciezka);
        t[linia(t, p.przedrostek, p.ktora) + 2] ^= 1;
        zapisz(sciezka, t);

        const OdczytDziennika o = czytajDziennik(sciezka);
        std::vector<std::int64_t> oczekiwane;
        for (int i = 0; i <= 25; ++i) {
            if (std::find(p.bez.begin(), p.bez.end(), 100 + i) == p.bez.end()) {
                oczekiwane.push_back(ns(100 + i));
            }
        }
        EXPECT_EQ(chwile(o.szczegoly), oczekiwane) << p.nazwa;
        EXPECT_EQ(o.pominiete, 1u) << p.nazwa;
        EXPECT_EQ(o.uwaga.rfind("1 wiersz dziennika był uszkodzony i został pominięty.", 0), 0u)
            << p.nazwa << ": " << o.uwaga;
        for (const auto& s : o.szczegoly) {
            EXPECT_EQ(s.opis, s.chwilaNs == ns(125) ? "meta" : "") << p.nazwa;
        }
    }
}

// What a power cut can leave of a journal: its second half NUL bytes. The
// records before it are offered, and the damage is told, not taken for a
// line being written when the program ended.
TEST_F(PrzebiegTest, ALostTailOfNulBytesIsToldAsDamage) {
    auto przebieg = nowy();
    for (int i = 0; i <= 30; ++i) {
        nacisnij(*przebieg, 1000 + i, 100 + i);
    }
    przebieg->dziennik()->oproznij();
    const std::string sciezka = przebieg->dziennik()->sciezka();
    std::string t = tresc(sciezka);
    t = t.substr(0, linia(t, "N ", 15)) + std::string(4096, '\0');
    zapisz(sciezka, t);
    const OdczytDziennika o = czytajDziennik(sciezka);
    ASSERT_TRUE(o.przyjety);
    EXPECT_EQ(o.szczegoly.size(), 15u);
    EXPECT_GE(o.pominiete, 1u);
    EXPECT_NE(o.uwaga.find("nieczytelna"), std::string::npos) << o.uwaga;
}

// A press sent over the bus carries a moment that anyone can write: one
// that is not inside the last 2 s counts at the moment of handling.
TEST_F(PrzebiegTest, AMomentFromOutsideIsAgedWithoutOverflow) {
    const std::int64_t obslugi = ns(50);
    struct Przypadek {
        std::int64_t chwila;
        double czasDnia; // of the record
    } przypadki[] = {
        {LLONG_MIN, 3600},
        {LLONG_MIN + 1, 3600},
        {LLONG_MAX, 3600},
        {-1, 3600},
        {0, 3600},
        {obslugi - 3'000'000'000, 3600},
        {obslugi + 1'000'000, 3600}, // ahead of the clock
        {obslugi - 1'500'000'000, 3598.5},
        {obslugi, 3600},
    };
    for (const auto& p : przypadki) {
        auto przebieg = std::make_unique<Przebieg>(zegar.zrodlo(), testy::ustawieniaPolskie());
        zegar.odczyt(3600, 50);
        przebieg->nacisnijPolecenie(ChwilaPolecenia{Chwila(std::chrono::nanoseconds(p.chwila))});
        ASSERT_EQ(przebieg->pomiar().IloscCzasow(), 1) << p.chwila;
        const SzczegolyRekordu& s = przebieg->pomiar().Szczegoly()[0];
        EXPECT_EQ(s.czasDniaUs, std::llround(p.czasDnia * 1e6)) << p.chwila;
        EXPECT_EQ(s.chwilaNs, obslugi - std::llround((3600 - p.czasDnia) * 1e9)) << p.chwila;
    }
}

// A journal line (here of version 2, which the program still reads) with a
// valid checksum and values that no program writes: moments at the ends of
// the clock, running backwards, intervals of 3.4e38 s. Put back, no figure
// made of them overflows.
TEST(Wejscie, CraftedJournalValuesMakeNoFigureOverflow) {
    using testy::zSuma;
    const char* const moments[] = {"8000000000000000", "7fffffffffffffff", "0000000000000001",
                                   "ffffffffffffffff", "7ffffffffffffff0", "8000000000000000"};
    std::string t = zSuma("czasomer-dziennik 2");
    for (int i = 0; i < 6; ++i) {
        t += zSuma(std::string("N 42c80000 ") + (i == 0 || i == 3 ? "00000000" : "7f7fffff") + ' ' +
                   moments[i] + " 7fffffffffffffff " + (i == 0 || i == 3 ? '1' : '0'));
    }
    const OdczytDziennika o = czytajWiersze(t);
    ASSERT_EQ(o.szczegoly.size(), 6u) << o.uwaga;
    Przebieg p(odczytZegarow, testy::ustawieniaPolskie());
    p.przywroc(o);
    const auto u = testy::ustawieniaPolskie();
    const std::string csv = bajtyCsv(p.pomiar(), u);
    const std::string tsv = tabelaTsv(p.pomiar(), u);
    EXPECT_EQ(csv.find(";-"), std::string::npos) << csv; // no time runs backwards
    EXPECT_EQ(tsv.find("\t-"), std::string::npos) << tsv;
    StatystykaMiedzyczasow s;
    s.przelicz(p.pomiar());
    EXPECT_EQ(s.ilosc(), 4u);
    for (std::int32_t i = 0; i < p.pomiar().IloscCzasow(); ++i) {
        const double m = p.pomiar().SekundyMiedzyczasu(i);
        EXPECT_TRUE(m >= 0 && m <= 1e-9 * double(Pomiar::NajdluzszyPrzebiegNs)) << i << ": " << m;
        EXPECT_FALSE(strRoznica(m - s.srednia(), u).empty());
    }
    EXPECT_TRUE(std::isfinite(s.odchylenie()) && std::isfinite(s.percentyl95()));
}

// A note is one line of printable text wherever it comes from, and a
// spreadsheet shows it as text: what begins like a formula gets an apostrophe.
TEST_F(PrzebiegTest, ANoteIsOneLineOfTextThatNoSpreadsheetRuns) {
    struct Przypadek {
        std::string opis;
        std::string zapamietany; // as the program keeps it
        std::string komorka;     // in the CSV file and the copied table
    } przypadki[] = {
        {std::string("a\0b", 3) + "\r\nc\td\x7f\xc2\x85"
                                  "e\xff",
         "a b  c d  e\uFFFD", "a b  c d  e\uFFFD"},
        {"=1+1", "=1+1", "'=1+1"},
        {"=HYPERLINK(\"http://x\")", "=HYPERLINK(\"http://x\")", "'=HYPERLINK(\"http://x\")"},
        {"@SUM(1)", "@SUM(1)", "'@SUM(1)"},
        {"+48 600", "+48 600", "'+48 600"},
        {"-5", "-5", "'-5"},
        {"=cmd|' /C calc'!A0", "=cmd|' /C calc'!A0", "'=cmd|' /C calc'!A0"},
        {"\tx", " x", " x"},
        {"Ala = 1", "Ala = 1", "Ala = 1"},
        {std::string(250, 'z'), std::string(200, 'z'), std::string(200, 'z')},
    };
    for (const auto& p : przypadki) {
        auto przebieg = nowy();
        nacisnij(*przebieg, 1000, 100);
        nacisnij(*przebieg, 1001, 101);
        przebieg->opisz(1, p.opis);
        EXPECT_EQ(przebieg->pomiar().Szczegoly()[1].opis, p.zapamietany);
        const auto u = testy::ustawieniaPolskie();
        const std::string csv = bajtyCsv(przebieg->pomiar(), u);
        const std::string tsv = tabelaTsv(przebieg->pomiar(), u);
        // Quoted, with its quotes doubled, where it holds one.
        std::string pole = p.komorka;
        if (pole.find('"') != std::string::npos) {
            pole.clear();
            for (const char c : p.komorka) {
                pole += c == '"' ? "\"\"" : std::string(1, c);
            }
            pole = '"' + pole + '"';
        }
        EXPECT_NE(csv.find("\r\n2;00:16:41,000;1;1,000;" + pole + "\r\n"), std::string::npos)
            << csv;
        EXPECT_NE(tsv.find("\r\n2\t00:16:41,000\t1\t1,000\t" + pole + "\r\n"), std::string::npos)
            << tsv;
        EXPECT_EQ(csv.find('\0'), std::string::npos);
        EXPECT_EQ(poAwarii(*przebieg).szczegoly[1].opis, p.zapamietany);
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    // A note in a journal is made one line of text too.
    const OdczytDziennika o =
        czytajWiersze(wiersz::naglowek() +
                      wiersz::rekord(1000, 0, {100'000'000'000, 1'000'000'000, true, {}, 1}) +
                      wiersz::opis(1, std::string("a\0\nb", 4)));
    ASSERT_EQ(o.szczegoly.size(), 1u);
    EXPECT_EQ(o.szczegoly[0].opis, "a  b");
}

} // namespace
} // namespace czasomer
