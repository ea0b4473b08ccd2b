// The plan for the journals of ended runs, decided without a display.
#include "przebieg/plan_odzyskiwania.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace czasomer {
namespace {

namespace fs = std::filesystem;

// The journal folder's contents made by a case, and what the plan must say.
struct Przypadek {
    const char* nazwa;
    // Makes the folder's journals; a journal left open (a running copy's) is
    // kept in `otwarte` while the plan is made.
    std::function<void(const fs::path&, std::vector<std::unique_ptr<Dziennik>>& otwarte)> stworz;
    std::size_t usuniecia;
    std::size_t odlozenia;
    std::vector<std::size_t> pytania; // the records of each journal asked about, in order
};

std::unique_ptr<Dziennik> dziennik(const fs::path& folder, int rekordow, bool zapisane = false) {
    std::string blad;
    auto d = utworzDziennik(folder.string(), blad);
    for (int i = 0; i < rekordow; ++i) {
        d->rekord(float(100 + i), i == 0 ? 0.0f : 1.0f,
                  {std::int64_t(i) * 1'000'000'000,
                   std::int64_t(100 + i) * 1'000'000,
                   i == 0,
                   {},
                   std::uint64_t(i) + 1});
    }
    if (zapisane) {
        d->zapis(d->numer());
    }
    d->oproznij();
    return d;
}

// A journal of an ended run: made, then closed (unlocked), and its path. Each
// is a minute younger than the one made before it, as the folder tells them
// apart by their times.
std::string zakonczony(const fs::path& folder, int rekordow, bool zapisane = false) {
    static int kolejny = 0;
    const std::string sciezka = dziennik(folder, rekordow, zapisane)->sciezka();
    fs::last_write_time(sciezka, fs::file_time_type::clock::now() - std::chrono::hours(24) +
                                     std::chrono::minutes(++kolejny));
    return sciezka;
}

void dopisz(const std::string& sciezka, const std::string& bajty) {
    std::ofstream(sciezka, std::ios::binary | std::ios::app) << bajty;
}

class PlanTest : public ::testing::TestWithParam<Przypadek> {};

TEST_P(PlanTest, SortsEveryJournalOfAnEndedRun) {
    char wzor[] = "/tmp/czasomer-plan-XXXXXX";
    const fs::path folder = fs::path(::mkdtemp(wzor)) / "czasomer";
    fs::create_directories(folder);
    std::vector<std::unique_ptr<Dziennik>> otwarte;
    GetParam().stworz(folder, otwarte);
    const PlanOdzyskiwania plan = planOdzyskiwania(folder.string());
    ASSERT_TRUE(plan.folder) << plan.blad;
    EXPECT_EQ(plan.doUsuniecia.size(), GetParam().usuniecia);
    EXPECT_EQ(plan.doOdlozenia.size(), GetParam().odlozenia);
    std::vector<std::size_t> pytania;
    for (const ZnalezionyDziennik& z : plan.doPytania) {
        pytania.push_back(z.odczyt.szczegoly.size());
    }
    EXPECT_EQ(pytania, GetParam().pytania);
    for (const ZnalezionyDziennik& z : plan.doOdlozenia) {
        EXPECT_FALSE(z.odczyt.uwaga.empty()); // what to say of it
    }
    fs::remove_all(folder.parent_path());
}

INSTANTIATE_TEST_SUITE_P(
    Plan, PlanTest,
    ::testing::Values(
        Przypadek{"NoJournal", [](const fs::path&, auto&) {}, 0, 0, {}},
        Przypadek{
            "OneWithUnsavedRecords", [](const fs::path& f, auto&) { zakonczony(f, 3); }, 0, 0, {3}},
        Przypadek{"SeveralTheNewestFirst",
                  [](const fs::path& f, auto&) {
                      zakonczony(f, 2);
                      zakonczony(f, 5);
                      zakonczony(f, 4);
                  },
                  0,
                  0,
                  {4, 5, 2}},
        Przypadek{"EverythingSavedOrNothingInIt",
                  [](const fs::path& f, auto&) {
                      zakonczony(f, 3, true);
                      std::ofstream(f / "dziennik-1-2.log");
                  },
                  2,
                  0,
                  {}},
        Przypadek{
            "DamagedWithRecordsToRestore",
            [](const fs::path& f, auto&) { dopisz(zakonczony(f, 3), "N zepsuty #00000000\n"); },
            0,
            0,
            {3}},
        Przypadek{"DamagedWithNothingToRestore",
                  [](const fs::path& f, auto&) {
                      dopisz(zakonczony(f, 3, true), std::string(4096, '\0'));
                  },
                  0,
                  1,
                  {}},
        Przypadek{"NotAJournal",
                  [](const fs::path& f, auto&) {
                      std::ofstream(f / "dziennik-1-3.log") << "ELF\nzupelnie co innego\n";
                  },
                  0,
                  1,
                  {}},
        // A running copy's journal is locked: left alone.
        Przypadek{"LockedByARunningCopy",
                  [](const fs::path& f, auto& otwarte) {
                      otwarte.push_back(dziennik(f, 3));
                      zakonczony(f, 2);
                  },
                  0,
                  0,
                  {2}},
        // Declined or kept aside before: not journals any more.
        Przypadek{"DeclinedAndKeptAside",
                  [](const fs::path& f, auto&) {
                      zakonczony(f, 2);
                      zakonczony(f, 3);
                      auto z = zakonczoneDzienniki(f.string());
                      z.at(0).odrzuc();
                      z.at(1).odloz();
                      zakonczony(f, 4);
                  },
                  0,
                  0,
                  {4}}),
    [](const ::testing::TestParamInfo<Przypadek>& p) { return std::string(p.param.nazwa); });

} // namespace
} // namespace czasomer
