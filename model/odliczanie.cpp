#include "odliczanie.h"

#include <QTimer>

#include <algorithm>

namespace czasomer::ui {

namespace {

// A timer may fire a little before its moment: within this it is the moment.
constexpr std::int64_t Tolerancja = 2'000'000;
// A tone asked for later than this after its moment (the program was held
// up) is not played: it would mislead.
constexpr std::int64_t NajpozniejszySygnal = 150'000'000;

} // namespace

Odliczanie::Odliczanie(const ModelPrzebiegu& model, QObject* rodzic)
    : QObject(rodzic), model_(model), timer_(new QTimer(this)) {
    timer_->setSingleShot(true);
    timer_->setTimerType(Qt::PreciseTimer);
    connect(timer_, &QTimer::timeout, this, &Odliczanie::tyknijTeraz);
    connect(&model_, &ModelPrzebiegu::zapisy, this, &Odliczanie::pokazZapisy);
    connect(&model_, &ModelPrzebiegu::zatrzymany, this, &Odliczanie::przelicz);
    connect(&model_, &ModelPrzebiegu::listaZmieniona, this, &Odliczanie::przelicz);
    connect(&model_, &ModelPrzebiegu::statusZmieniony, this, &Odliczanie::przelicz);
}

void Odliczanie::wlacz(bool wlaczone) {
    if (wlaczone == wlaczone_) {
        return;
    }
    wlaczone_ = wlaczone;
    if (!wlaczone_) {
        timer_->stop();
        return;
    }
    przelicz();
}

// Splits alone leave the line as it was: only a start, a late start, or
// records changed in place or taken away read it again.
void Odliczanie::pokazZapisy(const ZmianaZapisow& z) {
    if (!wlaczone_) {
        return;
    }
    const auto& s = model_.pomiar().Szczegoly();
    const bool splity =
        z.dopisane && !z.nowe &&
        std::none_of(s.begin() + std::min<std::size_t>(std::size_t(z.od), s.size()), s.end(),
                     [](const SzczegolyRekordu& r) { return r.start || startuje(r); });
    if (!splity) {
        przelicz();
    }
}

void Odliczanie::przelicz() {
    if (!wlaczone_) {
        return;
    }
    linia_.przelicz(model_.meta(), model_.przebieg().lista());
    // The moments ahead found again, from the starts as they now are.
    zmiana_.reset();
    sygnal_.reset();
    tyknijTeraz();
}

void Odliczanie::tyknijTeraz() {
    tyknij(nanosekundy(model_.pomiar().Teraz().monotoniczny));
}

void Odliczanie::tyknij(std::int64_t terazNs) {
    if (!wlaczone_) {
        return;
    }
    // The tone ahead of its moment, and what is shown at its moment.
    if (sygnal_ && terazNs + Tolerancja >= *sygnal_ - wyprzedzenieNs_) {
        const LiniaStartu::Stan s = linia_.stan(*sygnal_);
        const std::int64_t moment = *sygnal_;
        sygnal_.reset();
        zagrany_ = moment;
        if (s.sygnal >= 0 && terazNs - (moment - wyprzedzenieNs_) <= NajpozniejszySygnal) {
            emit sygnal(s.sygnal);
        }
    }
    const bool naZmianie = zmiana_ && terazNs + Tolerancja >= *zmiana_;
    const std::int64_t odczyt = naZmianie ? std::max(terazNs, *zmiana_) : terazNs;
    const LiniaStartu::Stan teraz = linia_.stan(odczyt);
    if (teraz != stan_) {
        stan_ = teraz;
        emit zmiana();
    }
    nastaw(odczyt);
}

void Odliczanie::nastaw(std::int64_t terazNs) {
    zmiana_ = linia_.nastepnaZmiana(terazNs);
    if (!sygnal_) {
        // The next moment with a tone at or after the next change.
        for (auto m = zmiana_; m; m = linia_.nastepnaZmiana(*m)) {
            if (linia_.stan(*m).sygnal >= 0 && (!zagrany_ || *m > *zagrany_)) {
                sygnal_ = m;
                break;
            }
            if (*m - terazNs > 2 * LiniaStartu::Sekunda) {
                break; // found again nearer the time
            }
        }
    }
    std::optional<std::int64_t> cel = zmiana_;
    if (sygnal_) {
        cel = std::min(cel.value_or(*sygnal_), *sygnal_ - wyprzedzenieNs_);
    }
    if (!cel) {
        timer_->stop();
        return;
    }
    const std::int64_t odczytNs = nanosekundy(model_.pomiar().Teraz().monotoniczny);
    const std::int64_t ms = std::max<std::int64_t>(0, (*cel - odczytNs + 999'999) / 1'000'000);
    timer_->start(int(std::min<std::int64_t>(ms, 60'000)));
}

} // namespace czasomer::ui
