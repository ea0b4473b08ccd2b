/*
 * Reduces a competitor to a text that stays the same from event to event, finds their earlier
 * times by that text, and grades a time against norms. Names, categories, headings and column
 * values pass through wyrownanyTekst before they are compared, so case and spacing do not matter.
 * RekordyHistorii does its sorting and merging once, in the constructor, and afterwards only
 * answers lookups. kolumnyHistorii and polaHistorii turn the outcome into headings and fields,
 * which have to stay in step with each other.
 */
#include "historia.h"

#include "wyswietlacz.h"

#include <algorithm>
#include <charconv>
#include <map>

namespace czasomer {

// A space is only remembered when met and written just before the next character, so runs shrink
// to one and trailing ones vanish: " KOWALSKA  Zofia " gives "kowalska zofia".
std::string wyrownanyTekst(std::string_view tekst) {
    // In UTF-8 each of these letters takes two bytes, so they are matched as strings; the one-byte
    // arithmetic for A-Z further down cannot lower them.
    static constexpr std::pair<std::string_view, std::string_view> Polskie[] = {
        {"Ą", "ą"}, {"Ć", "ć"}, {"Ę", "ę"}, {"Ł", "ł"}, {"Ń", "ń"},
        {"Ó", "ó"}, {"Ś", "ś"}, {"Ź", "ź"}, {"Ż", "ż"}};
    std::string w;
    bool spacja = false;
    for (std::size_t i = 0; i < tekst.size();) {
        const char c = tekst[i];
        if (c == ' ' || c == '\t') {
            // With nothing written yet the space is dropped, which removes leading ones.
            spacja = !w.empty();
            ++i;
            continue;
        }
        if (spacja) {
            w += ' ';
            spacja = false;
        }
        const auto polska =
            std::find_if(std::begin(Polskie), std::end(Polskie),
                         [&](const auto& p) { return tekst.substr(i, p.first.size()) == p.first; });
        if (polska != std::end(Polskie)) {
            w += polska->second;
            i += polska->first.size();
            continue;
        }
        // Bytes of other multi-byte characters lie outside A-Z and are copied unchanged.
        w += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
        ++i;
    }
    return w;
}

namespace {

// The further column of this header, letter case aside.
std::optional<std::size_t> kolumna(const ListaStartowa& lista, std::string_view naglowek) {
    const auto& k = lista.dodatkoweKolumny();
    for (std::size_t i = 0; i < k.size(); ++i) {
        // The caller passes `naglowek` already evened out, such as "płeć". Of repeated headings
        // the first one counts.
        if (wyrownanyTekst(k[i]) == naglowek) {
            return i;
        }
    }
    return std::nullopt;
}

std::string wartosc(const Zawodnik& z, std::optional<std::size_t> k) {
    // A list without the column and a competitor with too few values both read as empty text.
    return k && *k < z.dodatkowe.size() ? wyrownanyTekst(z.dodatkowe[*k]) : std::string();
}

} // namespace

std::optional<int> liczbaLat(std::string_view t) {
    int n = 0;
    const auto [koniec, blad] = std::from_chars(t.data(), t.data() + t.size(), n);
    // The whole text has to be consumed: "2014" gives 2014, while "12 lat", an empty text or a
    // number too large for int gives none.
    return blad == std::errc() && koniec == t.data() + t.size() ? std::optional(n) : std::nullopt;
}

std::string tozsamoscHistorii(const Zawodnik& z, const ListaStartowa& lista) {
    if (const auto id = kolumna(lista, "id")) {
        const std::string v = wartosc(z, id);
        // The leading word keeps the kinds of identity apart: an Id of 7 becomes "id 7".
        // Identities are matched as whole texts, so a change to this form would stop them matching
        // results that already carry the old one.
        return v.empty() ? std::string() : "id " + v;
    }
    const std::string nazwisko = wyrownanyTekst(z.nazwisko);
    if (nazwisko.empty()) {
        return {};
    }
    if (const auto rocznik = kolumna(lista, "rocznik")) {
        // A blank year still makes an identity, so two namesakes without a year share one.
        return "rocznik " + wartosc(z, rocznik) + " " + nazwisko;
    }
    return "kategoria " + wyrownanyTekst(z.kategoria) + " " + nazwisko;
}

namespace {

// Every competitor's identity, and whether another of the list has it too.
std::vector<std::pair<std::string, bool>> tozsamosciZWspolnymi(const ListaStartowa& lista) {
    std::vector<std::pair<std::string, bool>> t;
    std::map<std::string, std::size_t> ile;
    for (const Zawodnik& z : lista.zawodnicy()) {
        t.emplace_back(tozsamoscHistorii(z, lista), false);
        ++ile[t.back().first];
    }
    // The counts are complete only after the whole list has been read, hence a second pass;
    // marking in the first would miss the earlier of two namesakes. Empty identities are counted
    // too but never marked as shared.
    for (auto& [tozsamosc, wspolna] : t) {
        wspolna = !tozsamosc.empty() && ile[tozsamosc] > 1;
    }
    return t;
}

} // namespace

std::vector<std::string> tozsamosciListy(const ListaStartowa& lista) {
    std::vector<std::string> w;
    for (auto& [tozsamosc, wspolna] : tozsamosciZWspolnymi(lista)) {
        // The empty text holds the competitor's place, so an index here is still their index in
        // the list.
        w.push_back(wspolna ? std::string() : std::move(tozsamosc));
    }
    return w;
}

std::vector<std::uint32_t> wspolneTozsamosci(const ListaStartowa& lista) {
    const auto t = tozsamosciZWspolnymi(lista);
    std::vector<std::uint32_t> numery;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i].second) {
            numery.push_back(lista.zawodnicy()[i].numer);
        }
    }
    return numery;
}

