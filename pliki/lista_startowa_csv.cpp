#include "lista_startowa_csv.h"

#include "core/opis.h"
#include "core/start.h"
#include "kodowanie.h"
#include "pola_csv.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>

namespace czasomer {

namespace {

constexpr std::string_view Bom = "\xEF\xBB\xBF";

enum class Kolumna {
    Numer,
    Nazwisko,
    Imie,
    NazwiskoIImie,
    Kategoria,
    Klasa,
    Okrazenia,
    Status,
    Pomijana,
    Inna
};

// The header names the columns are known by, as uproszczony() makes them.
struct Nazwa {
    std::string_view tekst;
    Kolumna kolumna;
};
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
    {"uczen", Kolumna::NazwiskoIImie},
    {"name", Kolumna::NazwiskoIImie},
    {"kategoria", Kolumna::Kategoria},
    {"kat.", Kolumna::Kategoria},
    {"kat", Kolumna::Kategoria},
    {"category", Kolumna::Kategoria},
    {"klasa", Kolumna::Klasa},
    {"okrazenia", Kolumna::Okrazenia},
    {"laps", Kolumna::Okrazenia},
    {"status", Kolumna::Status},
    {"lp.", Kolumna::Pomijana},
    {"lp", Kolumna::Pomijana},
};

// A status as the results write it, or as English lists do.
constexpr std::pair<std::string_view, Status> Statusy[] = {
    {"nu", Status::NieUkonczyl},        {"dnf", Status::NieUkonczyl},
    {"dsq", Status::Zdyskwalifikowany}, {"dq", Status::Zdyskwalifikowany},
    {"ns", Status::NieWystartowal},     {"dns", Status::NieWystartowal},
};

std::string bezOdstepow(std::string_view t) {
    const auto poczatek = t.find_first_not_of(" \t");
    if (poczatek == std::string_view::npos) {
        return {};
    }
    return std::string(t.substr(poczatek, t.find_last_not_of(" \t") - poczatek + 1));
}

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
        const auto polska = std::find_if(std::begin(Polskie), std::end(Polskie), [&](auto& p) {
            return tekst.substr(k, p.first.size()) == p.first;
        });
        if (polska != std::end(Polskie)) {
            wynik += polska->second;
            k += polska->first.size();
            continue;
        }
        const char c = tekst[k++];
        wynik += c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    }
    return bezOdstepow(wynik);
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

// How many characters a UTF-8 text has (a byte that is no UTF-8 counts as one).
std::size_t znakow(std::string_view t) {
    return std::size_t(
        std::count_if(t.begin(), t.end(), [](char c) { return (std::uint8_t(c) & 0xC0) != 0x80; }));
}

// A field as the list keeps it: its apostrophe against formulas taken off,
// one line, at most NajdluzszePole characters, without spaces round it.
std::string oczyszczone(std::string_view pole) {
    return bezOdstepow(
        opisJednejLinii(tekstZKomorki(bezOdstepow(pole)), ListaStartowa::NajdluzszePole));
}

// A whole number of 1 to `najwiecej`; none for any other text.
std::optional<std::uint32_t> liczba(std::string_view t, std::uint32_t najwiecej) {
    if (t.empty() || t.size() > 6 || t.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    std::uint32_t n = 0;
    for (const char c : t) {
        n = n * 10 + std::uint32_t(c - '0');
    }
    return n >= 1 && n <= najwiecej ? std::optional(n) : std::nullopt;
}

// "wiersz 3", "wiersze 3 i 5", "wiersze 3, 5 i 9".
std::string opisWierszy(const std::vector<std::size_t>& linie) {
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
        auto [it, nowy] = wiersze_.try_emplace(powod);
        if (nowy) {
            kolejnosc_.push_back(powod);
        }
        if (it->second.empty() || it->second.back() != linia) {
            it->second.push_back(linia);
        }
    }
    // A reason that concerns no row in particular.
    void dodaj(const std::string& powod) { ogolne_.push_back(powod); }
    std::vector<std::string> teksty() const {
        std::vector<std::string> t = ogolne_;
        for (const std::string& powod : kolejnosc_) {
            t.push_back(opisWierszy(wiersze_.at(powod)) + ": " + powod);
        }
        return t;
    }

private:
    std::map<std::string, std::vector<std::size_t>> wiersze_;
    std::vector<std::string> kolejnosc_;
    std::vector<std::string> ogolne_;
};

