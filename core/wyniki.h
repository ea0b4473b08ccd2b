#pragma once

#include "lista_startowa.h"
#include "meta.h"
#include "ustawienia.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace czasomer {

// The results by category: each competitor of the start list with their
// laps, their time and their places, overall and in their category, from the
// finish's reading of the latest run (Meta).
//
// Times are to the tenth rounded up, as hand timing gives them, and equal
// shown times share a place (1, 2, 2, 4). The order: those who finished, by
// time; those still on the course, by laps done and then by the time of
// their latest lap; then the statuses NU, DSQ and NS; then those with no
// record. Only those who finished or are on the course have places. A record
// before its category's start, or of a number the list does not have, counts
// for no one.
class Wyniki {
public:
    enum class Grupa : std::uint8_t {
        Ukonczyl,          // every lap done
        NaTrasie,          // some laps done
        NieUkonczyl,       // the statuses, in this order
        Zdyskwalifikowany, //
        NieWystartowal,    //
        BezCzasu,          // no record and no status
    };

    struct Wynik {
        Grupa grupa = Grupa::BezCzasu;
        std::uint32_t okrazen = 0;  // laps done, at most the list's laps
        std::int64_t czasNs = 0;    // since the category's start, at the latest lap done
        std::int64_t dziesiate = 0; // czasNs in tenths, rounded up
        std::int32_t rekord = -1;   // the record of the latest lap done
        std::uint32_t miejsce = 0;  // overall; 0 for none
        std::uint32_t miejsceWKategorii = 0;
        std::size_t kategoria = 0; // in ListaStartowa::kategorie()
        // How late their late start was (negative: early); none without one.
        std::optional<std::int64_t> spoznienieNs;

        bool operator==(const Wynik&) const = default;
    };

    // Everything read afresh.
    void przelicz(const Meta& meta, const ListaStartowa& lista);
    // The same list (its competitors, categories and laps as at the latest
    // reading; their statuses may differ) and a reading of the same run:
    // only the competitors whose records or status read otherwise are placed
    // again. Anything else is read afresh.
    void odswiez(const Meta& meta, const ListaStartowa& lista);

    // By the competitor's place in the start list.
    const Wynik& wynik(std::size_t zawodnik) const { return wyniki_[zawodnik]; }
    std::size_t ile() const { return wyniki_.size(); }
    const std::vector<std::string>& kategorie() const { return kategorie_; }

    // The competitors in the order of the results, by their place in the
    // start list: everyone (kategoria -1) or one category's.
    const std::vector<std::uint32_t>& kolejnosc(int kategoria = -1) const {
        return kategoria < 0 ? ogolem_.kolejnosc : wKategorii_[std::size_t(kategoria)].kolejnosc;
    }
    // The time of the first of that order when they finished: what the
    // others' times are behind.
    std::optional<std::int64_t> czasPierwszego(int kategoria = -1) const;

    // Since the reading before: the rows [first, second) of an order that
    // may show otherwise, {0, 0} for none; everything after przelicz().
    std::pair<std::uint32_t, std::uint32_t> zmienione(int kategoria = -1) const {
        return kategoria < 0 ? ogolem_.zmienione : wKategorii_[std::size_t(kategoria)].zmienione;
    }
    // When one competitor alone moved in that order at the latest reading:
    // their row before and after. The rows between hold whom their
    // neighbour towards it held.
    std::optional<std::pair<std::uint32_t, std::uint32_t>> ruch(int kategoria = -1) const {
        return kategoria < 0 ? ogolem_.ruch : wKategorii_[std::size_t(kategoria)].ruch;
    }
    // The competitors whose results changed at the latest reading, in the
    // order found; empty after przelicz().
    const std::vector<std::uint32_t>& zmienieni() const { return zmienieni_; }

private:
    // One order (everyone's or one category's) with each competitor's row in it.
    struct Porzadek {
        std::vector<std::uint32_t> kolejnosc;
        std::pair<std::uint32_t, std::uint32_t> zmienione{0, 0};
        std::optional<std::pair<std::uint32_t, std::uint32_t>> ruch;
    };
    // What a record counts for at the latest reading, to tell what changed.
    struct Odczyt {
        std::uint32_t numer = 0;
        std::int64_t odStartuNs = 0;

