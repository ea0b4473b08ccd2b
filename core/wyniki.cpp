/*
 * Turns the records matched to competitors into results, and keeps the competitors ordered and
 * numbered overall and within each category. przelicz counts everything afresh and keeps a
 * snapshot of the readings and of the competitors. odswiez compares the new state with that
 * snapshot, recounts those it touches and moves only their rows, falling back to przelicz when the
 * list or the run is another or too many changed. Both leave in each order the range of rows that
 * read otherwise. Orders hold indices into wyniki_, so results have to be written before the
 * orders are sorted or searched. The free functions at the end turn a result into the texts shown.
 */
#include "wyniki.h"

#include "wyswietlacz.h"

#include <algorithm>

namespace czasomer {

namespace {

constexpr std::int64_t Dziesiata = 100'000'000;

bool maMiejsce(Wyniki::Grupa g) {
    return g == Wyniki::Grupa::Ukonczyl || g == Wyniki::Grupa::NaTrasie;
}

Wyniki::Grupa grupaStatusu(Status s) {
    switch (s) {
    case Status::NieUkonczyl:
        return Wyniki::Grupa::NieUkonczyl;
    case Status::Zdyskwalifikowany:
        return Wyniki::Grupa::Zdyskwalifikowany;
    case Status::NieWystartowal:
        return Wyniki::Grupa::NieWystartowal;
    case Status::Brak:
        break;
    }
    return Wyniki::Grupa::BezCzasu;
}

// Ranges are half-open, and equal ends mean an empty one. An empty range is replaced, since taking
// the minimum with its 0 would stretch it to the first row. Otherwise the result covers both and
// the rows between: {2, 4} joined with 7 to 8 gives {2, 8}.
void dolacz(std::pair<std::uint32_t, std::uint32_t>& zakres, std::uint32_t od,
            std::uint32_t doWiersza) {
    if (od >= doWiersza) {
        return;
    }
    zakres = zakres.first == zakres.second
                 ? std::pair(od, doWiersza)
                 : std::pair(std::min(zakres.first, od), std::max(zakres.second, doWiersza));
}

// Whether a record counts for a lap of its competitor.
bool liczySie(const Meta::Wpis& w) {
    return w.zawodnik && !w.start && !w.nieWystartowala;
}

// A record counted for its competitor: a lap more, up to their last.
void zalicz(Wyniki::Wynik& w, const Meta::Wpis& wpis, std::int32_t r, const Zawodnik& z) {
    // Records past the last lap are ignored, so the time and the record stay those of the lap that
    // finished the race.
    if (w.okrazen < z.okrazenia) {
        ++w.okrazen;
        w.czasNs = wpis.odStartuNs;
        w.rekord = r;
    }
}

// The shown time and the group, once every record is counted.
void zakoncz(Wyniki::Wynik& w, const Zawodnik& z) {
    w.dziesiate = dziesiateWGore(w.czasNs);
    // A status outweighs the laps: a disqualified competitor with every lap done is not among the
    // finished, though the laps and the time stay in the result.
    w.grupa = z.status != Status::Brak   ? grupaStatusu(z.status)
              : w.okrazen == z.okrazenia ? Wyniki::Grupa::Ukonczyl
              : w.okrazen > 0            ? Wyniki::Grupa::NaTrasie
                                         : Wyniki::Grupa::BezCzasu;
}

// The results a competitor's counted records give, but for the places.
bool tenSamWynik(const Wyniki::Wynik& a, const Wyniki::Wynik& b) {
    // The tenths are left out because they follow from czasNs. The record's index is compared too,
    // since a record inserted earlier shifts it while the time stays the same.
    return a.grupa == b.grupa && a.okrazen == b.okrazen && a.czasNs == b.czasNs &&
           a.rekord == b.rekord && a.spoznienieNs == b.spoznienieNs;
}

} // namespace

std::optional<std::int64_t> Wyniki::czasPierwszego(int kategoria) const {
    const auto& k = kolejnosc(kategoria);
    // The front row is enough because przed ranks by the value of Grupa; this needs Ukonczyl to be
    // the lowest one.
    if (k.empty() || wyniki_[k.front()].grupa != Grupa::Ukonczyl) {
        return std::nullopt;
    }
    return wyniki_[k.front()].czasNs;
}

// A strict order with no ties, as the index in the list decides last. That makes the full sort and
// the single insertions of przestaw arrive at the same rows. Of those still on the course, more
// laps go first; times are compared in full nanoseconds, and groups without a place keep the
// list's order.
bool Wyniki::przed(std::uint32_t a, std::uint32_t b) const {
    const Wynik& x = wyniki_[a];
    const Wynik& y = wyniki_[b];
    if (x.grupa != y.grupa) {
        return x.grupa < y.grupa;
    }
    if (x.grupa == Grupa::NaTrasie && x.okrazen != y.okrazen) {
        return x.okrazen > y.okrazen;
    }
    if (maMiejsce(x.grupa) && x.czasNs != y.czasNs) {
        return x.czasNs < y.czasNs;
    }
    return a < b;
}

bool Wyniki::naTymSamymMiejscu(std::uint32_t a, std::uint32_t b) const {
    const Wynik& x = wyniki_[a];
    const Wynik& y = wyniki_[b];
    // A place is shared by the tenths shown, not by the exact time. 10.01 s and 10.09 s both round
    // up to 10.1 and share a place, though przed still puts the first of them higher.
    return x.grupa == y.grupa && x.okrazen == y.okrazen && x.dziesiate == y.dziesiate;
}

// Counts one competitor by going through the records until their laps are full, by the same rules
// as przelicz. The category is taken over from the earlier result, and the places are left for the
// caller to fill in.
Wyniki::Wynik Wyniki::policz(std::size_t i, const Meta& meta, const ListaStartowa& lista) const {
    const Zawodnik& z = lista.zawodnicy()[i];
    Wynik w;
    w.kategoria = wyniki_.size() > i ? wyniki_[i].kategoria : 0;
    for (std::int32_t r = meta.poczatek(); r < meta.koniec() && w.okrazen < z.okrazenia; ++r) {
        const Meta::Wpis& wpis = meta.wpis(r);
        if (wpis.numer == z.numer && liczySie(wpis)) {
            zalicz(w, wpis, r, z);
        }
    }
    zakoncz(w, z);
    w.spoznienieNs = meta.spoznienie(z);
    return w;
}

// One entry for each record, at its offset from the start of the run. A record that bears on no
// competitor gets an empty entry instead of being skipped, so that two readings can be compared
// position by position.
std::vector<Wyniki::Odczyt> Wyniki::odczyty(const Meta& meta) const {
    std::vector<Odczyt> o;
    o.reserve(std::size_t(meta.koniec() - meta.poczatek()));
    for (std::int32_t r = meta.poczatek(); r < meta.koniec(); ++r) {
        const Meta::Wpis& w = meta.wpis(r);
        // A late start reads as its competitor's: it moves their times.
        o.push_back(liczySie(w)   ? Odczyt{w.numer, w.odStartuNs}
                    : w.spozniony ? Odczyt{w.spozniony, w.odStartuNs}
                                  : Odczyt{});
    }
    return o;
}

// Numbers the rows from `od` on. The row before `od` must have its place already, because a tie
// copies it. A new place is the row's number, so two tied for first are followed by 3. Past
// `doWiersza` the loop goes on while places change and stops at the first that stays: the rows
// after it depend only on that one and on results that did not change.
void Wyniki::ponumeruj(Porzadek& p, bool ogolem, std::uint32_t od, std::uint32_t doWiersza) {
    const auto n = std::uint32_t(p.kolejnosc.size());
    std::uint32_t k = od;
    for (; k < n; ++k) {
        const std::uint32_t z = p.kolejnosc[k];
        std::uint32_t miejsce = 0;
        if (maMiejsce(wyniki_[z].grupa)) {
            // The first row has none before it; it stands in for its own predecessor only to keep
            // the index in range.
            const std::uint32_t poprzedni = k > 0 ? p.kolejnosc[k - 1] : z;
            const std::uint32_t jego =
                ogolem ? wyniki_[poprzedni].miejsce : wyniki_[poprzedni].miejsceWKategorii;
            miejsce = k > 0 && naTymSamymMiejscu(poprzedni, z) ? jego : k + 1;
        }
        std::uint32_t& bylo = ogolem ? wyniki_[z].miejsce : wyniki_[z].miejsceWKategorii;
        if (k >= doWiersza && bylo == miejsce) {
            break;
        }
        if (!ogolem && bylo != miejsce) {
            inneMiejscaWKategorii_.push_back(z);
        }
        bylo = miejsce;
    }
    dolacz(p.zmienione, od, k);
}

void Wyniki::przelicz(const Meta& meta, const ListaStartowa& lista) {
    const auto& zawodnicy = lista.zawodnicy();
    kategorie_ = lista.kategorie();
    wyniki_.assign(zawodnicy.size(), Wynik{});
    zawodnicy_.clear();
    wedlugNumeru_.clear();
    for (std::size_t i = 0; i < zawodnicy.size(); ++i) {
        const Zawodnik& z = zawodnicy[i];
        // Only what later readings compare is kept: the number, category, laps and status.
        zawodnicy_.push_back({z.numer, {}, z.kategoria, z.okrazenia, {}, z.status});
        wedlugNumeru_[z.numer] = std::uint32_t(i);
        wyniki_[i].kategoria = std::size_t(
            std::find(kategorie_.begin(), kategorie_.end(), z.kategoria) - kategorie_.begin());
    }
    poczatek_ = meta.poczatek();
    odczyty_ = odczyty(meta);
    // Each record counted for its competitor, in the records' order.
    for (std::int32_t r = meta.poczatek(); r < meta.koniec(); ++r) {
        const Meta::Wpis& wpis = meta.wpis(r);
        if (wpis.spozniony) {
            if (const auto it = wedlugNumeru_.find(wpis.spozniony); it != wedlugNumeru_.end()) {
                wyniki_[it->second].spoznienieNs = meta.spoznienie(zawodnicy[it->second]);
            }
        }
        if (!liczySie(wpis)) {
            continue;
        }
        // The subtraction gives an index only when `meta` points into this very list's
        // competitors, so it has to be built on the same `lista`.
        const auto i = std::size_t(wpis.zawodnik - zawodnicy.data());
        zalicz(wyniki_[i], wpis, r, zawodnicy[i]);
    }
    for (std::size_t i = 0; i < zawodnicy.size(); ++i) {
        zakoncz(wyniki_[i], zawodnicy[i]);
    }
    ogolem_ = {};
    wKategorii_.assign(kategorie_.size(), Porzadek{});
    for (std::uint32_t i = 0; i < zawodnicy.size(); ++i) {
        ogolem_.kolejnosc.push_back(i);
        wKategorii_[wyniki_[i].kategoria].kolejnosc.push_back(i);
    }
    const auto porzadkuj = [this](Porzadek& p, bool ogolem) {
        std::sort(p.kolejnosc.begin(), p.kolejnosc.end(),
                  [this](std::uint32_t a, std::uint32_t b) { return przed(a, b); });
        ponumeruj(p, ogolem, 0, std::uint32_t(p.kolejnosc.size()));
    };
    porzadkuj(ogolem_, true);
    for (Porzadek& p : wKategorii_) {
        porzadkuj(p, false);
    }
    zmienieni_.clear();
}

void Wyniki::odswiez(const Meta& meta, const ListaStartowa& lista) {
    if (!tenSamSklad(meta, lista)) {
        przelicz(meta, lista);
        return;
    }
    // Comes after the check of the line-up, because the indices and the snapshot it uses hold only
    // for the same competitors in the same order.
    const std::vector<std::uint32_t> inni = doPrzeliczenia(meta, lista);
    // Many at once (a wave start moved a category's times): afresh.
    constexpr std::size_t NajwiecejNaRaz = 64;
    if (inni.size() > NajwiecejNaRaz) {
        przelicz(meta, lista);
        return;
    }
    ogolem_.zmienione = {0, 0};
    ogolem_.ruch.reset();
    for (Porzadek& p : wKategorii_) {
        p.zmienione = {0, 0};
        p.ruch.reset();
    }
    // Taken before any result is overwritten, or oznaczStraty would compare the new first times
    // with themselves. The overall one comes first, so category k is at k + 1.
    std::vector<std::optional<std::int64_t>> pierwsi{czasPierwszego()};
    for (std::size_t k = 0; k < wKategorii_.size(); ++k) {
        pierwsi.push_back(czasPierwszego(int(k)));
    }
    zmienieni_.clear();
    for (const std::uint32_t i : inni) {
        Wynik nowy = policz(i, meta, lista);
        if (!tenSamWynik(nowy, wyniki_[i])) {
            // policz leaves the places at 0. The old ones are carried over because ponumeruj finds
            // out what changed by comparing with them.
            nowy.miejsce = wyniki_[i].miejsce;
            nowy.miejsceWKategorii = wyniki_[i].miejsceWKategorii;
            wyniki_[i] = nowy;
            zmienieni_.push_back(i);
        }
    }
    if (!zmienieni_.empty()) {
        przestawZmienionych();
        oznaczStraty(pierwsi);
    }
}

// The same run and the same competitors, categories and laps as at the
// reading before.
bool Wyniki::tenSamSklad(const Meta& meta, const ListaStartowa& lista) const {
    const auto& zawodnicy = lista.zawodnicy();
    return poczatek_ == meta.poczatek() && zawodnicy.size() == zawodnicy_.size() &&
           std::equal(zawodnicy.begin(), zawodnicy.end(), zawodnicy_.begin(),
                      [](const Zawodnik& a, const Zawodnik& b) {
                          return a.numer == b.numer && a.okrazenia == b.okrazenia &&
                                 a.kategoria == b.kategoria;
                      });
}

// The competitors whose records or status read otherwise than at the
// reading before, which is brought up to date.
std::vector<std::uint32_t> Wyniki::doPrzeliczenia(const Meta& meta, const ListaStartowa& lista) {
    std::vector<Odczyt> teraz = odczyty(meta);
    std::vector<std::uint32_t> numery;
    const std::size_t n = std::max(teraz.size(), odczyty_.size());
    for (std::size_t r = 0; r < n; ++r) {
        const Odczyt a = r < odczyty_.size() ? odczyty_[r] : Odczyt{};
        const Odczyt b = r < teraz.size() ? teraz[r] : Odczyt{};
        if (a != b) {
            // Both sides count: the old number may have lost a record and the new one gained it. A
            // record of 7 put before those of 5 and 6 shifts both, so all three are recounted,
            // which also renews the indices of their records.
            for (const std::uint32_t numer : {a.numer, b.numer}) {
                if (numer != 0 && std::find(numery.begin(), numery.end(), numer) == numery.end()) {
                    numery.push_back(numer);
                }
            }
        }
    }
    odczyty_ = std::move(teraz);
    std::vector<std::uint32_t> inni;
    for (const std::uint32_t numer : numery) {
        if (const auto it = wedlugNumeru_.find(numer); it != wedlugNumeru_.end()) {
            inni.push_back(it->second);
        }
    }
    const auto& zawodnicy = lista.zawodnicy();
    for (std::uint32_t i = 0; i < zawodnicy.size(); ++i) {
        if (zawodnicy[i].status != zawodnicy_[i].status) {
            zawodnicy_[i].status = zawodnicy[i].status;
            if (std::find(inni.begin(), inni.end(), i) == inni.end()) {
                inni.push_back(i);
            }
        }
    }
    return inni;
}

// The competitors whose results changed placed again, overall and in their
// categories; everyone's tab shows the places in the categories too.
void Wyniki::przestawZmienionych() {
    przestaw(ogolem_, true, zmienieni_);
    // Filled by ponumeruj while the categories are numbered, so it is emptied before them and read
    // after.
    inneMiejscaWKategorii_.clear();
    for (std::size_t k = 0; k < wKategorii_.size(); ++k) {
        std::vector<std::uint32_t> ruszeni;
        std::copy_if(zmienieni_.begin(), zmienieni_.end(), std::back_inserter(ruszeni),
                     [&](std::uint32_t i) { return wyniki_[i].kategoria == k; });
        przestaw(wKategorii_[k], false, ruszeni);
    }
    for (const std::uint32_t i : inneMiejscaWKategorii_) {
        // Looked up once the overall order is settled, so that the row marked is the one where the
        // competitor now stands.
        const auto r =
            std::uint32_t(std::find(ogolem_.kolejnosc.begin(), ogolem_.kolejnosc.end(), i) -
                          ogolem_.kolejnosc.begin());
        dolacz(ogolem_.zmienione, r, r + 1);
    }
}

// A new first time (overall, then each category's, as `pierwsi` had them):
// everyone's time behind it reads otherwise.
void Wyniki::oznaczStraty(const std::vector<std::optional<std::int64_t>>& pierwsi) {
    for (std::size_t k = 0; k < pierwsi.size(); ++k) {
        const int kategoria = int(k) - 1;
        if (czasPierwszego(kategoria) == pierwsi[k]) {
            continue;
        }
        Porzadek& p = kategoria < 0 ? ogolem_ : wKategorii_[k - 1];
        // The binary search relies on the finished standing together at the front of the order.
        const auto ukonczyli =
            std::uint32_t(std::partition_point(p.kolejnosc.begin(), p.kolejnosc.end(),
                                               [this](std::uint32_t i) {
                                                   return wyniki_[i].grupa == Grupa::Ukonczyl;
                                               }) -
                          p.kolejnosc.begin());
        // Losses are shown for the finished alone, so the range ends with them. When nobody is
        // finished any more, the first row is still marked.
        dolacz(p.zmienione, 0, std::max<std::uint32_t>(ukonczyli, 1));
    }
}

// Moves the rows of `ruszeni`, whose new results are already in wyniki_, and renumbers what that
// touches. They are all taken out before any goes back, because a row still at its old place with
// a new result would break the order the binary search needs. One moved from row 5 to row 2 gives
// the range 2 to 6, end excluded.
void Wyniki::przestaw(Porzadek& p, bool ogolem, const std::vector<std::uint32_t>& ruszeni) {
    if (ruszeni.empty()) {
        return;
    }
    auto od = std::uint32_t(p.kolejnosc.size());
    std::uint32_t doWiersza = 0;
    const auto obejmij = [&](std::uint32_t k) {
        od = std::min(od, k);
        doWiersza = std::max(doWiersza, k + 1);
    };
    const auto wiersz = [&p](std::uint32_t i) {
        return std::uint32_t(std::find(p.kolejnosc.begin(), p.kolejnosc.end(), i) -
                             p.kolejnosc.begin());
    };
    const std::uint32_t byl = wiersz(ruszeni.front());
    for (const std::uint32_t i : ruszeni) {
        obejmij(wiersz(i));
    }
    std::erase_if(p.kolejnosc, [&ruszeni](std::uint32_t i) {
        return std::find(ruszeni.begin(), ruszeni.end(), i) != ruszeni.end();
    });
    // The rows left are in order; each moved one goes among them by its new result.
    for (const std::uint32_t i : ruszeni) {
        const auto it =
            std::lower_bound(p.kolejnosc.begin(), p.kolejnosc.end(), i,
                             [this](std::uint32_t a, std::uint32_t b) { return przed(a, b); });
        p.kolejnosc.insert(it, i);
    }
    // The rows between the first and the last of their rows, before or after,
    // hold others; those outside hold whom they held.
    for (const std::uint32_t i : ruszeni) {
        obejmij(wiersz(i));
    }
    // A move from one row to another is told only for a single competitor; with more, `ruch` stays
    // empty as odswiez left it.
    if (ruszeni.size() == 1) {
        p.ruch = std::pair(byl, wiersz(ruszeni.front()));
    }
    ponumeruj(p, ogolem, od, doWiersza);
}

std::string tekstMiejsca(std::uint32_t miejsce) {
    return miejsce ? std::to_string(miejsce) : std::string();
}

std::string tekstOkrazen(const Wyniki::Wynik& w, const Zawodnik& z) {
    return std::to_string(w.okrazen).append("/").append(std::to_string(z.okrazenia));
}

std::int64_t dziesiateWGore(std::int64_t ns) {
    // Rounds up for zero and above: 0 stays 0, 1 ns gives 1, exactly 100 000 000 ns gives 1 and
    // one nanosecond more gives 2.
    return (ns + Dziesiata - 1) / Dziesiata;
}

std::string tekstCzasu(const Wyniki::Wynik& w, const Zawodnik& z, const UstawieniaRegionalne& u) {
    switch (w.grupa) {
    case Wyniki::Grupa::Ukonczyl:
    case Wyniki::Grupa::NaTrasie:
        return strCzasZawodnika(w.czasNs, u);
    case Wyniki::Grupa::BezCzasu:
        return "bez czasu";
    default:
        // The groups left come from a status, so `z` has to be the competitor whose result `w` is.
        return std::string(skrotStatusu(z.status));
    }
}

std::string tekstUwag(const Wyniki::Wynik& w, const UstawieniaRegionalne& u) {
    return w.spoznienieNs ? tekstSpoznienia(*w.spoznienieNs, u) : std::string();
}

std::string tekstSpoznienia(std::int64_t ns, const UstawieniaRegionalne& u) {
    // The sign chooses the words and only the size is rounded, so early and late starts round
    // alike. For -12.34 s, d is 124: 12 whole seconds and the digit 4.
    const std::int64_t d = dziesiateWGore(ns < 0 ? -ns : ns);
    return std::string(ns < 0 ? "start wcześniejszy o " : "start spóźniony o ")
        .append(strCzasDocelowy(d / 10))
        .append(u.separatorDziesietny)
        .append(1, char('0' + d % 10));
}

bool saUwagi(const Wyniki& w, const std::vector<std::uint32_t>& kolejnosc) {
    return std::any_of(kolejnosc.begin(), kolejnosc.end(),
                       [&w](std::uint32_t i) { return w.wynik(i).spoznienieNs.has_value(); });
}

std::string_view opisStatusu(Status s) {
    switch (s) {
    case Status::NieUkonczyl:
        return "nie ukończono";
    case Status::Zdyskwalifikowany:
        return "dyskwalifikacja";
    case Status::NieWystartowal:
        return "nie wystartowano";
    case Status::Brak:
        break;
    }
    return "";
}

std::string tekstStraty(const Wyniki::Wynik& w, std::optional<std::int64_t> czasPierwszego,
                        const UstawieniaRegionalne& u) {
    if (w.grupa != Wyniki::Grupa::Ukonczyl || !czasPierwszego || w.czasNs == *czasPierwszego) {
        return {};
    }
    const std::int64_t pierwszego = dziesiateWGore(*czasPierwszego);
    // The loss is the difference of the rounded times, so it agrees with the two times shown.
    // 10.01 s and 10.19 s show as 10.1 and 10.2, and the loss is 0.1, where the exact 0.18 would
    // round up to 0.2.
    return std::string("+").append(strCzasZawodnika((w.dziesiate - pierwszego) * Dziesiata, u));
}

} // namespace czasomer