// Where each part of a competitor is among a row's fields.
struct Uklad {
    std::optional<std::size_t> numer, nazwisko, imie, nazwiskoIImie, kategoria, okrazenia, status;
    std::vector<std::size_t> inne;
    std::vector<std::string> naglowkiInnych;
    // The start column among the further ones, and its kind.
    std::optional<KolumnaStartu> start;
};

// The first row as a header, when it names a known column.
std::optional<Uklad> ukladNaglowka(const WierszCsv& w, Uwagi& uwagi) {
    std::vector<std::string> naglowki;
    std::vector<Kolumna> rodzaje;
    for (const std::string& p : w.pola) {
        naglowki.push_back(oczyszczone(p));
        rodzaje.push_back(kolumna(naglowki.back()));
    }
    const auto jest = [&](Kolumna k) {
        return std::find(rodzaje.begin(), rodzaje.end(), k) != rodzaje.end();
    };
    if (std::all_of(rodzaje.begin(), rodzaje.end(), [](Kolumna k) { return k == Kolumna::Inna; })) {
        return std::nullopt;
    }
    // A class is the category where no column is named so.
    const Kolumna klasa = jest(Kolumna::Kategoria) ? Kolumna::Inna : Kolumna::Kategoria;
    // Each known column's place, in the order of Kolumna up to Status.
    static constexpr std::optional<std::size_t> Uklad::*Miejsca[] = {
        &Uklad::numer,     &Uklad::nazwisko,  &Uklad::imie,      &Uklad::nazwiskoIImie,
        &Uklad::kategoria, &Uklad::kategoria, &Uklad::okrazenia, &Uklad::status};
    Uklad u;
    bool zaDuzo = false;
    for (std::size_t i = 0; i < rodzaje.size(); ++i) {
        const Kolumna k = rodzaje[i] == Kolumna::Klasa ? klasa : rodzaje[i];
        if (k == Kolumna::Pomijana || (k == Kolumna::Inna && naglowki[i].empty())) {
            continue;
        }
        if (k == Kolumna::Inna) {
            if (u.inne.size() == NajwiecejKolumn) {
                zaDuzo = true;
                continue;
            }
            // A competitor's start under its one name: "Start" or "Godzina startu".
            const RodzajStartu r = rodzajKolumny(naglowki[i]);
            if (r != RodzajStartu::Brak && !u.start) {
                u.start = KolumnaStartu{u.inne.size(), r};
                naglowki[i] = r == RodzajStartu::Godzina ? "Godzina startu" : "Start";
            }
            u.inne.push_back(i);
            u.naglowkiInnych.push_back(naglowki[i]);
            continue;
        }
        std::optional<std::size_t>& miejsce = u.*Miejsca[std::size_t(k)];
        if (miejsce) {
            uwagi.dodaj("druga kolumna „" + naglowki[i] + "”; pominięto", w.linia);
        } else {
            miejsce = i;
        }
    }
    if (zaDuzo) {
        uwagi.dodaj("kolumny po " + std::to_string(NajwiecejKolumn) + ". dodatkowej pominięto");
    }
    return u;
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

// Reads one row into the list, or tells why it is passed over; the rows of
// each number are kept in `powtorzone`.
class CzytnikWierszy {
public:
    CzytnikWierszy(const Uklad& u, OdczytListy& o, Uwagi& uwagi) : u_(u), o_(o), uwagi_(uwagi) {}

    void czytaj(const WierszCsv& w) {
        linia_ = w.linia;
        const std::string numer = pole(w.pola, u_.numer);
        if (numer.empty()) {
            uwagi_.dodaj("brak numeru", linia_);
            return;
        }
        const auto n = liczba(numer, ListaStartowa::NajwiekszyNumer);
        if (!n) {
            uwagi_.dodaj("zły numer „" + opisJednejLinii(numer, 20) + "”", linia_);
            return;
        }
        Zawodnik z;
        z.numer = *n;
        z.nazwisko = pole(w.pola, u_.nazwiskoIImie);
        for (const std::string& czesc : {pole(w.pola, u_.nazwisko), pole(w.pola, u_.imie)}) {
            if (!czesc.empty()) {
                z.nazwisko += (z.nazwisko.empty() ? "" : " ") + czesc;
            }
        }
        z.kategoria = pole(w.pola, u_.kategoria);
        okrazenia(z, pole(w.pola, u_.okrazenia));
        status(z, pole(w.pola, u_.status));
        for (const std::size_t i : u_.inne) {
            z.dodatkowe.push_back(pole(w.pola, i));
        }
        start(z);
        if (o_.lista.znajdz(z.numer)) {
            powtorzone_[z.numer].push_back(linia_);
            return;
        }
        o_.lista.dodaj(std::move(z));
        powtorzone_[*n] = {linia_};
    }

    // A start that reads as none is told, and the competitor keeps their
    // category's start.
    void start(Zawodnik& z) {
        if (!u_.start) {
            return;
        }
        std::string& tekst = z.dodatkowe[u_.start->kolumna];
        if (!tekst.empty() && !czytajStart(tekst, u_.start->rodzaj)) {
            uwagi_.dodaj("zły start „" + opisJednejLinii(tekst, 20) +
                             (u_.start->rodzaj == RodzajStartu::Godzina
                                  ? "” (godzina, np. 10:15:30); bez własnego startu"
                                  : "” (np. 1:30 albo 1:02:30,5); bez własnego startu"),
                         linia_);
            tekst.clear();
        }
    }

    // The numbers that stand on more than one row, with their rows.
    void powiedzOPowtorzonych() const {
        for (const auto& [numer, linie] : powtorzone_) {
            if (linie.size() > 1) {
                o_.uwagi.push_back(opisWierszy(linie) + ": ten sam numer " + std::to_string(numer) +
                                   "; zostawiono pierwszy");
            }
        }
    }

private:
    std::string pole(const std::vector<std::string>& pola, std::optional<std::size_t> i) {
        if (!i || *i >= pola.size()) {
            return {};
        }
        if (znakow(bezOdstepow(pola[*i])) > ListaStartowa::NajdluzszePole) {
            uwagi_.dodaj("pole dłuższe niż " + std::to_string(ListaStartowa::NajdluzszePole) +
                             " znaków; skrócono",
                         linia_);
        }
        return oczyszczone(pola[*i]);
    }
    void okrazenia(Zawodnik& z, const std::string& okr) {
        if (okr.empty()) {
            return;
        }
        if (const auto k = liczba(okr, ListaStartowa::NajwiecejOkrazen)) {
            z.okrazenia = *k;
        } else {
            uwagi_.dodaj("zła liczba okrążeń „" + opisJednejLinii(okr, 20) + "”; przyjęto 1",
                         linia_);
        }
    }
    void status(Zawodnik& z, const std::string& st) {
        if (st.empty()) {
            return;
        }
        const auto s = std::find_if(std::begin(Statusy), std::end(Statusy),
                                    [&](auto& p) { return p.first == uproszczony(st); });
        if (s != std::end(Statusy)) {
            z.status = s->second;
        } else {
            uwagi_.dodaj("nieznany status „" + opisJednejLinii(st, 20) + "”; pominięto", linia_);
        }
    }

    const Uklad& u_;
    OdczytListy& o_;
    Uwagi& uwagi_;
    std::size_t linia_ = 0;
    std::map<std::uint32_t, std::vector<std::size_t>> powtorzone_;
};

// Whether the bytes look like UTF-16: a mark of its order, or of the first
// ones nearly every other byte NUL and nearly none between.
bool utf16(std::string_view b) {
    if (b.starts_with("\xFF\xFE") || b.starts_with("\xFE\xFF")) {
        return true;
    }
    const std::size_t n = std::min<std::size_t>(b.size(), 512) / 2 * 2;
    std::size_t zer[2] = {};
    for (std::size_t k = 0; k < n; ++k) {
        zer[k % 2] += b[k] == '\0';
    }
    const std::size_t wiecej = std::max(zer[0], zer[1]);
    const std::size_t mniej = std::min(zer[0], zer[1]);
    return n >= 4 && wiecej * 10 >= n / 2 * 9 && mniej * 10 <= n / 2;
}

// The bytes as UTF-8 text: UTF-8 as it is; a line of a UTF-8 file that is
// not UTF-8 read as Windows-1250, and told; a file without any UTF-8 beyond
// ASCII read as Windows-1250 whole.
std::string tekstPliku(std::string_view bajty, Uwagi& uwagi) {
    if (poprawnyUtf8(bajty)) {
        return std::string(bajty);
    }
    std::vector<std::string_view> linie;
    for (std::size_t od = 0; od <= bajty.size();) {
        const std::size_t koniec = std::min(bajty.find('\n', od), bajty.size());
        linie.push_back(bajty.substr(od, koniec - od));
        od = koniec + 1;
    }
    const auto wUtf8 = [](std::string_view l) {
        return poprawnyUtf8(l) &&
               std::any_of(l.begin(), l.end(), [](char c) { return std::uint8_t(c) >= 0x80; });
    };
    if (std::none_of(linie.begin(), linie.end(), wUtf8)) {
        return zWindows1250(bajty);
    }
    std::string tekst;
    for (std::size_t i = 0; i < linie.size(); ++i) {
        if (i > 0) {
            tekst += '\n';
        }
        if (poprawnyUtf8(linie[i])) {
            tekst += linie[i];
        } else {
            tekst += zWindows1250(linie[i]);
            uwagi.dodaj("inne kodowanie niż w reszcie pliku; odczytano jako Windows-1250", i + 1);
        }
    }
    return tekst;
}

} // namespace

