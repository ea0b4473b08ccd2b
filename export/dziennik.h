#pragma once

#include "core/opcje.h"
#include "core/pomiar.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace czasomer {

// The journal of one run of the program (its lines: dziennik_wiersze.h):
// every record, stop, clear, change of the options or of the save folder and
// every successful save. Lines are written and flushed to the disk with
// fdatasync by a thread of the journal's own, so that a press never waits for
// the disk; each reaches the disk a few milliseconds after it was handed over.
// The file stays locked (flock) while its program runs: a journal that can be
// locked belongs to a run that has ended. utworzDziennik (dziennik_folder.h)
// makes one.
class Dziennik {
public:
    // Takes an open, locked file with nothing in it, and writes its header.
    Dziennik(int fd, std::string sciezka);
    ~Dziennik(); // everything handed over is on the disk before it returns

    Dziennik(const Dziennik&) = delete;
    Dziennik& operator=(const Dziennik&) = delete;

    void rekord(float czasDnia, float interwal, const SzczegolyRekordu& s);
    void zatrzymanie();
    void wyczyszczenie();
    void opcje(const OpcjeZapisu& o);
    void folder(const std::string& sciezka);
    // How many records the journal has seen: what a save asked for now holds.
    std::uint64_t numer() const { return numer_; }
    void zapis(std::uint64_t numer);
    // Records in the store that no save holds.
    std::uint64_t niezapisane() const;

    // Waits until every line handed over is on the disk; false if writing failed.
    bool oproznij();
    // Removes the file (when nothing in it needs keeping).
    void usun();
    const std::string& sciezka() const { return sciezka_; }

private:
    void dopisz(std::string linia);
    void pisz();

    int fd_;
    std::string sciezka_;
    std::uint64_t numer_ = 0;
    std::uint64_t numerWyczyszczenia_ = 0;
    std::uint64_t numerZapisu_ = 0;

    std::mutex mutex_;
    std::condition_variable zmiana_;
    std::vector<std::string> kolejka_;
    std::uint64_t oddane_ = 0;   // lines handed over
    std::uint64_t zapisane_ = 0; // lines on the disk
    bool blad_ = false;
    bool koniec_ = false;
    std::thread watek_;
};

} // namespace czasomer
