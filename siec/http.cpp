/*
 * Turns the bytes a connection has gathered into a request, decides what its path opens under a
 * key, and writes the heads and JSON strings of answers. czytajGlowe() looks for the empty line,
 * then passes the text before it to linieZadania() and naglowki(), which work on views into the
 * caller's buffer; only an accepted request is copied into the Glowa. The target then goes to
 * rozpoznaj(), which tries it under both keys through zasob(). Nothing is kept between calls, so
 * an unfinished head is parsed from its start again when the caller returns with more bytes.
 */
#include "http.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <optional>

namespace czasomer::siec {

namespace {

// ASCII letters only, whatever the locale; other bytes pass unchanged.
char mala(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool rowneBezWielkosci(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return mala(x) == mala(y); });
}

std::string_view przytnij(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) {
        s.remove_suffix(1);
    }
    return s;
}

// A token of RFC 9110: what a method and a header's name are made of.
bool token(std::string_view s) {
    if (s.empty()) {
        return false;
    }
    return std::all_of(s.begin(), s.end(), [](char c) {
        // std::isalnum is undefined for negative values, which a plain char above 0x7f may be.
        const auto u = static_cast<unsigned char>(c);
        return std::isalnum(u) ||
               std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
    });
}

// Whether a header's value holds `slowo` as one of its comma-separated items.
bool zawiera(std::string_view wartosc, std::string_view slowo) {
    while (!wartosc.empty()) {
        const std::size_t przecinek = wartosc.find(',');
        // Whole items are compared, so "closed" does not match "close"; with no comma left,
        // substr() takes the rest.
        if (rowneBezWielkosci(przytnij(wartosc.substr(0, przecinek)), slowo)) {
            return true;
        }
        if (przecinek == std::string_view::npos) {
            break;
        }
        wartosc.remove_prefix(przecinek + 1);
    }
    return false;
}

} // namespace

namespace {

// The head's next line, without its line end.
std::string_view nastepnaLinia(std::string_view& glowa) {
    // `glowa` must still hold a '\n': without one, n + 1 wraps to 0, nothing is removed, and the
    // loop in naglowki() would never end. czytajGlowe() ensures it by cutting just after a line
    // end.
    const std::size_t n = glowa.find('\n');
    std::string_view l = glowa.substr(0, n);
    glowa.remove_prefix(n + 1);
    if (!l.empty() && l.back() == '\r') {
        l.remove_suffix(1);
    }
    return l;
}

// The views point into the caller's buffer and hold only as long as it does.
struct Zadanie {
    std::string_view metoda, cel;
    bool jedenJeden = false; // HTTP/1.1, not 1.0
};

// The request line: method, target, version, one space between.
std::optional<Zadanie> linieZadania(std::string_view zadanie) {
    const std::size_t s1 = zadanie.find(' ');
    // With no first space, npos is carried over, so that s1 + 1 does not wrap to 0 and search from
    // the start.
    const std::size_t s2 = s1 == std::string_view::npos ? s1 : zadanie.find(' ', s1 + 1);
    if (s2 == std::string_view::npos || zadanie.find(' ', s2 + 1) != std::string_view::npos) {
        return std::nullopt;
    }
    Zadanie z{zadanie.substr(0, s1), zadanie.substr(s1 + 1, s2 - s1 - 1), false};
    const std::string_view wersja = zadanie.substr(s2 + 1);
    // Only a path from the root is taken, not "*" or a full URL. Bytes from 0x80 up pass, as the
    // cast keeps them from counting as negative.
    if (!token(z.metoda) || z.cel.empty() || z.cel.front() != '/' ||
        std::any_of(z.cel.begin(), z.cel.end(),
                    [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == 0x7f; })) {
        return std::nullopt;
    }
    z.jedenJeden = wersja == "HTTP/1.1";
    if (!z.jedenJeden && wersja != "HTTP/1.0") {
        return std::nullopt;
    }
    return z;
}

// The header lines: false for one that is not a header, or whose body
// cannot be read; `tresc` the body's length.
bool naglowki(std::string_view glowa, bool& zamknij, bool& zostaw, std::uint64_t& tresc) {
    while (!glowa.empty()) {
        const std::string_view l = nastepnaLinia(glowa);
        const std::size_t dwukropek = l.find(':');
        // A space before the colon, or a folded line starting with one, fails here too, since a
        // space is no token character.
        if (dwukropek == std::string_view::npos || !token(l.substr(0, dwukropek))) {
            return false;
        }
        const std::string_view nazwa = l.substr(0, dwukropek);
        const std::string_view wartosc = przytnij(l.substr(dwukropek + 1));
        if (rowneBezWielkosci(nazwa, "content-length")) {
            std::uint64_t n = 0;
            const auto [koniecLiczby, blad] =
                std::from_chars(wartosc.data(), wartosc.data() + wartosc.size(), n);
            // The whole value must be digits: "12x" stops early, an empty value or one over 64
            // bits sets `blad`. A repeated length passes if equal, while 5 followed by 7 is
            // refused.
            if (blad != std::errc() || koniecLiczby != wartosc.data() + wartosc.size() ||
                (tresc != 0 && tresc != n)) {
                return false;
            }
            tresc = n;
        } else if (rowneBezWielkosci(nazwa, "transfer-encoding")) {
            return false;
        } else if (rowneBezWielkosci(nazwa, "connection")) {
            // Gathered over all Connection lines, as the header may be repeated.
            zamknij = zamknij || zawiera(wartosc, "close");
            zostaw = zostaw || zawiera(wartosc, "keep-alive");
        }
    }
    return true;
}

} // namespace

