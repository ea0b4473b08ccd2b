#pragma once

#include "core/opcje.h"

#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace czasomer {

// The journal of one run of the program: every press, stop, clear, change of
// the options or of the save folder and every successful save, appended as a
// line with its own checksum. Lines are written and flushed to the disk with
// fdatasync by a thread of the journal's own, so that a press never waits for
// the disk; each reaches the disk a few milliseconds after it was handed over.
// The file stays locked (flock) while its program runs: a journal that can be
// locked belongs to a run that has ended.
//
// The lines: a header "czasomer-dziennik 1", then
//   N <time of day> <interval>   a record, both 32-bit floats as 8 hex digits
//   Z                            the run stopped
//   W                            the store emptied
//   S <n>                        a save holding the records up to the n-th N line
//   O <six 0/1 flags>            the column options
//   F <hex bytes>                the save folder
// each followed by " #" and the line's FNV-1a checksum in 8 hex digits.
class Dziennik {
public:
    // Creates a journal for this run in `folder` (created if missing); empty,
    // with the reason in `blad`, when that cannot be done.
    static std::unique_ptr<Dziennik> utworz(const std::string& folder, std::string& blad);
    ~Dziennik(); // everything handed over is on the disk before it returns

    Dziennik(const Dziennik&) = delete;
    Dziennik& operator=(const Dziennik&) = delete;

    void nacisniecie(float czasDnia, float interwal);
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
    Dziennik(int fd, std::string sciezka);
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

// What a journal rebuilds: the record store, the latest interval, the options
// and the save folder, and how many of the records no save holds.
struct OdczytDziennika {
    bool przyjety = false; // false: not a journal, or unreadable; see uwaga
    std::vector<float> czasy;
    std::vector<float> interwaly;
    float interwal = 0;
    OpcjeZapisu opcje;
    std::string folder;
    bool jestFolder = false;
    std::size_t niezapisane = 0;
    std::time_t zmieniony = 0; // the file's last change
    std::string uwaga;         // what was refused or cut off, for the user
};

// Reads a journal. A torn last line (its program killed while writing) is
// dropped without a word; a damaged line, a value no program writes, or more
// than 32,767 records end the reading there, and uwaga says so. Files larger
// than NajwiekszyDziennik are refused.
inline constexpr std::size_t NajwiekszyDziennik = 64u << 20;
OdczytDziennika czytajDziennik(const std::string& sciezka);

// A journal of a run that has ended, held locked while it is looked at, so
// that a second copy starting at the same time leaves it alone.
class ZakonczonyDziennik {
public:
    ZakonczonyDziennik(int fd, std::string sciezka) : fd_(fd), sciezka_(std::move(sciezka)) {}
    ZakonczonyDziennik(ZakonczonyDziennik&& inny) noexcept;
    ZakonczonyDziennik(const ZakonczonyDziennik&) = delete;
    ZakonczonyDziennik& operator=(const ZakonczonyDziennik&) = delete;
    ZakonczonyDziennik& operator=(ZakonczonyDziennik&&) = delete;
    ~ZakonczonyDziennik();

    const std::string& sciezka() const { return sciezka_; }
    void usun();
    // Keeps it aside as "dziennik-YYYY-MM-DD-HHMMSS.txt" in the same folder,
    // and of such files only the newest NajwiecejOdlozonych.
    bool odloz();

private:
    int fd_;
    std::string sciezka_;
};

inline constexpr std::size_t NajwiecejOdlozonych = 10;

// The journals in `folder` whose programs have ended, oldest first.
std::vector<ZakonczonyDziennik> zakonczoneDzienniki(const std::string& folder);

// $XDG_STATE_HOME/czasomer, or ~/.local/state/czasomer; empty without either.
std::string folderDziennikow();

} // namespace czasomer
