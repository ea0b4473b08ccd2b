#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace czasomer {

// Where a competitor stands apart from their times, as the results tell it.
enum class Status : std::uint8_t {
    Brak,              // none: their records decide
    NieUkonczyl,       // "NU"
    Zdyskwalifikowany, // "DSQ"
    NieWystartowal,    // "NS"
};

// "NU", "DSQ", "NS"; "" for none.
std::string_view skrotStatusu(Status s);

// How the teams are scored within each category (the team scores), kept
// with the start list.
struct ZasadyDruzyn {
    enum class Rodzaj : std::uint8_t {
        // The places of each team's first `punktujacych` finishers, counted
        // among the finishers of complete teams alone; up to `wypierajacych`
        // further runners of a team take places and score nothing; fewer
        // points is better.
        Miejsca,
        // The sum of the `punktujacych` best times.
        Czas,
    };
    static constexpr std::uint32_t NajwiecejBiegaczy = 99;
    Rodzaj rodzaj = Rodzaj::Miejsca;
    std::uint32_t punktujacych = 3;  // 1..NajwiecejBiegaczy
    std::uint32_t wypierajacych = 2; // 0..NajwiecejBiegaczy
    // The further column that names the teams; empty: the first known.
    std::string kolumna;

    bool operator==(const ZasadyDruzyn&) const = default;
};

// One competitor of the start list.
struct Zawodnik {
    std::uint32_t numer = 0; // 1..NajwiekszyNumer, unique in the list
    std::string nazwisko;    // "Nazwisko i imię"
    std::string kategoria;
    std::uint32_t okrazenia = 1; // their finish is their record of this lap
    // The values of the list's further columns, in their order.
    std::vector<std::string> dodatkowe = {};
    Status status = Status::Brak;

    bool operator==(const Zawodnik&) const = default;
};

// Who runs: the competitors in the order the list has them, found by their
// numbers, with the headers of the further columns a file brought ("Klasa",
// "Klub") and the event's name. Every text is one line of printable UTF-8.
class ListaStartowa {
public:
    static constexpr std::uint32_t NajwiekszyNumer = 99999;
    static constexpr std::uint32_t NajwiecejOkrazen = 999;
    // The longest text of a field, in characters.
    static constexpr std::size_t NajdluzszePole = 200;

    enum class Blad {
        Brak,
        ZlyNumer,    // not 1..NajwiekszyNumer
        ZajetyNumer, // another competitor has it
        ZleOkrazenia // not 1..NajwiecejOkrazen
    };

    const std::vector<Zawodnik>& zawodnicy() const { return zawodnicy_; }
    bool pusta() const { return zawodnicy_.empty(); }
    // The competitor with this number; none when no one has it.
    const Zawodnik* znajdz(std::uint32_t numer) const;
    // The categories in the order the list first names them; a competitor
    // without one is in the category "".
    std::vector<std::string> kategorie() const;

    // Each text made one line of at most NajdluzszePole characters, without
    // spaces round it; a further column without a name is named by its place.
    Blad dodaj(Zawodnik z);
    Blad zmien(std::size_t i, Zawodnik z);
    void usun(std::size_t i);
    // False when no competitor has the number.
    bool ustawStatus(std::uint32_t numer, Status status);
    void wyczysc();

    const std::string& nazwaZawodow() const { return nazwaZawodow_; }
    void ustawNazweZawodow(const std::string& nazwa);
    // "Wyniki oficjalne": the results are final.
    bool oficjalne() const { return oficjalne_; }
    void ustawOficjalne(bool oficjalne) { oficjalne_ = oficjalne; }
    const ZasadyDruzyn& zasadyDruzyn() const { return zasadyDruzyn_; }
    // Brought within their bounds, the column one line of printable UTF-8.
    void ustawZasadyDruzyn(ZasadyDruzyn zasady);
    const std::vector<std::string>& dodatkoweKolumny() const { return dodatkoweKolumny_; }
    // Every competitor gets as many further values as there are columns.
    void ustawDodatkoweKolumny(std::vector<std::string> naglowki);

    bool operator==(const ListaStartowa& l) const {
        return zawodnicy_ == l.zawodnicy_ && nazwaZawodow_ == l.nazwaZawodow_ &&
               oficjalne_ == l.oficjalne_ && dodatkoweKolumny_ == l.dodatkoweKolumny_ &&
               zasadyDruzyn_ == l.zasadyDruzyn_;
    }

private:
    // The competitor brought to the list's rules: its texts one line each,
    // its further values as many as the columns.
    Zawodnik uporzadkowany(Zawodnik z) const;
    Blad sprawdz(const Zawodnik& z, std::optional<std::size_t> pomijany) const;
    void przenumeruj();

    std::vector<Zawodnik> zawodnicy_;
    std::unordered_map<std::uint32_t, std::size_t> wedlugNumeru_;
    std::string nazwaZawodow_;
    bool oficjalne_ = false;
    std::vector<std::string> dodatkoweKolumny_;
    ZasadyDruzyn zasadyDruzyn_;
};

} // namespace czasomer
