#include "zapis_pliku.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace czasomer {

namespace {

WynikZapisu blad(int kod) {
    WynikZapisu w;
    switch (kod) {
    case ENOENT:
    case ENOTDIR:
        w.blad = BladZapisu::FolderNieIstnieje;
        break;
    case EACCES:
    case EPERM:
        w.blad = BladZapisu::BrakUprawnien;
        break;
    case EROFS:
        w.blad = BladZapisu::TylkoDoOdczytu;
        break;
    case ENOSPC:
    case EDQUOT:
        w.blad = BladZapisu::BrakMiejsca;
        break;
    default:
        w.blad = BladZapisu::Inny;
        break;
    }
    w.kod = kod;
    w.opisSystemu = std::system_category().message(kod);
    return w;
}

std::string folderPliku(const std::string& sciezka) {
    const auto ukosnik = sciezka.rfind('/');
    if (ukosnik == std::string::npos) {
        return ".";
    }
    return ukosnik == 0 ? std::string("/") : sciezka.substr(0, ukosnik);
}

// All of bajty at offset `od`, whatever size each write takes.
bool zapiszOd(int fd, std::string_view bajty, off_t od) {
    while (!bajty.empty()) {
        const ssize_t n = ::pwrite(fd, bajty.data(), bajty.size(), od);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bajty.remove_prefix(std::size_t(n));
        od += off_t(n);
    }
    return true;
}

mode_t trybNowegoPliku() {
    const mode_t maska = ::umask(0);
    ::umask(maska);
    return mode_t(0666) & ~maska;
}

constexpr std::string_view PrzedrostekTymczasowego = ".czasomer-";

// What a path names once its symbolic links are followed (at most 40, as the
// kernel allows); a link to a file not yet there names that file.
std::string cel(const std::string& sciezka) {
    std::string wynik = sciezka;
    for (int i = 0; i < 40; ++i) {
        struct stat st {};
        if (::lstat(wynik.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            break;
        }
        std::string dokad(PATH_MAX, '\0');
        const ssize_t n = ::readlink(wynik.c_str(), dokad.data(), dokad.size());
        if (n <= 0 || std::size_t(n) >= dokad.size()) {
            break;
        }
        dokad.resize(std::size_t(n));
        wynik = dokad.front() == '/' ? dokad : folderPliku(wynik) + "/" + dokad;
    }
    return wynik;
}

// Removes what interrupted saves of this program left in the folder: its
// temporary files that no save holds locked, and that are more than a minute old.
void usunPozostalosci(const std::string& folder) {
    DIR* d = ::opendir(folder.c_str());
    if (!d) {
        return;
    }
    const std::time_t granica = std::time(nullptr) - 60;
    while (const dirent* w = ::readdir(d)) {
        const std::string_view nazwa = w->d_name;
        if (!nazwa.starts_with(PrzedrostekTymczasowego) ||
            nazwa.size() != PrzedrostekTymczasowego.size() + 6) {
            continue;
        }
        const std::string sciezka = folder + "/" + std::string(nazwa);
        const int fd = ::open(sciezka.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        struct stat st {};
        if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_mtime < granica &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            ::unlink(sciezka.c_str());
        }
        if (fd >= 0) {
            ::close(fd);
        }
    }
    ::closedir(d);
}

// Where no new file can be made in the folder but the file itself may be
// written: written over in place. The part beyond the old end goes first, so
// that a full disk is found while the old bytes are still all there (and the
// file is cut back to its old length); only then is the old part written over.
WynikZapisu zapiszWMiejscu(const std::string& sciezka, std::string_view bajty) {
    const int fd = ::open(sciezka.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return blad(errno);
    }
    struct stat st {};
    int kod = 0;
    if (::fstat(fd, &st) != 0) {
        kod = errno;
    } else if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        WynikZapisu w = blad(EINVAL);
        w.blad = BladZapisu::NieJestPlikiem;
        return w;
    }
    const auto stara = std::size_t(st.st_size);
    if (kod == 0 && bajty.size() > stara &&
        (!zapiszOd(fd, bajty.substr(stara), off_t(stara)) || ::fsync(fd) != 0)) {
        kod = errno;
        [[maybe_unused]] const int t = ::ftruncate(fd, off_t(stara));
    } else if (kod == 0 && (!zapiszOd(fd, bajty.substr(0, std::min(stara, bajty.size())), 0) ||
                            ::ftruncate(fd, off_t(bajty.size())) != 0 || ::fsync(fd) != 0)) {
        kod = errno;
    }
    if (::close(fd) != 0 && kod == 0) {
        kod = errno;
    }
    return kod == 0 ? WynikZapisu{} : blad(kod);
}

void utrwalFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

namespace {

// Why the file at sciezka may not be replaced: a folder, not a regular file,
// or not to be written (a mode without write bits says so even to root).
std::optional<WynikZapisu> odmowaZastapienia(const std::string& sciezka, const struct stat& stary) {
    if (S_ISDIR(stary.st_mode)) {
        return blad(EISDIR);
    }
    if (!S_ISREG(stary.st_mode)) {
        WynikZapisu w = blad(EINVAL);
        w.blad = BladZapisu::NieJestPlikiem;
        return w;
    }
    if (::access(sciezka.c_str(), W_OK) != 0) {
        return blad(errno);
    }
    if ((stary.st_mode & 0222) == 0) {
        return blad(EACCES);
    }
    return std::nullopt;
}

// The bytes into the file beside, open as fd, then its owner, group and bits,
// then its new name: errno of the first step that failed, 0 for none.
int zapiszObok(int fd, const std::string& tymczasowy, const std::string& sciezka,
               std::string_view bajty, const struct stat* stary, bool dlaWlasciciela) {
    if (!zapiszOd(fd, bajty, 0) || ::fsync(fd) != 0) {
        return errno;
    }
    // The new file keeps the old one's owner and group (where the system lets
    // us give them) and then its permission bits, which a change of owner may clear.
    if (stary) {
        [[maybe_unused]] const int w = ::fchown(fd, stary->st_uid, stary->st_gid);
    }
    const mode_t prawa = dlaWlasciciela ? mode_t(0600)
                         : stary        ? stary->st_mode & 07777
                                        : trybNowegoPliku();
    if (::fchmod(fd, prawa) != 0 || ::rename(tymczasowy.c_str(), sciezka.c_str()) != 0) {
        return errno;
    }
    return 0;
}

WynikZapisu zapisz(const std::string& sciezkaPliku, std::string_view bajty, bool dlaWlasciciela) {
    const std::string sciezka = cel(sciezkaPliku);
    const std::string folder = folderPliku(sciezka);
    struct stat stary {};
    const bool istnieje = ::stat(sciezka.c_str(), &stary) == 0;
    if (istnieje) {
        if (auto odmowa = odmowaZastapienia(sciezka, stary)) {
            return *odmowa;
        }
    }
    usunPozostalosci(folder);
    std::string tymczasowy = (folder == "/" ? std::string() : folder) + "/" +
                             std::string(PrzedrostekTymczasowego) + "XXXXXX";
    const int fd = ::mkostemp(tymczasowy.data(), O_CLOEXEC);
    if (fd < 0) {
        const int kod = errno;
        return istnieje && (kod == EACCES || kod == EPERM) ? zapiszWMiejscu(sciezka, bajty)
                                                           : blad(kod);
    }
    // Locked while it is being written: no other save takes it for a leftover.
    ::flock(fd, LOCK_EX);
    int kod =
        zapiszObok(fd, tymczasowy, sciezka, bajty, istnieje ? &stary : nullptr, dlaWlasciciela);
    if (kod != 0) {
        ::unlink(tymczasowy.c_str());
    }
    if (::close(fd) != 0 && kod == 0) {
        kod = errno;
    }
    if (kod != 0) {
        return blad(kod);
    }
    // Make the new name itself durable; a failure here no longer endangers the data.
    utrwalFolder(folder);
    return {};
}

} // namespace

WynikZapisu zapiszAtomowo(const std::string& sciezka, std::string_view bajty) {
    return zapisz(sciezka, bajty, false);
}

WynikZapisu zapiszDlaWlasciciela(const std::string& sciezka, std::string_view bajty) {
    return zapisz(sciezka, bajty, true);
}

} // namespace czasomer
