/*
 * Creates, finds and retires journal files in one folder, with flock as the sign that a journal's
 * program is still running. A new journal is locked and its descriptor handed to Dziennik; the
 * search tries the same lock on each .log file and keeps those it gets. A ZakonczonyDziennik owns
 * that descriptor until destroyed, and its file can meanwhile be deleted or renamed to .txt, which
 * takes it out of later searches.
 */
#include "dziennik_folder.h"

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
#include <system_error>
#include <unistd.h>

namespace czasomer {

namespace {

constexpr std::string_view Przedrostek = "dziennik-";
constexpr std::string_view KoniecBiezacego = ".log";
constexpr std::string_view KoniecOdlozonego = ".txt";

bool mkdirP(const std::string& folder) {
    // Starting at 1 skips the leading slash: "/a/b" makes "/a" at i = 2 and "/a/b" at i = 4.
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

bool konczySie(std::string_view s, std::string_view koniec) {
    return s.size() >= koniec.size() && s.substr(s.size() - koniec.size()) == koniec;
}

std::vector<std::string> pliki(const std::string& folder, std::string_view koniec) {
    std::vector<std::string> nazwy;
    DIR* d = ::opendir(folder.c_str());
    if (!d) {
        return nazwy;
    }
    while (const dirent* w = ::readdir(d)) {
        const std::string_view nazwa = w->d_name;
        if (nazwa.starts_with(Przedrostek) && konczySie(nazwa, koniec)) {
            nazwy.emplace_back(nazwa);
        }
    }
    ::closedir(d);
    std::sort(nazwy.begin(), nazwy.end());
    return nazwy;
}

} // namespace

std::unique_ptr<Dziennik> utworzDziennik(const std::string& folder, std::string& blad) {
    if (folder.empty()) {
        blad = "Nie ma folderu domowego.";
        return nullptr;
    }
    if (!mkdirP(folder)) {
        blad = std::system_category().message(errno);
        return nullptr;
    }
    const auto teraz = std::chrono::system_clock::now().time_since_epoch();
    const std::string sciezka =
        folder + "/" + std::string(Przedrostek) + std::to_string(::getpid()) + "-" +
        std::to_string(std::chrono::nanoseconds(teraz).count()) + std::string(KoniecBiezacego);
    // O_CLOEXEC matters for the lock too: a child program that inherited the descriptor would keep
    // the journal locked after this one ended.
    const int fd =
        ::open(sciezka.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) {
        blad = std::system_category().message(errno);
        return nullptr;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Read before close and unlink, which may change errno.
        blad = std::system_category().message(errno);
        ::close(fd);
        ::unlink(sciezka.c_str());
        return nullptr;
    }
    return std::make_unique<Dziennik>(fd, sciezka);
}

ZakonczonyDziennik::ZakonczonyDziennik(ZakonczonyDziennik&& inny) noexcept
    : fd_(inny.fd_), sciezka_(std::move(inny.sciezka_)) {
    // Otherwise the moved-from object would close the descriptor and so drop the lock.
    inny.fd_ = -1;
}

ZakonczonyDziennik::~ZakonczonyDziennik() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

void ZakonczonyDziennik::usun() {
    ::unlink(sciezka_.c_str());
}

bool ZakonczonyDziennik::odloz() {
    const auto ukosnik = sciezka_.rfind('/');
    const std::string folder = sciezka_.substr(0, ukosnik);
    const std::time_t teraz = std::time(nullptr);
    std::tm lokalny{};
    localtime_r(&teraz, &lokalny);
    char data[32];
    std::strftime(data, sizeof data, "%Y-%m-%d-%H%M%S", &lokalny);
    std::string cel =
        folder + "/" + std::string(Przedrostek) + data + std::string(KoniecOdlozonego);
    // rename silently replaces an existing file, so a second journal within the same second gets
    // "-2", the next "-3".
    for (int i = 2; ::access(cel.c_str(), F_OK) == 0; ++i) {
        cel = folder + "/" + std::string(Przedrostek) + data + "-" + std::to_string(i) +
              std::string(KoniecOdlozonego);
    }
    if (::rename(sciezka_.c_str(), cel.c_str()) != 0) {
        return false;
    }
    sciezka_ = cel;
    // The names sort by date: the oldest go first.
    const auto odlozone = pliki(folder, KoniecOdlozonego);
    // With 12 files, i = 0 and 1 are removed; adding on the left avoids the unsigned wrap that
    // size minus limit would give below ten.
    for (std::size_t i = 0; i + NajwiecejOdlozonych < odlozone.size(); ++i) {
        ::unlink((folder + "/" + odlozone[i]).c_str());
    }
    return true;
}

std::vector<ZakonczonyDziennik> zakonczoneDzienniki(const std::string& folder) {
    std::vector<ZakonczonyDziennik> wynik;
    for (const std::string& nazwa : pliki(folder, KoniecBiezacego)) {
        const std::string sciezka = folder + "/" + nazwa;
        const int fd = ::open(sciezka.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) {
            continue;
        }
        // LOCK_NB fails at once instead of waiting for that program to end. This run's own journal
        // is passed over as well, since a separate open conflicts with the lock already held.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd); // its program is still running
            continue;
        }
        wynik.emplace_back(fd, sciezka);
    }
    return wynik;
}

std::string folderDziennikow() {
    const char* stan = std::getenv("XDG_STATE_HOME");
    // A relative path is ignored in favour of HOME; if that is not absolute either, the empty
    // result makes utworzDziennik fail with a message.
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
