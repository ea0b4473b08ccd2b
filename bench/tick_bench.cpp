// CPU time of the 40 ms tick while a run is timed, beside the bare window's
// in the same run: each window runs its timer for a while on the offscreen
// platform and the process CPU time is divided by the ticks.
//   build/release/bench/czasomer_tick_bench [seconds per window]
#include "form1.h"
#include "gole_okno.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>
#include <ctime>

namespace {

double czasProcesora() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

struct Pomiar {
    double udzial;      // share of one core
    double naTykniecie; // CPU seconds per 40 ms tick
};

Pomiar zmierz(QWidget& okno, double sekundy) {
    okno.show();
    QApplication::processEvents();
    const double cpu0 = czasProcesora();
    QElapsedTimer zegar;
    zegar.start();
    QTimer::singleShot(int(sekundy * 1000), qApp, [] { QCoreApplication::exit(0); });
    QApplication::exec();
    const double sciana = double(zegar.nsecsElapsed()) / 1e9;
    const double cpu = czasProcesora() - cpu0;
    okno.hide();
    return {cpu / sciana, cpu / (sciana / 0.040)};
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication aplikacja(argc, argv);
    const double sekundy = argc > 1 ? std::atof(argv[1]) : 10.0;

    czasomer::ui::Form1 czasomer;
    czasomer.Command1_Click(); // a run is being timed
    GoleOkno gole;

    const Pomiar g = zmierz(gole, sekundy);
    const Pomiar c = zmierz(czasomer, sekundy);
    std::printf("tick CPU, share of one core: czasomer %.3f %%, bare window %.3f %%, ratio %.2f\n",
                100 * c.udzial, 100 * g.udzial, c.udzial / g.udzial);
    std::printf("tick CPU, per tick: czasomer %.1f us, bare window %.1f us\n", 1e6 * c.naTykniecie,
                1e6 * g.naTykniecie);
    return 0;
}
