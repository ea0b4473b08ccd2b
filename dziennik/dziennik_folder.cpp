/*
 * Opens the journal folder, creates a locked journal in it for the running program, and finds the
 * journals that earlier runs left behind. Work on files goes through the folder's open descriptor
 * and a bare file name, so it stays with the folder that was checked when opened. The flock on a
 * journal tells whether its program still runs: utworzDziennik takes it, and zakonczoneDzienniki
 * returns only files on which it can take the lock itself. Each ZakonczonyDziennik keeps that lock
 * until destroyed, and meanwhile may be removed or renamed.
 */
#include "dziennik_folder.h"

#include "pliki/bledy.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace czasomer {

namespace {

constexpr std::string_view Przedrostek = "dziennik-";
constexpr std::string_view PrzedrostekOdrzuconego = "odrzucony-";
// The ending holds the state: zakonczoneDzienniki looks for .log alone, so a journal renamed to
// .txt is not offered again, though odloz() keeps the same beginning.
constexpr std::string_view KoniecBiezacego = ".log";
constexpr std::string_view KoniecOdlozonego = ".txt";

// Makes each prefix that ends before a slash or at the end: "/a/b" gives "/a", then "/a/b".
// Starting at 1 skips the empty prefix before a leading slash. After false the caller reads errno.
bool mkdirP(const std::string& folder) {
    for (std::size_t i = 1; i <= folder.size(); ++i) {
        if (i == folder.size() || folder[i] == '/') {
            const std::string czesc = folder.substr(0, i);
            if (::mkdir(czesc.c_str(), 0700) != 0 && errno != EEXIST) {
                return false;
            }
        }
    }
    return true;
}

// The names in the folder with the given beginning and end, sorted.
std::vector<std::string> pliki(const FolderDziennikow& folder, std::string_view poczatek,
                               std::string_view koniec) {
    std::vector<std::string> nazwy;
    // fdopendir takes over the descriptor it is given and closedir closes it, so it gets a copy
    // and the folder's own stays open.
    const int fd = ::fcntl(folder.fd(), F_DUPFD_CLOEXEC, 0);
    DIR* d = fd < 0 ? nullptr : ::fdopendir(fd);
    if (!d) {
        if (fd >= 0) {
            ::close(fd);
        }
        return nazwy;
    }
    ::rewinddir(d); // the copy shares its place in the listing with the folder's descriptor
    while (const dirent* w = ::readdir(d)) {
        const std::string_view nazwa = w->d_name;
        if (nazwa.starts_with(poczatek) && nazwa.ends_with(koniec)) {
            nazwy.emplace_back(nazwa);
        }
    }
    ::closedir(d);
    std::sort(nazwy.begin(), nazwy.end());
    return nazwy;
}

bool istnieje(const FolderDziennikow& folder, const std::string& nazwa) {
    struct stat st {};
    return ::fstatat(folder.fd(), nazwa.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

} // namespace

std::shared_ptr<FolderDziennikow> FolderDziennikow::otworz(const std::string& sciezka, bool utworz,
                                                           std::string& blad) {
    blad.clear();
    if (sciezka.empty()) {
        blad = "Nie ma folderu domowego.";
        return nullptr;
    }
    // The folders above it are the user's to arrange, links included.
    const auto ukosnik = sciezka.rfind('/');
    // For a path such as "/x" the slash is at 0 and there is nothing above to create.
    if (utworz &&
        ((ukosnik != std::string::npos && ukosnik > 0 && !mkdirP(sciezka.substr(0, ukosnik))) ||
         (::mkdir(sciezka.c_str(), 0700) != 0 && errno != EEXIST))) {
        blad = powodPoPolsku(errno);
        return nullptr;
    }
    const int fd = ::open(sciezka.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        // Kept before lstat, which may overwrite errno. The lstat only chooses the message; the
        // open has already refused the link.
        const int kod = errno;
        struct stat st {};
        if (::lstat(sciezka.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
            blad = "Folder dziennika jest dowiązaniem symbolicznym; program nie podąża za nim.";
        } else if (utworz || kod != ENOENT) {
            blad = powodPoPolsku(kod);
        }
        return nullptr;
    }
    // Asked of the open descriptor, not the path, so the owner and mode checked belong to the very
    // folder that is used.
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        blad = powodPoPolsku(errno);
        ::close(fd);
        return nullptr;
    }
    if (st.st_uid != ::geteuid()) {
        blad = "Folder dziennika należy do innego użytkownika.";
        ::close(fd);
        return nullptr;
    }
    // Any bit for the group or others counts: 0755 & 077 is 055, so the mode is narrowed, while
    // 0700 gives 0 and is left alone.
    if ((st.st_mode & 077) != 0) {
        ::fchmod(fd, 0700);
    }
    return std::make_shared<FolderDziennikow>(fd, sciezka);
}

FolderDziennikow::~FolderDziennikow() {
    ::close(fd_);
}

void FolderDziennikow::utrwal() const {
    ::fsync(fd_);
}

std::unique_ptr<Dziennik> utworzDziennik(const FolderDziennikow& folder, std::string& blad) {
    const auto teraz = std::chrono::system_clock::now().time_since_epoch();
    const std::string nazwa = std::string(Przedrostek) + std::to_string(::getpid()) + "-" +
                              std::to_string(std::chrono::nanoseconds(teraz).count()) +
                              std::string(KoniecBiezacego);
    // O_EXCL refuses a name already there instead of reusing its file. With O_APPEND each write
    // lands at the file's current end, also after the file has been cut back.
    const int fd = ::openat(folder.fd(), nazwa.c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        blad = powodPoPolsku(errno);
        return nullptr;
    }
    // The journal closes its folder descriptor by itself and may outlive `folder`, as it does in
    // the overload taking a path, so it needs its own copy.
    const int kopiaFolderu = ::fcntl(folder.fd(), F_DUPFD_CLOEXEC, 0);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || kopiaFolderu < 0) {
        blad = powodPoPolsku(errno);
        ::close(fd);
        if (kopiaFolderu >= 0) {
            ::close(kopiaFolderu);
        }
        ::unlinkat(folder.fd(), nazwa.c_str(), 0);
        return nullptr;
    }
    folder.utrwal();
    return std::make_unique<Dziennik>(fd, folder.sciezka() + "/" + nazwa, kopiaFolderu);
}

std::unique_ptr<Dziennik> utworzDziennik(const std::string& folder, std::string& blad) {
    const auto f = FolderDziennikow::otworz(folder, true, blad);
    return f ? utworzDziennik(*f, blad) : nullptr;
}

// The source is left with -1, so its destructor neither closes the descriptor nor lets go of the
// lock that now belongs to the new object.
ZakonczonyDziennik::ZakonczonyDziennik(ZakonczonyDziennik&& inny) noexcept
    : fd_(inny.fd_), folder_(std::move(inny.folder_)), nazwa_(std::move(inny.nazwa_)) {
    inny.fd_ = -1;
}

ZakonczonyDziennik::~ZakonczonyDziennik() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

std::string ZakonczonyDziennik::sciezka() const {
    return folder_->sciezka() + "/" + nazwa_;
}

void ZakonczonyDziennik::usun() {
    if (::unlinkat(folder_->fd(), nazwa_.c_str(), 0) == 0) {
        folder_->utrwal();
    }
}

bool ZakonczonyDziennik::przeniesJako(const std::string& przedrostek) {
    const std::time_t teraz = std::time(nullptr);
    std::tm lokalny{};
    localtime_r(&teraz, &lokalny);
    char data[32];
    std::strftime(data, sizeof data, "%Y-%m-%d-%H%M%S", &lokalny);
    std::string cel = przedrostek + data + std::string(KoniecOdlozonego);
    // renameat would replace a file of the same name, so a free one is sought first: the second
    // within one second gets "-2", the next "-3".
    for (int i = 2; istnieje(*folder_, cel); ++i) {
        cel = przedrostek + data + "-" + std::to_string(i) + std::string(KoniecOdlozonego);
    }
    if (::renameat(folder_->fd(), nazwa_.c_str(), folder_->fd(), cel.c_str()) != 0) {
        return false;
    }
    folder_->utrwal();
    // Changed only after the rename succeeded, so that sciezka() and usun() keep naming the file
    // where it is.
    nazwa_ = cel;
    return true;
}

bool ZakonczonyDziennik::odloz() {
    return przeniesJako(std::string(Przedrostek));
}

bool ZakonczonyDziennik::odrzuc() {
    if (!przeniesJako(std::string(PrzedrostekOdrzuconego))) {
        return false;
    }
    // The names sort by date: the oldest go first. Nothing else is pruned.
    const auto odrzucone = pliki(*folder_, PrzedrostekOdrzuconego, KoniecOdlozonego);
    // With 12 files and a limit of 10, i = 0 and 1 are removed. Adding to i, rather than
    // subtracting from the size, avoids unsigned wrap-around when there are fewer than 10.
    for (std::size_t i = 0; i + NajwiecejOdrzuconych < odrzucone.size(); ++i) {
        ::unlinkat(folder_->fd(), odrzucone[i].c_str(), 0);
    }
    folder_->utrwal();
    return true;
}

std::vector<ZakonczonyDziennik>
zakonczoneDzienniki(const std::shared_ptr<const FolderDziennikow>& folder) {
    std::vector<std::pair<std::int64_t, std::string>> nazwy;
    for (std::string& nazwa : pliki(*folder, Przedrostek, KoniecBiezacego)) {
        struct stat st {};
        if (::fstatat(folder->fd(), nazwa.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
            // Nanoseconds since the epoch: 5 s and 20 ns give 5,000,000,020. Equal times are then
            // ordered by name.
            nazwy.emplace_back(std::int64_t(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec,
                               std::move(nazwa));
        }
    }
    std::sort(nazwy.begin(), nazwy.end());
    std::vector<ZakonczonyDziennik> wynik;
    for (const auto& [zmieniony, nazwa] : nazwy) {
        // O_NONBLOCK keeps the open from waiting on a FIFO that has such a name; the regular file
        // check below then drops it.
        const int fd =
            ::openat(folder->fd(), nazwa.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd); // not a journal, or its program is still running
            continue;
        }
        // The descriptor passes to the result still open, and the lock with it.
        wynik.emplace_back(fd, folder, nazwa);
    }
    return wynik;
}

std::vector<ZakonczonyDziennik> zakonczoneDzienniki(const std::string& folder) {
    std::string blad;
    const auto f = FolderDziennikow::otworz(folder, false, blad);
    return f ? zakonczoneDzienniki(f) : std::vector<ZakonczonyDziennik>{};
}

// A relative value counts as unset, so XDG_STATE_HOME falls back to HOME. The empty result makes
// FolderDziennikow::otworz refuse with a message.
std::string folderDziennikow() {
    const char* stan = std::getenv("XDG_STATE_HOME");
    if (stan && stan[0] == '/') {
        return std::string(stan) + "/czasomer";
    }
    const char* dom = std::getenv("HOME");
    if (dom && dom[0] == '/') {
        return std::string(dom) + "/.local/state/czasomer";
    }
    return {};
}

} // namespace czasomer
