/*
 * Appends lines to a file through a thread of its own: the event methods build a line and pass it
 * to dopisz(), which queues it under mutex_, and pisz() writes and flushes the queue, so that
 * callers do not wait for the disk. A failed try cuts the file back to its last flushed length,
 * and its lines stay in memory for the next. The save counters and the grouping state are outside
 * the mutex, so calls that append must not overlap.
 */
#include "dziennik.h"

#include "dziennik_wiersze.h"

#include <algorithm>
#include <cerrno>
#include <pthread.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace czasomer {

Dziennik::Dziennik(int fd, std::string sciezka, int folder, Utrwalanie utrwal,
                   std::chrono::milliseconds grupa)
    : fd_(fd), sciezka_(std::move(sciezka)), folder_(folder),
      utrwal_(utrwal ? std::move(utrwal) : Utrwalanie(::fdatasync)), grupa_(grupa) {
    watek_ = std::thread([this] { pisz(); });
    // Named, so that a process list or a profiler tells it from the others.
    pthread_setname_np(watek_.native_handle(), "dziennik");
    dopisz(wiersz::naglowek());
}

Dziennik::~Dziennik() {
    {
        std::lock_guard blokada(mutex_);
        koniec_ = true;
    }
    // The writer makes a last try at what is still queued, flush included; it uses fd_, so the
    // descriptors are closed after the join.
    zmiana_.notify_all();
    watek_.join();
    if (fd_ >= 0) {
        ::close(fd_);
    }
    if (folder_ >= 0) {
        ::close(folder_);
    }
}

void Dziennik::zacznijRazem() {
    ++razem_;
}

// Groups may nest: the outermost end hands the lines over as one entry, so they go into the same
// try and are cut off together if it fails.
void Dziennik::skonczRazem() {
    if (--razem_ == 0 && !razemLinie_.empty()) {
        std::string linie;
        linie.swap(razemLinie_);
        dopisz(std::move(linie));
    }
}

void Dziennik::dopisz(std::string linia) {
    if (razem_ > 0) {
        razemLinie_ += linia;
        return;
    }
    {
        std::lock_guard blokada(mutex_);
        kolejka_.push_back(std::move(linia));
        ++oddane_;
    }
    zmiana_.notify_all();
}

// Writes the part of zalegle beyond zapisane_ and, with utrwal, flushes; returns 0 or an errno
// value. Until a flush or a failure, each call must pass the same text, lengthened at its end:
// after 100 bytes written, a call with 140 writes the last 40.
int Dziennik::sprobuj(const std::string& zalegle, bool utrwal) {
    std::string_view reszta = std::string_view(zalegle).substr(zapisane_);
    // After a fragment that could not be cut off, the lines start afresh.
    std::string zNowaLinia;
    if (nowaLinia_ && zapisane_ == 0) {
        zNowaLinia.push_back('\n');
        zNowaLinia.append(reszta);
        reszta = zNowaLinia;
    }
    while (!reszta.empty()) {
        const ssize_t n = ::write(fd_, reszta.data(), reszta.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return cofnij(n < 0 ? errno : EIO);
        }
        reszta.remove_prefix(std::size_t(n));
    }
    zapisane_ = zalegle.size();
    if (!utrwal) {
        return 0;
    }
    if (utrwal_(fd_) != 0) {
        return cofnij(errno);
    }
    // The file ends where the lines end; only after a fragment that could
    // not be cut off is its length not known here.
    struct stat st {};
    dobre_ = nowaLinia_ && ::fstat(fd_, &st) == 0 ? std::uint64_t(st.st_size) : dobre_ + zapisane_;
    zapisane_ = 0;
    nowaLinia_ = false;
    return 0;
}

int Dziennik::cofnij(int kod) {
    // Whatever part of the lines due reached the file goes: they are written
    // whole with the next try.
    nowaLinia_ = ::ftruncate(fd_, off_t(dobre_)) != 0;
    zapisane_ = 0;
    return kod;
}

void Dziennik::pisz() {
    using Zegar = std::chrono::steady_clock;
    std::string zalegle;       // lines handed over that are not on the disk
    std::uint64_t wToku = 0;   // of them, those handed over since the last try
    bool doUtrwalenia = false; // whether lines written wait for their flush
    Zegar::time_point wolno{}; // from when a flush may follow the one before
    std::unique_lock blokada(mutex_);
    for (;;) {
        const auto pora = [&] {
            return koniec_ || !kolejka_.empty() || (doUtrwalenia && czekajacy_ > 0);
        };
        // Lines written but not flushed have a deadline, wolno; after a failure there is none, and
        // the retry waits for new lines or the end.
        if (doUtrwalenia) {
            zmiana_.wait_until(blokada, wolno, pora);
        } else {
            zmiana_.wait(blokada, pora);
        }
        std::vector<std::string> partia;
        partia.swap(kolejka_);
        const bool koniec = koniec_;
        // With a grupa_ of 100 ms, lines coming 30 ms after a flush are written now and flushed 70
        // ms later, or sooner when oproznij() waits.
        const bool teraz = koniec || czekajacy_ > 0 || Zegar::now() >= wolno;
        blokada.unlock();
        for (const auto& l : partia) {
            zalegle += l;
        }
        wToku += partia.size();
        // New lines are written at once, and flushed at once too unless a
        // flush came less than grupa_ before; lines that failed wait for the
        // next ones.
        if (zalegle.empty() || (partia.empty() && !teraz)) {
            if (koniec) {
                return;
            }
            blokada.lock();
            continue;
        }
        const int kod = sprobuj(zalegle, teraz);
        if (teraz) {
            wolno = Zegar::now() + grupa_;
            if (kod == 0) {
                zalegle.clear();
            }
        }
        doUtrwalenia = kod == 0 && !teraz;
        if (koniec) {
            return;
        }
        blokada.lock();
        // Lines count as dealt with once flushed or failed, so oproznij() returns after an error
        // too; zeroing wToku keeps retried lines from counting twice.
        if (kod != 0 || teraz) {
            rozpatrzone_ += wToku;
            wToku = 0;
        }
        ustawBlad(blokada, kod);
    }
}

