// The cost of one press of "Start / Zapis" in the real main window on the
// offscreen platform: the record, the list update and the repaint it causes,
// with about 1,000, 10,000 and 32,767 records in the store, with the journal
// off (0) and on (1). And how soon 2,000 presses at full speed are all on the
// disk in the journal after the last of them, with no one asking. And the
// PDF of the results of 2,000 competitors.
//   QT_QPA_PLATFORM=offscreen build/release/bench/czasomer_ui_bench
#include "core/meta.h"
#include "core/wyniki.h"
#include "dziennik/dziennik_folder.h"
#include "program/program.h"
#include "zawody/druk_wynikow.h"

#include <QBuffer>
#include <QPdfWriter>

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int Mierzone = 100;

std::unique_ptr<czasomer::Program> okno(float& t) {
    return std::make_unique<czasomer::Program>([&t] {
        t += 0.37f;
        return czasomer::Odczyt{
            t, czasomer::Chwila(std::chrono::duration_cast<czasomer::Chwila::duration>(
                   std::chrono::duration<double>(t)))};
    });
}

std::unique_ptr<czasomer::Dziennik> dziennik(const QTemporaryDir& folder) {
    std::string blad;
    return czasomer::utworzDziennik(folder.path().toStdString(), blad);
}

void BM_Nacisniecie(benchmark::State& state) {
    const auto docelowo = static_cast<int>(state.range(0));
    float t = 30000.0f;
    QTemporaryDir folder;
    auto program = okno(t);
    if (state.range(1) != 0) {
        program->dzialania().ustawDziennik(dziennik(folder));
    }
    program->okno().show();
    for (int i = 0; i < docelowo - Mierzone; ++i) {
        program->dzialania().nacisnij(std::nullopt);
    }
    QApplication::processEvents();
    for (auto _ : state) {
        program->dzialania().nacisnij(std::nullopt);
        // Lays out and paints what changed, as the event loop would before the next event.
        QApplication::processEvents();
    }
    state.counters["records"] = program->przebieg().pomiar().IloscCzasow();
}
BENCHMARK(BM_Nacisniecie)
    ->ArgsProduct({{1000, 10000, 32767}, {0, 1}})
    ->ArgNames({"records", "journal"})
    ->Iterations(Mierzone)
    ->Unit(benchmark::kMicrosecond);