Glowa czytajGlowe(std::string_view bufor) {
    Glowa g;
    // The end of the head: an empty line, within the limit.
    const std::string_view okno = bufor.substr(0, NajdluzszaGlowa);
    const std::size_t zCr = okno.find("\n\r\n");
    const std::size_t bezCr = okno.find("\n\n");
    if (zCr == std::string_view::npos && bezCr == std::string_view::npos) {
        // With the window full and no end in it, more bytes cannot help; below that, the caller
        // waits for more.
        g.stan = bufor.size() >= NajdluzszaGlowa ? Glowa::Stan::ZaDluga : Glowa::Stan::Niepelna;
        return g;
    }
    // npos is the largest value, so min() picks whichever end was found, or the earlier of two.
    const std::size_t koniec = std::min(zCr, bezCr);
    // For "GET / HTTP/1.1\r\n\r\n" koniec is 15, the first '\n', and the head takes 15 + 3 = 18
    // bytes.
    g.dlugosc = koniec + (koniec == zCr ? 3 : 2);
    // Set ahead of the checks, so that each early return below reports a bad request unless it
    // says otherwise.
    g.stan = Glowa::Stan::Bledna;
    std::string_view glowa = bufor.substr(0, koniec + 1);
    const auto z = linieZadania(nastepnaLinia(glowa));
    bool zamknij = false;
    bool zostaw = false;
    std::uint64_t tresc = 0;
    if (!z || !naglowki(glowa, zamknij, zostaw, tresc) || (tresc > 0 && z->metoda != "POST")) {
        return g;
    }
    // Checked after the method, so an oversized length on a GET is Bledna, not ZaDuzo; the bound
    // also lets the cast below lose nothing.
    if (tresc > NajdluzszaTresc) {
        g.stan = Glowa::Stan::ZaDuzo;
        return g;
    }
    g.tresc = std::size_t(tresc);
    g.stan = Glowa::Stan::Gotowa;
    g.metoda = std::string(z->metoda);
    g.cel = std::string(z->cel);
    // "close" wins over "keep-alive" when both are sent.
    g.zostaw = !zamknij && (z->jedenJeden || zostaw);
    return g;
}

bool rowneWStalymCzasie(std::string_view proba, std::string_view klucz) {
    // The lengths are compared apart, as the loop never looks at bytes of `proba` beyond the key's
    // length.
    unsigned roznica = proba.size() == klucz.size() ? 0U : 1U;
    for (std::size_t i = 0; i < klucz.size(); ++i) {
        const unsigned char p = i < proba.size() ? static_cast<unsigned char>(proba[i]) : 0;
        // Differences are gathered with OR instead of returning at the first, so the number of
        // rounds does not tell where a guess went wrong.
        roznica |= unsigned(p ^ static_cast<unsigned char>(klucz[i]));
    }
    // Two empty strings would leave roznica at 0, hence the second condition.
    return roznica == 0 && !klucz.empty();
}