void Dziennik::ustawBlad(std::unique_lock<std::mutex>& blokada, int kod) {
    const bool zmiana = kod != blad_;
    blad_ = kod;
    // Copied under the lock and called without it, on the writer's thread, so the callback may
    // itself call blad(); it runs when the code changes, back to 0 included.
    const auto budzik = zmiana ? budzik_ : std::function<void()>();
    zmiana_.notify_all();
    if (budzik) {
        blokada.unlock();
        budzik();
        blokada.lock();
    }
}

int Dziennik::blad() const {
    std::lock_guard blokada(mutex_);
    return blad_;
}

void Dziennik::ustawBudzik(std::function<void()> budzik) {
    std::lock_guard blokada(mutex_);
    budzik_ = std::move(budzik);
}

// Raising czekajacy_ makes the writer flush without waiting out grupa_. Lines held by an open
// zacznijRazem() are not yet in oddane_ and are not waited for.
bool Dziennik::oproznij() {
    std::unique_lock blokada(mutex_);
    ++czekajacy_;
    zmiana_.notify_all();
    zmiana_.wait(blokada, [this] { return rozpatrzone_ == oddane_; });
    --czekajacy_;
    return blad_ == 0;
}

void Dziennik::rekord(float czasDnia, float interwal, const SzczegolyRekordu& s) {
    ++numer_;
    dopisz(wiersz::rekord(czasDnia, interwal, s));
}

void Dziennik::zatrzymanie() {
    dopisz(wiersz::zatrzymanie());
}

void Dziennik::wyczyszczenie() {
    // After this niezapisane() gives 0 until the next change.
    numerWyczyszczenia_ = numer_;
    ostatniOpis_ = 0;
    dopisz(wiersz::wyczyszczenie());
}

void Dziennik::usuniecie(std::uint64_t id) {
    ++numer_;
    dopisz(wiersz::usuniecie(id));
}

void Dziennik::wstawienie(const Rekord& r) {
    ++numer_;
    dopisz(wiersz::wstawienie(r));
}

void Dziennik::opis(std::uint64_t id, const std::string& tekst) {
    ostatniOpis_ = ++numerOpisu_;
    dopisz(wiersz::opis(id, tekst));
}

void Dziennik::wznowienie() {
    dopisz(wiersz::wznowienie());
}

void Dziennik::zapisCsv(std::uint64_t numerOpisu) {
    numerZapisuCsv_ = std::max(numerZapisuCsv_, numerOpisu);
    dopisz(wiersz::zapisCsv(numerOpisu));
}

void Dziennik::zapis(std::uint64_t numer) {
    numerZapisu_ = std::max(numerZapisu_, numer);
    dopisz(wiersz::zapis(numer));
}

// Description changes count as one together: with numer_ at 5, a save at 3 and a description newer
// than the CSV's, the result is 2 + 1 = 3. A number above numer_ given to zapis() would wrap the
// subtraction.
std::uint64_t Dziennik::niezapisane() const {
    return numer_ - std::max(numerZapisu_, numerWyczyszczenia_) +
           (ostatniOpis_ > numerZapisuCsv_ ? 1 : 0);
}

void Dziennik::opcje(const OpcjeZapisu& o) {
    dopisz(wiersz::opcje(o));
}

void Dziennik::folder(const std::string& sciezka) {
    dopisz(wiersz::folder(sciezka));
}

void Dziennik::cel(std::optional<std::int32_t> sekund) {
    dopisz(wiersz::cel(sekund));
}

void Dziennik::numer(std::uint64_t id, std::uint32_t numer) {
    ostatniOpis_ = ++numerOpisu_;
    dopisz(wiersz::numer(id, numer));
}

void Dziennik::spozniony(std::uint64_t id, std::uint32_t numer) {
    ostatniOpis_ = ++numerOpisu_;
    dopisz(wiersz::spozniony(id, numer));
}

void Dziennik::zrodlo(std::uint64_t id, std::uint32_t zrodlo) {
    ostatniOpis_ = ++numerOpisu_;
    dopisz(wiersz::zrodlo(id, zrodlo));
}

void Dziennik::pomocnik(const std::string& id) {
    dopisz(wiersz::pomocnik(id));
}

void Dziennik::fala(std::uint64_t id, const std::vector<std::string>& kategorie) {
    ostatniOpis_ = ++numerOpisu_;
    dopisz(wiersz::fala(id, kategorie));
}

void Dziennik::lista(const ListaStartowa& lista) {
    if (!lista_) {
        dopisz(wiersz::listaCala(lista));
    } else {
        // Later lists go out as differences from lista_, the copy of the one before.
        for (std::string& linia : wiersz::zmianaListy(*lista_, lista)) {
            dopisz(std::move(linia));
        }
    }
    lista_ = lista;
}

void Dziennik::usun() {
    oproznij();
    if (folder_ < 0) {
        ::unlink(sciezka_.c_str());
        return;
    }
    // The name is looked up in the open directory, whose flush makes the removal last. Without a
    // slash, npos + 1 wraps to 0 and the whole path is the name.
    const std::string nazwa = sciezka_.substr(sciezka_.rfind('/') + 1);
    if (::unlinkat(folder_, nazwa.c_str(), 0) == 0) {
        ::fsync(folder_);
    }
}

} // namespace czasomer
