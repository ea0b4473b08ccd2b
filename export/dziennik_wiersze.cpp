#include "dziennik.h"

#include "core/pomiar.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace czasomer {

namespace {

constexpr std::string_view Naglowek = "czasomer-dziennik 1";
constexpr std::string_view Przedrostek = "dziennik-";
constexpr std::string_view KoniecBiezacego = ".log";
constexpr std::string_view KoniecOdlozonego = ".txt";

std::uint32_t fnv1a(std::string_view s) {
    std::uint32_t h = 2166136261u;
    for (const char c : s) {
        h = (h ^ std::uint8_t(c)) * 16777619u;
    }
    return h;
}

constexpr char CyfryHex[] = "0123456789abcdef";

void dopiszHex(std::string& out, std::uint32_t v) {
    for (int i = 28; i >= 0; i -= 4) {
        out += CyfryHex[(v >> i) & 0xf];
    }
}

std::string zSuma(std::string linia) {
    const std::uint32_t suma = fnv1a(linia);
    linia += " #";
    dopiszHex(linia, suma);
    linia += '\n';
    return linia;
}

int cyfraHex(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// Exactly eight lower-case hex digits.
bool czytajHex(std::string_view s, std::uint32_t& v) {
    if (s.size() != 8) {
        return false;
    }
    v = 0;
    for (const char c : s) {
        const int d = cyfraHex(c);
        if (d < 0) {
            return false;
        }
        v = v << 4 | std::uint32_t(d);
    }
    return true;
}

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

// One line of a journal, its checksum checked; what follows the type letter.
struct Linia {
    char rodzaj = 0;
    std::string_view reszta;
};

// The line without its checksum, when the checksum is right.
std::optional<std::string_view> tresc(std::string_view tekst) {
    const auto krzyzyk = tekst.rfind(" #");
    std::uint32_t suma = 0;
    if (krzyzyk == std::string_view::npos || !czytajHex(tekst.substr(krzyzyk + 2), suma) ||
        fnv1a(tekst.substr(0, krzyzyk)) != suma) {
        return std::nullopt;
    }
    return tekst.substr(0, krzyzyk);
}

bool rozbierz(std::string_view tekst, Linia& linia) {
    const auto t = tresc(tekst);
    if (!t || t->empty() || (t->size() > 1 && (*t)[1] != ' ')) {
        return false;
    }
    linia.rodzaj = (*t)[0];
    linia.reszta = t->size() > 2 ? t->substr(2) : std::string_view();
    return true;
}

// Replays the lines into the rebuilt state. Returns false on a line that no
// program writes.
class Odtworzenie {
public:
    explicit Odtworzenie(OdczytDziennika& wynik) : w_(wynik) {}

    bool linia(const Linia& l) {
        switch (l.rodzaj) {
        case 'N':
            return rekord(l.reszta);
        case 'Z':
            return l.reszta.empty();
        case 'W':
            w_.czasy.clear();
            w_.interwaly.clear();
            numery_.clear();
            return l.reszta.empty();
        case 'S':
            return zapis(l.reszta);
        case 'O':
            return opcje(l.reszta);
        case 'F':
            return folder(l.reszta);
        default:
            return false;
        }
    }
    bool pelny() const { return w_.czasy.size() >= std::size_t(Pomiar::NajwiekszaIloscCzasow); }
    void zakoncz() {
        w_.niezapisane = std::size_t(std::count_if(numery_.begin(), numery_.end(),
                                                   [this](auto n) { return n > zapisany_; }));
    }

private:
    bool rekord(std::string_view s) {
        std::uint32_t c = 0;
        std::uint32_t i = 0;
        if (s.size() != 17 || s[8] != ' ' || !czytajHex(s.substr(0, 8), c) ||
            !czytajHex(s.substr(9), i)) {
            return false;
        }
        const float czas = std::bit_cast<float>(c);
        const float interwal = std::bit_cast<float>(i);
        // What the stopwatch can record: a time of day and a real interval.
        if (!(czas >= 0.0f && czas <= 86400.0f) || !std::isfinite(interwal) || interwal < 0.0f) {
            return false;
        }
        w_.czasy.push_back(czas);
        w_.interwaly.push_back(interwal);
        w_.interwal = interwal;
        numery_.push_back(++numer_);
        return true;
    }
    bool zapis(std::string_view s) {
        char* koniec = nullptr;
        const std::string liczba(s);
        const unsigned long long n = std::strtoull(liczba.c_str(), &koniec, 10);
        if (liczba.empty() || *koniec != '\0' || n > numer_) {
            return false;
        }
        zapisany_ = n;
        return true;
    }
    bool opcje(std::string_view s) {
        if (s.size() != 6 || s.find_first_not_of("01") != std::string_view::npos) {
            return false;
        }
        bool* flagi[] = {&w_.opcje.CzyPodawacNumerKolejny, &w_.opcje.CzyPodawacCzas,
                         &w_.opcje.CzyPodawacMiedzyczas,   &w_.opcje.CzyZapisywacNumerKolejny,
                         &w_.opcje.CzyZapisywacCzas,       &w_.opcje.CzyZapisywacMiedzyczas};
        for (std::size_t k = 0; k < 6; ++k) {
            *flagi[k] = s[k] == '1';
        }
        return true;
    }
    bool folder(std::string_view s) {
        if (s.size() % 2 != 0 || s.empty()) {
            return false;
        }
        std::string f;
        for (std::size_t k = 0; k < s.size(); k += 2) {
            const int a = cyfraHex(s[k]);
            const int b = cyfraHex(s[k + 1]);
            if (a < 0 || b < 0 || (a == 0 && b == 0)) {
                return false;
            }
            f += char(a * 16 + b);
        }
        w_.folder = std::move(f);
        w_.jestFolder = true;
        return true;
    }

    OdczytDziennika& w_;
    std::vector<std::uint64_t> numery_; // the N line of each record in the store
    std::uint64_t numer_ = 0;
    std::uint64_t zapisany_ = 0;
};

std::string przeczytaj(int fd, std::string& uwaga) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        uwaga = "To nie jest plik dziennika.";
        return {};
    }
    if (std::size_t(st.st_size) > NajwiekszyDziennik) {
        uwaga = "Dziennik jest zbyt duży, by go odczytać.";
        return {};
    }
    std::string tekst(std::size_t(st.st_size), '\0');
    std::size_t przeczytane = 0;
    while (przeczytane < tekst.size()) {
        const ssize_t n =
            ::pread(fd, tekst.data() + przeczytane, tekst.size() - przeczytane, off_t(przeczytane));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        przeczytane += std::size_t(n);
    }
    tekst.resize(przeczytane);
    return tekst;
}

} // namespace

