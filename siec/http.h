#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The HTTP that the shared readout speaks, free of Qt: a request's head read
// from the bytes a connection gathered, where it leads, and the head of the
// answer. Everything a client sends is outside input: sizes are bounded
// before anything is kept, and nothing of it reaches an answer.
namespace czasomer::siec {

// A request line and its headers may take this much, end included.
inline constexpr std::size_t NajdluzszaGlowa = 8 * 1024;
// A helper's action: a POST whose body is this much at most.
inline constexpr std::size_t NajdluzszaTresc = 1024;

struct Glowa {
    enum class Stan {
        Niepelna, // the head has not ended yet
        Gotowa,   // read: the fields below hold
        ZaDluga,  // over NajdluzszaGlowa: 431
        Bledna,   // not a request this server reads, or a body not a POST's: 400
        ZaDuzo,   // a POST's body over NajdluzszaTresc: 413
    };
    Stan stan = Stan::Niepelna;
    std::string metoda;
    std::string cel;         // as sent: the path and any query
    bool zostaw = false;     // HTTP/1.1 without "Connection: close", or 1.0 with keep-alive
    std::size_t dlugosc = 0; // the bytes the head took, its empty line included
    std::size_t tresc = 0;   // the body's bytes after it (Content-Length), a POST's only
};

// The head at the start of `bufor`: CR LF or LF ends each line. A body is
// read only after a POST, of at most NajdluzszaTresc bytes as its
// Content-Length says; any other request with one, and any Transfer-Encoding,
// is refused.
Glowa czytajGlowe(std::string_view bufor);

// What a path leads to under the key.
enum class Zasob {
    Strona,    // "/<klucz>/": the readout page
    Stan,      // "/<klucz>/stan.json"
    Zdarzenia, // "/<klucz>/zdarzenia": Server-Sent Events
    Wyniki,    // "/<klucz>/wyniki"
    Czas,      // "/<klucz>/czas": the server's clock, for a helper's page
    Akcja,     // "/<klucz>/akcja": a helper's action, POSTed
    Brak,      // anything else, a wrong key included: one 404 for all
};
// A query ("?...") is ignored. The key is compared in time that depends on
// its own length alone, never on how much of it a guess got right; an empty
// key opens nothing.
Zasob zasob(std::string_view cel, std::string_view klucz);
// What a path leads to under the readout's key, which reads only, or the
// helpers' key (empty: helpers are off), which reads and acts: the helper's
// page, the clock and the actions are the helpers' alone.
struct Cel {
    Zasob zasob = Zasob::Brak;
    bool pomocnik = false;
};
Cel rozpoznaj(std::string_view cel, std::string_view klucz, std::string_view kluczPomocnika);
bool rowneWStalymCzasie(std::string_view proba, std::string_view klucz);

// A key: 32 lowercase hex digits.
bool poprawnyKlucz(std::string_view klucz);
// 16 bytes written as 32 lowercase hex digits.
std::string kluczZBajtow(const unsigned char (&bajty)[16]);

// The head of an answer: its status line, the type and length of its body
// (none for a stream), and headers that keep the page to itself: no cache,
// no referrer (the link holds the key), no sniffing, no resource from
// elsewhere.
struct Odpowiedz {
    int kod = 200;
    std::string_view typ;               // empty: no Content-Type
    std::optional<std::size_t> dlugosc; // none: a stream, ended by closing
    bool zamknij = false;               // "Connection: close"
    std::string_view politykaTresci;    // Content-Security-Policy, for the page
    std::string_view dodatkowe;         // further header lines, each ending in CR LF
};
std::string glowaOdpowiedzi(const Odpowiedz& o);
std::string_view opisKodu(int kod);

// A JSON string, quotes included: every control character escaped, and
// "<", ">" and "&" too, so that no text can end a script or a tag.
void dopiszJson(std::string& wyjscie, std::string_view tekst);
std::string jsonTekst(std::string_view tekst);

} // namespace czasomer::siec
