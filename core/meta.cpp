#include "meta.h"

#include <algorithm>

namespace czasomer {

namespace {

// The first record of the latest run: its latest start press.
std::int32_t poczatekBiegu(const Pomiar& pomiar) {
    const auto& s = pomiar.Szczegoly();
    std::int32_t p = pomiar.IloscCzasow();
    while (p > 0 && !s[std::size_t(p - 1)].start) {
        --p;
    }
    return std::max(0, p - 1);
}

} // namespace

std::int32_t zapisOczekujacy(const Pomiar& pomiar) {
    const auto& s = pomiar.Szczegoly();
    for (auto k = std::size_t(poczatekBiegu(pomiar)) + 1; k < s.size(); ++k) {
        if (s[k].numer == 0 && s[k].fala.empty()) {
            return std::int32_t(k);
        }
    }
    return -1;
}

std::optional<std::int64_t> Meta::startKategorii(const std::string& kategoria) const {
    const auto it = starty_.find(kategoria);
    return it != starty_.end() ? std::optional(it->second) : startBiegu_;
}

void Meta::przelicz(const Pomiar& pomiar, const ListaStartowa& lista) {
    const auto& s = pomiar.Szczegoly();
    poczatek_ = poczatekBiegu(pomiar);
    wpisy_.clear();
    starty_.clear();
    startBiegu_.reset();
    oczekujacy_ = zapisOczekujacy(pomiar);
    if (s.empty()) {
        return;
    }
    startBiegu_ = s[std::size_t(poczatek_)].chwilaNs;
    // The latest wave start of each category.
    for (std::size_t k = std::size_t(poczatek_); k < s.size(); ++k) {
        for (const std::string& kategoria : s[k].fala) {
            starty_[kategoria] = s[k].chwilaNs;
        }
    }
    std::unordered_map<std::uint32_t, std::uint32_t> okrazenia;
    for (std::size_t k = std::size_t(poczatek_); k < s.size(); ++k) {
        const SzczegolyRekordu& r = s[k];
        Wpis w;
        w.start = k == std::size_t(poczatek_) || !r.fala.empty();
        w.numer = r.numer;
        if (r.numer != 0) {
            w.zawodnik = lista.znajdz(r.numer);
            w.nieznanyNumer = w.zawodnik == nullptr;
            w.okrazenie = ++okrazenia[r.numer];
        }
        const std::int64_t start =
            w.zawodnik ? *startKategorii(w.zawodnik->kategoria) : *startBiegu_;
        w.nieWystartowala = r.chwilaNs < start;
        w.odStartuNs = r.chwilaNs - start;
        w.juzNaMecie = w.zawodnik && w.okrazenie > w.zawodnik->okrazenia;
        wpisy_.push_back(w);
    }
}

} // namespace czasomer
