/*
 * Turns each event of a run into a text line and queues it for a writer thread, which appends the
 * queue to the file in batches and syncs each batch. One mutex and one condition variable serve
 * both directions: new lines wake the writer, finished batches wake oproznij. The record counters
 * stay outside the mutex because the writer never touches them.
 */
#include "dziennik.h"

#include "dziennik_wiersze.h"

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <unistd.h>

namespace czasomer {

Dziennik::Dziennik(int fd, std::string sciezka) : fd_(fd), sciezka_(std::move(sciezka)) {
    watek_ = std::thread([this] { pisz(); });
    dopisz(wiersz::naglowek());
}

Dziennik::~Dziennik() {
    {
        std::lock_guard blokada(mutex_);
        // Set under the mutex, or pisz could check its condition, miss the wake-up and leave join
        // waiting forever.
        koniec_ = true;
    }
    zmiana_.notify_all();
    watek_.join();
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

void Dziennik::dopisz(std::string linia) {
    {
        std::lock_guard blokada(mutex_);
        kolejka_.push_back(std::move(linia));
        ++oddane_;
    }
    zmiana_.notify_all();
}

void Dziennik::pisz() {
    std::unique_lock blokada(mutex_);
    for (;;) {
        zmiana_.wait(blokada, [this] { return koniec_ || !kolejka_.empty(); });
        if (kolejka_.empty()) {
            return; // koniec_, and everything written
        }
        std::vector<std::string> partia;
        partia.swap(kolejka_);
        // The disk is slow, so dopisz can go on queueing meanwhile; those lines form the next
        // batch.
        blokada.unlock();
        std::string bajty;
        for (const auto& l : partia) {
            bajty += l;
        }
        bool udany = true;
        for (std::string_view reszta = bajty; !reszta.empty();) {
            const ssize_t n = ::write(fd_, reszta.data(), reszta.size());
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                udany = false;
                break;
            }
            reszta.remove_prefix(std::size_t(n));
        }
        udany = udany && ::fdatasync(fd_) == 0;
        blokada.lock();
        // A failed batch counts too, otherwise oproznij would wait forever; blad_ then stays set
        // for good.
        zapisane_ += partia.size();
        blad_ = blad_ || !udany;
        zmiana_.notify_all();
    }
}

bool Dziennik::oproznij() {
    std::unique_lock blokada(mutex_);
    zmiana_.wait(blokada, [this] { return zapisane_ == oddane_; });
    return !blad_;
}

void Dziennik::rekord(float czasDnia, float interwal, const SzczegolyRekordu& s) {
    ++numer_;
    dopisz(wiersz::rekord(czasDnia, interwal, s));
}

void Dziennik::zatrzymanie() {
    dopisz(wiersz::zatrzymanie());
}

void Dziennik::wyczyszczenie() {
    numerWyczyszczenia_ = numer_;
    dopisz(wiersz::wyczyszczenie());
}

void Dziennik::zapis(std::uint64_t numer) {
    numerZapisu_ = std::max(numerZapisu_, numer);
    dopisz(wiersz::zapis(numer));
}

std::uint64_t Dziennik::niezapisane() const {
    // With 5 records, a clear after 3 and a save of 4, this is 5 - 4 = 1.
    return numer_ - std::max(numerZapisu_, numerWyczyszczenia_);
}

void Dziennik::opcje(const OpcjeZapisu& o) {
    dopisz(wiersz::opcje(o));
}

void Dziennik::folder(const std::string& sciezka) {
    dopisz(wiersz::folder(sciezka));
}

void Dziennik::usun() {
    oproznij();
    ::unlink(sciezka_.c_str());
}

} // namespace czasomer