std::string opisWspolnychTozsamosci(const ListaStartowa& lista) {
    const std::vector<std::uint32_t> numery = wspolneTozsamosci(lista);
    if (numery.empty()) {
        return {};
    }
    std::string t = "Zawodnicy ";
    for (std::size_t i = 0; i < numery.size(); ++i) {
        // Numbers 3, 7 and 9 are joined as "3, 7 i 9", and just two as "3 i 7".
        t += i == 0 ? "" : i + 1 == numery.size() ? " i " : ", ";
        t += std::to_string(numery[i]);
    }
    return t + " mają tę samą tożsamość i nie dostaną historii. Rozróżni ich kolumna „Id”.";
}

RekordyHistorii::RekordyHistorii(const std::vector<ZawodyHistorii>& historia,
                                 const std::string& nazwa, const std::string& data,
                                 std::optional<std::int64_t> pomin) {
    // The pointers lead into `historia` and are used only within this constructor; what is kept is
    // copied.
    std::vector<const ZawodyHistorii*> wczesniejsze;
    for (const ZawodyHistorii& z : historia) {
        // Dates written YYYY-MM-DD sort as text in calendar order, so comparing strings is enough.
        // Another event of the same day counts as earlier.
        if (z.nazwa == nazwa && z.data <= data && (!pomin || z.id != *pomin)) {
            wczesniejsze.push_back(&z);
        }
    }
    // The oldest first: the latest time of each competitor is the last one seen.
    std::stable_sort(wczesniejsze.begin(), wczesniejsze.end(), [](const auto* a, const auto* b) {
        // Events of one day follow the order they were saved in, so the last saved supplies the
        // previous time.
        return a->data != b->data ? a->data < b->data : a->id < b->id;
    });
    std::map<std::string, Znane> znane;
    for (const ZawodyHistorii* z : wczesniejsze) {
        for (const ZawodyHistorii::Wynik& w : z->wyniki) {
            // A result without a time is passed over, so it does not wipe out the previous time
            // from an older event.
            if (w.tozsamosc.empty() || !w.dziesiate) {
                continue;
            }
            // The first time seen starts the record, and the 0 is replaced two lines below. Times
            // of 95, 90 and 93, oldest first, end as record 90 and previous 93.
            auto [it, nowy] = znane.try_emplace(w.tozsamosc, Znane{w.tozsamosc, *w.dziesiate, 0});
            it->second.rekord = std::min(it->second.rekord, *w.dziesiate);
            it->second.poprzednio = *w.dziesiate;
        }
    }
    // The map yields its entries ordered by identity, and porownaj's binary search depends on
    // znane_ keeping that order.
    for (auto& [t, z] : znane) {
        znane_.push_back(std::move(z));
    }
}

