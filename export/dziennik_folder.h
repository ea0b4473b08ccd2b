#pragma once

#include "dziennik.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace czasomer {

// Where the journals live: $XDG_STATE_HOME/czasomer, or ~/.local/state/czasomer;
// empty without either.
std::string folderDziennikow();

// Creates a journal for this run in `folder` (created if missing), locked;
// empty, with the reason in `blad`, when that cannot be done.
std::unique_ptr<Dziennik> utworzDziennik(const std::string& folder, std::string& blad);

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

} // namespace czasomer
