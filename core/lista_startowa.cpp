/*
 * Holds the start list as a vector in list order, with a map from each start number to its index
 * in that vector. Every change has to keep the two in agreement, because lookups by number go
 * through the map. dodaj and zmien first check the entry with sprawdz, then tidy its texts with
 * uporzadkowany, so a refused entry changes nothing.
 */
#include "lista_startowa.h"

#include "opis.h"

#include <algorithm>

namespace czasomer {

std::string_view skrotStatusu(Status s) {
    switch (s) {
    case Status::NieUkonczyl:
        return "NU";
    case Status::Zdyskwalifikowany:
        return "DSQ";
    case Status::NieWystartowal:
        return "NS";
    case Status::Brak:
        break;
    }
    // Reached for Brak, and for a value outside the enumeration.
    return "";
}

const Zawodnik* ListaStartowa::znajdz(std::uint32_t numer) const {
    const auto it = wedlugNumeru_.find(numer);
    // The pointer leads into the vector, so adding or removing competitors can invalidate it; use
    // it at once rather than keep it.
    return it == wedlugNumeru_.end() ? nullptr : &zawodnicy_[it->second];
}

std::vector<std::string> ListaStartowa::kategorie() const {
    std::vector<std::string> k;
    for (const Zawodnik& z : zawodnicy_) {
        // Categories come in the order they first appear, and the empty one is included when a
        // competitor has none.
        if (std::find(k.begin(), k.end(), z.kategoria) == k.end()) {
            k.push_back(z.kategoria);
        }
    }
    return k;
}

namespace {

// A text of the list: one line of at most NajdluzszePole characters, without
// the spaces round it (which no file or spreadsheet would keep either).
std::string tekstListy(std::string_view tekst) {
    std::string t = opisJednejLinii(tekst, ListaStartowa::NajdluzszePole);
    const auto poczatek = t.find_first_not_of(' ');
    if (poczatek == std::string::npos) {
        return {};
    }
    // A character other than a space is known to exist here, so the last one is found too: "  ab "
    // gives start 2, end 3 and length 2.
    return t.substr(poczatek, t.find_last_not_of(' ') - poczatek + 1);
}

} // namespace

Zawodnik ListaStartowa::uporzadkowany(Zawodnik z) const {
    z.nazwisko = tekstListy(z.nazwisko);
    z.kategoria = tekstListy(z.kategoria);
    // Gives the competitor exactly one value per further column: missing ones become empty,
    // surplus ones are cut off.
    z.dodatkowe.resize(dodatkoweKolumny_.size());
    for (std::string& w : z.dodatkowe) {
        w = tekstListy(w);
    }
    return z;
}

ListaStartowa::Blad ListaStartowa::sprawdz(const Zawodnik& z,
                                           std::optional<std::size_t> pomijany) const {
    if (z.numer < 1 || z.numer > NajwiekszyNumer) {
        return Blad::ZlyNumer;
    }
    if (z.okrazenia < 1 || z.okrazenia > NajwiecejOkrazen) {
        return Blad::ZleOkrazenia;
    }
    const auto it = wedlugNumeru_.find(z.numer);
    // `pomijany` is the entry being changed, so keeping its own number is no clash. With nullopt
    // any holder of the number counts.
    if (it != wedlugNumeru_.end() && it->second != pomijany) {
        return Blad::ZajetyNumer;
    }
    return Blad::Brak;
}

ListaStartowa::Blad ListaStartowa::dodaj(Zawodnik z) {
    if (const Blad b = sprawdz(z, std::nullopt); b != Blad::Brak) {
        return b;
    }
    // The size before push_back is the index the new competitor will get; the number is also read
    // before `z` is moved away.
    wedlugNumeru_[z.numer] = zawodnicy_.size();
    zawodnicy_.push_back(uporzadkowany(std::move(z)));
    return Blad::Brak;
}

ListaStartowa::Blad ListaStartowa::zmien(std::size_t i, Zawodnik z) {
    if (const Blad b = sprawdz(z, i); b != Blad::Brak) {
        return b;
    }
    // The old number goes first: when it is unchanged, erasing after the insertion would remove
    // the new entry. `i` has to be a valid index, as sprawdz does not check it.
    wedlugNumeru_.erase(zawodnicy_[i].numer);
    wedlugNumeru_[z.numer] = i;
    zawodnicy_[i] = uporzadkowany(std::move(z));
    return Blad::Brak;
}

void ListaStartowa::usun(std::size_t i) {
    zawodnicy_.erase(zawodnicy_.begin() + std::ptrdiff_t(i));
    // Removal shifts everyone after `i` down by one, so their indexes in the map are stale until
    // it is rebuilt.
    przenumeruj();
}

bool ListaStartowa::ustawStatus(std::uint32_t numer, Status status) {
    const auto it = wedlugNumeru_.find(numer);
    if (it == wedlugNumeru_.end()) {
        return false;
    }
    zawodnicy_[it->second].status = status;
    return true;
}

void ListaStartowa::wyczysc() {
    zawodnicy_.clear();
    wedlugNumeru_.clear();
    nazwaZawodow_.clear();
    dodatkoweKolumny_.clear();
}

void ListaStartowa::ustawNazweZawodow(const std::string& nazwa) {
    nazwaZawodow_ = tekstListy(nazwa);
}

void ListaStartowa::ustawZasadyDruzyn(ZasadyDruzyn zasady) {
    // At least one runner always scores, so 0 becomes 1, while the number of wypierajacych below
    // may stay 0.
    zasady.punktujacych =
        std::clamp<std::uint32_t>(zasady.punktujacych, 1, ZasadyDruzyn::NajwiecejBiegaczy);
    zasady.wypierajacych = std::min(zasady.wypierajacych, ZasadyDruzyn::NajwiecejBiegaczy);
    // Any value other than Czas is stored as Miejsca, so later code meets only these two.
    if (zasady.rodzaj != ZasadyDruzyn::Rodzaj::Czas) {
        zasady.rodzaj = ZasadyDruzyn::Rodzaj::Miejsca;
    }
    zasady.kolumna = tekstListy(zasady.kolumna);
    zasadyDruzyn_ = std::move(zasady);
}

void ListaStartowa::ustawDodatkoweKolumny(std::vector<std::string> naglowki) {
    for (std::size_t i = 0; i < naglowki.size(); ++i) {
        naglowki[i] = tekstListy(naglowki[i]);
        if (naglowki[i].empty()) {
            // An empty heading is named after its place counted from 1: the second column becomes
            // "Kolumna 2".
            naglowki[i] = "Kolumna " + std::to_string(i + 1);
        }
    }
    dodatkoweKolumny_ = std::move(naglowki);
    // Values stay by position and do not follow their headings, so reordering the columns leaves
    // the values where they were; those past the new count are lost.
    for (Zawodnik& z : zawodnicy_) {
        z.dodatkowe.resize(dodatkoweKolumny_.size());
    }
}

void ListaStartowa::przenumeruj() {
    wedlugNumeru_.clear();
    for (std::size_t i = 0; i < zawodnicy_.size(); ++i) {
        // Numbers are unique thanks to sprawdz, so no entry overwrites another here.
        wedlugNumeru_[zawodnicy_[i].numer] = i;
    }
}

} // namespace czasomer
