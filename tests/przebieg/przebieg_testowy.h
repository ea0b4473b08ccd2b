#pragma once

#include "dziennik/dziennik_folder.h"
#include "przebieg/przebieg.h"
#include "support/ustawienia_testowe.h"
#include "support/zegar_skryptowy.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace czasomer {

namespace fs = std::filesystem;

// A journal folder of its own for each test, removed afterwards.
class PrzebiegTest : public ::testing::Test {
public:
    fs::path folder;
    testy::ZegarSkryptowy zegar;

    void SetUp() override {
        char wzor[] = "/tmp/czasomer-przebieg-XXXXXX";
        folder = ::mkdtemp(wzor);
    }
    void TearDown() override { fs::remove_all(folder); }

    std::unique_ptr<Przebieg> nowy(KolejkaZapisow::Zapisujacy zapisujacy = zapiszAtomowo) {
        auto p = std::make_unique<Przebieg>(zegar.zrodlo(), testy::ustawieniaPolskie(),
                                            std::move(zapisujacy));
        std::string blad;
        EXPECT_TRUE(p->ustawDziennik(utworzDziennik(folder.string(), blad))) << blad;
        return p;
    }
    void nacisnij(Przebieg& p, double czas, double mono) {
        zegar.odczyt(czas, mono);
        p.nacisnij();
    }
    // A wave start of these categories, both clocks at t.
    void fala(Przebieg& p, std::vector<std::string> kategorie, double t) {
        zegar.odczyt(t, t);
        p.startFali(std::move(kategorie));
    }
    // A late start of this competitor, both clocks at t.
    void spozniony(Przebieg& p, std::uint32_t numer, double t) {
        zegar.odczyt(t, t);
        p.spoznionyStart(numer);
    }
    // What a start after a crash reads: the journal of the run as it is on the disk.
    OdczytDziennika poAwarii(Przebieg& p) {
        p.dziennik()->oproznij();
        return czytajDziennik(p.dziennik()->sciezka());
    }
};

} // namespace czasomer