std::unique_ptr<Dziennik> Dziennik::utworz(const std::string& folder, std::string& blad) {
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
    const int fd =
        ::open(sciezka.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) {
        blad = std::system_category().message(errno);
        return nullptr;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        blad = std::system_category().message(errno);
        ::close(fd);
        ::unlink(sciezka.c_str());
        return nullptr;
    }
    std::unique_ptr<Dziennik> d(new Dziennik(fd, sciezka));
    d->dopisz(zSuma(std::string(Naglowek)));
    return d;
}

Dziennik::Dziennik(int fd, std::string sciezka) : fd_(fd), sciezka_(std::move(sciezka)) {
    watek_ = std::thread([this] { pisz(); });
}

Dziennik::~Dziennik() {
    {
        std::lock_guard blokada(mutex_);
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

void Dziennik::nacisniecie(float czasDnia, float interwal) {
    std::string l = "N ";
    l.reserve(32);
    dopiszHex(l, std::bit_cast<std::uint32_t>(czasDnia));
    l += ' ';
    dopiszHex(l, std::bit_cast<std::uint32_t>(interwal));
    ++numer_;
    dopisz(zSuma(std::move(l)));
}

void Dziennik::zatrzymanie() {
    dopisz(zSuma("Z"));
}

void Dziennik::wyczyszczenie() {
    numerWyczyszczenia_ = numer_;
    dopisz(zSuma("W"));
}

void Dziennik::zapis(std::uint64_t numer) {
    numerZapisu_ = std::max(numerZapisu_, numer);
    dopisz(zSuma("S " + std::to_string(numer)));
}

std::uint64_t Dziennik::niezapisane() const {
    return numer_ - std::max(numerZapisu_, numerWyczyszczenia_);
}

void Dziennik::opcje(const OpcjeZapisu& o) {
    std::string l = "O ";
    for (const bool f :
         {o.CzyPodawacNumerKolejny, o.CzyPodawacCzas, o.CzyPodawacMiedzyczas,
          o.CzyZapisywacNumerKolejny, o.CzyZapisywacCzas, o.CzyZapisywacMiedzyczas}) {
        l += f ? '1' : '0';
    }
    dopisz(zSuma(std::move(l)));
}

void Dziennik::folder(const std::string& sciezka) {
    std::string l = "F ";
    for (const char c : sciezka) {
        l += CyfryHex[std::uint8_t(c) >> 4];
        l += CyfryHex[std::uint8_t(c) & 0xf];
    }
    dopisz(zSuma(std::move(l)));
}

void Dziennik::usun() {
    oproznij();
    ::unlink(sciezka_.c_str());
}

OdczytDziennika czytajDziennik(const std::string& sciezka) {
    OdczytDziennika wynik;
    const int fd = ::open(sciezka.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        wynik.uwaga = std::system_category().message(errno);
        return wynik;
    }
    struct stat st {};
    if (::fstat(fd, &st) == 0) {
        wynik.zmieniony = st.st_mtime;
    }
    const std::string tekst = przeczytaj(fd, wynik.uwaga);
    ::close(fd);
    std::string_view reszta = tekst;
    Odtworzenie odtworzenie(wynik);
    std::size_t numerLinii = 0;
    // Only whole lines count: the last one, without its end, was being written.
    for (auto koniec = reszta.find('\n'); koniec != std::string_view::npos;
         reszta.remove_prefix(koniec + 1), koniec = reszta.find('\n')) {
        const std::string_view wiersz = reszta.substr(0, koniec);
        Linia l;
        if (numerLinii++ == 0) {
            if (tresc(wiersz) != Naglowek) {
                wynik.uwaga = "To nie jest dziennik Czasomera.";
                return wynik;
            }
            wynik.przyjety = true;
            continue;
        }
        if (!rozbierz(wiersz, l) || (l.rodzaj == 'N' && odtworzenie.pelny()) ||
            !odtworzenie.linia(l)) {
            wynik.uwaga = "Dziennik jest uszkodzony od wiersza " + std::to_string(numerLinii) +
                          "; odczytano go do tego miejsca.";
            break;
        }
    }
    if (numerLinii == 0 && wynik.uwaga.empty()) {
        wynik.uwaga = "Dziennik jest pusty.";
    }
    odtworzenie.zakoncz();
    return wynik;
}

ZakonczonyDziennik::ZakonczonyDziennik(ZakonczonyDziennik&& inny) noexcept
    : fd_(inny.fd_), sciezka_(std::move(inny.sciezka_)) {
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
