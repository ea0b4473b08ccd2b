/*
 * Reads a start list from a spreadsheet's CSV file and writes one back. Reading settles the
 * encoding, the separator and the column layout in that order, each step relying on the one
 * before, and then takes the rows one by one. A faulty row or field does not stop the reading: it
 * is passed over and a remark in Polish, grouped by reason, names the rows. Writing uses header
 * names that the reader knows, so the fixed columns are found again.
 */
#include "lista_startowa_csv.h"

#include "core/opis.h"
#include "kodowanie.h"
#include "pola_csv.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>

namespace czasomer {

namespace {

// The UTF-8 byte order mark. It is written so that spreadsheets take the file for UTF-8, and
// removed on reading, where it would otherwise stick to the first header name and keep it from
// being recognised.
constexpr std::string_view Bom = "\xEF\xBB\xBF";

// The values before Inna index the table Miejsca in ukladNaglowka(), so the two must keep the same
// order, with Inna last.
enum class Kolumna { Numer, Nazwisko, Imie, NazwiskoIImie, Kategoria, Okrazenia, Status, Inna };

// The header names the columns are known by, as uproszczony() makes them.
struct Nazwa {
    std::string_view tekst;
    Kolumna kolumna;
};
// The lookup compares exactly, so an entry with a capital or a Polish letter would never match.
// Several names may lead to the same column.
constexpr Nazwa Nazwy[] = {
    {"nr", Kolumna::Numer},
    {"numer", Kolumna::Numer},
    {"nr startowy", Kolumna::Numer},
    {"numer startowy", Kolumna::Numer},
    {"bib", Kolumna::Numer},
    {"no", Kolumna::Numer},
    {"number", Kolumna::Numer},
    {"nazwisko", Kolumna::Nazwisko},
    {"imie", Kolumna::Imie},
    {"nazwisko i imie", Kolumna::NazwiskoIImie},
    {"imie i nazwisko", Kolumna::NazwiskoIImie},
    {"zawodnik", Kolumna::NazwiskoIImie},
    {"name", Kolumna::NazwiskoIImie},
    {"kategoria", Kolumna::Kategoria},
    {"category", Kolumna::Kategoria},
    {"okrazenia", Kolumna::Okrazenia},
    {"laps", Kolumna::Okrazenia},
    {"status", Kolumna::Status},
};

// A status as the results write it, or as English lists do.
constexpr std::pair<std::string_view, Status> Statusy[] = {
    {"nu", Status::NieUkonczyl},        {"dnf", Status::NieUkonczyl},
    {"dsq", Status::Zdyskwalifikowany}, {"dq", Status::Zdyskwalifikowany},
    {"ns", Status::NieWystartowal},     {"dns", Status::NieWystartowal},
};

// A header's text without regard to case, Polish letters or the spaces
// around it: "  Okrążenia " is "okrazenia".
std::string uproszczony(std::string_view tekst) {
    static constexpr std::pair<std::string_view, char> Polskie[] = {
        {"ą", 'a'}, {"ć", 'c'}, {"ę", 'e'}, {"ł", 'l'}, {"ń", 'n'}, {"ó", 'o'},
        {"ś", 's'}, {"ź", 'z'}, {"ż", 'z'}, {"Ą", 'a'}, {"Ć", 'c'}, {"Ę", 'e'},
        {"Ł", 'l'}, {"Ń", 'n'}, {"Ó", 'o'}, {"Ś", 's'}, {"Ź", 'z'}, {"Ż", 'z'},
    };
    std::string wynik;
    for (std::size_t k = 0; k < tekst.size();) {
        // The Polish letters take more than one byte, so they are compared as byte strings from
        // position k; near the end substr() is shorter and simply does not match.
        const auto polska = std::find_if(std::begin(Polskie), std::end(Polskie), [&](auto& p) {
            return tekst.substr(k, p.first.size()) == p.first;
        });
        if (polska != std::end(Polskie)) {
            wynik += polska->second;
            k += polska->first.size();
            continue;
        }
        // Any other byte is copied as it is, only A to Z being lowered, so other multi-byte
        // characters pass through unharmed.
        const char c = tekst[k++];
        wynik += c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    }
    const auto poczatek = wynik.find_first_not_of(" \t");
    if (poczatek == std::string::npos) {
        return {};
    }
    return wynik.substr(poczatek, wynik.find_last_not_of(" \t") - poczatek + 1);
}

Kolumna kolumna(std::string_view naglowek) {
    const std::string u = uproszczony(naglowek);
    for (const Nazwa& n : Nazwy) {
        if (n.tekst == u) {
            return n.kolumna;
        }
    }
    return Kolumna::Inna;
}

// The separator that the first row has most of: ";" when it has none.
char separator(std::string_view tekst) {
    // Only the first line is counted, as later rows may hold commas in names or numbers.
    const std::string_view pierwszy = tekst.substr(0, tekst.find_first_of("\r\n"));
    char wybrany = ';';
    std::size_t najwiecej = 0;
    for (const char s : {'\t', ';', ','}) {
        const auto ile = std::size_t(std::count(pierwszy.begin(), pierwszy.end(), s));
        // A tie keeps the earlier of tab, ";" and ",": "Nr;Nazwisko, imię" has one of each of the
        // last two and gives ";".
        if (ile > najwiecej) {
            wybrany = s;
            najwiecej = ile;
        }
    }
    return wybrany;
}

// Trims spaces and tabs at both ends and keeps those inside; blank text becomes empty.
std::string bezOdstepow(std::string_view t) {
    const auto poczatek = t.find_first_not_of(" \t");
    if (poczatek == std::string_view::npos) {
        return {};
    }
    return std::string(t.substr(poczatek, t.find_last_not_of(" \t") - poczatek + 1));
}

// A whole number of 1 to `najwiecej`; none for any other text.
std::optional<std::uint32_t> liczba(std::string_view t, std::uint32_t najwiecej) {
    // Six digits at most keep the sum below far from overflowing 32 bits. Leading zeros count
    // among them: "000012" is 12, while "0000012" is refused.
    if (t.empty() || t.size() > 6 || t.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    std::uint32_t n = 0;
    for (const char c : t) {
        n = n * 10 + std::uint32_t(c - '0');
    }
    return n >= 1 && n <= najwiecej ? std::optional(n) : std::nullopt;
}

// Where each part of a competitor is among a row's fields.
struct Uklad {
    // Positions in a row, counted from 0; one without a value means that the file has no such
    // column.
    std::optional<std::size_t> numer, nazwisko, imie, nazwiskoIImie, kategoria, okrazenia, status;
    // Runs parallel to naglowkiInnych: the column at inne[j] has the heading naglowkiInnych[j], so
    // both must grow together.
    std::vector<std::size_t> inne;
    std::vector<std::string> naglowkiInnych;
};

// One known name is enough to make the row a header. With none the result is empty, and the caller
// reads the same row as a competitor.
std::optional<Uklad> ukladNaglowka(const std::vector<std::string>& pola) {
    Uklad u;
    bool znany = false;
    for (std::size_t i = 0; i < pola.size(); ++i) {
        // Each known column's place, in the order of Kolumna.
        static constexpr std::optional<std::size_t> Uklad::*Miejsca[] = {
            &Uklad::numer,     &Uklad::nazwisko,  &Uklad::imie,  &Uklad::nazwiskoIImie,
            &Uklad::kategoria, &Uklad::okrazenia, &Uklad::status};
        const Kolumna k = kolumna(pola[i]);
        // Inna has no entry in Miejsca, so it must be sorted out before the index is used.
        std::optional<std::size_t>* miejsce =
            k == Kolumna::Inna ? nullptr : &(u.*Miejsca[std::size_t(k)]);
        // The first column of a kind takes the place; a second one is kept as a further column
        // under its own heading. "Nr;Numer;Klub" gives numer = 0 and inne = {1, 2}. An unknown
        // column with a blank heading is left out.
        if (miejsce && !*miejsce) {
            *miejsce = i;
            znany = true;
        } else if (const std::string naglowek = bezOdstepow(tekstZKomorki(pola[i]));
                   !naglowek.empty()) {
            u.inne.push_back(i);
            u.naglowkiInnych.push_back(naglowek);
        }
    }
    return znany ? std::optional(u) : std::nullopt;
}

// Without a header: Nr, Nazwisko i imię, Kategoria, Okrążenia.
Uklad ukladBezNaglowka() {
    Uklad u;
    u.numer = 0;
    u.nazwiskoIImie = 1;
    u.kategoria = 2;
    u.okrazenia = 3;
    return u;
}

// Empty stands alike for a column the file lacks, a row too short to reach it and a blank field,
// so callers need no check of the row's length.
std::string pole(const std::vector<std::string>& pola, std::optional<std::size_t> i) {
    return i && *i < pola.size() ? bezOdstepow(tekstZKomorki(pola[*i])) : std::string();
}

// "wiersz 3", "wiersze 3 i 5", "wiersze 3, 5 i 9".
std::string opisWierszy(const std::vector<std::size_t>& linie) {
    // Needs at least one row. The last of several is joined by " i ", the ones between by ", ".
    std::string t = linie.size() == 1 ? "wiersz " : "wiersze ";
    for (std::size_t k = 0; k < linie.size(); ++k) {
        t += (k == 0 ? "" : k + 1 == linie.size() ? " i " : ", ") + std::to_string(linie[k]);
    }
    return t;
}

// The reasons told, each with the rows it concerns, in the order first met.
class Uwagi {
public:
    void dodaj(const std::string& powod, std::size_t linia) {
        // try_emplace leaves an existing entry alone, so a reason enters kolejnosc_ only once,
        // however many rows share it. Reasons are compared as whole texts: two different wrong
        // numbers make two remarks.
        auto [it, nowy] = wiersze_.try_emplace(powod);
        if (nowy) {
            kolejnosc_.push_back(powod);
        }
        it->second.push_back(linia);
    }
    std::vector<std::string> teksty() const {
        std::vector<std::string> t;
        for (const std::string& powod : kolejnosc_) {
            t.push_back(opisWierszy(wiersze_.at(powod)) + ": " + powod);
        }
        return t;
    }

private:
    // The map alone would give the reasons in alphabetical order; kolejnosc_ keeps the order in
    // which they were met. Each text there is a key here, so at() always finds it.
    std::map<std::string, std::vector<std::size_t>> wiersze_;
    std::vector<std::string> kolejnosc_;
};

// Reads one row into the list, or tells why it is passed over; the rows of
// each number are kept in `powtorzone`.
void czytajWiersz(const WierszCsv& w, const Uklad& u, OdczytListy& o, Uwagi& uwagi,
                  std::map<std::uint32_t, std::vector<std::size_t>>& powtorzone) {
    // The number comes first because a competitor is known by it: a row without a usable one is
    // dropped whole, whereas a wrong lap count or status costs only that field.
    const std::string numer = pole(w.pola, u.numer);
    if (numer.empty()) {
        uwagi.dodaj("brak numeru", w.linia);
        return;
    }
    const auto n = liczba(numer, ListaStartowa::NajwiekszyNumer);
    if (!n) {
        uwagi.dodaj("zły numer „" + opisJednejLinii(numer, 20) + "”", w.linia);
        return;
    }
    Zawodnik z;
    z.numer = *n;
    z.nazwisko = pole(w.pola, u.nazwiskoIImie);
    // A full name, a surname and a first name may each have a column; what is there is joined in
    // that order with single spaces, and no space is left for an empty part.
    for (const std::string& czesc : {pole(w.pola, u.nazwisko), pole(w.pola, u.imie)}) {
        if (!czesc.empty()) {
            z.nazwisko += (z.nazwisko.empty() ? "" : " ") + czesc;
        }
    }
    z.kategoria = pole(w.pola, u.kategoria);
    if (const std::string okr = pole(w.pola, u.okrazenia); !okr.empty()) {
        // A blank field is passed over silently and a wrong one with a remark; both leave
        // okrazenia at the value a new Zawodnik has.
        if (const auto k = liczba(okr, ListaStartowa::NajwiecejOkrazen)) {
            z.okrazenia = *k;
        } else {
            uwagi.dodaj("zła liczba okrążeń „" + opisJednejLinii(okr, 20) + "”; przyjęto 1",
                        w.linia);
        }
    }
    if (const std::string st = pole(w.pola, u.status); !st.empty()) {
        // The text is simplified like a header, so "DNF" and "dnf" are the same status.
        const auto s = std::find_if(std::begin(Statusy), std::end(Statusy),
                                    [&](auto& p) { return p.first == uproszczony(st); });
        if (s != std::end(Statusy)) {
            z.status = s->second;
        } else {
            uwagi.dodaj("nieznany status „" + opisJednejLinii(st, 20) + "”; pominięto", w.linia);
        }
    }
    for (const std::size_t i : u.inne) {
        // Empty values are added too: the place in dodatkowe is what ties a value to its heading.
        z.dodatkowe.push_back(pole(w.pola, i));
    }
    // The first row with a number wins. A later one only leaves its line here, though remarks
    // about its laps or status have already been made.
    if (o.lista.znajdz(z.numer)) {
        powtorzone[z.numer].push_back(w.linia);
        return;
    }
    o.lista.dodaj(std::move(z));
    // The list of lines begins with the row that was kept, so more than one entry means a repeated
    // number. The key comes from n, as z has been moved away.
    powtorzone[*n] = {w.linia};
}

} // namespace

OdczytListy czytajListeStartowa(std::string_view bajty) {
    OdczytListy o;
    // Checked before anything is copied or split, so an oversized file costs no more than this
    // test; the list stays empty and the remark says why.
    if (bajty.size() > NajwiekszaListaStartowa) {
        o.uwagi.push_back("plik jest za duży na listę startową (ponad 16 MiB)");
        return o;
    }
    if (bajty.substr(0, Bom.size()) == Bom) {
        bajty.remove_prefix(Bom.size());
    }
    // The choice holds for the whole file: one malformed sequence makes all of it Windows-1250.
    // Plain ASCII reads the same either way.
    const std::string tekst = poprawnyUtf8(bajty) ? std::string(bajty) : zWindows1250(bajty);
    std::vector<WierszCsv> wiersze = wierszeCsv(tekst, separator(tekst));
    const auto pusty = [](const WierszCsv& w) {
        return std::all_of(w.pola.begin(), w.pola.end(),
                           [](const std::string& p) { return bezOdstepow(p).empty(); });
    };
    // Rows such as ";;;" go before the header is looked for, so blank lines may stand above it.
    // The remarks use the line stored in each row, not its index, and so are not shifted by the
    // removal.
    std::erase_if(wiersze, pusty);
    std::optional<Uklad> u = wiersze.empty() ? std::nullopt : ukladNaglowka(wiersze.front().pola);
    // A recognised header is skipped; otherwise the first row is already a competitor.
    const std::size_t pierwszy = u ? 1 : 0;
    if (!u) {
        u = ukladBezNaglowka();
    }
    // The headings come from the same layout that the rows are read with, so each competitor's
    // further values line up with them.
    o.lista.ustawDodatkoweKolumny(u->naglowkiInnych);
    Uwagi uwagi;
    std::map<std::uint32_t, std::vector<std::size_t>> linieNumerow;
    for (std::size_t k = pierwszy; k < wiersze.size(); ++k) {
        czytajWiersz(wiersze[k], *u, o, uwagi, linieNumerow);
    }
    o.uwagi = uwagi.teksty();
    for (const auto& [numer, linie] : linieNumerow) {
        if (linie.size() > 1) {
            o.uwagi.push_back(opisWierszy(linie) + ": ten sam numer " + std::to_string(numer) +
                              "; zostawiono pierwszy");
        }
    }
    return o;
}

// The separator is always ";", whatever the locale. The header and the rows are built separately
// and must keep one order: the four fixed columns, the further ones, then the status.
std::string bajtyListyStartowej(const ListaStartowa& lista) {
    std::string out(Bom);
    const auto wiersz = [&out](const std::vector<std::string>& pola) {
        for (std::size_t i = 0; i < pola.size(); ++i) {
            if (i > 0) {
                out += ';';
            }
            dopiszPoleCsv(out, pola[i], ';');
        }
        out += "\r\n";
    };
    std::vector<std::string> naglowek{"Nr", "Nazwisko i imię", "Kategoria", "Okrążenia"};
    for (const std::string& n : lista.dodatkoweKolumny()) {
        naglowek.push_back(tekstKomorki(n));
    }
    // The statuses' column when any competitor has one.
    const auto& zawodnicy = lista.zawodnicy();
    // Decided once for the whole list and used for the header and for each row, so that all have
    // the same width.
    const bool statusy = std::any_of(zawodnicy.begin(), zawodnicy.end(),
                                     [](const Zawodnik& z) { return z.status != Status::Brak; });
    if (statusy) {
        naglowek.emplace_back("Status");
    }
    wiersz(naglowek);
    for (const Zawodnik& z : lista.zawodnicy()) {
        std::vector<std::string> pola{std::to_string(z.numer), tekstKomorki(z.nazwisko),
                                      tekstKomorki(z.kategoria), std::to_string(z.okrazenia)};
        // Written in stored order, which has to match dodatkoweKolumny() for the values to fall
        // under their headings.
        for (const std::string& d : z.dodatkowe) {
            pola.push_back(tekstKomorki(d));
        }
        if (statusy) {
            // Once the column exists, every competitor gets a field in it, including those whose
            // status is Brak.
            pola.emplace_back(skrotStatusu(z.status));
        }
        wiersz(pola);
    }
    return out;
}

} // namespace czasomer
