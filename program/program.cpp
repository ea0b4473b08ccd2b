#include "program.h"

#include "historia/historia.h"

#include "dziennik/dziennik_folder.h"
#include "ekran/dzwieki.h"
#include "platform/platforma.h"
#include "platform/polecenia.h"
#include "platform/skrot_globalny.h"
#include "platform/sygnaly.h"
#include "zawody/plik_listy.h"

#include <QAction>

#include <QCoreApplication>
#include <QMessageBox>
#include <QSettings>
#include <QTimer>
#include <QWindow>
#include <algorithm>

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
    : przebieg_(std::move(zrodlo), std::move(ustawienia)),
      dzwieki_(std::make_unique<ui::Dzwieki>(model_)), siec_(model_, ui::plikUstawien()),
      okna_(model_, dzialania_, okno_, siec_, odliczanie_) {
    dzialania_.ustawOkno(okno_, [this] { return okno_.wskazanyZapis(); });
    // The helpers' pages act through the commands, as every other source does.
    siec_.ustawWykonawce([this](const AkcjaPomocnika& a) { return dzialania_.pomocnik(a); });
    siec_.ustawDodatkiWynikow([this] { return dzialania_.historia().dodatki(); });
    QObject::connect(&dzialania_.historia(), &historia::Historia::rekordyZmienione, &siec_,
                     &siec::Udostepnianie::wynikiZmienione);
    QObject::connect(&dzialania_, &ui::Dzialania::pominieto, &komunikaty_,
                     &ui::Komunikaty::powiedzOPominieciu);
    zPoprzedniegoRazu();
    ustawDzwieki();
}

Program::~Program() = default;

// The save folder, the columns and the start list as the last run left them.
// The list lasts between runs, kept at every change after the one read here.
void Program::zPoprzedniegoRazu() {
    dzialania_.ustawFolder(ui::folderZapisuNaStart());
    dzialania_.ustawOpcje(OpcjeZapisu{});
    if (ListaStartowa lista = ui::zapisanaLista();
        !lista.pusta() || !lista.nazwaZawodow().empty()) {
        dzialania_.ustawListe(std::move(lista));
    }
    QObject::connect(&model_, &ui::ModelPrzebiegu::listaZmieniona, &okno_, [this] {
        if (!ui::zachowajListe(przebieg_.lista())) {
            ui::uwaga(okno_, QStringLiteral("UwagaListy"), QMessageBox::Warning,
                      QStringLiteral(u"Nie udało się zachować listy startowej w pliku: ") +
                          ui::plikListyStartowej() +
                          QStringLiteral(u". Dziennik zapisów ją przechowuje."));
        }
    });
}

// The sounds: off until chosen, the choice kept for the next run.
void Program::ustawDzwieki() {
    const ui::Dzialania& d = dzialania_;
    {
        const QSettings u(ui::plikUstawien(), QSettings::IniFormat);
        d.sygnaly->setChecked(u.value(QStringLiteral("dzwieki/sygnaly"), false).toBool());
        d.klik->setChecked(u.value(QStringLiteral("dzwieki/klik"), false).toBool());
        // How early the start line's tones are asked for: the sound system's delay.
        odliczanie_.ustawWyprzedzenie(std::clamp(
            u.value(QStringLiteral("dzwieki/wyprzedzenie"), ui::Odliczanie::DomyslneWyprzedzenieMs)
                .toInt(),
            0, 1000));
    }
    dzwieki_->ustaw(d.sygnaly->isChecked(), d.klik->isChecked());
    QObject::connect(d.trybStartu, &QAction::toggled, &odliczanie_, &ui::Odliczanie::wlacz);
    QObject::connect(&odliczanie_, &ui::Odliczanie::sygnal, dzwieki_.get(),
                     &ui::Dzwieki::odliczanie);
    for (QAction* a : {d.sygnaly, d.klik}) {
        QObject::connect(a, &QAction::toggled, &okno_, [this] {
            const ui::Dzialania& z = dzialania_;
            dzwieki_->ustaw(z.sygnaly->isChecked(), z.klik->isChecked());
            ui::przygotujUstawienia(ui::plikUstawien());
            QSettings u(ui::plikUstawien(), QSettings::IniFormat);
            u.setValue(QStringLiteral("dzwieki/sygnaly"), z.sygnaly->isChecked());
            u.setValue(QStringLiteral("dzwieki/klik"), z.klik->isChecked());
        });
    }
}

void Program::uruchom(const ui::PrzedOknami& start, Chwila wywolanie) {
    // What the journals of ended runs ask for is decided now, and carried out
    // (the questions over the window) once the window is on the screen.
    auto plan = std::make_shared<PlanOdzyskiwania>(planOdzyskiwania(folderDziennikow()));
    okno_.show();
    // The session bus and the display server are asked and answer in turn,
    // and the window does not wait for them.
    gdyNaEkranie(okno_, [this, plan, start, wywolanie] {
        dzialania_.uruchomDziennik(okno_, std::move(*plan));
        // A signal during the restore question ends the program as any other
        // does, with every journal left as it was.
        if (ui::koniecZazadany()) {
            QCoreApplication::quit();
            return;
        }
        if (!start.lista.isEmpty()) {
            okna_.pokazWczytanie(dzialania_.wczytajListe(start.lista));
        }
        if (start.nacisnij) {
            dzialania_.nacisnijPolecenie(ChwilaPolecenia{wywolanie});
        }
        otworzZrodla();
        siec_.wedlugUstawien();
    });
}

void Program::otworzZrodla() {
    polecenia_ = std::make_unique<ui::SerwerPolecen>();
    dzialania_.sluchaj(*polecenia_);
    skrot_ = std::make_unique<ui::SkrotGlobalny>(ui::SkrotGlobalny::sposobSesji());
    okna_.ustawSkrotGlobalny(*skrot_);
    using Stan = ui::SkrotGlobalny::Stan;
    if (const auto stan = skrot_->ustaw(ui::zapisanySkrot());
        stan == Stan::Zajety || stan == Stan::BezKlawisza) {
        // The copy that owns the bus name is the one most likely to hold it.
        const QString opis = skrot_->opisStanu(!polecenia_->wlasciciel() && ui::dzialaInnaKopia());
        std::fprintf(stderr, "czasomer: %s\n", qPrintable(opis));
        komunikaty_.powiedzOSkrocie(opis);
    }
}

} // namespace czasomer