Zasob zasob(std::string_view cel, std::string_view klucz) {
    cel = cel.substr(0, cel.find('?'));
    if (cel.size() < 2 || cel.front() != '/') {
        return Zasob::Brak;
    }
    cel.remove_prefix(1);
    const std::size_t ukosnik = cel.find('/');
    // Compared before the missing slash is considered. With the key "ab", "/ab/czas?x=1" has
    // become "ab/czas": "ab" is compared and "czas" is left, while a bare "/ab" leads to Brak.
    const bool trafiony = rowneWStalymCzasie(cel.substr(0, ukosnik), klucz);
    if (!trafiony || ukosnik == std::string_view::npos) {
        return Zasob::Brak;
    }
    const std::string_view reszta = cel.substr(ukosnik + 1);
    if (reszta.empty()) {
        return Zasob::Strona;
    }
    if (reszta == "stan.json") {
        return Zasob::Stan;
    }
    if (reszta == "zdarzenia") {
        return Zasob::Zdarzenia;
    }
    if (reszta == "wyniki") {
        return Zasob::Wyniki;
    }
    if (reszta == "czas") {
        return Zasob::Czas;
    }
    if (reszta == "akcja") {
        return Zasob::Akcja;
    }
    return Zasob::Brak;
}

Cel rozpoznaj(std::string_view cel, std::string_view klucz, std::string_view kluczPomocnika) {
    const Zasob odczyt = zasob(cel, klucz);
    const Zasob pomocnika = zasob(cel, kluczPomocnika);
    // The helpers' key is looked at first, so it prevails should both keys be equal.
    if (pomocnika != Zasob::Brak) {
        return {pomocnika, true};
    }
    // Under the readout's key these two look like any unknown path.
    const bool tylkoPomocnika = odczyt == Zasob::Czas || odczyt == Zasob::Akcja;
    return {tylkoPomocnika ? Zasob::Brak : odczyt, false};
}

bool poprawnyKlucz(std::string_view klucz) {
    return klucz.size() == 32 && std::all_of(klucz.begin(), klucz.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

std::string kluczZBajtow(const unsigned char (&bajty)[16]) {
    static constexpr std::string_view Cyfry = "0123456789abcdef";
    std::string k;
    k.reserve(32);
    for (const unsigned char b : bajty) {
        // High half first: 0xA7 gives "a7". The result always satisfies poprawnyKlucz().
        k += Cyfry[b >> 4];
        k += Cyfry[b & 0xF];
    }
    return k;
}

std::string_view opisKodu(int kod) {
    switch (kod) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 408:
        return "Request Timeout";
    case 413:
        return "Content Too Large";
    case 429:
        return "Too Many Requests";
    case 431:
        return "Request Header Fields Too Large";
    case 503:
        return "Service Unavailable";
    default:
        return "Error";
    }
}

std::string glowaOdpowiedzi(const Odpowiedz& o) {
    std::string g = "HTTP/1.1 ";
    g += std::to_string(o.kod);
    g += ' ';
    g += opisKodu(o.kod);
    g += "\r\n";
    if (!o.typ.empty()) {
        g.append("Content-Type: ").append(o.typ).append("\r\n");
    }
    // Tests presence, not value: a length of 0 is still written, and only nullopt leaves the line
    // out.
    if (o.dlugosc) {
        g.append("Content-Length: ").append(std::to_string(*o.dlugosc)).append("\r\n");
    }
    g += "Cache-Control: no-store\r\n"
         "X-Content-Type-Options: nosniff\r\n"
         "Referrer-Policy: no-referrer\r\n";
    if (!o.politykaTresci.empty()) {
        g.append("Content-Security-Policy: ").append(o.politykaTresci).append("\r\n");
    }
    // Put in as it stands: without its closing CR LF it would run into the Connection line.
    g += o.dodatkowe;
    g += o.zamknij ? "Connection: close\r\n" : "Connection: keep-alive\r\n";
    g += "\r\n";
    return g;
}

// Appends, keeping what `w` already holds.
void dopiszJson(std::string& w, std::string_view tekst) {
    static constexpr std::string_view Cyfry = "0123456789abcdef";
    w += '"';
    for (const char c : tekst) {
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            w += "\\\"";
            break;
        case '\\':
            w += "\\\\";
            break;
        case '\n':
            w += "\\n";
            break;
        default:
            if (u < 0x20 || c == '<' || c == '>' || c == '&' || u == 0x7f) {
                w += "\\u00";
                w += Cyfry[u >> 4];
                w += Cyfry[u & 0xF];
            } else {
                w += c;
            }
        }
    }
    w += '"';
}

std::string jsonTekst(std::string_view tekst) {
    std::string w;
    dopiszJson(w, tekst);
    return w;
}

} // namespace czasomer::siec
