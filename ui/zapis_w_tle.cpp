#include "zapis_w_tle.h"

#include <QCoreApplication>

#include <utility>

namespace czasomer::ui {

ZapisWTle::ZapisWTle(QObject* rodzic) : QObject(rodzic) {}

ZapisWTle::~ZapisWTle() {
    // A save under way finishes; its message is no longer shown. A waiting
    // one is written too, since the user asked for it.
    if (watek_.joinable()) {
        watek_.join();
    }
    if (czekajacy_) {
        zapiszAtomowo(czekajacy_->sciezka, czekajacy_->bajty);
    }
}

void ZapisWTle::dokoncz() {
    while (trwa_) {
        watek_.join();
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    }
}

void ZapisWTle::zapisz(std::string sciezka, std::string bajty) {
    Zlecenie zlecenie{std::move(sciezka), std::move(bajty)};
    if (trwa_) {
        czekajacy_ = std::move(zlecenie);
        return;
    }
    rozpocznij(std::move(zlecenie));
}

void ZapisWTle::rozpocznij(Zlecenie zlecenie) {
    if (watek_.joinable()) {
        watek_.join(); // long done: its result has been delivered
    }
    trwa_ = true;
    watek_ = std::thread([this, z = std::move(zlecenie)] {
        const WynikZapisu wynik = zapiszAtomowo(z.sciezka, z.bajty);
        QMetaObject::invokeMethod(
            this, [this, s = z.sciezka, wynik] { poZapisie(s, wynik); }, Qt::QueuedConnection);
    });
}

void ZapisWTle::poZapisie(const std::string& sciezka, const WynikZapisu& wynik) {
    trwa_ = false;
    emit zakonczony(sciezka, wynik);
    if (czekajacy_ && !trwa_) {
        Zlecenie nastepny = std::move(*czekajacy_);
        czekajacy_.reset();
        rozpocznij(std::move(nastepny));
    }
}

} // namespace czasomer::ui
