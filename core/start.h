#pragma once

#include "lista_startowa.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace czasomer {

// A start of its own for each competitor (individual and interval starts):
// the start list's column "Start" (read as "start" and "czas startu" too),
// the competitor's start after the run's first press, or "Godzina startu",
// a time of day. A competitor with a start has their time measured from it;
// one without keeps their category's wave or the run's start.
enum class RodzajStartu : std::uint8_t {
    Brak,
    PoStarcie, // "m:ss", "h:mm:ss", with tenths or without: after the run's first press
    Godzina,   // "hh:mm:ss", with tenths or without: a time of day
};

// The kind of start a further column's header names; Brak for any other.
RodzajStartu rodzajKolumny(std::string_view naglowek);

// The start list's start column and its kind; none when it has none.
struct KolumnaStartu {
    std::size_t kolumna = 0;
    RodzajStartu rodzaj = RodzajStartu::Brak;
};
std::optional<KolumnaStartu> kolumnaStartu(const ListaStartowa& lista);

// A start as written: nanoseconds after the run's first press, or since
// midnight; none for a text that is neither ("" included). Minutes and
// seconds below 60, one digit of tenths after "," or "."; a time of day
// before 24:00:00.
std::optional<std::int64_t> czytajStart(std::string_view tekst, RodzajStartu rodzaj);

// The competitor's start as the list gives it, in nanoseconds of that kind;
// none without one.
std::optional<std::int64_t> startZawodnika(const Zawodnik& z, const KolumnaStartu& k);

// A start as the list writes it: "m:ss" under an hour, "h:mm:ss" from one
// on, with ",d" when it has tenths ("0:30", "1:02:30,5").
std::string tekstStartu(std::int64_t ns);

// "Rozstaw starty": every competitor of the list given a start after the
// run's first press, one `odstepNs` after another from `pierwszyNs`: in the
// list's order, by category (the categories in the order the list first
// names them, `przerwaNs` more between two), or drawn at random from
// `ziarno` (the same seed, the same order).
struct Rozstawienie {
    enum class Kolejnosc : std::uint8_t { JakNaLiscie, WedlugKategorii, Losowo };
    std::int64_t pierwszyNs = 0;
    std::int64_t odstepNs = 30'000'000'000;
    std::int64_t przerwaNs = 0;
    Kolejnosc kolejnosc = Kolejnosc::JakNaLiscie;
    std::uint64_t ziarno = 0;
};
// The list with its starts in its "Start" column, added at the end when it
// has none (a "Godzina startu" column becomes "Start").
ListaStartowa rozstawStarty(ListaStartowa lista, const Rozstawienie& r);

} // namespace czasomer
