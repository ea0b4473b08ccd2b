/*
 * Hands saves from the caller to one writing thread through Stan, whose mutex guards the queue,
 * the results and the flags. zlec puts a request at the back of czekajace; pracuj takes it from
 * the front, writes it and leaves the result in wykonane for odbierz. A single condition variable
 * serves both the writer waiting for work and dokoncz waiting for quiet, hence notify_all.
 */
#include "kolejka_zapisow.h"

#include <utility>

namespace czasomer {

KolejkaZapisow::KolejkaZapisow(Zapisujacy zapisujacy, std::function<void()> budzik)
    : stan_(std::make_shared<Stan>()) {
    stan_->zapisujacy = std::move(zapisujacy);
    stan_->budzik = std::move(budzik);
    // The thread gets its own shared_ptr and not this, so Stan stays alive after a detach. Both
    // functions are set before the thread starts, which is why no lock is needed above.
    watek_ = std::thread([stan = stan_] { pracuj(stan); });
}

KolejkaZapisow::~KolejkaZapisow() {
    // Whoever waited already in vain is not kept waiting a second time.
    const bool dokonczone = dokoncz(czekanoNaDarmo_ ? std::chrono::milliseconds(0) : NaKoniec);
    {
        std::lock_guard blokada(stan_->mutex);
        // Requests still waiting are not dropped: pracuj returns only once czekajace is empty.
        // With budzik emptied, a save finished later calls nobody.
        stan_->koniec = true;
        stan_->budzik = {};
    }
    stan_->zmiana.notify_all();
    if (dokonczone) {
        watek_.join();
    } else {
        watek_.detach();
    }
}

void KolejkaZapisow::ustawBudzik(std::function<void()> budzik) {
    std::lock_guard blokada(stan_->mutex);
    stan_->budzik = std::move(budzik);
}

void KolejkaZapisow::zlec(ZlecenieZapisu zlecenie) {
    {
        std::lock_guard blokada(stan_->mutex);
        stan_->czekajace.push_back(std::move(zlecenie));
    }
    stan_->zmiana.notify_all();
}

std::vector<WykonanyZapis> KolejkaZapisow::odbierz() {
    std::lock_guard blokada(stan_->mutex);
    return std::exchange(stan_->wykonane, {});
}

bool KolejkaZapisow::dokoncz(std::chrono::milliseconds najdluzej) {
    std::unique_lock blokada(stan_->mutex);
    // An empty czekajace is not enough, since the request being written has already left it; pisze
    // covers that time. A wait of 0 ms just checks the state.
    czekanoNaDarmo_ = !stan_->zmiana.wait_for(
        blokada, najdluzej, [this] { return stan_->czekajace.empty() && !stan_->pisze; });
    return !czekanoNaDarmo_;
}

void KolejkaZapisow::pracuj(const std::shared_ptr<Stan>& stan) {
    std::unique_lock blokada(stan->mutex);
    for (;;) {
        stan->zmiana.wait(blokada, [&stan] { return stan->koniec || !stan->czekajace.empty(); });
        if (stan->czekajace.empty()) {
            return; // the end, and everything written
        }
        ZlecenieZapisu z = std::move(stan->czekajace.front());
        stan->czekajace.pop_front();
        stan->pisze = true;
        // Writing without the lock lets zlec and odbierz go on during a slow save.
        blokada.unlock();
        WynikZapisu wynik = stan->zapisujacy(z.sciezka, z.bajty);
        WykonanyZapis w{z.rodzaj, std::move(z.sciezka), z.obejmuje, std::move(wynik)};
        blokada.lock();
        // The result is stored under the same lock that clears pisze, so after dokoncz returns
        // true odbierz finds it.
        stan->wykonane.push_back(std::move(w));
        stan->pisze = false;
        // Copied under the lock but called without it, so budzik may call odbierz or zlec, which
        // lock the same mutex.
        const auto budzik = stan->budzik;
        stan->zmiana.notify_all();
        if (budzik) {
            blokada.unlock();
            budzik();
            blokada.lock();
        }
    }
}

} // namespace czasomer
