#pragma once

#include "lista_startowa.h"
#include "ustawienia.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A season remembered: who is who across events, each competitor's record
// and previous time in the events of one name, and the grades of norms.
namespace czasomer {

// A text with its letter case (ASCII and Polish letters) and its spaces
// evened out: lower case, one space between words, none round them.
std::string wyrownanyTekst(std::string_view tekst);

// Who a competitor is across events: the list's column "Id" where it has one
// (its value; a competitor with none has no identity); else the name with
// "Rocznik" when the list has that column; else the name with the category.
// Names compare with their spaces and letter case evened out ("Kowalska
// Zofia" is "kowalska zofia"). Empty: no identity.
std::string tozsamoscHistorii(const Zawodnik& z, const ListaStartowa& lista);

// Every competitor's identity, in the list's order; empty for those who
// share one with another: none of them gets a history until an "Id" tells
// them apart.
std::vector<std::string> tozsamosciListy(const ListaStartowa& lista);
// The competitors who share an identity, by their numbers, in the list's order.
std::vector<std::uint32_t> wspolneTozsamosci(const ListaStartowa& lista);
// What to tell of them when the list is read: "Zawodnicy 3 i 7 mają tę samą
// tożsamość i nie dostaną historii. Rozróżni ich kolumna „Id”."; empty when
// there are none.
std::string opisWspolnychTozsamosci(const ListaStartowa& lista);

// One event of the history: its name ("" for none), its date (YYYY-MM-DD),
// the order it was saved in, and each competitor's time in tenths (rounded
// up, as the results show it; none: a status or no time).
struct ZawodyHistorii {
    std::int64_t id = 0;
    std::string klucz; // what tells the event apart: the same event saved again has it
    std::string nazwa;
    std::string data;
    struct Wynik {
        std::string tozsamosc;
        std::optional<std::int64_t> dziesiate;
    };
    std::vector<Wynik> wyniki;
};

// A result beside the history: the competitor's best time in the earlier
// events of the same name ("Rekord"), their time in the latest of those in
// which they have one ("Poprzednio"), and whether this time beats the record
// ("Nowy rekord"; a first time beats nothing).
struct Porownanie {
    std::optional<std::int64_t> rekord;
    std::optional<std::int64_t> poprzednio;
    bool nowyRekord = false;

    bool operator==(const Porownanie&) const = default;
};

// The history of one event's name read once, for every result of the event:
// the events of `nazwa` dated on or before `data`, the event itself (`pomin`,
// when it was saved before) left out.
class RekordyHistorii {
public:
    RekordyHistorii() = default;
    RekordyHistorii(const std::vector<ZawodyHistorii>& historia, const std::string& nazwa,
                    const std::string& data, std::optional<std::int64_t> pomin = std::nullopt);
    Porownanie porownaj(const std::string& tozsamosc, std::optional<std::int64_t> dziesiate) const;

private:
    struct Znane {
        std::string tozsamosc;
        std::int64_t rekord = 0;
        std::int64_t poprzednio = 0;
    };
    std::vector<Znane> znane_; // by identity
};

// What the history adds to the results, by the competitor's place in the
// start list: their record, previous time and mark ("Rekord", "Poprzednio",
// "Nowy rekord") while earlier events of the name are known, their grade
// ("Ocena", empty for none) while norms are.
struct DodatkiHistorii {
    bool saRekordy = false;
    bool saOceny = false;
    std::vector<Porownanie> rekordy;
    std::vector<std::string> oceny;

    Porownanie rekord(std::size_t i) const {
        return i < rekordy.size() ? rekordy[i] : Porownanie{};
    }
    std::string ocena(std::size_t i) const { return i < oceny.size() ? oceny[i] : std::string(); }
};

// A record's or a previous time's text, as the results' times are written
// ("0:00:09,5"); empty for none.
std::string tekstRekordu(std::optional<std::int64_t> dziesiate, const UstawieniaRegionalne& u);

// The columns the history adds to the results, after "Strata": "Rekord",
// "Poprzednio", "Nowy rekord" while records are known, "Ocena" while norms
// are; and competitor i's fields in them, as the results' file, printout and
// the phones' results show them.
std::vector<std::string_view> kolumnyHistorii(const DodatkiHistorii& historia);
std::vector<std::string> polaHistorii(const DodatkiHistorii& historia, std::size_t i,
                                      const UstawieniaRegionalne& u);

// A norm: who it covers (a category or a sex, as the list's category or its
// column "Płeć" says; a year of birth, or an age from and to in whole years
// at the event's year), the longest time it grades, and its grade.
struct Norma {
    std::string kategoria;
    std::string plec;
    std::optional<int> rocznik;
    std::optional<int> wiekOd;
    std::optional<int> wiekDo;
    std::int64_t czasDoDziesiate = 0;
    std::string ocena;

    bool operator==(const Norma&) const = default;
};

// A year or an age as a list or a norm writes it ("2014", "12"): digits
// alone; none for anything else.
std::optional<int> liczbaLat(std::string_view t);

// The grade of a time: of the norms that cover the competitor, the one with
// the shortest bound that the time is within (a time equal to a bound gets
// that bound's grade). None when no norm covers them or the time is past
// every bound.
std::optional<std::string> ocena(const std::vector<Norma>& normy, const Zawodnik& z,
                                 const ListaStartowa& lista, int rokZawodow,
                                 std::int64_t dziesiate);

} // namespace czasomer
