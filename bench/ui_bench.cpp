// The cost of one press of "Start / Zapis" in the real main window on the
// offscreen platform: the record, the list update and the repaint it causes,
// with about 1,000, 10,000 and 32,767 records in the store.
//   QT_QPA_PLATFORM=offscreen build/release/bench/czasomer_ui_bench
#include "form1.h"

#include <QApplication>
#include <QPlainTextEdit>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int Mierzone = 100;

void BM_Nacisniecie(benchmark::State& state) {
    const auto docelowo = static_cast<int>(state.range(0));
    float t = 30000.0f;
    auto okno = std::make_unique<czasomer::ui::Form1>([&t] {
        t += 0.37f;
        return czasomer::Odczyt{
            t, czasomer::Chwila(std::chrono::duration_cast<czasomer::Chwila::duration>(
                   std::chrono::duration<double>(t)))};
    });
    okno->show();
    for (int i = 0; i < docelowo - Mierzone; ++i) {
        okno->Command1_Click();
    }
    QApplication::processEvents();
    for (auto _ : state) {
        okno->Command1_Click();
        // Lays out and paints what changed, as the event loop would before the next event.
        QApplication::processEvents();
    }
    state.counters["records"] = okno->pomiar().IloscCzasow();
}
BENCHMARK(BM_Nacisniecie)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(32767)
    ->Iterations(Mierzone)
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication aplikacja(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
