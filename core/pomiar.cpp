#include "pomiar.h"

#include <algorithm>
#include <cmath>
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
    if (iloscCzasow_ == NajwiekszaIloscCzasow) {
        return Nacisniecie::Pominiete;
    }
    const Odczyt teraz = zrodlo_();
    Chwila chwila = teraz.monotoniczny;
    double czasDnia = teraz.czasDnia;
    if (const auto zdarzenie = znacznik ? chwilaZdarzenia(*znacznik, chwila) : std::nullopt) {
        // The wall clock at the event: what it shows now, less the event's age.
        czasDnia -= sekundy(chwila - *zdarzenie);
        if (czasDnia < 0) {
            czasDnia += SekundDoby; // pressed before midnight, handled after it
        }
        chwila = *zdarzenie;
    }
    czasKlikniecia_ = static_cast<float>(czasDnia);
    const bool start = zatrzymany_;
    if (start) {
        czasStartu_ = czasKlikniecia_;
        czasOstatni_ = czasKlikniecia_;
        chwilaStartu_ = chwila;
        interwal_ = 0;
        pomiarTrwa_ = true;
        zatrzymany_ = false;
    } else {
        // Presses handled out of the order of their events (a mouse held down
        // while a key is pressed) never give a negative interval.
        chwila = std::max(chwila, chwilaOstatnia_);
        czasPoprzedni_ = czasOstatni_;
        czasOstatni_ = czasKlikniecia_;
        interwal_ = static_cast<float>(sekundy(chwila - chwilaOstatnia_));
    }
    chwilaOstatnia_ = chwila;
    // From the sixth record on, each append leaves exactly one free slot above it.
    if (iloscCzasow_ > 4) {
        const auto miejsca = static_cast<std::size_t>(iloscCzasow_) + 2;
        czasy_.resize(miejsca);
        interwaly_.resize(miejsca);
    }
    czasy_[static_cast<std::size_t>(iloscCzasow_)] = czasKlikniecia_;
    interwaly_[static_cast<std::size_t>(iloscCzasow_)] = interwal_;
    szczegoly_.push_back({chwila.time_since_epoch() / std::chrono::nanoseconds(1),
                          std::llround(czasDnia * 1e6), start});
    ++iloscCzasow_;
    return start ? Nacisniecie::Start : Nacisniecie::Miedzyczas;
}

void Pomiar::Zatrzymaj() {
    czasPoprzedni_ = 0;
    czasStartu_ = 0;
    czasOstatni_ = 0;
    zatrzymany_ = true;
    pomiarTrwa_ = false;
}

void Pomiar::Wyczysc() {
    Zatrzymaj();
    iloscCzasow_ = 0;
    czasy_ = std::vector<float>(PoczatkowaIloscMiejsc);
    interwaly_ = std::vector<float>(PoczatkowaIloscMiejsc);
    szczegoly_.clear();
}

void Pomiar::Przywroc(const std::vector<float>& czasy, const std::vector<float>& interwaly,
                      const std::vector<SzczegolyRekordu>& szczegoly, float interwal) {
    Wyczysc();
    const std::size_t ile = std::min(
        {czasy.size(), interwaly.size(), szczegoly.size(), std::size_t(NajwiekszaIloscCzasow)});
    // The slots a store of this size has: six, or one free above the last record.
    const std::size_t miejsca = std::max(PoczatkowaIloscMiejsc, ile + 1);
    czasy_.assign(czasy.begin(), czasy.begin() + std::ptrdiff_t(ile));
    interwaly_.assign(interwaly.begin(), interwaly.begin() + std::ptrdiff_t(ile));
    czasy_.resize(miejsca);
    interwaly_.resize(miejsca);
    szczegoly_.assign(szczegoly.begin(), szczegoly.begin() + std::ptrdiff_t(ile));
    iloscCzasow_ = static_cast<std::int16_t>(ile);
    interwal_ = interwal;
    if (ile > 0) {
        czasKlikniecia_ = czasy_[ile - 1];
    }
}

double Pomiar::SekundyMiedzyczasu(std::int32_t i) const {
    const auto& s = szczegoly_[std::size_t(i)];
    return s.start || i == 0 ? 0.0
                             : sekundyNs(s.chwilaNs - szczegoly_[std::size_t(i) - 1].chwilaNs);
}

double Pomiar::SekundyOdStartu(Chwila teraz) const {
    return sekundy(teraz - chwilaStartu_);
}

float Pomiar::CzasOdStartu(Chwila teraz) const {
    return static_cast<float>(SekundyOdStartu(teraz));
}

} // namespace czasomer
