/*
 * Ties the commands' actions to the secondary windows they open and keeps those windows in okna_,
 * keyed by the address of each class's QMetaObject. An action's slot calls pokaz with a factory,
 * and pokazOkno runs it only when the registry holds no live window of that class. The entries are
 * QPointers, so a window that deletes itself on closing empties its own entry and the next request
 * builds a fresh one. The model, the commands and the main window are held by reference and must
 * outlive this object.
 */
#include "okna.h"

#include "historia/historia.h"

#include "ekran/frm_duzy.h"
#include "ekran/frm_wykres.h"
#include "okno/frm_about.h"
#include "okno/frm_options.h"
#include "okno/frm_siec.h"
#include "okno/frm_skrot.h"
#include "platform/platforma.h"
#include "platform/podglad_pomocy.h"
#include "platform/skrot_globalny.h"
#include "zawody/frm_historia.h"
#include "zawody/frm_lista_startowa.h"
#include "zawody/frm_meta.h"
#include "zawody/frm_wyniki.h"

#include <QAction>
#include <QMenu>

namespace czasomer {

using namespace ui;

Okna::Okna(const ModelPrzebiegu& model, Dzialania& dzialania, QWidget& glowne,
           siec::Udostepnianie& siec, const Odliczanie& odliczanie)
    : model_(model), dzialania_(dzialania), glowne_(glowne), siec_(siec), odliczanie_(odliczanie),
      plikPomocy_(sciezkaPomocy()), menuEkranow_(std::make_unique<QMenu>()) {
    polaczPlik();
    polaczZawody();
    connect(&dzialania_, &Dzialania::pokazOkno, this, &Okna::pokazGlowne);
    connect(&dzialania_, &Dzialania::wczytanoListe, this, &Okna::pokazWczytanie);
}

Okna::~Okna() {
    // The windows have no owner window, so they go with the program here.
    for (auto& [klasa, okno] : okna_) {
        // A closed window has already emptied its QPointer, so data() gives nullptr here, which
        // delete ignores.
        delete okno.data();
    }
}

QWidget* Okna::pokazOkno(const QMetaObject& klasa, const std::function<QWidget*()>& utworz) {
    // operator[] adds an empty entry on the first request. The reference stays valid even if
    // utworz opens another window, as std::map does not move its nodes.
    QPointer<QWidget>& okno = okna_[&klasa];
    if (!okno) {
        okno = utworz();
        okno->setAttribute(Qt::WA_DeleteOnClose);
        if (glowne_.screen()) {
            okno->setScreen(glowne_.screen());
        }
        okno->show();
        wEkranie(*okno, &glowne_);
    }
    okno->raise();
    okno->activateWindow();
    return okno;
}

void Okna::polaczPlik() {
    const Dzialania& d = dzialania_;
    connect(d.opcje, &QAction::triggered, this, [this] {
        pokaz<FrmOptions>([this] {
            // Connected inside the factory, so a window that is merely raised again is not
            // connected a second time.
            auto* okno = new FrmOptions(model_.opcje());
            connect(okno, &FrmOptions::zastosowano, &dzialania_, &Dzialania::ustawOpcje);
            return okno;
        });
    });
    // Built only when asked for: the chart costs nothing until then.
    connect(d.wykres, &QAction::triggered, this,
            [this] { pokaz<FrmWykres>([this] { return new FrmWykres(model_); }); });
    connect(d.duzy, &QAction::triggered, this, &Okna::pokazDuzy);
    // The screens as they are when the menu opens: a projector comes and goes.
    d.ekrany->setMenu(menuEkranow_.get());
    connect(menuEkranow_.get(), &QMenu::aboutToShow, this, [this] {
        menuEkranow_->clear();
        const FrmDuzy* duzy = otwarte<FrmDuzy>();
        // The callback runs when a screen is picked, so it opens the readout first and looks it up
        // anew; duzy may be null or gone by then.
        menuEkranow(*menuEkranow_, duzy ? duzy->screen() : nullptr, [this](QScreen* ekran) {
            pokazDuzy();
            otwarte<FrmDuzy>()->pokazNaEkranie(ekran);
        });
    });
    connect(d.skrotGlobalny, &QAction::triggered, this, [this] {
        // Empty until ustawSkrotGlobalny is called, and again once the shortcut object is
        // destroyed; the command then does nothing.
        if (skrot_) {
            pokaz<FrmSkrot>([this] { return new FrmSkrot(*skrot_); });
        }
    });
    connect(d.udostepnij, &QAction::triggered, this,
            [this] { pokaz<FrmSiec>([this] { return new FrmSiec(siec_); }); });
    connect(d.pomoc, &QAction::triggered, this, &Okna::pokazPomoc);
    connect(d.oProgramie, &QAction::triggered, this,
            [this] { pokaz<FrmAbout>([] { return new FrmAbout; }); });
}

void Okna::polaczZawody() {
    const Dzialania& d = dzialania_;
    connect(d.listaStartowa, &QAction::triggered, this, [this] {
        pokaz<FrmListaStartowa>([this] { return new FrmListaStartowa(model_, dzialania_); });
    });
    connect(d.meta, &QAction::triggered, this,
            [this] { pokaz<FrmMeta>([this] { return new FrmMeta(model_, dzialania_); }); });
    connect(d.wyniki, &QAction::triggered, this,
            [this] { pokaz<FrmWyniki>([this] { return new FrmWyniki(model_, dzialania_); }); });
    connect(d.historiaZawodow, &QAction::triggered, this,
            [this] { pokaz<FrmHistoria>([this] { return new FrmHistoria(model_, dzialania_); }); });
    // The start line is the big readout's: shown with it.
    connect(d.trybStartu, &QAction::toggled, this, [this](bool tak) {
        if (tak) {
            pokazDuzy();
        }
    });
}

void Okna::pokazDuzy() {
    pokaz<FrmDuzy>([this] {
        auto* okno = new FrmDuzy(model_, &glowne_);
        okno->ustawDzwieki({dzialania_.sygnaly, dzialania_.klik});
        connect(okno, &FrmDuzy::nacisniety, &dzialania_, &Dzialania::nacisnij);
        connect(okno, &FrmDuzy::celWybierany, dzialania_.czasDocelowy, &QAction::trigger);
        okno->ustawTrybStartu(dzialania_.trybStartu, odliczanie_);
        // With okno as the receiver the connection ends when the window is deleted, so reopening
        // the readout does not pile up connections.
        connect(&dzialania_.historia(), &historia::Historia::nowyRekord, okno,
                &FrmDuzy::pokazNaChwile);
        connect(okno, &FrmDuzy::spoznionyStart, this,
                [this, okno](std::optional<ZnacznikZdarzenia> znacznik) {
                    // okno is the sender itself, so the raw pointer is alive whenever this runs,
                    // and the answer goes to the window that asked.
                    okno->pokazKomunikatStartu(dzialania_.spoznionyStart(std::nullopt, znacznik));
                });
        return okno;
    });
}

void Okna::pokazPomoc() {
    pokaz<PodgladPomocy>([this] {
        auto* podglad = new PodgladPomocy;
        // Done only when the preview is made: one already open stays where it is and is just given
        // the file again.
        podglad->obok(glowne_.frameGeometry());
        return podglad;
    })->pokaz(plikPomocy_);
}

void Okna::pokazGlowne() {
    // show() alone would leave a minimized window minimized.
    if (glowne_.isMinimized()) {
        glowne_.showNormal();
    }
    glowne_.show();
    glowne_.raise();
    glowne_.activateWindow();
}

void Okna::ustawSkrotGlobalny(SkrotGlobalny& skrot) {
    skrot_ = &skrot;
    dzialania_.sluchaj(skrot);
}

void Okna::pokazWczytanie(const Dzialania::WczytanieListy& wynik) {
    // The slot connected in polaczZawody runs before trigger() returns, so the lookup below finds
    // the window. This needs the action enabled, as a disabled one does not fire.
    dzialania_.listaStartowa->trigger();
    otwarte<FrmListaStartowa>()->pokazWczytanie(wynik);
}

} // namespace czasomer