Porownanie RekordyHistorii::porownaj(const std::string& tozsamosc,
                                     std::optional<std::int64_t> dziesiate) const {
    const auto it =
        std::lower_bound(znane_.begin(), znane_.end(), tozsamosc,
                         [](const Znane& z, const std::string& t) { return z.tozsamosc < t; });
    // lower_bound gives the first identity not less than the one sought, which may be a different
    // one, so equality is checked as well.
    if (tozsamosc.empty() || it == znane_.end() || it->tozsamosc != tozsamosc) {
        return {};
    }
    // The comparison is strict: equalling the record is not a new one. Without a current time the
    // record and previous time are still returned.
    return {it->rekord, it->poprzednio, dziesiate && *dziesiate < it->rekord};
}

std::string tekstRekordu(std::optional<std::int64_t> dziesiate, const UstawieniaRegionalne& u) {
    // A tenth of a second is 100'000'000 ns, so 95 tenths become 9'500'000'000 ns, or 9.5 s.
    return dziesiate ? strCzasZawodnika(*dziesiate * 100'000'000, u) : std::string();
}

std::vector<std::string_view> kolumnyHistorii(const DodatkiHistorii& historia) {
    std::vector<std::string_view> k;
    if (historia.saRekordy) {
        // polaHistorii adds its fields under the same flags and in the same order; a column
        // changed here has to be changed there, or the fields slip under the wrong headings.
        k.insert(k.end(), {"Rekord", "Poprzednio", "Nowy rekord"});
    }
    if (historia.saOceny) {
        k.emplace_back("Ocena");
    }
    return k;
}

std::vector<std::string> polaHistorii(const DodatkiHistorii& historia, std::size_t i,
                                      const UstawieniaRegionalne& u) {
    std::vector<std::string> p;
    if (historia.saRekordy) {
        const Porownanie r = historia.rekord(i);
        p.insert(p.end(), {tekstRekordu(r.rekord, u), tekstRekordu(r.poprzednio, u),
                           r.nowyRekord ? "tak" : ""});
    }
    if (historia.saOceny) {
        p.push_back(historia.ocena(i));
    }
    return p;
}

std::optional<std::string> ocena(const std::vector<Norma>& normy, const Zawodnik& z,
                                 const ListaStartowa& lista, int rokZawodow,
                                 std::int64_t dziesiate) {
    const std::string kategoria = wyrownanyTekst(z.kategoria);
    const std::string plec = wartosc(z, kolumna(lista, "płeć"));
    const std::optional<int> rocznik = liczbaLat(wartosc(z, kolumna(lista, "rocznik")));
    // Points into `normy`; the grade is copied out before returning.
    const Norma* najlepsza = nullptr;
    for (const Norma& n : normy) {
        // An empty or unset condition of a norm covers everyone. A competitor with no readable
        // year of birth fails any norm that sets a year or an age. Age is the difference of years
        // alone: born in 2014, in an event of 2026, is 12.
        const bool obejmuje = (n.kategoria.empty() || wyrownanyTekst(n.kategoria) == kategoria) &&
                              (n.plec.empty() || wyrownanyTekst(n.plec) == plec) &&
                              (!n.rocznik || n.rocznik == rocznik) &&
                              (!n.wiekOd || (rocznik && rokZawodow - *rocznik >= *n.wiekOd)) &&
                              (!n.wiekDo || (rocznik && rokZawodow - *rocznik <= *n.wiekDo));
        // With bounds of 100 and 120 tenths, a time of 100 takes the first grade and 110 the
        // second, whatever the norms' order. Of equal bounds the norm listed first wins.
        if (obejmuje && dziesiate <= n.czasDoDziesiate &&
            (!najlepsza || n.czasDoDziesiate < najlepsza->czasDoDziesiate)) {
            najlepsza = &n;
        }
    }
    return najlepsza ? std::optional(najlepsza->ocena) : std::nullopt;
}

} // namespace czasomer
