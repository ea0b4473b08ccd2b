#include "kolejka_zapisow.h"

#include <utility>

namespace czasomer {

KolejkaZapisow::KolejkaZapisow(Zapisujacy zapisujacy, std::function<void()> budzik)
    : zapisujacy_(std::move(zapisujacy)), budzik_(std::move(budzik)) {
    watek_ = std::thread([this] { pracuj(); });
}

KolejkaZapisow::~KolejkaZapisow() {
    {
        std::lock_guard blokada(mutex_);
        koniec_ = true;
    }
    zmiana_.notify_all();
    watek_.join();
}

void KolejkaZapisow::ustawBudzik(std::function<void()> budzik) {
    std::lock_guard blokada(mutex_);
    budzik_ = std::move(budzik);
}

void KolejkaZapisow::zlec(ZlecenieZapisu zlecenie) {
    {
        std::lock_guard blokada(mutex_);
        czekajace_.push_back(std::move(zlecenie));
    }
    zmiana_.notify_all();
}

std::vector<WykonanyZapis> KolejkaZapisow::odbierz() {
    std::lock_guard blokada(mutex_);
    return std::exchange(wykonane_, {});
}

void KolejkaZapisow::dokoncz() {
    std::unique_lock blokada(mutex_);
    zmiana_.wait(blokada, [this] { return czekajace_.empty() && !pisze_; });
}

void KolejkaZapisow::pracuj() {
    std::unique_lock blokada(mutex_);
    for (;;) {
        zmiana_.wait(blokada, [this] { return koniec_ || !czekajace_.empty(); });
        if (czekajace_.empty()) {
            return; // koniec_, and everything written
        }
        ZlecenieZapisu z = std::move(czekajace_.front());
        czekajace_.pop_front();
        pisze_ = true;
        blokada.unlock();
        WynikZapisu wynik = zapisujacy_(z.sciezka, z.bajty);
        WykonanyZapis w{z.rodzaj, std::move(z.sciezka), z.obejmuje, std::move(wynik)};
        blokada.lock();
        wykonane_.push_back(std::move(w));
        pisze_ = false;
        const auto budzik = budzik_;
        zmiana_.notify_all();
        if (budzik) {
            blokada.unlock();
            budzik();
            blokada.lock();
        }
    }
}

} // namespace czasomer
