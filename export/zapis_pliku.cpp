/*
 * Writes a whole file so that a reader of the path finds the old bytes or the new ones, not a
 * mixture. zapiszAtomowo keeps the first errno of its steps, and blad turns it into a kind of
 * failure with the system's text.
 */
#include "zapis_pliku.h"

#include <cerrno>
#include <fcntl.h>
#include <stdlib.h>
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
    w.opisSystemu = std::system_category().message(kod);
    return w;
}

// A bare "a.csv" lies in the current folder; "/a.csv" lies in the root, where cutting at the slash
// would leave an empty path.
std::string folderPliku(const std::string& sciezka) {
    const auto ukosnik = sciezka.rfind('/');
    if (ukosnik == std::string::npos) {
        return ".";
    }
    return ukosnik == 0 ? std::string("/") : sciezka.substr(0, ukosnik);
}

// write may take fewer bytes than asked or be interrupted by a signal, so the rest is offered
// again; on false, errno tells why.
bool zapiszWszystko(int fd, std::string_view bajty) {
    while (!bajty.empty()) {
        const ssize_t n = ::write(fd, bajty.data(), bajty.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bajty.remove_prefix(std::size_t(n));
    }
    return true;
}

// mkostemp makes its file for the owner alone; this is the mode an ordinary new file gets, 0644
// under a umask of 022. Reading the mask means setting it, hence the second call.
mode_t trybNowegoPliku() {
    const mode_t maska = ::umask(0);
    ::umask(maska);
    return mode_t(0666) & ~maska;
}

} // namespace

WynikZapisu zapiszAtomowo(const std::string& sciezka, std::string_view bajty) {
    const std::string folder = folderPliku(sciezka);
    // The temporary file shares the target's folder because rename cannot cross file systems.
    std::string tymczasowy = (folder == "/" ? std::string() : folder) + "/.czasomer-XXXXXX";
    const int fd = ::mkostemp(tymczasowy.data(), O_CLOEXEC);
    if (fd < 0) {
        return blad(errno);
    }
    int kod = 0;
    if (::fchmod(fd, trybNowegoPliku()) != 0 || !zapiszWszystko(fd, bajty) || ::fsync(fd) != 0) {
        kod = errno;
    }
    if (::close(fd) != 0 && kod == 0) {
        kod = errno;
    }
    if (kod == 0 && ::rename(tymczasowy.c_str(), sciezka.c_str()) != 0) {
        kod = errno;
    }
    if (kod != 0) {
        ::unlink(tymczasowy.c_str());
        return blad(kod);
    }
    // Make the new name itself durable; a failure here no longer endangers the data.
    const int fdFolderu = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fdFolderu >= 0) {
        ::fsync(fdFolderu);
        ::close(fdFolderu);
    }
    return {};
}

} // namespace czasomer
