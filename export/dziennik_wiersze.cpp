#include "dziennik_wiersze.h"

#include "bledy.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace czasomer {

namespace {

constexpr std::string_view Naglowek = "czasomer-dziennik 2";
constexpr std::string_view NaglowekWersji1 = "czasomer-dziennik 1";
// The end of a day with a leap second in it.
constexpr float NajpozniejszyCzasDnia = 86401.0f;
constexpr std::int64_t NajpozniejszyCzasDniaUs = 86'401'000'000;

std::uint32_t fnv1a(std::string_view s) {
    std::uint32_t h = 2166136261u;
    for (const char c : s) {
        h = (h ^ std::uint8_t(c)) * 16777619u;
    }
    return h;
}

constexpr char CyfryHex[] = "0123456789abcdef";

void dopiszHex(std::string& out, std::uint64_t v, int cyfry) {
    for (int i = (cyfry - 1) * 4; i >= 0; i -= 4) {
        out += CyfryHex[(v >> i) & 0xf];
    }
}

std::string zSuma(std::string linia) {
    const std::uint32_t suma = fnv1a(linia);
    linia += " #";
    dopiszHex(linia, suma, 8);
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

// Exactly as many lower-case hex digits as s is long, up to 16.
template <class T> bool czytajHex(std::string_view s, std::size_t cyfry, T& v) {
    if (s.size() != cyfry) {
        return false;
    }
    std::uint64_t w = 0;
    for (const char c : s) {
        const int d = cyfraHex(c);
        if (d < 0) {
            return false;
        }
        w = w << 4 | std::uint64_t(d);
    }
    v = T(w);
    return true;
}

// What the lines rebuild as they are read.
struct Stan {
    OdczytDziennika& w;
    std::vector<std::uint64_t> numery{}; // the N line of each record in the store
    std::uint64_t numer = 0;
    std::uint64_t zapisany = 0;
    // Damaged lines that may have been records: a record read later may be
    // this many further on than its number says.
    std::uint64_t niepewne = 0;
    bool zatrzymany = true;      // the next record starts a run
    std::uint64_t usuniecie = 0; // the number of the latest U line
    // Notes: P lines read, the latest that sets one in the store, and the
    // count that the latest CSV saved held.
    std::uint64_t opisow = 0;
    std::uint64_t opis = 0;
    std::uint64_t zapisanyCsv = 0;
};

} // namespace

// Each kind of line: how it is written, and how it is read back.

std::string wiersz::naglowek() {
    return zSuma(std::string(Naglowek));
}

namespace {

// The fields of a record, as N and I lines write them.
void dopiszPolaRekordu(std::string& l, float czasDnia, float interwal, const SzczegolyRekordu& s) {
    dopiszHex(l, std::bit_cast<std::uint32_t>(czasDnia), 8);
    l += ' ';
    dopiszHex(l, std::bit_cast<std::uint32_t>(interwal), 8);
    l += ' ';
    dopiszHex(l, std::uint64_t(s.chwilaNs), 16);
    l += ' ';
    dopiszHex(l, std::uint64_t(s.czasDniaUs), 16);
    l += s.start ? " 1" : " 0";
}

} // namespace

std::string wiersz::rekord(float czasDnia, float interwal, const SzczegolyRekordu& s) {
    std::string l = "N ";
    l.reserve(72);
    dopiszPolaRekordu(l, czasDnia, interwal, s);
    return zSuma(std::move(l));
}

namespace {

// A version 1 record knows only its 32-bit values: its start is the first
// record after a stop, its moment follows from the intervals of its run.
SzczegolyRekordu wyprowadzone(const Stan& st, float czas, float interwal) {
    const std::int64_t poprzedni = st.w.szczegoly.empty() ? 0 : st.w.szczegoly.back().chwilaNs;
    const auto ns = std::llround(double(interwal) * 1e9);
    return {poprzedni + (st.zatrzymany ? 0 : ns), std::llround(double(czas) * 1e6), st.zatrzymany};
}

// The fields of a record line, as N and I lines have them.
std::optional<Rekord> polaRekordu(std::string_view s, const Stan& st) {
    std::uint32_t c = 0;
    std::uint32_t i = 0;
    if ((s.size() != 17 && s.size() != 53) || s[8] != ' ' || !czytajHex(s.substr(0, 8), 8, c) ||
        !czytajHex(s.substr(9, 8), 8, i)) {
        return std::nullopt;
    }
    // A value no program writes is brought into what the stopwatch can
    // record (a leap second makes a time of day past 86,400 s); one that is
    // not a number at all makes the line a damaged one.
    const float czas = std::clamp(std::bit_cast<float>(c), 0.0f, NajpozniejszyCzasDnia);
    const float interwal = std::max(std::bit_cast<float>(i), 0.0f);
    if (!std::isfinite(czas) || !std::isfinite(interwal)) {
        return std::nullopt;
    }
    SzczegolyRekordu sz = wyprowadzone(st, czas, interwal);
    if (s.size() == 53) {
        if (s[17] != ' ' || s[34] != ' ' || s[51] != ' ' || (s[52] != '0' && s[52] != '1') ||
            !czytajHex(s.substr(18, 16), 16, sz.chwilaNs) ||
            !czytajHex(s.substr(35, 16), 16, sz.czasDniaUs)) {
            return std::nullopt;
        }
        sz.czasDniaUs = std::clamp<std::int64_t>(sz.czasDniaUs, 0, NajpozniejszyCzasDniaUs);
        sz.start = s[52] == '1';
    }
    return Rekord{czas, interwal, std::move(sz)};
}

void wstaw(Stan& st, std::size_t pozycja, Rekord r) {
    const auto p = std::ptrdiff_t(pozycja);
    st.w.czasy.insert(st.w.czasy.begin() + p, r.czas);
    st.w.interwaly.insert(st.w.interwaly.begin() + p, r.interwal);
    st.w.szczegoly.insert(st.w.szczegoly.begin() + p, std::move(r.szczegoly));
    st.numery.insert(st.numery.begin() + p, ++st.numer);
    st.w.interwal = st.w.interwaly.back();
}

bool czytajRekord(std::string_view s, Stan& st) {
    auto r = polaRekordu(s, st);
    if (!r) {
        return false;
    }
    wstaw(st, st.w.czasy.size(), std::move(*r));
    st.zatrzymany = false;
    return true;
}

// A decimal number of up to 18 digits at the start of s, and what follows it.
std::optional<std::uint64_t> liczba(std::string_view& s) {
    std::size_t k = 0;
    std::uint64_t n = 0;
    while (k < s.size() && k < 18 && s[k] >= '0' && s[k] <= '9') {
        n = n * 10 + std::uint64_t(s[k++] - '0');
    }
    if (k == 0 || (k < s.size() && s[k] != ' ')) {
        return std::nullopt;
    }
    s.remove_prefix(std::min(k + 1, s.size()));
    return n;
}

} // namespace

std::string wiersz::zatrzymanie() {
    return zSuma("Z");
}

namespace {

bool czytajZatrzymanie(std::string_view s, Stan& st) {
    st.zatrzymany = true;
    return s.empty();
}

} // namespace

std::string wiersz::wyczyszczenie() {
    return zSuma("W");
}

namespace {

bool czytajWyczyszczenie(std::string_view s, Stan& st) {
    st.w.czasy.clear();
    st.w.interwaly.clear();
    st.w.szczegoly.clear();
    st.numery.clear();
    st.zatrzymany = true;
    st.opis = 0; // no note left in the store
    return s.empty();
}

} // namespace

std::string wiersz::zapis(std::uint64_t numer) {
    return zSuma("S " + std::to_string(numer));
}

namespace {

bool czytajZapis(std::string_view s, Stan& st) {
    char* koniec = nullptr;
    const std::string liczba(s);
    const unsigned long long n = std::strtoull(liczba.c_str(), &koniec, 10);
    if (liczba.empty() || *koniec != '\0' || n > st.numer + st.niepewne) {
        return false;
    }
    // Only what the save surely held counts as saved.
    st.zapisany = n > st.niepewne ? n - st.niepewne : 0;
    return true;
}

} // namespace

std::string wiersz::opcje(const OpcjeZapisu& o) {
    std::string l = "O ";
    for (const auto flaga : FlagiOpcji) {
        l += o.*flaga ? '1' : '0';
    }
    return zSuma(std::move(l));
}

namespace {

bool czytajOpcje(std::string_view s, Stan& st) {
    if (s.size() != FlagiOpcji.size() || s.find_first_not_of("01") != std::string_view::npos) {
        return false;
    }
    for (std::size_t k = 0; k < FlagiOpcji.size(); ++k) {
        st.w.opcje.*FlagiOpcji[k] = s[k] == '1';
    }
    return true;
}

} // namespace

std::string wiersz::folder(const std::string& sciezka) {
    std::string l = "F ";
    for (const char c : sciezka) {
        dopiszHex(l, std::uint8_t(c), 2);
    }
    return zSuma(std::move(l));
}

namespace {

bool czytajFolder(std::string_view s, Stan& st) {
    if (s.size() % 2 != 0) {
        return false;
    }
    std::string f;
    for (std::size_t k = 0; k < s.size(); k += 2) {
        std::uint8_t bajt = 0;
        if (!czytajHex(s.substr(k, 2), 2, bajt) || bajt == 0) {
            return false;
        }
        f += char(bajt);
    }
    st.w.folder = std::move(f);
    st.w.jestFolder = true;
    return true;
}

} // namespace

std::string wiersz::wstawienie(std::int32_t pozycja, const Rekord& r) {
    std::string l = "I " + std::to_string(pozycja) + ' ';
    dopiszPolaRekordu(l, r.czas, r.interwal, r.szczegoly);
    return zSuma(std::move(l));
}

std::string wiersz::usuniecie(std::int32_t od, std::int32_t ile) {
    return zSuma("U " + std::to_string(od) + ' ' + std::to_string(ile));
}

std::string wiersz::opis(std::int32_t i, const std::string& tekst) {
    std::string l = "P " + std::to_string(i) + ' ';
    for (const char c : tekst) {
        dopiszHex(l, std::uint8_t(c), 2);
    }
    return zSuma(std::move(l));
}

std::string wiersz::wznowienie() {
    return zSuma("C");
}

std::string wiersz::zapisCsv(std::uint64_t opisow) {
    return zSuma("K " + std::to_string(opisow));
}

namespace {

bool czytajWstawienie(std::string_view s, Stan& st) {
    const auto pozycja = liczba(s);
    if (!pozycja || *pozycja > st.w.czasy.size() ||
        st.w.czasy.size() >= std::size_t(Pomiar::NajwiekszaIloscCzasow)) {
        return false;
    }
    auto r = polaRekordu(s, st);
    if (!r) {
        return false;
    }
    wstaw(st, std::size_t(*pozycja), std::move(*r));
    return true;
}

bool czytajUsuniecie(std::string_view s, Stan& st) {
    const auto od = liczba(s);
    const auto ile = liczba(s);
    if (!od || !ile || !s.empty() || *od + *ile > st.w.czasy.size()) {
        return false;
    }
    const auto a = std::ptrdiff_t(*od);
    const auto b = std::ptrdiff_t(*od + *ile);
    st.w.czasy.erase(st.w.czasy.begin() + a, st.w.czasy.begin() + b);
    st.w.interwaly.erase(st.w.interwaly.begin() + a, st.w.interwaly.begin() + b);
    st.w.szczegoly.erase(st.w.szczegoly.begin() + a, st.w.szczegoly.begin() + b);
    st.numery.erase(st.numery.begin() + a, st.numery.begin() + b);
    st.w.interwal = st.w.interwaly.empty() ? 0.0f : st.w.interwaly.back();
    // What a save before it held is not the store any more.
    st.usuniecie = ++st.numer;
    return true;
}

bool czytajOpis(std::string_view s, Stan& st) {
    const auto i = liczba(s);
    if (!i || *i >= st.w.czasy.size() || s.size() % 2 != 0) {
        return false;
    }
    std::string tekst;
    for (std::size_t k = 0; k < s.size(); k += 2) {
        std::uint8_t bajt = 0;
        if (!czytajHex(s.substr(k, 2), 2, bajt)) {
            return false;
        }
        tekst += char(bajt);
    }
    st.w.szczegoly[std::size_t(*i)].opis = std::move(tekst);
    st.opis = ++st.opisow;
    return true;
}

bool czytajWznowienie(std::string_view s, Stan& st) {
    st.zatrzymany = false;
    return s.empty();
}

bool czytajZapisCsv(std::string_view s, Stan& st) {
    const auto n = liczba(s);
    if (!n || !s.empty() || *n > st.opisow) {
        return false;
    }
    st.zapisanyCsv = std::max(st.zapisanyCsv, *n);
    return true;
}

struct Rodzaj {
    char litera;
    bool (*czytaj)(std::string_view, Stan&);
};

constexpr Rodzaj Rodzaje[] = {
    {'N', czytajRekord},     {'Z', czytajZatrzymanie}, {'W', czytajWyczyszczenie},
    {'S', czytajZapis},      {'O', czytajOpcje},       {'F', czytajFolder},
    {'I', czytajWstawienie}, {'U', czytajUsuniecie},   {'P', czytajOpis},
    {'C', czytajWznowienie}, {'K', czytajZapisCsv},
};

// The line without its checksum, when the checksum is right.
std::optional<std::string_view> tresc(std::string_view tekst) {
    const auto krzyzyk = tekst.rfind(" #");
    std::uint32_t suma = 0;
    if (krzyzyk == std::string_view::npos || !czytajHex(tekst.substr(krzyzyk + 2), 8, suma) ||
        fnv1a(tekst.substr(0, krzyzyk)) != suma) {
        return std::nullopt;
    }
    return tekst.substr(0, krzyzyk);
}

// One line after the header: false when it is damaged or no program writes it.
bool odtworz(std::string_view wiersz, Stan& st) {
    const auto t = tresc(wiersz);
    if (!t || t->empty() || (t->size() > 1 && (*t)[1] != ' ')) {
        return false;
    }
    const char litera = (*t)[0];
    const std::string_view reszta = t->size() > 2 ? t->substr(2) : std::string_view();
    const auto rodzaj = std::find_if(std::begin(Rodzaje), std::end(Rodzaje),
                                     [litera](const Rodzaj& r) { return r.litera == litera; });
    return rodzaj != std::end(Rodzaje) && rodzaj->czytaj(reszta, st);
}

} // namespace

namespace {

// "1 wiersz dziennika był uszkodzony i został pominięty.", "3 wiersze ... były
// ... zostały pominięte.", "5 wierszy ... było uszkodzonych i zostało pominiętych."
std::string oPominietych(std::size_t n) {
    const std::size_t jednosci = n % 10;
    const std::size_t setki = n % 100;
    const std::string liczba = std::to_string(n);
    if (n == 1) {
        return "1 wiersz dziennika był uszkodzony i został pominięty.";
    }
    if (jednosci >= 2 && jednosci <= 4 && (setki < 12 || setki > 14)) {
        return liczba + " wiersze dziennika były uszkodzone i zostały pominięte.";
    }
    return liczba + " wierszy dziennika było uszkodzonych i zostało pominiętych.";
}

void dopiszUwage(std::string& uwaga, const std::string& zdanie) {
    uwaga += uwaga.empty() ? zdanie : " " + zdanie;
}

} // namespace

OdczytDziennika czytajWiersze(std::string_view reszta) {
    OdczytDziennika wynik;
    Stan st{wynik};
    std::size_t numerLinii = 0;
    std::size_t dobre = 0;
    std::size_t ponadMiejsce = 0;
    bool naglowekUszkodzony = false;
    // Only whole lines count: the last one, without its end, was being
    // written. A line that fails its checksum is passed over, and the reading
    // goes on with the next.
    for (auto koniec = reszta.find('\n'); koniec != std::string_view::npos;
         reszta.remove_prefix(koniec + 1), koniec = reszta.find('\n')) {
        const std::string_view wiersz = reszta.substr(0, koniec);
        if (numerLinii++ == 0) {
            const auto t = tresc(wiersz);
            if (t && t != Naglowek && t != NaglowekWersji1) {
                wynik.uwaga = "To nie jest dziennik Czasomera.";
                return wynik;
            }
            naglowekUszkodzony = !t;
            wynik.pominiete += naglowekUszkodzony ? 1 : 0;
            continue;
        }
        // Only once the store is full is a record's checksum read here too.
        if (st.w.czasy.size() >= std::size_t(Pomiar::NajwiekszaIloscCzasow) &&
            wiersz.starts_with("N ") && tresc(wiersz)) {
            ++ponadMiejsce; // a record past what the store holds
        } else if (odtworz(wiersz, st)) {
            ++dobre;
        } else {
            ++wynik.pominiete;
            // A damaged record keeps its number, so that the saves after it
            // still cover the records they covered.
            if (wiersz.starts_with("N ")) {
                ++st.numer;
            } else if (wiersz.starts_with("I ") || wiersz.starts_with("U ")) {
                // The store after it is not known to be what any save held.
                st.usuniecie = ++st.numer;
            } else {
                ++st.niepewne;
            }
        }
    }
    wynik.pusty = numerLinii == 0;
    // A first line that is not a header, and nothing after it that reads:
    // not a journal at all.
    wynik.przyjety = numerLinii > 0 && (!naglowekUszkodzony || dobre > 0 || ponadMiejsce > 0);
    if (!wynik.przyjety) {
        wynik.uwaga = wynik.pusty ? "Dziennik jest pusty." : "To nie jest dziennik Czasomera.";
        wynik.pominiete = 0;
        return wynik;
    }
    if (wynik.pominiete > 0) {
        dopiszUwage(wynik.uwaga, oPominietych(wynik.pominiete));
    }
    if (ponadMiejsce > 0) {
        dopiszUwage(wynik.uwaga, "Zapisów było więcej, niż mieści lista; przywrócić można " +
                                     std::to_string(Pomiar::NajwiekszaIloscCzasow) +
                                     " pierwszych.");
    }
    // After a record deleted since the latest save, no record counts as saved.
    wynik.niezapisane = st.usuniecie > st.zapisany
                            ? st.numery.size()
                            : std::size_t(std::count_if(st.numery.begin(), st.numery.end(),
                                                        [&st](auto n) { return n > st.zapisany; }));
    wynik.opisyNiezapisane = st.opis > st.zapisanyCsv;
    return wynik;
}

OdczytDziennika czytajDziennik(int fd) {
    OdczytDziennika wynik;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        wynik.uwaga = "To nie jest plik dziennika.";
        return wynik;
    }
    if (std::size_t(st.st_size) > NajwiekszyDziennik) {
        wynik.uwaga = "Dziennik jest zbyt duży, by go odczytać.";
        return wynik;
    }
    std::string tekst(std::size_t(st.st_size), '\0');
    std::size_t przeczytane = 0;
    while (przeczytane < tekst.size()) {
        const ssize_t n =
            ::pread(fd, tekst.data() + przeczytane, tekst.size() - przeczytane, off_t(przeczytane));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            wynik.uwaga = powodPoPolsku(errno);
            return wynik;
        }
        if (n == 0) {
            break;
        }
        przeczytane += std::size_t(n);
    }
    tekst.resize(przeczytane);
    wynik = czytajWiersze(tekst);
    wynik.zmieniony = st.st_mtime;
    return wynik;
}

OdczytDziennika czytajDziennik(const std::string& sciezka) {
    const int fd = ::open(sciezka.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        OdczytDziennika wynik;
        wynik.uwaga = powodPoPolsku(errno);
        return wynik;
    }
    OdczytDziennika wynik = czytajDziennik(fd);
    ::close(fd);
    return wynik;
}

} // namespace czasomer
