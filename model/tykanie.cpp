#include "tykanie.h"

#include "core/formatowanie.h"
#include "zmiana_zegara.h"

#include <QTimer>

#include <algorithm>
#include <cmath>

namespace czasomer::ui {

Tykanie::Tykanie(ModelPrzebiegu& model, QObject* rodzic)
    : QObject(rodzic), model_(model), timer_(new QTimer(this)) {
    timer_->setObjectName(QStringLiteral("Timer1"));
    timer_->setSingleShot(true);
    timer_->setTimerType(Qt::PreciseTimer);
    connect(timer_, &QTimer::timeout, this, &Tykanie::tyknij);
    connect(new ZmianaZegara(this), &ZmianaZegara::zmieniony, this, &Tykanie::tyknij);
    connect(&model_, &ModelPrzebiegu::zapisy, this, &Tykanie::pokazZapisy);
    tyknij();
}

void Tykanie::tyknij() {
    const Odczyt teraz = model_.pomiar().Teraz();
    model_.tyknij(teraz);
    // The clock's text changes at the next whole second of the wall clock.
    double doZmiany = std::floor(teraz.czasDnia) + 1 - teraz.czasDnia;
    if (model_.trwa()) {
        const double odStartu = model_.odStartu();
        doZmiany = std::min(
            doZmiany,
            nastepnaZmianaTekstu(odStartu, WzorSekundGrupowany, model_.ustawienia()) - odStartu);
    }
    // Never early, for a timer that fires before the change would only fire
    // again; the moment found is exact to within a microsecond.
    const auto ms = static_cast<int>(std::ceil(doZmiany * 1000 - 0.01));
    timer_->start(std::clamp(ms, 1, 1000));
}

// A run started counts its elapsed time from the next tick; a mended one
// going on shows its elapsed time again.
void Tykanie::pokazZapisy(const ZmianaZapisow& zmiana) {
    const Pomiar& pomiar = model_.pomiar();
    const bool start = zmiana.dopisane && !zmiana.nowe && pomiar.Szczegoly().back().start;
    const bool naprawiony = !zmiana.dopisane && !zmiana.nowe && pomiar.PomiarTrwa();
    if (start || naprawiony) {
        timer_->start(0);
    }
}

} // namespace czasomer::ui