namespace {

OdczytListy listaZWierszy(std::vector<WierszCsv> wiersze, Uwagi& uwagi) {
    OdczytListy o;
    for (const WierszCsv& w : wiersze) {
        if (w.cudzyslowBezKonca) {
            uwagi.dodaj("cudzysłów bez zamknięcia; odczytano do końca wiersza", w.linia);
        }
    }
    const auto pusty = [](const WierszCsv& w) {
        return std::all_of(w.pola.begin(), w.pola.end(),
                           [](const std::string& p) { return bezOdstepow(p).empty(); });
    };
    std::erase_if(wiersze, pusty);
    std::optional<Uklad> u = wiersze.empty() ? std::nullopt : ukladNaglowka(wiersze.front(), uwagi);
    const std::size_t pierwszy = u ? 1 : 0;
    if (!u) {
        u = ukladBezNaglowka();
    }
    if (!u->numer) {
        uwagi.dodaj("brak kolumny z numerem startowym (Nr)");
        o.uwagi = uwagi.teksty();
        return o;
    }
    o.lista.ustawDodatkoweKolumny(u->naglowkiInnych);
    CzytnikWierszy czytnik(*u, o, uwagi);
    for (std::size_t k = pierwszy; k < wiersze.size(); ++k) {
        czytnik.czytaj(wiersze[k]);
    }
    o.uwagi = uwagi.teksty();
    czytnik.powiedzOPowtorzonych();
    return o;
}

} // namespace

