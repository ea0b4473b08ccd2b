#include "dziennik_wiersze.h"

#include "pliki/bledy.h"

#include "core/formatowanie.h"
#include "core/opis.h"
#include "core/wyswietlacz.h"
#include "core/zrodlo.h"
#include "pliki/lista_startowa_csv.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fcntl.h>
#include <iterator>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace czasomer {

namespace {

constexpr std::string_view Naglowek = "czasomer-dziennik 3";
constexpr std::string_view NaglowekWersji2 = "czasomer-dziennik 2";
constexpr std::string_view NaglowekWersji1 = "czasomer-dziennik 1";
// The end of a day with a leap second in it.
constexpr float NajpozniejszyCzasDnia = 86401.0f;
constexpr std::int64_t NajpozniejszyCzasDniaUs = 86'401'000'000;
// The longest interval a record can hold, in seconds.
constexpr float NajdluzszyInterwal = float(Pomiar::NajdluzszyPrzebiegNs / 1'000'000'000);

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
// A text as two hex digits a byte.
void dopiszTekstHex(std::string& out, std::string_view tekst) {
    for (const char c : tekst) {
        dopiszHex(out, std::uint8_t(c), 2);
    }
}

// The text of hex digits, two a byte; none for any other text, and, with
// `bezNul`, for a NUL byte in it.
std::optional<std::string> tekstZHex(std::string_view s, bool bezNul = false) {
    if (s.size() % 2 != 0) {
        return std::nullopt;
    }
    std::string tekst;
    for (std::size_t k = 0; k < s.size(); k += 2) {
        std::uint8_t bajt = 0;
        if (!czytajHex(s.substr(k, 2), 2, bajt) || (bezNul && bajt == 0)) {
            return std::nullopt;
        }
        tekst += char(bajt);
    }
    return tekst;
}

struct Stan {
    OdczytDziennika& w;
    int wersja = 3;
    std::vector<std::uint64_t> numery{}; // the N line of each record in the store
    std::uint64_t numer = 0;
    std::uint64_t zapisany = 0;
    // Damaged lines that may have been records: a record read later may be
    // this many further on than its number says.
    std::uint64_t niepewne = 0;
    bool zatrzymany = true;      // the next record starts a run
    bool trwa = false;           // a run was timed, as far as the lines tell
    std::uint64_t usuniecie = 0; // the number of the latest U line
    // Notes: P lines read, the latest that sets one in the store, and the
    // count that the latest CSV saved held.
    std::uint64_t opisow = 0;
    std::uint64_t opis = 0;
    std::uint64_t zapisanyCsv = 0;
};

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

// The identity that begins a line of version 3; none is 0.
std::optional<std::uint64_t> identyfikator(std::string_view& s) {
    const auto id = liczba(s);
    return id && *id > 0 ? id : std::nullopt;
}

// Where the record of identity `id` is, or would go, in a store in the order of identities.
std::size_t miejsce(const Stan& st, std::uint64_t id) {
    const auto& sz = st.w.szczegoly;
    return std::size_t(
        std::lower_bound(sz.begin(), sz.end(), id,
                         [](const SzczegolyRekordu& r, std::uint64_t v) { return r.id < v; }) -
        sz.begin());
}

bool jest(const Stan& st, std::size_t p, std::uint64_t id) {
    return p < st.w.szczegoly.size() && st.w.szczegoly[p].id == id;
}

} // namespace

// Each kind of line: how it is written, and how it is read back.

std::string wiersz::naglowek() {
    return zSuma(std::string(Naglowek));
}

namespace {

// The fields of a record, as N and I lines write them.
void dopiszPolaRekordu(std::string& l, float czasDnia, float interwal, const SzczegolyRekordu& s) {
    l += std::to_string(s.id);
    l += ' ';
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
    l.reserve(80);
    dopiszPolaRekordu(l, czasDnia, interwal, s);
    return zSuma(std::move(l));
}

namespace {

// A version 1 record knows only its 32-bit values: its start is the first
// record after a stop, its moment follows from the intervals of its run.
SzczegolyRekordu wyprowadzone(const Stan& st, float czas, float interwal) {
    const std::int64_t poprzedni = st.w.szczegoly.empty() ? 0 : st.w.szczegoly.back().chwilaNs;
    const auto ns = std::llround(double(interwal) * 1e9);
    return {std::min(poprzedni, Pomiar::NajpozniejszaChwilaNs) + (st.zatrzymany ? 0 : ns),
            std::llround(double(czas) * 1e6), st.zatrzymany};
}

// The fields of a record line after its identity, as N and I lines have them.
std::optional<Rekord> polaRekordu(std::string_view s, const Stan& st) {
    std::uint32_t c = 0;
    std::uint32_t i = 0;
    const bool krotki = st.wersja < 3 && s.size() == 17;
    if ((!krotki && s.size() != 53) || s[8] != ' ' || !czytajHex(s.substr(0, 8), 8, c) ||
        !czytajHex(s.substr(9, 8), 8, i)) {
        return std::nullopt;
    }
    // One that is not a number at all makes the line a damaged one. A value
    // no program writes is brought into what the stopwatch can record (a leap
    // second makes a time of day past 86,400 s).
    const float czasOdczytany = std::bit_cast<float>(c);
    const float interwalOdczytany = std::bit_cast<float>(i);
    if (!std::isfinite(czasOdczytany) || !std::isfinite(interwalOdczytany)) {
        return std::nullopt;
    }
    const float czas = std::clamp(czasOdczytany, 0.0f, NajpozniejszyCzasDnia);
    const float interwal = std::clamp(interwalOdczytany, 0.0f, NajdluzszyInterwal);
    SzczegolyRekordu sz = wyprowadzone(st, czas, interwal);
    if (!krotki) {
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

// A record line of version 3: its identity, then its fields.
std::optional<Rekord> rekordZIdentyfikatorem(std::string_view s, const Stan& st) {
    const auto id = identyfikator(s);
    auto r = id ? polaRekordu(s, st) : std::nullopt;
    if (r) {
        r->szczegoly.id = *id;
    }
    return r;
}

void wstaw(Stan& st, std::size_t pozycja, Rekord r) {
    const auto p = std::ptrdiff_t(pozycja);
    st.w.czasy.insert(st.w.czasy.begin() + p, r.czas);
    st.w.interwaly.insert(st.w.interwaly.begin() + p, r.interwal);
    st.w.szczegoly.insert(st.w.szczegoly.begin() + p, std::move(r.szczegoly));
    st.numery.insert(st.numery.begin() + p, ++st.numer);
    st.w.interwal = st.w.interwaly.back();
}

// A record of version 3 put in its place among the identities; one of the
// same identity is replaced, note and all (its note follows in a P line).
bool poloz(Stan& st, Rekord r) {
    const std::size_t p = miejsce(st, r.szczegoly.id);
    if (!jest(st, p, r.szczegoly.id)) {
        if (st.w.czasy.size() >= std::size_t(Pomiar::NajwiekszaIloscCzasow)) {
            return false;
        }
        wstaw(st, p, std::move(r));
        return true;
    }
    st.w.czasy[p] = r.czas;
    st.w.interwaly[p] = r.interwal;
    st.w.szczegoly[p] = std::move(r.szczegoly);
    st.numery[p] = ++st.numer;
    st.w.interwal = st.w.interwaly.back();
    return true;
}

bool czytajRekord(std::string_view s, Stan& st) {
    st.trwa = true;
    if (st.wersja < 3) {
        auto r = polaRekordu(s, st);
        if (!r) {
            return false;
        }
        wstaw(st, st.w.czasy.size(), std::move(*r));
    } else {
        auto r = rekordZIdentyfikatorem(s, st);
        if (!r || !poloz(st, std::move(*r))) {
            return false;
        }
    }
    st.zatrzymany = false;
    return true;
}

} // namespace

std::string wiersz::zatrzymanie() {
    return zSuma("Z");
}

namespace {

bool czytajZatrzymanie(std::string_view s, Stan& st) {
    st.zatrzymany = true;
    st.trwa = false;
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
    st.trwa = false;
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
    if (liczba.empty() || *koniec != '\0') {
        return false;
    }
    if (n > st.numer + st.niepewne) {
        // Past the lines read: a line no program writes, unless damage before
        // it hid numbered lines (two lines joined into one). Then it cannot be
        // placed, and counts nothing as saved.
        return st.w.pominiete > 0;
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
    dopiszTekstHex(l, sciezka);
    return zSuma(std::move(l));
}

namespace {

bool czytajFolder(std::string_view s, Stan& st) {
    auto f = tekstZHex(s, true);
    if (!f) {
        return false;
    }
    st.w.folder = std::move(*f);
    st.w.jestFolder = true;
    return true;
}

} // namespace

std::string wiersz::wstawienie(const Rekord& r) {
    std::string l = "I ";
    dopiszPolaRekordu(l, r.czas, r.interwal, r.szczegoly);
    return zSuma(std::move(l));
}

std::string wiersz::usuniecie(std::uint64_t id) {
    return zSuma("U " + std::to_string(id));
}

std::string wiersz::opis(std::uint64_t id, const std::string& tekst) {
    std::string l = "P " + std::to_string(id) + ' ';
    dopiszTekstHex(l, tekst);
    return zSuma(std::move(l));
}

std::string wiersz::numer(std::uint64_t id, std::uint32_t numer) {
    return zSuma("R " + std::to_string(id) + ' ' + std::to_string(numer));
}

std::string wiersz::spozniony(std::uint64_t id, std::uint32_t numer) {
    return zSuma("B " + std::to_string(id) + ' ' + std::to_string(numer));
}

std::string wiersz::zrodlo(std::uint64_t id, std::uint32_t zrodlo) {
    return zSuma("M " + std::to_string(id) + ' ' + std::to_string(zrodlo));
}

std::string wiersz::pomocnik(const std::string& id) {
    return zSuma("Y " + id);
}

namespace {

// Texts joined, each but the last ended by Rozdzielacz.
std::string polaczone(const std::vector<std::string>& pola) {
    std::string tekst;
    for (std::size_t k = 0; k < pola.size(); ++k) {
        if (k > 0) {
            tekst += Rozdzielacz;
        }
        tekst += pola[k];
    }
    return tekst;
}

// The fields of a competitor's line, in hex.
void dopiszZawodnika(std::string& l, const Zawodnik& z) {
    std::vector<std::string> pola{std::to_string(z.numer), z.nazwisko, z.kategoria,
                                  std::to_string(z.okrazenia)};
    pola.insert(pola.end(), z.dodatkowe.begin(), z.dodatkowe.end());
    dopiszTekstHex(l, polaczone(pola));
}

} // namespace

std::string wiersz::fala(std::uint64_t id, const std::vector<std::string>& kategorie) {
    std::string l = "A " + std::to_string(id) + ' ';
    dopiszTekstHex(l, polaczone(kategorie));
    return zSuma(std::move(l));
}

std::string wiersz::lista(const ListaStartowa& lista) {
    std::string l = "L ";
    dopiszTekstHex(l, lista.nazwaZawodow());
    l += ' ';
    dopiszTekstHex(l, bajtyListyStartowej(lista));
    return zSuma(std::move(l));
}

std::string wiersz::oficjalne(bool oficjalne) {
    return zSuma(oficjalne ? "G 1" : "G 0");
}

std::string wiersz::druzyny(const ZasadyDruzyn& z) {
    std::string l = "J ";
    l += z.rodzaj == ZasadyDruzyn::Rodzaj::Czas ? '1' : '0';
    l += ' ' + std::to_string(z.punktujacych) + ' ' + std::to_string(z.wypierajacych);
    if (!z.kolumna.empty()) {
        l += ' ';
        dopiszTekstHex(l, z.kolumna);
    }
    return zSuma(std::move(l));
}

std::string wiersz::listaCala(const ListaStartowa& l) {
    return lista(l) + (l.oficjalne() ? oficjalne(true) : std::string()) +
           (l.zasadyDruzyn() == ZasadyDruzyn{} ? std::string() : druzyny(l.zasadyDruzyn()));
}

namespace {

std::vector<std::string> zmianaZawodnikow(const ListaStartowa& przed, const ListaStartowa& po);

} // namespace

std::vector<std::string> wiersz::zmianaListy(const ListaStartowa& przed, const ListaStartowa& po) {
    std::vector<std::string> linie = zmianaZawodnikow(przed, po);
    // The whole list's lines tell it themselves.
    const bool cala = !linie.empty() && linie.front().starts_with("L ");
    if (!cala && przed.oficjalne() != po.oficjalne()) {
        linie.push_back(oficjalne(po.oficjalne()));
    }
    if (!cala && przed.zasadyDruzyn() != po.zasadyDruzyn()) {
        linie.push_back(druzyny(po.zasadyDruzyn()));
    }
    return linie;
}

namespace {

std::vector<std::string> zmianaZawodnikow(const ListaStartowa& przed, const ListaStartowa& po) {
    using wiersz::listaCala;
    if (przed.dodatkoweKolumny() != po.dodatkoweKolumny()) {
        return {listaCala(po)};
    }
    std::vector<std::string> linie;
    if (przed.nazwaZawodow() != po.nazwaZawodow()) {
        std::string l = "H ";
        dopiszTekstHex(l, po.nazwaZawodow());
        linie.push_back(zSuma(std::move(l)));
    }
    const auto& a = przed.zawodnicy();
    const auto& b = po.zawodnicy();
    const auto [ia, ib] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    std::string l;
    if (ia == a.end() && ib == b.end()) {
        return linie;
    }
    // A competitor's line leaves their status as it was; a line of its own tells it.
    Status status = Status::Brak;
    if (ia == a.end() && b.end() - ib == 1) {
        l = "D ";
        dopiszZawodnika(l, *ib);
    } else if (ia != a.end() && ib != b.end() && std::equal(ia + 1, a.end(), ib + 1, b.end())) {
        status = ia->status;
        Zawodnik bezStatusu = *ib;
        bezStatusu.status = status;
        if (bezStatusu != *ia) {
            l.append("E ").append(std::to_string(ia->numer)).append(" ");
            dopiszZawodnika(l, *ib);
        }
    } else if (ia != a.end() && std::equal(ia + 1, a.end(), ib, b.end())) {
        l.append("X ").append(std::to_string(ia->numer));
    } else {
        return {listaCala(po)};
    }
    if (!l.empty()) {
        linie.push_back(zSuma(std::move(l)));
    }
    if (ib != b.end() && ib->status != status) {
        linie.push_back(zSuma(std::string("Q ")
                                  .append(std::to_string(ib->numer))
                                  .append(" ")
                                  .append(std::to_string(int(ib->status)))));
    }
    return linie;
}

} // namespace

std::string wiersz::wznowienie() {
    return zSuma("C");
}

std::string wiersz::zapisCsv(std::uint64_t opisow) {
    return zSuma("K " + std::to_string(opisow));
}

namespace {

// Version 2: a record put in at a position.
bool czytajWstawienieNaMiejsce(std::string_view s, Stan& st) {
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

bool czytajWstawienie(std::string_view s, Stan& st) {
    if (st.wersja < 3) {
        return czytajWstawienieNaMiejsce(s, st);
    }
    auto r = rekordZIdentyfikatorem(s, st);
    return r && poloz(st, std::move(*r));
}

void usunZakres(Stan& st, std::size_t od, std::size_t ile) {
    const auto a = std::ptrdiff_t(od);
    const auto b = std::ptrdiff_t(od + ile);
    st.w.czasy.erase(st.w.czasy.begin() + a, st.w.czasy.begin() + b);
    st.w.interwaly.erase(st.w.interwaly.begin() + a, st.w.interwaly.begin() + b);
    st.w.szczegoly.erase(st.w.szczegoly.begin() + a, st.w.szczegoly.begin() + b);
    st.numery.erase(st.numery.begin() + a, st.numery.begin() + b);
    st.w.interwal = st.w.interwaly.empty() ? 0.0f : st.w.interwaly.back();
}

bool czytajUsuniecie(std::string_view s, Stan& st) {
    if (st.wersja < 3) {
        // Version 2: a count of records from a position.
        const auto od = liczba(s);
        const auto ile = liczba(s);
        if (!od || !ile || !s.empty() || *od + *ile > st.w.czasy.size()) {
            return false;
        }
        usunZakres(st, std::size_t(*od), std::size_t(*ile));
    } else {
        const auto id = identyfikator(s);
        if (!id || !s.empty()) {
            return false;
        }
        const std::size_t p = miejsce(st, *id);
        if (jest(st, p, *id)) {
            usunZakres(st, p, 1);
        } else {
            ++st.w.bezZapisu;
        }
    }
    // What a save before it held is not the store any more.
    st.usuniecie = ++st.numer;
    return true;
}

bool czytajOpis(std::string_view s, Stan& st) {
    const auto i = st.wersja < 3 ? liczba(s) : identyfikator(s);
    const auto tekst = i ? tekstZHex(s) : std::nullopt;
    if (!tekst) {
        return false;
    }
    // Version 2 names the record by its position, version 3 by its identity.
    const std::size_t p = st.wersja < 3 ? std::size_t(*i) : miejsce(st, *i);
    if (st.wersja < 3 && p >= st.w.czasy.size()) {
        return false;
    }
    ++st.opisow; // what a CSV save's count of notes counts
    if (st.wersja == 3 && !jest(st, p, *i)) {
        ++st.w.bezZapisu;
        return true;
    }
    st.w.szczegoly[p].opis = opisJednejLinii(*tekst);
    st.opis = st.opisow;
    return true;
}

bool czytajWznowienie(std::string_view s, Stan& st) {
    st.zatrzymany = false;
    st.trwa = true;
    return s.empty();
}

// The record of identity `id` in the store, for a line that names it; none,
// and counted, when it is not there.
SzczegolyRekordu* rekordLinii(Stan& st, std::uint64_t id) {
    const std::size_t p = miejsce(st, id);
    if (!jest(st, p, id)) {
        ++st.w.bezZapisu;
        return nullptr;
    }
    return &st.w.szczegoly[p];
}

// A number on a record: whose lap (R), whose late start (B), where it came from (M).
template <std::uint32_t SzczegolyRekordu::*Pole, std::uint32_t Najwiekszy>
bool czytajNumer(std::string_view s, Stan& st) {
    const auto id = identyfikator(s);
    const auto n = id ? liczba(s) : std::nullopt;
    if (!n || !s.empty() || *n > Najwiekszy) {
        return false;
    }
    ++st.opisow; // a CSV save holds the numbers with the notes
    if (SzczegolyRekordu* r = rekordLinii(st, *id)) {
        r->*Pole = std::uint32_t(*n);
        st.opis = st.opisow;
    }
    return true;
}

// The texts of a hex field, as polaczone() joined them, each one line.
std::optional<std::vector<std::string>> rozdzielone(std::string_view s) {
    const auto tekst = tekstZHex(s, true);
    if (!tekst) {
        return std::nullopt;
    }
    std::vector<std::string> pola;
    for (std::size_t od = 0; od <= tekst->size();) {
        const std::size_t koniec = std::min(tekst->find(Rozdzielacz, od), tekst->size());
        pola.push_back(
            opisJednejLinii(tekst->substr(od, koniec - od), ListaStartowa::NajdluzszePole));
        od = koniec + 1;
    }
    return pola;
}

bool czytajFale(std::string_view s, Stan& st) {
    const auto id = identyfikator(s);
    auto kategorie = id ? rozdzielone(s) : std::nullopt;
    if (!kategorie) {
        return false;
    }
    ++st.opisow;
    if (SzczegolyRekordu* r = rekordLinii(st, *id)) {
        r->fala = std::move(*kategorie);
        st.opis = st.opisow;
    }
    return true;
}

bool czytajListe(std::string_view s, Stan& st) {
    const std::size_t spacja = s.find(' ');
    const auto nazwa = tekstZHex(s.substr(0, spacja), true);
    const auto bajty =
        spacja == std::string_view::npos ? std::nullopt : tekstZHex(s.substr(spacja + 1), true);
    if (!nazwa || !bajty) {
        return false;
    }
    st.w.lista = czytajListeStartowa(*bajty).lista;
    st.w.lista.ustawNazweZawodow(*nazwa);
    st.w.jestLista = true;
    return true;
}

bool czytajNazweZawodow(std::string_view s, Stan& st) {
    const auto nazwa = tekstZHex(s, true);
    if (!nazwa) {
        return false;
    }
    st.w.lista.ustawNazweZawodow(*nazwa);
    st.w.jestLista = true;
    return true;
}

// A whole decimal number of the field, from 1 to `najwieksza`.
std::optional<std::uint32_t> liczbaPola(std::string_view pole, std::uint32_t najwieksza) {
    const auto n = liczba(pole);
    if (!n || !pole.empty() || *n < 1 || *n > najwieksza) {
        return std::nullopt;
    }
    return std::uint32_t(*n);
}

std::optional<Zawodnik> zawodnikLinii(std::string_view s) {
    auto pola = rozdzielone(s);
    if (!pola || pola->size() < 4) {
        return std::nullopt;
    }
    const auto numer = liczbaPola((*pola)[0], ListaStartowa::NajwiekszyNumer);
    const auto okrazenia = liczbaPola((*pola)[3], ListaStartowa::NajwiecejOkrazen);
    if (!numer || !okrazenia) {
        return std::nullopt;
    }
    return Zawodnik{*numer, std::move((*pola)[1]), std::move((*pola)[2]), *okrazenia,
                    std::vector<std::string>(std::make_move_iterator(pola->begin() + 4),
                                             std::make_move_iterator(pola->end()))};
}

// A competitor's line that does not fit the list read so far (a line before
// it was damaged) is passed over alone.
bool bezZawodnika(Stan& st) {
    ++st.w.bezZawodnika;
    return true;
}

bool czytajDodanego(std::string_view s, Stan& st) {
    auto z = zawodnikLinii(s);
    if (!z) {
        return false;
    }
    st.w.jestLista = true;
    return st.w.lista.dodaj(std::move(*z)) == ListaStartowa::Blad::Brak || bezZawodnika(st);
}

// The place in the list of the competitor of this number.
std::optional<std::size_t> miejsceZawodnika(std::uint64_t numer, const Stan& st) {
    const Zawodnik* z =
        numer <= ListaStartowa::NajwiekszyNumer ? st.w.lista.znajdz(std::uint32_t(numer)) : nullptr;
    return z ? std::optional(std::size_t(z - st.w.lista.zawodnicy().data())) : std::nullopt;
}

bool czytajZmienionego(std::string_view s, Stan& st) {
    const auto numer = liczba(s);
    auto z = numer ? zawodnikLinii(s) : std::nullopt;
    if (!z) {
        return false;
    }
    const auto i = miejsceZawodnika(*numer, st);
    if (i) {
        z->status = st.w.lista.zawodnicy()[*i].status;
    }
    return (i && st.w.lista.zmien(*i, std::move(*z)) == ListaStartowa::Blad::Brak) ||
           bezZawodnika(st);
}

bool czytajUsunietego(std::string_view s, Stan& st) {
    const auto numer = liczba(s);
    if (!numer || !s.empty()) {
        return false;
    }
    const auto i = miejsceZawodnika(*numer, st);
    if (i) {
        st.w.lista.usun(*i);
    }
    return i || bezZawodnika(st);
}

// A competitor's status: "Q <number> <status>".
bool czytajStatus(std::string_view s, Stan& st) {
    const auto numer = liczba(s);
    const auto kod = numer && !s.empty() ? liczba(s) : std::nullopt;
    if (!kod || !s.empty() || *kod > std::uint64_t(Status::NieWystartowal)) {
        return false;
    }
    return (*numer <= ListaStartowa::NajwiekszyNumer &&
            st.w.lista.ustawStatus(std::uint32_t(*numer), Status(*kod))) ||
           bezZawodnika(st);
}

bool czytajOficjalne(std::string_view s, Stan& st) {
    if (s != "0" && s != "1") {
        return false;
    }
    st.w.lista.ustawOficjalne(s == "1");
    st.w.jestLista = true;
    return true;
}

bool czytajDruzyny(std::string_view s, Stan& st) {
    const auto rodzaj = liczba(s);
    const auto n = rodzaj ? liczba(s) : std::nullopt;
    const auto d = n ? liczba(s) : std::nullopt;
    const auto kolumna = d ? tekstZHex(s, true) : std::nullopt;
    if (!kolumna || *rodzaj > 1 || *n < 1 || *n > ZasadyDruzyn::NajwiecejBiegaczy ||
        *d > ZasadyDruzyn::NajwiecejBiegaczy) {
        return false;
    }
    ZasadyDruzyn z;
    z.rodzaj = *rodzaj == 1 ? ZasadyDruzyn::Rodzaj::Czas : ZasadyDruzyn::Rodzaj::Miejsca;
    z.punktujacych = std::uint32_t(*n);
    z.wypierajacych = std::uint32_t(*d);
    z.kolumna = *kolumna;
    st.w.lista.ustawZasadyDruzyn(std::move(z));
    st.w.jestLista = true;
    return true;
}

bool czytajZapisCsv(std::string_view s, Stan& st) {
    const auto n = liczba(s);
    if (!n || !s.empty()) {
        return false;
    }
    if (*n > st.opisow) {
        return st.w.pominiete > 0; // as for a save: damage may have hidden notes
    }
    st.zapisanyCsv = std::max(st.zapisanyCsv, *n);
    return true;
}

} // namespace

std::string wiersz::cel(std::optional<std::int32_t> sekund) {
    return zSuma("T " + std::to_string(sekund.value_or(0)));
}

namespace {

bool czytajCel(std::string_view s, Stan& st) {
    const auto n = liczba(s);
    if (!n || !s.empty() || *n > std::uint64_t(NajdluzszyCzasDocelowy)) {
        return false;
    }
    st.w.czasDocelowy = *n == 0 ? std::nullopt : std::optional(std::int32_t(*n));
    return true;
}

bool czytajPomocnika(std::string_view s, Stan& st) {
    if (!poprawnaTozsamosc(s)) {
        return false;
    }
    st.w.pomocnicy.emplace_back(s);
    return true;
}

struct Rodzaj {
    char litera;
    bool (*czytaj)(std::string_view, Stan&);
};

constexpr Rodzaj Rodzaje[] = {
    {'N', czytajRekord},
    {'Z', czytajZatrzymanie},
    {'W', czytajWyczyszczenie},
    {'S', czytajZapis},
    {'O', czytajOpcje},
    {'F', czytajFolder},
    {'I', czytajWstawienie},
    {'U', czytajUsuniecie},
    {'P', czytajOpis},
    {'C', czytajWznowienie},
    {'K', czytajZapisCsv},
    {'T', czytajCel},
    {'R', czytajNumer<&SzczegolyRekordu::numer, ListaStartowa::NajwiekszyNumer>},
    {'B', czytajNumer<&SzczegolyRekordu::spozniony, ListaStartowa::NajwiekszyNumer>},
    {'M', czytajNumer<&SzczegolyRekordu::zrodlo, ZrodloPomocnika + NajwiecejPomocnikow - 1>},
    {'Y', czytajPomocnika},
    {'A', czytajFale},
    {'L', czytajListe},
    {'H', czytajNazweZawodow},
    {'D', czytajDodanego},
    {'E', czytajZmienionego},
    {'X', czytajUsunietego},
    {'Q', czytajStatus},
    {'G', czytajOficjalne},
    {'J', czytajDruzyny},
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
    if (st.wersja == 0 && litera == 'N') {
        // The header was damaged: the first record tells the version by its shape.
        st.wersja = reszta.size() == 17 ? 1 : reszta.size() == 53 ? 2 : 3;
    }
    const auto rodzaj = std::find_if(std::begin(Rodzaje), std::end(Rodzaje),
                                     [litera](const Rodzaj& r) { return r.litera == litera; });
    return rodzaj != std::end(Rodzaje) && rodzaj->czytaj(reszta, st);
}

} // namespace

namespace {

// "1 wiersz dziennika był uszkodzony i został pominięty.", "3 wiersze ... były
// ... zostały pominięte.", "5 wierszy ... było uszkodzonych i zostało pominiętych."
std::string oPominietych(std::size_t n) {
    return std::to_string(n) + ' ' +
           odmiana(n, "wiersz dziennika był uszkodzony i został pominięty.",
                   "wiersze dziennika były uszkodzone i zostały pominięte.",
                   "wierszy dziennika było uszkodzonych i zostało pominiętych.");
}

void dopiszUwage(std::string& uwaga, const std::string& zdanie) {
    uwaga += uwaga.empty() ? zdanie : " " + zdanie;
}

} // namespace

namespace {

// What a torn last line can hold: the characters that lines are made of.
bool rozdartyWiersz(std::string_view reszta) {
    return std::all_of(reszta.begin(), reszta.end(), [](char c) { return c >= ' ' && c <= '~'; });
}

// Brings what the lines rebuilt into what the program can have made: each
// record its identity (a journal before version 3 gives none), every run
// beginning with a start, and moments that never go back within a run nor
// leave its plausible span, so that no interval, time since the start or
// statistic made of them overflows. Values the program writes stay as they are.
void uporzadkuj(OdczytDziennika& w, int wersja) {
    std::int64_t start = 0;
    std::int64_t poprzednia = 0;
    for (std::size_t k = 0; k < w.szczegoly.size(); ++k) {
        SzczegolyRekordu& s = w.szczegoly[k];
        if (wersja < 3) {
            s.id = k + 1;
        }
        s.start = s.start || k == 0;
        s.chwilaNs = std::clamp<std::int64_t>(s.chwilaNs, 0, Pomiar::NajpozniejszaChwilaNs);
        if (s.start) {
            start = s.chwilaNs;
        } else {
            s.chwilaNs = std::clamp(s.chwilaNs, poprzednia, start + Pomiar::NajdluzszyPrzebiegNs);
        }
        poprzednia = s.chwilaNs;
    }
}

// What was passed over, for the user.
void opiszPominiete(OdczytDziennika& w, bool zera, std::size_t ponadMiejsce) {
    if (w.pominiete > 0) {
        dopiszUwage(w.uwaga, oPominietych(w.pominiete));
    }
    if (zera) {
        dopiszUwage(w.uwaga, "Część dziennika była nieczytelna (same zera w miejscu zapisów): "
                             "mogło w niej być więcej zapisów, niż można przywrócić.");
    }
    if (w.bezZapisu > 0) {
        dopiszUwage(w.uwaga,
                    "Pominięto też " + std::to_string(w.bezZapisu) + ' ' +
                        odmiana(w.bezZapisu, "zmianę zapisu", "zmiany zapisów", "zmian zapisów") +
                        " z uszkodzonych wierszy.");
    }
    if (w.bezZawodnika > 0) {
        dopiszUwage(w.uwaga, "Pominięto też " + std::to_string(w.bezZawodnika) + ' ' +
                                 odmiana(w.bezZawodnika, "zmianę listy startowej",
                                         "zmiany listy startowej", "zmian listy startowej") +
                                 " z uszkodzonych wierszy.");
    }
    if (ponadMiejsce > 0) {
        dopiszUwage(w.uwaga, "Zapisów było więcej, niż mieści lista; przywrócić można " +
                                 std::to_string(Pomiar::NajwiekszaIloscCzasow) + " pierwszych.");
    }
}

} // namespace

namespace {

// What the reading counts besides what the lines rebuild.
struct Liczniki {
    std::size_t linii = 0;
    std::size_t dobre = 0;
    std::size_t ponadMiejsce = 0; // records past what the store holds
    bool naglowekUszkodzony = false;
    bool zera = false; // a damaged stretch held NUL bytes
};

// The first line: false when it is another program's header.
bool czytajNaglowek(std::string_view wiersz, Stan& st, Liczniki& l) {
    const auto t = tresc(wiersz);
    if (t && t != Naglowek && t != NaglowekWersji2 && t != NaglowekWersji1) {
        return false;
    }
    l.naglowekUszkodzony = !t;
    st.wersja = !t ? 0 : t == NaglowekWersji1 ? 1 : t == NaglowekWersji2 ? 2 : 3;
    st.w.pominiete += l.naglowekUszkodzony ? 1 : 0;
    l.zera = l.zera || (l.naglowekUszkodzony && wiersz.find('\0') != std::string_view::npos);
    return true;
}

// A line after the header.
void czytajLinie(std::string_view wiersz, Stan& st, Liczniki& l) {
    // Only once the store is full is a record's checksum read here too.
    if (st.w.czasy.size() >= std::size_t(Pomiar::NajwiekszaIloscCzasow) &&
        wiersz.starts_with("N ") && tresc(wiersz)) {
        ++l.ponadMiejsce;
    } else if (odtworz(wiersz, st)) {
        ++l.dobre;
    } else {
        ++st.w.pominiete;
        l.zera = l.zera || wiersz.find('\0') != std::string_view::npos;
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

} // namespace

namespace {

// A line longer than this is damage, whatever it holds: the whole start
// list's line of a list of 64 MiB is the longest the program writes.
constexpr std::size_t NajdluzszaLinia = 128u << 20;

// Reads a journal piece by piece, as it comes off the disk: only the line
// being read is held, never the whole file.
class CzytnikDziennika {
public:
    void czytaj(std::string_view kawalek) {
        while (!odrzucony_ && !kawalek.empty()) {
            const std::size_t koniec = kawalek.find('\n');
            if (pomijana_) { // the rest of an overlong line
                pomijana_ = koniec == std::string_view::npos;
                l_.zera = l_.zera || kawalek.substr(0, koniec).find('\0') != std::string_view::npos;
            } else if (koniec == std::string_view::npos) {
                reszta_.append(kawalek);
                if (reszta_.size() > NajdluzszaLinia) {
                    uszkodzona(reszta_);
                    reszta_.clear();
                    pomijana_ = true;
                }
            } else if (reszta_.empty()) {
                linia(kawalek.substr(0, koniec));
            } else {
                reszta_.append(kawalek.substr(0, koniec));
                linia(reszta_);
                reszta_.clear();
            }
            kawalek.remove_prefix(koniec == std::string_view::npos ? kawalek.size() : koniec + 1);
        }
    }

    OdczytDziennika zakoncz() {
        if (odrzucony_) {
            wynik_.uwaga = "To nie jest dziennik Czasomera.";
            return std::move(wynik_);
        }
        // Whatever follows the last line end and is not a line being written
        // is damage too: the NUL bytes of a tail that the file system lost.
        const bool uszkodzonyKoniec = !reszta_.empty() && !rozdartyWiersz(reszta_);
        if (uszkodzonyKoniec) {
            uszkodzona(reszta_);
        }
        OdczytDziennika& wynik = wynik_;
        wynik.pusty = l_.linii == 0 && !uszkodzonyKoniec && !pominietoDluga_;
        // A first line that is not a header, and nothing after it that reads:
        // not a journal at all.
        wynik.przyjety =
            l_.linii > 0 && (!l_.naglowekUszkodzony || l_.dobre > 0 || l_.ponadMiejsce > 0);
        if (!wynik.przyjety) {
            wynik.uwaga = wynik.pusty     ? "Dziennik jest pusty."
                          : l_.linii == 0 ? "Dziennik jest nieczytelny."
                                          : "To nie jest dziennik Czasomera.";
            wynik.pominiete = 0;
            return std::move(wynik_);
        }
        uporzadkuj(wynik, st_.wersja);
        wynik.trwal = st_.trwa && !wynik.czasy.empty();
        opiszPominiete(wynik, l_.zera, l_.ponadMiejsce);
        // After a record deleted since the latest save, no record counts as saved.
        wynik.niezapisane =
            st_.usuniecie > st_.zapisany
                ? st_.numery.size()
                : std::size_t(std::count_if(st_.numery.begin(), st_.numery.end(),
                                            [this](auto n) { return n > st_.zapisany; }));
        wynik.opisyNiezapisane = st_.opis > st_.zapisanyCsv;
        return std::move(wynik_);
    }

private:
    // Only whole lines count: the last one, without its end, was being
    // written. A line that fails its checksum is passed over, and the
    // reading goes on with the next.
    void linia(std::string_view wiersz) {
        if (l_.linii++ > 0) {
            czytajLinie(wiersz, st_, l_);
        } else if (!czytajNaglowek(wiersz, st_, l_)) {
            odrzucony_ = true;
        }
    }
    void uszkodzona(std::string_view tekst) {
        ++wynik_.pominiete;
        pominietoDluga_ = true;
        l_.zera = l_.zera || tekst.find('\0') != std::string_view::npos;
    }

    OdczytDziennika wynik_;
    Stan st_{wynik_};
    Liczniki l_;
    std::string reszta_; // a line not yet ended
    bool pomijana_ = false;
    bool pominietoDluga_ = false;
    bool odrzucony_ = false;
};

} // namespace

OdczytDziennika czytajWiersze(std::string_view tekst) {
    CzytnikDziennika c;
    c.czytaj(tekst);
    return c.zakoncz();
}

OdczytDziennika czytajDziennik(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        OdczytDziennika wynik;
        wynik.uwaga = "To nie jest plik dziennika.";
        return wynik;
    }
    CzytnikDziennika c;
    std::string kawalek(std::size_t(1) << 20, '\0');
    for (off_t od = 0;;) {
        const ssize_t n = ::pread(fd, kawalek.data(), kawalek.size(), od);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            OdczytDziennika wynik;
            wynik.uwaga = powodPoPolsku(errno);
            return wynik;
        }
        if (n == 0) {
            break;
        }
        c.czytaj(std::string_view(kawalek.data(), std::size_t(n)));
        od += off_t(n);
    }
    OdczytDziennika wynik = c.zakoncz();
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
