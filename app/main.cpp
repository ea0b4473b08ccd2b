#include "dziennik/dziennik_folder.h"
#include "odzyskiwanie.h"
#include "okno/form1.h"
#include "okno/frm_siec.h"
#include "platform/platforma.h"
#include "platform/polecenia.h"
#include "platform/skrot_globalny.h"
#include "platform/sygnaly.h"
#include "platform/wiersz_polecen.h"
#include "siec/udostepnianie.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

namespace {

// The moment the user called the program: read by the program that starts
// this one before its libraries loaded (see start.cpp), or now.
std::chrono::steady_clock::time_point chwilaWywolania() {
    const auto teraz = std::chrono::steady_clock::now();
    const char* tekst = std::getenv("CZASOMER_CHWILA_WYWOLANIA");
    if (!tekst) {
        return teraz;
    }
    char* koniec = nullptr;
    const long long ns = std::strtoll(tekst, &koniec, 10);
    const bool liczba = *tekst != '\0' && *koniec == '\0';
    // Not handed on to the programs this one starts.
    unsetenv("CZASOMER_CHWILA_WYWOLANIA");
    const std::chrono::steady_clock::time_point chwila{std::chrono::nanoseconds(ns)};
    return liczba && chwila <= teraz ? chwila : teraz;
}

// Runs `krok` once, as soon as the window has been put on the screen (or
// after two seconds, should it never be).
void gdyNaEkranie(QWidget& okno, std::function<void()> krok) {
    class Czekajacy : public QObject {
    public:
        explicit Czekajacy(std::function<void()> k) : krok_(std::move(k)) {}
        void wykonaj() {
            // Done with the window's events: every later one would pass
            // through this filter for nothing.
            if (auto* w = qobject_cast<QWidget*>(parent()); w && w->windowHandle()) {
                w->windowHandle()->removeEventFilter(this);
            }
            if (krok_) {
                // After whatever the showing put in the queue, the first drawing among it.
                QTimer::singleShot(0, this, [k = std::move(krok_)] { k(); });
                krok_ = nullptr;
            }
        }

    protected:
        bool eventFilter(QObject* obiekt, QEvent* zdarzenie) override {
            if (zdarzenie->type() == QEvent::Expose && static_cast<QWindow*>(obiekt)->isExposed()) {
                wykonaj();
            }
            return false;
        }

    private:
        std::function<void()> krok_;
    };
    auto* czekajacy = new Czekajacy(std::move(krok));
    czekajacy->setParent(&okno);
    QWindow* w = okno.windowHandle();
    if (!w || w->isExposed()) {
        czekajacy->wykonaj();
        return;
    }
    w->installEventFilter(czekajacy);
    QTimer::singleShot(2000, czekajacy, &Czekajacy::wykonaj);
}

// The sources of presses besides the window: other processes over the
// session bus, and the global shortcut.
struct ZrodlaNacisniec {
    std::unique_ptr<czasomer::ui::SerwerPolecen> polecenia;
    std::unique_ptr<czasomer::ui::SkrotGlobalny> skrot;