OdczytListy listaZWierszy(std::vector<WierszCsv> wiersze) {
    Uwagi uwagi;
    return listaZWierszy(std::move(wiersze), uwagi);
}

OdczytListy czytajListeStartowa(std::string_view bajty) {
    if (bajty.size() > NajwiekszaListaStartowa) {
        OdczytListy o;
        o.blad = "jest za duży na listę startową (ponad 16 MiB)";
        return o;
    }
    if (utf16(bajty)) {
        OdczytListy o;
        o.blad = "jest w UTF-16: zapisz go jako CSV w UTF-8";
        return o;
    }
    if (bajty.find('\0') != std::string_view::npos) {
        OdczytListy o;
        o.blad = "nie jest listą w CSV ani arkuszem (.xlsx, .ods)";
        return o;
    }
    if (bajty.substr(0, Bom.size()) == Bom) {
        bajty.remove_prefix(Bom.size());
    }
    Uwagi uwagi;
    const std::string tekst = tekstPliku(bajty, uwagi);
    return listaZWierszy(wierszeCsv(tekst, separatorCsv(tekst)), uwagi);
}

std::string bajtyListyStartowej(const ListaStartowa& lista) {
    std::string out(Bom);
    const auto wiersz = [&out](const std::vector<std::string>& pola) {
        for (std::size_t i = 0; i < pola.size(); ++i) {
            if (i > 0) {
                out += ';';
            }
            // Quoted when it holds any separator, so that the header's
            // separators outside quotes are ";" alone.
            dopiszPoleCsv(out, pola[i], ';', ",\t");
        }
        out += "\r\n";
    };
    std::vector<std::string> naglowek{"Nr", "Nazwisko i imię", "Kategoria", "Okrążenia"};
    for (const std::string& n : lista.dodatkoweKolumny()) {
        naglowek.push_back(tekstKomorki(n));
    }
    // The statuses' column when any competitor has one.
    const auto& zawodnicy = lista.zawodnicy();
    const bool statusy = std::any_of(zawodnicy.begin(), zawodnicy.end(),
                                     [](const Zawodnik& z) { return z.status != Status::Brak; });
    if (statusy) {
        naglowek.emplace_back("Status");
    }
    wiersz(naglowek);
    for (const Zawodnik& z : lista.zawodnicy()) {
        std::vector<std::string> pola{std::to_string(z.numer), tekstKomorki(z.nazwisko),
                                      tekstKomorki(z.kategoria), std::to_string(z.okrazenia)};
        for (const std::string& d : z.dodatkowe) {
            pola.push_back(tekstKomorki(d));
        }
        if (statusy) {
            pola.emplace_back(skrotStatusu(z.status));
        }
        wiersz(pola);
    }
    return out;
}

} // namespace czasomer