        bool operator==(const Odczyt&) const = default;
    };

    Wynik policz(std::size_t zawodnik, const Meta& meta, const ListaStartowa& lista) const;
    bool przed(std::uint32_t a, std::uint32_t b) const;
    bool naTymSamymMiejscu(std::uint32_t a, std::uint32_t b) const;
    // Rows [od, do) of the order given places again, and on while they change.
    void ponumeruj(Porzadek& p, bool ogolem, std::uint32_t od, std::uint32_t doWiersza);
    // The competitors whose results changed moved to their rows in the order.
    void przestaw(Porzadek& p, bool ogolem, const std::vector<std::uint32_t>& ruszeni);
    // The steps of odswiez().
    bool tenSamSklad(const Meta& meta, const ListaStartowa& lista) const;
    std::vector<std::uint32_t> doPrzeliczenia(const Meta& meta, const ListaStartowa& lista);
    void przestawZmienionych();
    void oznaczStraty(const std::vector<std::optional<std::int64_t>>& pierwsi);
    std::vector<Odczyt> odczyty(const Meta& meta) const;

    std::vector<Wynik> wyniki_;
    std::vector<std::string> kategorie_;
    Porzadek ogolem_;
    std::vector<Porzadek> wKategorii_;
    std::vector<std::uint32_t> zmienieni_;
    // Those whose place in their category the latest reading changed.
    std::vector<std::uint32_t> inneMiejscaWKategorii_;
    // The reading the results are of: its first record, each record, and
    // the list's numbers, laps and categories, and statuses.
    std::int32_t poczatek_ = -1;
    std::vector<Odczyt> odczyty_;
    std::vector<Zawodnik> zawodnicy_;
    std::unordered_map<std::uint32_t, std::uint32_t> wedlugNumeru_;
};

// Nanoseconds as tenths of a second, rounded up, as the results show times.
std::int64_t dziesiateWGore(std::int64_t ns);

// The texts of a result, as the window, the printout and the file show it.
// The place: "3"; "" for none.
std::string tekstMiejsca(std::uint32_t miejsce);
// Laps done and to do: "1/2".
std::string tekstOkrazen(const Wyniki::Wynik& w, const Zawodnik& z);
// The time, to the tenth rounded up ("0:12:34,5"), for those who finished
// or are on the course; "NU", "DSQ" or "NS"; "bez czasu".
std::string tekstCzasu(const Wyniki::Wynik& w, const Zawodnik& z, const UstawieniaRegionalne& u);
// A late start, for the results' "Uwagi": "start spóźniony o 0:07,4" (the
// tenths rounded up), "start wcześniejszy o 0:02,0"; "" without one.
std::string tekstUwag(const Wyniki::Wynik& w, const UstawieniaRegionalne& u);
std::string tekstSpoznienia(std::int64_t spoznienieNs, const UstawieniaRegionalne& u);
// Whether anyone of these has a late start: the results show "Uwagi" then.
bool saUwagi(const Wyniki& w, const std::vector<std::uint32_t>& kolejnosc);
// What a status means, in words for anyone: "nie ukończono", "dyskwalifikacja", "nie wystartowano".
std::string_view opisStatusu(Status s);
// The time behind the first who finished, in shown tenths ("+0:00:01,2"),
// for those who finished but the first's time; "" for the rest.
std::string tekstStraty(const Wyniki::Wynik& w, std::optional<std::int64_t> czasPierwszego,
                        const UstawieniaRegionalne& u);

} // namespace czasomer
