/*
 * Keeps the recorded presses and the state of the run being timed. Times of day and intervals lie
 * as floats in two arrays with free slots above the records, while szczegoly_ holds exact moments
 * and its size is the number of records. Presses go through zapisz(), which appends; Wstaw() and
 * Usun() change the middle through Zamien() and then set the run's fields to match the records
 * left. Przywroc() brings back records with the run stopped, and UstawStan() sets the run's fields
 * after it.
 */
#include "pomiar.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

namespace czasomer {

namespace {

constexpr double SekundDoby = 86400.0;

double sekundy(Chwila::duration d) {
    return std::chrono::duration<double>(d).count();
}

double sekundyNs(std::int64_t ns) {
    return double(ns) / 1e9;
}

} // namespace

Pomiar::Pomiar(ZrodloCzasu zrodlo)
    : zrodlo_(std::move(zrodlo)), czasy_(PoczatkowaIloscMiejsc), interwaly_(PoczatkowaIloscMiejsc) {
}

Nacisniecie Pomiar::StartZapis(std::optional<ZnacznikZdarzenia> znacznik) {
    // A full store is refused before the clock is read, so nothing changes.
    if (IloscCzasow() == NajwiekszaIloscCzasow) {
        return Nacisniecie::Pominiete;
    }
    // One reading gives both the moment and the time of day, so the two belong together. Without a
    // stamp zapisz() takes this reading as the press itself.
    const Odczyt teraz = zrodlo_();
    return zapisz(teraz, znacznik ? chwilaZdarzenia(*znacznik, teraz.monotoniczny) : std::nullopt);
}

Nacisniecie Pomiar::StartZapis(ChwilaPolecenia polecenie) {
    if (IloscCzasow() == NajwiekszaIloscCzasow) {
        return Nacisniecie::Pominiete;
    }
    const Odczyt teraz = zrodlo_();
    return zapisz(teraz, chwilaPolecenia(polecenie, teraz.monotoniczny));
}

Nacisniecie Pomiar::zapisz(const Odczyt& teraz, std::optional<Chwila> zdarzenie) {
    Chwila chwila = teraz.monotoniczny;
    double czasDnia = teraz.czasDnia;
    if (zdarzenie) {
        // The wall clock at the event: what it shows now, less the event's age.
        czasDnia -= sekundy(chwila - *zdarzenie);
        if (czasDnia < 0) {
            czasDnia += SekundDoby; // pressed before midnight, handled after it
        }
        chwila = *zdarzenie;
    }
    // Near the end of a day a float steps by 1/128 s, so the finer values go to the details below:
    // the moment in nanoseconds and the time of day in microseconds.
    czasKlikniecia_ = static_cast<float>(czasDnia);
    // The first press after Zatrzymaj() starts a new run; later ones are splits until it is
    // stopped again.
    const bool start = !pomiarTrwa_;
    if (start) {
        czasStartu_ = czasKlikniecia_;
        czasOstatni_ = czasKlikniecia_;
        chwilaStartu_ = chwila;
        interwal_ = 0;
        pomiarTrwa_ = true;
    } else {
        // Presses handled out of the order of their events (a mouse held down
        // while a key is pressed) never give a negative interval.
        chwila = std::max(chwila, chwilaOstatnia_);
        czasPoprzedni_ = czasOstatni_;
        czasOstatni_ = czasKlikniecia_;
        // Measured between monotonic moments, not times of day, so midnight or a changed wall
        // clock does not disturb it. An event at 10.0 s handled after one at 10.2 s gets 0.
        interwal_ = static_cast<float>(sekundy(chwila - chwilaOstatnia_));
    }
    chwilaOstatnia_ = chwila;
    // From the sixth record on, each append leaves exactly one free slot above it.
    const std::size_t n = szczegoly_.size();
    if (n > 4) {
        czasy_.resize(n + 2);
        interwaly_.resize(n + 2);
    }
    // The slot must exist before it is written: with n = 5 the arrays grow to 7, the record takes
    // slot 5 and slot 6 stays free.
    czasy_[n] = czasKlikniecia_;
    interwaly_[n] = interwal_;
    szczegoly_.push_back(
        {nanosekundy(chwila), std::llround(czasDnia * 1e6), start, {}, nastepnyId_++});
    return start ? Nacisniecie::Start : Nacisniecie::Miedzyczas;
}

std::int32_t Pomiar::MiejsceWstawienia(Chwila chwila) const {
    if (szczegoly_.empty() || IloscCzasow() == NajwiekszaIloscCzasow) {
        return -1;
    }
    // Only the latest run is searched; a moment before its start has no place in it.
    auto start = szczegoly_.end() - 1;
    while (start != szczegoly_.begin() && !start->start) {
        --start;
    }
    const std::int64_t ns = nanosekundy(chwila);
    if (ns < start->chwilaNs) {
        return -1;
    }
    // A moment equal to a record's goes after it: with a start at 0 s and splits at 10 and 20 s, a
    // moment of 10 s gets place 2. The result is at least 1, so a record always stands before the
    // new one. The search relies on the run's records being in order of their moments.
    const auto miejsce =
        std::upper_bound(start + 1, szczegoly_.end(), ns,
                         [](std::int64_t v, const SzczegolyRekordu& s) { return v < s.chwilaNs; });
    return std::int32_t(miejsce - szczegoly_.begin());
}

Nacisniecie Pomiar::ZapisWChwili(Chwila chwila, const Odczyt& teraz) {
    if (IloscCzasow() == NajwiekszaIloscCzasow) {
        return Nacisniecie::Pominiete;
    }
    // A moment later than the reading is brought back to it, so the age zapisz() takes from the
    // time of day is not negative.
    return zapisz(teraz, std::min(chwila, teraz.monotoniczny));
}

std::int32_t Pomiar::Wstaw(Chwila chwila, const Odczyt& teraz) {
    const std::int32_t i = MiejsceWstawienia(chwila);
    if (i < 0) {
        return -1;
    }
    const std::int32_t n = IloscCzasow();
    const std::int64_t ns = nanosekundy(chwila);
    double czasDnia = teraz.czasDnia - sekundy(teraz.monotoniczny - chwila);
    if (czasDnia < 0) {
        czasDnia += SekundDoby;
    }
    const auto sekundyOd = [](std::int64_t od, std::int64_t doNs) {
        return static_cast<float>(sekundyNs(doNs - od));
    };
    // Place i is at least 1, so there is a record to measure from. With splits at 10 and 20 s, a
    // new one at 14 s gets 4 s and the next one's interval falls from 10 to 6 s.
    std::vector<Rekord> nowe{{static_cast<float>(czasDnia),
                              sekundyOd(szczegoly_[std::size_t(i) - 1].chwilaNs, ns),
                              {ns, std::llround(czasDnia * 1e6), false, {}, nastepnyId_++}}};
    for (std::int32_t k = i; k < n; ++k) {
        Rekord r = RekordNr(k);
        if (k == i && !r.szczegoly.start) {
            r.interwal = sekundyOd(ns, r.szczegoly.chwilaNs);
        }
        // The records after the new one get fresh ids as well, so ids keep rising along the store.
        // Przywroc() relies on this when it takes the last record's id for the highest.
        r.szczegoly.id = nastepnyId_++;
        nowe.push_back(std::move(r));
    }
    Zamien(i, n - i, nowe);
    // The latest record and the one before it, as a press leaves them.
    const std::size_t ostatni = std::size_t(n);
    interwal_ = interwaly_[ostatni];
    czasKlikniecia_ = czasy_[ostatni];
    // A stopped run keeps the zeros Zatrzymaj() gave it.
    if (pomiarTrwa_) {
        chwilaOstatnia_ = Chwila(std::chrono::nanoseconds(szczegoly_[ostatni].chwilaNs));
        czasOstatni_ = czasy_[ostatni];
        czasPoprzedni_ = czasy_[ostatni - 1];
    }
    return i;
}

// The records, the last interval and the moments stay; clearing pomiarTrwa_ is what makes the next
// press a start.
void Pomiar::Zatrzymaj() {
    czasPoprzedni_ = 0;
    czasStartu_ = 0;
    czasOstatni_ = 0;
    pomiarTrwa_ = false;
}

void Pomiar::Wyczysc() {
    Zatrzymaj();
    // Fresh arrays rather than a resize, so every slot is zero again. nastepnyId_ is left alone,
    // and ids of cleared records are not given out anew.
    czasy_ = std::vector<float>(PoczatkowaIloscMiejsc);
    interwaly_ = std::vector<float>(PoczatkowaIloscMiejsc);
    szczegoly_.clear();
}

void Pomiar::Przywroc(const std::vector<float>& czasy, const std::vector<float>& interwaly,
                      const std::vector<SzczegolyRekordu>& szczegoly, float interwal) {
    Wyczysc();
    // The shortest list decides, so that each record has all its parts: 100 times with 98 details
    // give 98 records and 99 slots.
    const std::size_t ile = std::min(
        {czasy.size(), interwaly.size(), szczegoly.size(), std::size_t(NajwiekszaIloscCzasow)});
    // The slots a store of this size has: six, or one free above the last record.
    const std::size_t miejsca = std::max(PoczatkowaIloscMiejsc, ile + 1);
    czasy_.assign(czasy.begin(), czasy.begin() + std::ptrdiff_t(ile));
    interwaly_.assign(interwaly.begin(), interwaly.begin() + std::ptrdiff_t(ile));
    czasy_.resize(miejsca);
    interwaly_.resize(miejsca);
    szczegoly_.assign(szczegoly.begin(), szczegoly.begin() + std::ptrdiff_t(ile));
    if (ile > 0) {
        // The counter only moves forward, past both the restored ids and those already given out.
        nastepnyId_ = std::max(nastepnyId_, szczegoly_.back().id + 1);
    }
    interwal_ = interwal;
    if (ile > 0) {
        czasKlikniecia_ = czasy_[ile - 1];
    }
}

// i must be below IloscCzasow(): the float arrays have slots above that, but szczegoly_ does not.
Rekord Pomiar::RekordNr(std::int32_t i) const {
    const auto k = std::size_t(i);
    return {czasy_[k], interwaly_[k], szczegoly_[k]};
}

std::vector<Rekord> Pomiar::Rekordy(std::int32_t od, std::int32_t ile) const {
    std::vector<Rekord> r;
    r.reserve(std::size_t(ile));
    for (std::int32_t i = od; i < od + ile; ++i) {
        r.push_back(RekordNr(i));
    }
    return r;
}

// Puts `nowe` in place of the `ile` records from `od` on; with `ile` 0 it only inserts, with
// `nowe` empty it only removes. Intervals, ids and the run's fields are taken as given, so callers
// set them right themselves.
void Pomiar::Zamien(std::int32_t od, std::int32_t ile, const std::vector<Rekord>& nowe) {
    const auto poczatek = std::ptrdiff_t(od);
    const auto koniec = poczatek + std::ptrdiff_t(ile);
    // The free slots above the records go, and come back for the new count.
    czasy_.resize(szczegoly_.size());
    interwaly_.resize(szczegoly_.size());
    czasy_.erase(czasy_.begin() + poczatek, czasy_.begin() + koniec);
    interwaly_.erase(interwaly_.begin() + poczatek, interwaly_.begin() + koniec);
    szczegoly_.erase(szczegoly_.begin() + poczatek, szczegoly_.begin() + koniec);
    std::vector<float> czasy, interwaly;
    std::vector<SzczegolyRekordu> szczegoly;
    for (const Rekord& r : nowe) {
        czasy.push_back(r.czas);
        interwaly.push_back(r.interwal);
        szczegoly.push_back(r.szczegoly);
    }
    czasy_.insert(czasy_.begin() + poczatek, czasy.begin(), czasy.end());
    interwaly_.insert(interwaly_.begin() + poczatek, interwaly.begin(), interwaly.end());
    szczegoly_.insert(szczegoly_.begin() + poczatek, std::make_move_iterator(szczegoly.begin()),
                      std::make_move_iterator(szczegoly.end()));
    // Over the limit, the records at the end are dropped.
    const std::size_t ilosc = std::min(szczegoly_.size(), std::size_t(NajwiekszaIloscCzasow));
    szczegoly_.resize(ilosc);
    // Six slots, or one free above the last record, as the presses leave them.
    czasy_.resize(std::max(PoczatkowaIloscMiejsc, ilosc + 1));
    interwaly_.resize(czasy_.size());
}

void Pomiar::Usun(std::int32_t i) {
    const std::int32_t ilosc = IloscCzasow();
    const bool ostatni = i == ilosc - 1;
    const bool usuwanyStart = szczegoly_[std::size_t(i)].start;
    if (!ostatni) {
        Rekord nastepny = RekordNr(i + 1);
        if (!nastepny.szczegoly.start) {
            // The run needs a start, so the record after a removed one takes over that part with
            // interval 0. The test for i == 0 also keeps the other branch from reaching before the
            // first record.
            if (usuwanyStart || i == 0) {
                nastepny.szczegoly.start = true;
                nastepny.interwal = 0;
            } else {
                // The gap closes over the removed record: of 0, 10 and 25 s, removing the middle
                // one turns the last interval from 15 into 25 s.
                const auto& poprzedni = szczegoly_[std::size_t(i) - 1];
                nastepny.interwal =
                    static_cast<float>(sekundyNs(nastepny.szczegoly.chwilaNs - poprzedni.chwilaNs));
            }
        }
        // The removed record and its neighbour are replaced by the changed neighbour, which keeps
        // its id.
        Zamien(i, 2, {nastepny});
    } else {
        Zamien(i, 1, {});
    }
    const std::int32_t zostalo = IloscCzasow();
    // The last record may have gone or had its interval changed, so the value is read back from
    // the array.
    interwal_ = zostalo > 0 ? interwaly_[std::size_t(zostalo) - 1] : 0.0f;
    if (zostalo > 0) {
        czasKlikniecia_ = czasy_[std::size_t(zostalo) - 1];
    }
    if (!pomiarTrwa_) {
        return;
    }
    if (ostatni && usuwanyStart) {
        Zatrzymaj(); // the run had no other press
        return;
    }
    // The timed run is the records from its start on, the latest at the end.
    std::size_t start = std::size_t(zostalo) - 1;
    while (start > 0 && !szczegoly_[start].start) {
        --start;
    }
    const std::size_t ostatniZostaly = std::size_t(zostalo) - 1;
    const auto chwila = [this](std::size_t k) {
        return Chwila(std::chrono::nanoseconds(szczegoly_[k].chwilaNs));
    };
    chwilaStartu_ = chwila(start);
    czasStartu_ = czasy_[start];
    chwilaOstatnia_ = chwila(ostatniZostaly);
    czasOstatni_ = czasy_[ostatniZostaly];
    // With only the start left there is no earlier press, and the value is 0 as Zatrzymaj() leaves
    // it.
    czasPoprzedni_ = ostatniZostaly == start ? 0.0f : czasy_[ostatniZostaly - 1];
}

StanPomiaru Pomiar::Stan() const {
    // The values are matched to the fields of StanPomiaru by position. Several neighbours are
    // floats, so a swapped pair would still compile.
    return {czasStartu_,     czasPoprzedni_, interwal_,     czasOstatni_,
            czasKlikniecia_, pomiarTrwa_,    chwilaStartu_, chwilaOstatnia_};
}

// Nothing is checked against the records. After Przywroc() this has to come second, since that
// call zeroes the run's fields through Zatrzymaj().
void Pomiar::UstawStan(const StanPomiaru& s) {
    czasStartu_ = s.czasStartu;
    czasPoprzedni_ = s.czasPoprzedni;
    interwal_ = s.interwal;
    czasOstatni_ = s.czasOstatni;
    czasKlikniecia_ = s.czasKlikniecia;
    pomiarTrwa_ = s.pomiarTrwa;
    chwilaStartu_ = s.chwilaStartu;
    chwilaOstatnia_ = s.chwilaOstatnia;
}

double Pomiar::SekundyMiedzyczasu(std::int32_t i) const {
    const auto& s = szczegoly_[std::size_t(i)];
    // Worked out from the exact moments instead of the stored float interval.
    return s.start || i == 0 ? 0.0
                             : sekundyNs(s.chwilaNs - szczegoly_[std::size_t(i) - 1].chwilaNs);
}

double Pomiar::SekundyOdStartu(Chwila teraz) const {
    // Zatrzymaj() leaves chwilaStartu_ as it was, so the result describes a run in progress only
    // while pomiarTrwa_ is set.
    return sekundy(teraz - chwilaStartu_);
}

float Pomiar::CzasOdStartu(Chwila teraz) const {
    // After ten hours, 36000 s, a float steps by 1/256 s; SekundyOdStartu() keeps the finer value.
    return static_cast<float>(SekundyOdStartu(teraz));
}

} // namespace czasomer