// A press at 32,767 records with the chart window open beside it (1) or not (0).
void BM_NacisniecieZWykresem(benchmark::State& state) {
    float t = 30000.0f;
    auto program = okno(t);
    program->okno().show();
    for (int i = 0; i < czasomer::Pomiar::NajwiekszaIloscCzasow - Mierzone; ++i) {
        program->dzialania().nacisnij(std::nullopt);
    }
    if (state.range(0) != 0) {
        program->dzialania().wykres->trigger();
    }
    QApplication::processEvents();
    for (auto _ : state) {
        program->dzialania().nacisnij(std::nullopt);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_NacisniecieZWykresem)
    ->ArgName("chart")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(Mierzone)
    ->Unit(benchmark::kMicrosecond);

// Mending at 32,767 records with the chart open and the journal on: an undo
// of the latest press (0), a delete of record 1, which renumbers every row
// after it (1), and a note on the latest record (2); each repainted.
void BM_Naprawa(benchmark::State& state) {
    float t = 30000.0f;
    QTemporaryDir folder;
    auto program = okno(t);
    program->dzialania().ustawDziennik(dziennik(folder));
    program->okno().show();
    for (int i = 0; i < czasomer::Pomiar::NajwiekszaIloscCzasow; ++i) {
        program->dzialania().nacisnij(std::nullopt);
    }
    program->dzialania().wykres->trigger();
    QApplication::processEvents();
    auto& d = program->dzialania();
    const czasomer::Przebieg& p = program->przebieg();
    int n = 0;
    for (auto _ : state) {
        switch (state.range(0)) {
        case 0:
            d.cofnij->trigger();
            break;
        case 1:
            d.usun(1);
            break;
        default:
            d.opisz(p.pomiar().IloscCzasow() - 1, QStringLiteral("nr %1").arg(++n));
            break;
        }
        QApplication::processEvents();
    }
    state.counters["records"] = p.pomiar().IloscCzasow();
}
BENCHMARK(BM_Naprawa)
    ->ArgName("undo_delete_note")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

// What a press adds with the journal on: one line handed over to its thread.
void BM_WpisDoDziennika(benchmark::State& state) {
    QTemporaryDir folder;
    auto d = dziennik(folder);
    float t = 30000.0f;
    std::uint64_t id = 0;
    for (auto _ : state) {
        d->rekord(t += 0.37f, 0.37f, {.id = ++id});
    }
}
BENCHMARK(BM_WpisDoDziennika)->Iterations(20000);

// From the last of 2,000 presses to the journal's fdatasync that brings its
// line to the disk, unasked (the journal's own wait for more lines included).
// "missed" is 1 if a later flush was still due, which the figure would leave out.
void BM_DwaTysiaceWDzienniku(benchmark::State& state) {
    struct Utrwalenia {
        std::mutex mutex;
        std::condition_variable zmiana;
        std::chrono::steady_clock::time_point ostatnie;
        std::uint64_t dlugosc = 0;
        int ile = 0;
    };
    for (auto _ : state) {
        float t = 30000.0f;
        QTemporaryDir folder;
        const std::string sciezka = folder.filePath(QStringLiteral("dziennik.log")).toStdString();
        auto u = std::make_shared<Utrwalenia>();
        auto d = std::make_unique<czasomer::Dziennik>(
            ::open(sciezka.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600), sciezka, -1,
            [u](int fd) {
                const int wynik = ::fdatasync(fd);
                struct stat st {};
                ::fstat(fd, &st);
                std::lock_guard blokada(u->mutex);
                u->ostatnie = std::chrono::steady_clock::now();
                u->dlugosc = std::uint64_t(st.st_size);
                ++u->ile;
                u->zmiana.notify_all();
                return wynik;
            });
        czasomer::Dziennik* dz = d.get();
        auto program = okno(t);
        program->dzialania().ustawDziennik(std::move(d));
        for (int i = 0; i < 2000; ++i) {
            program->dzialania().nacisnij(std::nullopt);
        }
        const auto ostatni = std::chrono::steady_clock::now();
        std::unique_lock blokada(u->mutex);
        u->zmiana.wait(blokada, [&] {
            return u->ostatnie > ostatni &&
                   u->dlugosc == std::uint64_t(std::filesystem::file_size(sciezka));
        });
        const double ms = std::chrono::duration<double, std::milli>(u->ostatnie - ostatni).count();
        const int ile = u->ile;
        blokada.unlock();
        dz->oproznij(); // flushes only what a later flush would have brought
        state.SetIterationTime(ms / 1000);
        state.counters["records_in_journal"] = double(dz->numer());
        state.counters["missed"] = u->ile == ile ? 0 : 1;
    }
}
BENCHMARK(BM_DwaTysiaceWDzienniku)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// The results of 2,000 competitors in 8 categories, with 5,000 records, as
// a PDF of A4 pages, in memory: what "Zapisz jako PDF…" costs.
void BM_PdfWynikow2000(benchmark::State& state) {
    using namespace czasomer;
    double t = 0;
    Przebieg p([&t] {
        t += 0.25;
        return Odczyt{t, Chwila(std::chrono::duration_cast<Chwila::duration>(
                             std::chrono::duration<double>(1000 + t)))};
    });
    ListaStartowa l;
    l.ustawNazweZawodow("Bieg Niepodległości");
    for (std::uint32_t n = 1; n <= 2000; ++n) {
        l.dodaj({n, "Zawodniczka Żaneta " + std::to_string(n), "Kategoria " + std::to_string(n % 8),
                 3});
    }
    p.ustawListe(l);
    for (std::uint32_t i = 0; i < 5000; ++i) {
        p.numerNaMecie(i % 2000 + 1);
    }
    Meta m;
    m.przelicz(p.pomiar(), p.lista());
    Wyniki w;
    w.przelicz(m, p.lista());
    for (auto _ : state) {
        QBuffer bufor;
        bufor.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&bufor);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setResolution(300);
        const int stron = ui::rysujDruk(
            pdf, ui::drukWynikow(w, p.lista(), p.ustawienia(), false, QDate::currentDate()));
        state.counters["stron"] = stron;
        state.counters["bajtow"] = double(bufor.size());
    }
}
BENCHMARK(BM_PdfWynikow2000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication aplikacja(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
