// The main window's tick on the offscreen platform, beside the bare window's
// 40 ms timer in the same run: the main thread's wake-ups a second (its
// voluntary context switches, and the ticks themselves), the CPU share, idle
// and while a run is timed, and how late each label's text is set after the
// moment it changes (from the real clocks, checked at every tick).
//   build/release/bench/czasomer_tick_bench [seconds per measurement]
#include "core/formatowanie.h"
#include "gole_okno.h"
#include "program/program.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTemporaryFile>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

double czasProcesora() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// The main thread's voluntary context switches: each is one sleep ended.
long przebudzenia() {
    QFile status(QStringLiteral("/proc/thread-self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& linia : status.readAll().split('\n')) {
        if (linia.startsWith("voluntary_ctxt_switches:")) {
            return linia.mid(24).trimmed().toLong();
        }
    }
    return -1;
}

struct Wynik {
    double udzial = 0;              // share of one core
    double przebudzenia = 0;        // a second
    double tykniecia = 0;           // timer ticks a second
    std::vector<double> opoznienia; // ms from a text's change to its label being set
};

// Follows the two labels of the main window at every tick: when a text has
// changed, how long after the moment it changed.
class Obserwator : public QObject {
public:
    Obserwator(czasomer::Program& program, Wynik& wynik) : program_(program), wynik_(wynik) {
        zegar_ = program.okno().findChild<QLabel*>(QStringLiteral("Lblczas"));
        suma_ = program.okno().findChild<QLabel*>(QStringLiteral("Lblsum"));
        QObject::connect(&program.tykanie().timer(), &QTimer::timeout, this,
                         [this] { poTyknieciu(); });
        przewiduj();
    }

private:
    void przewiduj() {
        const auto teraz = czasomer::odczytZegarow();
        zmianaZegara_ =
            teraz.monotoniczny +
            std::chrono::duration_cast<czasomer::Chwila::duration>(
                std::chrono::duration<double>(std::floor(teraz.czasDnia) + 1 - teraz.czasDnia));
        if (program_.przebieg().pomiar().PomiarTrwa()) {
            const double v = program_.przebieg().pomiar().SekundyOdStartu(teraz.monotoniczny);
            const double n = czasomer::nastepnaZmianaTekstu(v, czasomer::WzorSekundGrupowany,
                                                            czasomer::UstawieniaRegionalne{});
            zmianaSumy_ =
                teraz.monotoniczny + std::chrono::duration_cast<czasomer::Chwila::duration>(
                                         std::chrono::duration<double>(n - v));
        }
        tekstZegara_ = zegar_->text();
        tekstSumy_ = suma_->text();
    }
    void poTyknieciu() {
        ++wynik_.tykniecia;
        const auto teraz = std::chrono::steady_clock::now();
        const auto ms = [&](czasomer::Chwila c) {
            return std::chrono::duration<double, std::milli>(teraz - c).count();
        };
        if (zegar_->text() != tekstZegara_) {
            wynik_.opoznienia.push_back(ms(zmianaZegara_));
        }
        if (program_.przebieg().pomiar().PomiarTrwa() && suma_->text() != tekstSumy_) {
            wynik_.opoznienia.push_back(ms(zmianaSumy_));
        }
        przewiduj();
    }

    czasomer::Program& program_;
    Wynik& wynik_;
    QLabel* zegar_;
    QLabel* suma_;
    QString tekstZegara_, tekstSumy_;
    czasomer::Chwila zmianaZegara_{}, zmianaSumy_{};
};

Wynik zmierz(QWidget& okno, double sekundy, czasomer::Program* czasomer) {
    Wynik w;
    okno.show();
    QApplication::processEvents();
    std::unique_ptr<Obserwator> obserwator;
    if (czasomer) {
        obserwator = std::make_unique<Obserwator>(*czasomer, w);
    }
    const double cpu0 = czasProcesora();
    const long budzenia0 = przebudzenia();
    QElapsedTimer zegar;
    zegar.start();
    QTimer::singleShot(int(sekundy * 1000), qApp, [] { QCoreApplication::exit(0); });
    QApplication::exec();
    const double sciana = double(zegar.nsecsElapsed()) / 1e9;
    w.udzial = (czasProcesora() - cpu0) / sciana;
    w.przebudzenia = double(przebudzenia() - budzenia0) / sciana;
    w.tykniecia /= sciana;
    okno.hide();
    return w;
}

void wypisz(const char* nazwa, Wynik w) {
    std::printf("%-26s CPU %6.3f %%   wake-ups %5.1f /s", nazwa, 100 * w.udzial, w.przebudzenia);
    if (!w.opoznienia.empty()) {
        std::sort(w.opoznienia.begin(), w.opoznienia.end());
        const auto p = [&](double q) {
            return w.opoznienia[std::min(w.opoznienia.size() - 1,
                                         std::size_t(q * double(w.opoznienia.size())))];
        };
        std::printf(
            "   ticks %5.1f /s   label lag: median %.2f ms, p99 %.2f ms, worst %.2f ms (%zu)",
            w.tykniecia, p(0.5), p(0.99), w.opoznienia.back(), w.opoznienia.size());
    }
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv) {
    // One screen of 1,920 x 1,080, so that the big readout can fill it.
    QTemporaryFile ekran(QDir::tempPath() + QStringLiteral("/czasomer-ekran-XXXXXX.json"));
    if (ekran.open()) {
        ekran.write(R"({"screens": [{"name": "ekran", "x": 0, "y": 0, "width": 1920,
                        "height": 1080, "dpi": 96, "dpr": 1}]})");
        ekran.flush();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(ekran.fileName()));
    } else {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication aplikacja(argc, argv);
    const double sekundy = argc > 1 ? std::atof(argv[1]) : 10.0;

    {
        // Gone before the main window is measured: its timer runs while hidden too.
        GoleOkno gole;
        wypisz("bare window, 40 ms timer", zmierz(gole, sekundy, nullptr));
    }
    czasomer::Program stoper;
    wypisz("czasomer, stopped", zmierz(stoper.okno(), sekundy, &stoper));
    stoper.dzialania().nacisnij(std::nullopt); // a run is being timed
    wypisz("czasomer, timing", zmierz(stoper.okno(), sekundy, &stoper));

    // The big readout open at full screen (1920 x 1080) beside it, its repaints counted.
    stoper.dzialania().duzy->trigger();
    QWidget* duzy = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        duzy = w->objectName() == QLatin1String("FrmDuzy") ? w : duzy;
    }
    duzy->showFullScreen();
    QApplication::processEvents();
    std::printf("the readout: %d x %d, full screen %s\n", duzy->width(), duzy->height(),
                duzy->isFullScreen() ? "yes" : "no");
    struct Malowania : QObject {
        int ile = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            ile += e->type() == QEvent::Paint;
            return false;
        }
    } malowania;
    duzy->installEventFilter(&malowania);
    const auto zDuzym = [&](const char* nazwa) {
        QApplication::processEvents();
        malowania.ile = 0;
        const Wynik w = zmierz(stoper.okno(), sekundy, &stoper);
        wypisz(nazwa, w);
        std::printf("%-26s repaints of the readout %5.1f /s (%d in %.0f s)\n", "",
                    malowania.ile / sekundy, malowania.ile, sekundy);
    };
    zDuzym("with the readout, timing");
    stoper.dzialania().zatrzymaj();
    zDuzym("with the readout, stopped");
    return 0;
}
