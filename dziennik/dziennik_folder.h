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

// The journal folder, held open: every file in it is reached through the
// folder itself, never through a symbolic link put in its place.
class FolderDziennikow {
public:
    // Opens `sciezka`; with `utworz`, creates it (and the folders above it) if
    // missing. Refused, with the reason in Polish in `blad`: a symbolic link,
    // not a folder, a folder of another user. A folder that others may enter
    // is closed to them (0700). Empty without a word where `utworz` is not
    // given and the folder does not exist.
    static std::shared_ptr<FolderDziennikow> otworz(const std::string& sciezka, bool utworz,
                                                    std::string& blad);
    explicit FolderDziennikow(int fd, std::string sciezka)
        : fd_(fd), sciezka_(std::move(sciezka)) {}
    ~FolderDziennikow();
    FolderDziennikow(const FolderDziennikow&) = delete;
    FolderDziennikow& operator=(const FolderDziennikow&) = delete;

    int fd() const { return fd_; }
    const std::string& sciezka() const { return sciezka_; }
    // Brings the folder's own entries (a new name, a name gone) to the disk.
    void utrwal() const;

private:
    int fd_;
    std::string sciezka_;
};

// Creates a journal for this run in the folder, locked, and brings its name
// to the disk; empty, with the reason in `blad`, when that cannot be done.
std::unique_ptr<Dziennik> utworzDziennik(const FolderDziennikow& folder, std::string& blad);
// The same in the folder at `folder`, created if missing.
std::unique_ptr<Dziennik> utworzDziennik(const std::string& folder, std::string& blad);

// A journal of a run that has ended, held locked while it is looked at, so
// that a second copy starting at the same time leaves it alone.
class ZakonczonyDziennik {
public:
    ZakonczonyDziennik(int fd, std::shared_ptr<const FolderDziennikow> folder, std::string nazwa)
        : fd_(fd), folder_(std::move(folder)), nazwa_(std::move(nazwa)) {}
    ZakonczonyDziennik(ZakonczonyDziennik&& inny) noexcept;
    ZakonczonyDziennik(const ZakonczonyDziennik&) = delete;
    ZakonczonyDziennik& operator=(const ZakonczonyDziennik&) = delete;
    ZakonczonyDziennik& operator=(ZakonczonyDziennik&&) = delete;
    ~ZakonczonyDziennik();

    std::string sciezka() const;
    int fd() const { return fd_; }
    void usun();
    // Keeps it aside as "dziennik-YYYY-MM-DD-HHMMSS.txt" in the same folder,
    // for good: its records may still be wanted.
    bool odloz();
    // Keeps it aside as "odrzucony-YYYY-MM-DD-HHMMSS.txt", the user having
    // declined its records; of such files only the newest NajwiecejOdrzuconych stay.
    bool odrzuc();

private:
    bool przeniesJako(const std::string& przedrostek);

    int fd_;
    std::shared_ptr<const FolderDziennikow> folder_;
    std::string nazwa_;
};

inline constexpr std::size_t NajwiecejOdrzuconych = 10;

// The journals in the folder whose programs have ended, oldest first.
std::vector<ZakonczonyDziennik>
zakonczoneDzienniki(const std::shared_ptr<const FolderDziennikow>& folder);
// The same in the folder at `folder`; none where it does not exist.
std::vector<ZakonczonyDziennik> zakonczoneDzienniki(const std::string& folder);

} // namespace czasomer