    void otworz(czasomer::ui::Form1& okno) {
        polecenia = std::make_unique<czasomer::ui::SerwerPolecen>();
        okno.dzialania().sluchaj(*polecenia);
        skrot = std::make_unique<czasomer::ui::SkrotGlobalny>(
            czasomer::ui::SkrotGlobalny::sposobSesji());
        okno.ustawSkrotGlobalny(skrot.get());
        using Stan = czasomer::ui::SkrotGlobalny::Stan;
        if (const auto stan = skrot->ustaw(czasomer::ui::zapisanySkrot());
            stan == Stan::Zajety || stan == Stan::BezKlawisza) {
            // The copy that owns the bus name is the one most likely to hold it.
            const QString opis =
                skrot->opisStanu(!polecenia->wlasciciel() && czasomer::ui::dzialaInnaKopia());
            std::fprintf(stderr, "czasomer: %s\n", qPrintable(opis));
            okno.komunikaty().powiedzOSkrocie(opis);
        }
    }
};

// The application's identity, its Polish texts, its signals and its windows
// kept on their screens.
void ustawAplikacje(QApplication& aplikacja) {
    czasomer::ui::poOtwarciuEkranu();
    czasomer::ui::zaladujPolskieTekstyQt(aplikacja);
    QApplication::setApplicationName(czasomer::ui::tytulProgramu());
    QApplication::setApplicationVersion(czasomer::ui::wersjaProgramu());
    // An empty display name keeps window systems from appending the program
    // name to every window's caption.
    QApplication::setApplicationDisplayName(QStringLiteral(""));
    QGuiApplication::setDesktopFileName(czasomer::ui::identyfikatorPulpitu());
    czasomer::ui::koniecNaSygnal(&aplikacja);
    czasomer::ui::pilnujOkienWEkranie(aplikacja);
}

// "Udostępnij w sieci…", one window, gone before the sharing it shows.
class OknoSieci {
public:
    OknoSieci(czasomer::ui::Form1& okno, czasomer::siec::Udostepnianie& siec) {
        QObject::connect(okno.dzialania().udostepnij, &QAction::triggered, &okno,
                         [this, &okno, &siec] {
                             czasomer::ui::pokazJedno<czasomer::ui::FrmSiec>(
                                 okno_, [&siec] { return new czasomer::ui::FrmSiec(siec); }, &okno);
                         });
    }
    ~OknoSieci() { delete okno_.data(); }
    OknoSieci(const OknoSieci&) = delete;
    OknoSieci& operator=(const OknoSieci&) = delete;

private:
    QPointer<czasomer::ui::FrmSiec> okno_;
};

} // namespace

int main(int argc, char* argv[]) {
    // The moment of a press sent from the command line is the moment it was
    // typed, not the moment the program had loaded.
    const auto wywolanie = chwilaWywolania();
    czasomer::ui::przechwycSygnaly();
    const auto start = czasomer::ui::przedOknami(argc, argv, wywolanie);
    if (start.koniec) {
        return *start.koniec;
    }
    // On X11 every repaint through shared memory brings a completion event that
    // wakes the program a second time; the window is small enough to send its
    // pixels over the connection instead, and so it sleeps between its ticks.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) {
        qputenv("QT_XCB_NO_MITSHM", "1");
    }
    QApplication aplikacja(argc, argv);
    ustawAplikacje(aplikacja);
    czasomer::ui::Form1 okno(czasomer::odczytZegarow, czasomer::ui::ustawieniaRegionalne());
    // What the journals of ended runs ask for is decided now, and carried out
    // (the questions over the window) once the window is on the screen.
    auto plan = std::make_shared<czasomer::PlanOdzyskiwania>(
        czasomer::planOdzyskiwania(czasomer::folderDziennikow()));
    okno.show();
    // Then presses from anywhere, once the run is what the user chose: the
    // command line's, the global shortcut, and other processes. The session
    // bus and the display server are asked and answer in turn, and the window
    // does not wait for them.
    ZrodlaNacisniec zrodla;
    // The readout on the local network, when the user shares it.
    czasomer::siec::Udostepnianie siec(okno.model(), czasomer::ui::plikUstawien());
    OknoSieci frmSiec(okno, siec);
    gdyNaEkranie(okno, [&okno, &zrodla, &siec, plan, start, wywolanie] {
        czasomer::ui::uruchomDziennik(okno.przebieg(), okno, std::move(*plan));
        // A signal during the restore question ends the program as any other
        // does, with every journal left as it was.
        if (czasomer::ui::koniecZazadany()) {
            QCoreApplication::quit();
            return;
        }
        if (!start.lista.isEmpty()) {
            okno.otworzListe(start.lista);
        }
        if (start.nacisnij) {
            okno.dzialania().nacisnijPolecenie(czasomer::ChwilaPolecenia{wywolanie});
        }
        zrodla.otworz(okno);
        siec.wedlugUstawien();
    });
    return QApplication::exec();
}
