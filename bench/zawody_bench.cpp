// The start list and the finish: reading a list of 10,000 competitors
// beside a plain parse of the same CSV, and the finish's reading of a run of
// 5,000 records with 2,000 competitors (what a number typed at the finish
// costs the run before the windows follow it), and the results of that run.
#include "core/druzyny.h"
#include "core/linia_startu.h"
#include "core/meta.h"
#include "core/start.h"
#include "core/wyniki.h"
#include "pliki/lista_startowa_csv.h"
#include "pliki/pola_csv.h"
#include "przebieg/przebieg.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

using namespace czasomer;

std::string listaCsv(int ile) {
    std::string t = "Nr;Nazwisko i imię;Kategoria;Okrążenia;Klasa\r\n";
    for (int i = 1; i <= ile; ++i) {
        t.append(std::to_string(i)).append(";Zawodnik Żaneta ").append(std::to_string(i));
        t.append(";Kategoria ").append(std::to_string(i % 8)).append(";1;4a\r\n");
    }
    return t;
}

void BM_CzytajListe10000(benchmark::State& state) {
    const std::string t = listaCsv(10000);
    for (auto _ : state) {
        benchmark::DoNotOptimize(czytajListeStartowa(t));
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * t.size()));
}
BENCHMARK(BM_CzytajListe10000)->Unit(benchmark::kMillisecond);

// The fields alone, as any CSV reader would split them.
void BM_CzytajListe10000_Baseline(benchmark::State& state) {
    const std::string t = listaCsv(10000);
    for (auto _ : state) {
        benchmark::DoNotOptimize(wierszeCsv(t, ';'));
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * t.size()));
}
BENCHMARK(BM_CzytajListe10000_Baseline)->Unit(benchmark::kMillisecond);

// A run of 5,000 records, 2,000 competitors in 8 categories, each record
// numbered: one number more, given to the record waiting.
void BM_NumerNaMecie5000(benchmark::State& state) {
    double t = 0;
    Przebieg p([&t] {
        t += 0.25;
        return Odczyt{t, Chwila(std::chrono::duration_cast<Chwila::duration>(
                             std::chrono::duration<double>(1000 + t)))};
    });
    ListaStartowa l;
    for (std::uint32_t n = 1; n <= 2000; ++n) {
        std::string nazwa = "Zawodnik ";
        std::string kategoria = "K";
        l.dodaj({n, nazwa.append(std::to_string(n)), kategoria.append(std::to_string(n % 8)), 3});
    }
    p.ustawListe(l);
    for (std::uint32_t i = 0; i < 5000; ++i) {
        p.numerNaMecie(i % 2000 + 1);
    }
    p.nacisnij();
    const std::int32_t ostatni = p.pomiar().IloscCzasow() - 1;
    std::uint32_t n = 1;
    for (auto _ : state) {
        p.numeruj(ostatni, n);
        n = n % 2000 + 1;
        Meta m;
        m.przelicz(p.pomiar(), p.lista());
        benchmark::DoNotOptimize(m.oczekujacy());
    }
}
BENCHMARK(BM_NumerNaMecie5000)->Unit(benchmark::kMicrosecond);

// The results of that run: read again after each number given (the
// competitors whose records read otherwise placed again) beside a reading
// afresh; and after a status set.
struct RunWynikow {
    double t = 0;
    Przebieg p{[this] {
        t += 0.25;
        return Odczyt{t, Chwila(std::chrono::duration_cast<Chwila::duration>(
                             std::chrono::duration<double>(1000 + t)))};
    }};
    Meta meta;
    Wyniki wyniki;
    RunWynikow() {
        ListaStartowa l;
        for (std::uint32_t n = 1; n <= 2000; ++n) {
            std::string nazwa = "Zawodnik ";
            std::string kategoria = "K";
            l.dodaj(
                {n, nazwa.append(std::to_string(n)), kategoria.append(std::to_string(n % 8)), 3});
        }
        p.ustawListe(l);
        for (std::uint32_t i = 0; i < 5000; ++i) {
            p.numerNaMecie(i % 2000 + 1);
        }
        p.nacisnij();
        meta.przelicz(p.pomiar(), p.lista());
        wyniki.przelicz(meta, p.lista());
    }
};

// A number given to the latest record, then the finish's reading and the
// results read again (odswiez) or afresh (przelicz).
void poNumerach(benchmark::State& state, RunWynikow& r, bool odNowa) {
    const std::int32_t ostatni = r.p.pomiar().IloscCzasow() - 1;
    std::uint32_t n = 1;
    for (auto _ : state) {
        r.p.numeruj(ostatni, n);
        n = n % 2000 + 1;
        r.meta.przelicz(r.p.pomiar(), r.p.lista());
        if (odNowa) {
            r.wyniki.przelicz(r.meta, r.p.lista());
        } else {
            r.wyniki.odswiez(r.meta, r.p.lista());
        }
        benchmark::DoNotOptimize(r.wyniki.zmienione());
    }
}

