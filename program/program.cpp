#include "program.h"

#include "dziennik/dziennik_folder.h"
#include "odzyskiwanie.h"
#include "okno/frm_siec.h"
#include "platform/platforma.h"
#include "platform/polecenia.h"
#include "platform/skrot_globalny.h"
#include "platform/sygnaly.h"

#include <QAction>
#include <QCoreApplication>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <functional>

namespace czasomer {

namespace {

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

} // namespace

Program::Program(ZrodloCzasu zrodlo, UstawieniaRegionalne ustawienia)
    : okno_(std::move(zrodlo), std::move(ustawienia)), siec_(okno_.model(), ui::plikUstawien()) {
    QObject::connect(okno_.dzialania().udostepnij, &QAction::triggered, &okno_,
                     [this] { pokazOknoSieci(); });
}

Program::~Program() {
    // The dialog goes before the sharing it shows.
    delete oknoSieci_.data();
}

void Program::pokazOknoSieci() {
    ui::pokazJedno<ui::FrmSiec>(
        oknoSieci_, [this] { return new ui::FrmSiec(siec_); }, &okno_);
}

void Program::uruchom(const ui::PrzedOknami& start, Chwila wywolanie) {
    // What the journals of ended runs ask for is decided now, and carried out
    // (the questions over the window) once the window is on the screen.
    auto plan = std::make_shared<PlanOdzyskiwania>(planOdzyskiwania(folderDziennikow()));
    okno_.show();
    // The session bus and the display server are asked and answer in turn,
    // and the window does not wait for them.
    gdyNaEkranie(okno_, [this, plan, start, wywolanie] {
        ui::uruchomDziennik(okno_.przebieg(), okno_, std::move(*plan));
        // A signal during the restore question ends the program as any other
        // does, with every journal left as it was.
        if (ui::koniecZazadany()) {
            QCoreApplication::quit();
            return;
        }
        if (!start.lista.isEmpty()) {
            okno_.otworzListe(start.lista);
        }
        if (start.nacisnij) {
            okno_.dzialania().nacisnijPolecenie(ChwilaPolecenia{wywolanie});
        }
        otworzZrodla();
        siec_.wedlugUstawien();
    });
}

void Program::otworzZrodla() {
    polecenia_ = std::make_unique<ui::SerwerPolecen>();
    okno_.dzialania().sluchaj(*polecenia_);
    skrot_ = std::make_unique<ui::SkrotGlobalny>(ui::SkrotGlobalny::sposobSesji());
    okno_.ustawSkrotGlobalny(skrot_.get());
    using Stan = ui::SkrotGlobalny::Stan;
    if (const auto stan = skrot_->ustaw(ui::zapisanySkrot());
        stan == Stan::Zajety || stan == Stan::BezKlawisza) {
        // The copy that owns the bus name is the one most likely to hold it.
        const QString opis = skrot_->opisStanu(!polecenia_->wlasciciel() && ui::dzialaInnaKopia());
        std::fprintf(stderr, "czasomer: %s\n", qPrintable(opis));
        okno_.komunikaty().powiedzOSkrocie(opis);
    }
}

} // namespace czasomer
