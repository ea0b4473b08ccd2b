// The history at a season's size: 50 events of 200 competitors in a real
// SQLite file, a 51st saved (its one transaction, flushed), and what opening
// the results costs once the list changes: the events of the name read and
// every competitor's record counted.
//   czasomer_historia_bench [benchmark options]
//   czasomer_historia_bench --sezon PATH     writes the season, unnamed, to PATH:
//                                           bench/press_cost times presses beside it
#include "historia/baza_historii.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

namespace {

using czasomer::historia::BazaHistorii;
using czasomer::historia::Zawody;

Zawody zawody(int n, const std::string& nazwa = "Bieg na 60 m") {
    Zawody z{"klucz " + std::to_string(n),
             nazwa,
             "2026-" + std::string(n < 40 ? "09" : "10") + "-" + std::to_string(10 + n % 20),
             {}};
    for (std::uint32_t i = 1; i <= 200; ++i) {
        const std::int64_t d = 80 + (i * 7 + std::uint32_t(n) * 13) % 40;
        z.wyniki.push_back({"id " + std::to_string(i), i, "Zawodnik " + std::to_string(i), "K", 1,
                            d * 100'000'000, d, "", i});
    }
    return z;
}

struct Sezon {
    QTemporaryDir folder;
    std::unique_ptr<BazaHistorii> baza;
    Sezon() {
        QString blad, uwaga;
        baza =
            BazaHistorii::otworz(folder.filePath(QStringLiteral("historia.sqlite")), blad, uwaga);
        for (int n = 0; n < 50; ++n) {
            baza->zapisz(zawody(n), blad);
        }
    }
};

Sezon& sezon() {
    static Sezon s;
    return s;
}

void BM_ZapisZawodow(benchmark::State& stan) {
    Sezon& s = sezon();
    QString blad;
    const Zawody z = zawody(50);
    for (auto _ : stan) {
        if (!s.baza->zapisz(z, blad)) { // the same event each time: replaced
            stan.SkipWithError("not saved");
        }
    }
}
BENCHMARK(BM_ZapisZawodow)->Unit(benchmark::kMillisecond);

void BM_RekordyPrzyOtwarciu(benchmark::State& stan) {
    Sezon& s = sezon();
    QString blad;
    for (auto _ : stan) {
        const auto h = s.baza->historia("Bieg na 60 m", blad);
        const czasomer::RekordyHistorii r(h, "Bieg na 60 m", "9999-12-31");
        std::size_t nowych = 0;
        for (std::uint32_t i = 1; i <= 200; ++i) {
            nowych += r.porownaj("id " + std::to_string(i), 85).nowyRekord ? 1 : 0;
        }
        benchmark::DoNotOptimize(nowych);
    }
}
BENCHMARK(BM_RekordyPrzyOtwarciu)->Unit(benchmark::kMillisecond);

} // namespace

// The process's resident memory, in KiB.
long rss() {
    std::ifstream f("/proc/self/status");
    for (std::string linia; std::getline(f, linia);) {
        if (linia.rfind("VmRSS:", 0) == 0) {
            return std::stol(linia.substr(6));
        }
    }
    return 0;
}

int main(int argc, char** argv) {
    QCoreApplication aplikacja(argc, argv);
    if (argc == 3 && std::string(argv[1]) == "--sezon") {
        QString blad, uwaga;
        const auto baza = BazaHistorii::otworz(QString::fromLocal8Bit(argv[2]), blad, uwaga);
        for (int n = 0; baza && n < 50; ++n) {
            if (!baza->zapisz(zawody(n, ""), blad)) {
                break;
            }
        }
        if (!baza || !blad.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(blad));
            return 1;
        }
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    // What the history costs a process: Qt SQL and SQLite mapped, the season
    // written, read, and every competitor's record counted.
    const long przed = rss();
    {
        Sezon& s = sezon();
        QString blad;
        const auto h = s.baza->historia("Bieg na 60 m", blad);
        const czasomer::RekordyHistorii r(h, "Bieg na 60 m", "9999-12-31");
        benchmark::DoNotOptimize(r.porownaj("id 1", 85));
        std::printf("resident memory of the history: +%.1f MiB (%ld KiB before)\n",
                    double(rss() - przed) / 1024.0, przed);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
