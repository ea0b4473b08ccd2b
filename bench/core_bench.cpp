// Texts of the core beside a plain baseline that formats through
// std::snprintf("%.7g") and joins std::string temporaries.
//   build/release/bench/czasomer_core_bench --benchmark_repetitions=9
//       --benchmark_report_aggregates_only=true
#include "core/formatowanie.h"
#include "core/lista.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace czasomer;

// Both the core calls and the baseline use these settings, so the two sides write the same decimal
// separator.
const UstawieniaRegionalne ustawienia{",", "\u00A0", "HH:mm:ss", "AM", "PM"};

// The baseline: seven significant digits from snprintf, then the same rounding
// half away from zero on the decimal text.
std::string zaokraglonyTekst(float v, int miejsca) {
    char bufor[64];
    std::snprintf(bufor, sizeof bufor, "%.7g", double(v));
    // Reading the seven-digit text back drops the float's binary tail, so a half is judged on the
    // decimal digits. With one place, 0.25 becomes 2.5, rounds to 3 and prints as 0.3, where
    // "%.1f" alone would give 0.2.
    const double d = std::strtod(bufor, nullptr);
    const double skala = std::pow(10.0, miejsca);
    const double r = std::round(std::fabs(d) * skala) / skala;
    std::snprintf(bufor, sizeof bufor, "%.*f", miejsca, r);
    std::string s(d < 0 ? "-" : "");
    s += bufor;
    const auto kropka = s.find('.');
    if (kropka != std::string::npos) {
        s.replace(kropka, 1, ustawienia.separatorDziesietny);
    }
    return s;
}

std::string bazowyCzasDnia(float t) {
    const int s = int(std::floor(t));
    char bufor[32];
    std::snprintf(bufor, sizeof bufor, "%d:%02d:%02d", s / 3600, s / 60 % 60, s % 60);
    // For 30000.5 the whole part gives 8:20:00 and the fraction "0,500". Cutting up to the
    // separator leaves ",500", and a single trailing zero is dropped, so the text is 8:20:00,50.
    std::string ulamek = zaokraglonyTekst(t - std::floor(t), 3);
    ulamek.erase(0, ulamek.find(ustawienia.separatorDziesietny));
    if (ulamek.back() == '0') {
        ulamek.pop_back();
    }
    return std::string(bufor) + ulamek;
}

std::string bazowaLista(const Pomiar& p) {
    std::string tekst;
    // Entry 0 gets no line; numbering follows the index from 1.
    for (int i = 1; i < p.IloscCzasow(); ++i) {
        char numer[16];
        std::snprintf(numer, sizeof numer, "%3d:  ", i);
        tekst += numer + bazowyCzasDnia(p.Czasy()[std::size_t(i)]) + " " + "  - " +
                 zaokraglonyTekst(p.Interwaly()[std::size_t(i)], 1) + "\r\n";
    }
    return tekst;
}

// 1,024 values from 0 to just under 38,000. The count is a power of two, so the benchmarks can
// wrap their index with & 1023 instead of a division.
std::vector<float> probki() {
    std::vector<float> v;
    for (int i = 0; i < 1024; ++i) {
        v.push_back(float(i) * 37.1234f + 0.05f * float(i % 7));
    }
    return v;
}

Pomiar pelnyMagazyn() {
    float t = 30000.0f;
    // Each reading moves the time on by 0.37 s, so the store fills without waiting. The clock
    // refers to the local t and must not be called once this function has returned.
    Pomiar p([&t] {
        t += 0.37f;
        return Odczyt{t, Chwila(std::chrono::duration_cast<Chwila::duration>(
                             std::chrono::duration<double>(t)))};
    });
    while (p.IloscCzasow() < Pomiar::NajwiekszaIloscCzasow) {
        p.StartZapis();
    }
    return Pomiar(p);
}

void BM_FormatujLiczbe(benchmark::State& state) {
    const auto v = probki();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FormatujLiczbe(v[i++ & 1023], WzorSekundGrupowany, ustawienia));
    }
}
BENCHMARK(BM_FormatujLiczbe);

void BM_FormatujLiczbe_Baseline(benchmark::State& state) {
    const auto v = probki();
    std::size_t i = 0;
    for (auto _ : state) {
        // One decimal and no group separator: the baseline does no grouping work.
        benchmark::DoNotOptimize(zaokraglonyTekst(v[i++ & 1023], 1));
    }
}
BENCHMARK(BM_FormatujLiczbe_Baseline);

void BM_StrCzasDnia(benchmark::State& state) {
    const auto v = probki();
    std::size_t i = 0;
    for (auto _ : state) {
        // Adding 40,000 keeps the times between 11:06:40 and 21:40, within one day and with
        // two-digit hours.
        benchmark::DoNotOptimize(strCzasDnia(v[i++ & 1023] + 40000.0f, ustawienia));
    }
}
BENCHMARK(BM_StrCzasDnia);

void BM_StrCzasDnia_Baseline(benchmark::State& state) {
    const auto v = probki();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(bazowyCzasDnia(v[i++ & 1023] + 40000.0f));
    }
}
BENCHMARK(BM_StrCzasDnia_Baseline);

// The store is filled before the loop, so only building the text is timed; one iteration writes
// the whole list.
void BM_StrCzasyZebrane32767(benchmark::State& state) {
    const Pomiar p = pelnyMagazyn();
    const OpcjeZapisu opcje;
    for (auto _ : state) {
        benchmark::DoNotOptimize(strCzasyZebrane(p, opcje, ustawienia, 0));
    }
}
BENCHMARK(BM_StrCzasyZebrane32767)->Unit(benchmark::kMillisecond);

void BM_StrCzasyZebrane32767_Baseline(benchmark::State& state) {
    const Pomiar p = pelnyMagazyn();
    for (auto _ : state) {
        benchmark::DoNotOptimize(bazowaLista(p));
    }
}
BENCHMARK(BM_StrCzasyZebrane32767_Baseline)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