// Argument 1: read afresh instead, for comparison.
void BM_WynikiPoNumerze5000(benchmark::State& state) {
    RunWynikow r;
    poNumerach(state, r, state.range(0) == 1);
}
BENCHMARK(BM_WynikiPoNumerze5000)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_WynikiPoStatusie5000(benchmark::State& state) {
    RunWynikow r;
    std::uint32_t n = 1;
    bool dsq = true;
    for (auto _ : state) {
        r.p.ustawStatus(n, dsq ? Status::Zdyskwalifikowany : Status::Brak);
        if (n == 2000) {
            dsq = !dsq;
        }
        n = n % 2000 + 1;
        r.wyniki.odswiez(r.meta, r.p.lista());
        benchmark::DoNotOptimize(r.wyniki.zmienione());
    }
}
BENCHMARK(BM_WynikiPoStatusie5000)->Unit(benchmark::kMicrosecond);

// The team scores of that run, 2,000 competitors in 100 schools, read afresh
// (as the "Drużyny" tab reads them after each change while shown): after a
// number given, by places (0) and by time (1).
void BM_DruzynyPoNumerze5000(benchmark::State& state) {
    RunWynikow r;
    ListaStartowa l = r.p.lista();
    l.ustawDodatkoweKolumny({"Szkoła"});
    ListaStartowa zeSzkolami;
    zeSzkolami.ustawDodatkoweKolumny({"Szkoła"});
    for (const Zawodnik& z : l.zawodnicy()) {
        Zawodnik x = z;
        x.dodatkowe = {"SP " + std::to_string(z.numer % 100)};
        zeSzkolami.dodaj(x);
    }
    ZasadyDruzyn zasady;
    zasady.rodzaj =
        state.range(0) == 1 ? ZasadyDruzyn::Rodzaj::Czas : ZasadyDruzyn::Rodzaj::Miejsca;
    zeSzkolami.ustawZasadyDruzyn(zasady);
    r.p.ustawListe(zeSzkolami);
    r.meta.przelicz(r.p.pomiar(), r.p.lista());
    r.wyniki.przelicz(r.meta, r.p.lista());
    const std::int32_t ostatni = r.p.pomiar().IloscCzasow() - 1;
    std::uint32_t n = 1;
    std::size_t druzyn = 0;
    for (auto _ : state) {
        state.PauseTiming();
        r.p.numeruj(ostatni, n);
        n = n % 2000 + 1;
        r.meta.przelicz(r.p.pomiar(), r.p.lista());
        r.wyniki.odswiez(r.meta, r.p.lista());
        state.ResumeTiming();
        const auto d = druzyny(r.wyniki, r.p.lista());
        druzyn = d.empty() ? 0 : d.front().size();
        benchmark::DoNotOptimize(d);
    }
    state.counters["teams_in_a_category"] = double(druzyn);
}
BENCHMARK(BM_DruzynyPoNumerze5000)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The same finish with every competitor's own start, 30 s apart (argument
// 1; 0: none), as a time trial has them: the finish's reading and the
// results after a number given.
void BM_WlasneStarty5000(benchmark::State& state) {
    RunWynikow r;
    if (state.range(0) == 1) {
        Rozstawienie co30;
        r.p.ustawListe(rozstawStarty(r.p.lista(), co30));
    }
    poNumerach(state, r, false);
}
BENCHMARK(BM_WlasneStarty5000)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A late start in that time trial, and the same taken back: each press, the
// finish's reading, the results and the start line read again.
void BM_SpoznionyStart5000(benchmark::State& state) {
    RunWynikow r;
    r.p.ustawListe(rozstawStarty(r.p.lista(), Rozstawienie{}));
    r.meta.przelicz(r.p.pomiar(), r.p.lista());
    r.wyniki.przelicz(r.meta, r.p.lista());
    LiniaStartu linia;
    std::uint32_t n = 1;
    const auto odczytaj = [&] {
        r.meta.przelicz(r.p.pomiar(), r.p.lista());
        r.wyniki.odswiez(r.meta, r.p.lista());
        linia.przelicz(r.meta, r.p.lista());
        benchmark::DoNotOptimize(linia.stan(0));
    };
    for (auto _ : state) {
        r.p.spoznionyStart(n);
        n = n % 2000 + 1;
        odczytaj();
        r.p.cofnij();
        odczytaj();
    }
}
BENCHMARK(BM_SpoznionyStart5000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
