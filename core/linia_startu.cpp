/*
 * Keeps the awaited starts sorted by moment and answers from that order who is next, how long
 * remains and whose start has already come. przelicz rebuilds the whole order and has to be called
 * again when the run or the list changes; the other methods only read it. Before the run the
 * entries hold starts as written rather than moments of the clock, so czeka_ keeps them from being
 * compared with `terazNs` in the answers.
 */
#include "linia_startu.h"

#include <algorithm>

namespace czasomer {

void LiniaStartu::przelicz(const Meta& meta, const ListaStartowa& lista) {
    starty_.clear();
    const auto kolumna = kolumnaStartu(lista);
    // Before the run: in the order of the starts as the list gives them.
    czeka_ = !meta.startKategorii({});
    const auto& zawodnicy = lista.zawodnicy();
    // Without a start column the loop does not run and the line stays empty.
    for (std::size_t i = 0; kolumna && i < zawodnicy.size(); ++i) {
        const Zawodnik& z = zawodnicy[i];
        const auto wlasny = czasomer::startZawodnika(z, *kolumna);
        if (!wlasny || z.status == Status::NieWystartowal || meta.spoznienie(z)) {
            continue;
        }
        // One value of czeka_ serves the whole pass, so written starts and planned moments never
        // mix in one sort. Once the run is on, planowanyStart has to hold a value for whoever gets
        // here.
        starty_.push_back({czeka_ ? *wlasny : *meta.planowanyStart(z), i});
    }
    std::stable_sort(starty_.begin(), starty_.end(),
                     [](const Start& a, const Start& b) { return a.chwilaNs < b.chwilaNs; });
}

std::vector<LiniaStartu::Start>::const_iterator
LiniaStartu::pierwszyWidoczny(std::int64_t terazNs) const {
    // A start at 10 s is still found at 10.999 s, but at 11 s the search moves on to the next.
    return std::upper_bound(
        starty_.begin(), starty_.end(), terazNs,
        [](std::int64_t teraz, const Start& s) { return teraz < s.chwilaNs + Sekunda; });
}

LiniaStartu::Stan LiniaStartu::stan(std::int64_t terazNs) const {
    Stan s;
    const auto it = czeka_ ? starty_.begin() : pierwszyWidoczny(terazNs);
    if (it == starty_.end()) {
        return s;
    }
    s.nastepny = it->zawodnik;
    if (std::next(it) != starty_.end()) {
        s.kolejny = std::next(it)->zawodnik;
    }
    if (czeka_) {
        s.sekund = -1;
        return s;
    }
    const std::int64_t zostalo = it->chwilaNs - terazNs;
    // Rounds up: with 4.2 s left the result is 5, with exactly 4 s it is 4. Past the start it
    // stays 0.
    s.sekund = zostalo > 0 ? (zostalo + Sekunda - 1) / Sekunda : 0;
    // The tone is given only when the remainder is exact to the nanosecond, so the caller should
    // ask at the moments nastepnaZmiana returns, not at the time it happened to wake.
    if (zostalo >= 0 && zostalo % Sekunda == 0 && s.sekund <= SekundSygnalow) {
        s.sygnal = int(s.sekund);
    }
    return s;
}

std::optional<std::int64_t> LiniaStartu::nastepnaZmiana(std::int64_t terazNs) const {
    const auto it = pierwszyWidoczny(terazNs);
    if (czeka_ || it == starty_.end()) {
        return std::nullopt;
    }
    // The next whole second before the start shown, or the second after it.
    const std::int64_t p = it->chwilaNs;
    // Taking 1 ns off makes an exact second move on instead of returning itself: for a start at 10
    // s, both 7 s and 7.3 s give 8 s, and 9.5 s gives 10 s.
    return terazNs < p ? p - (p - terazNs - 1) / Sekunda * Sekunda : p + Sekunda;
}

std::optional<std::size_t> LiniaStartu::nalezny(std::int64_t terazNs) const {
    if (czeka_) {
        return std::nullopt;
    }
    // A start at exactly `terazNs` counts as come. Unlike pierwszyWidoczny, this sets no limit on
    // how long ago it was.
    const auto it =
        std::upper_bound(starty_.begin(), starty_.end(), terazNs,
                         [](std::int64_t teraz, const Start& s) { return teraz < s.chwilaNs; });
    if (it == starty_.begin()) {
        return std::nullopt;
    }
    // The first of those due at that latest moment.
    auto pierwszy = std::prev(it);
    // With starts at 10, 20, 20 and 30 s, a press at 25 s first lands on the second of the 20s and
    // steps back to the one earlier in the list.
    while (pierwszy != starty_.begin() && std::prev(pierwszy)->chwilaNs == pierwszy->chwilaNs) {
        --pierwszy;
    }
    return pierwszy->zawodnik;
}

} // namespace czasomer
