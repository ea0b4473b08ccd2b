/*
 * Turns the latest run of a store into one entry per record: whose lap it is, how long after that
 * competitor's start it came, and what is amiss. przelicz() first gathers the wave and late
 * starts, then passes the records in order through odczytaj(), which counts laps as it goes.
 * dolicz() adds appended splits to that reading or falls back to przelicz(). The start lookups and
 * teksty() use what the last reading left, so a reading has to come before them.
 */
#include "meta.h"

#include <algorithm>

namespace czasomer {

namespace {

// The first record of the latest run: its latest start press.
std::int32_t poczatekBiegu(const Pomiar& pomiar) {
    const auto& s = pomiar.Szczegoly();
    // Walks back from the end to the nearest start. With six records and starts at 0 and 4, p
    // stops at 5 and the result is 4. An empty store, or one without a start, gives 0.
    std::int32_t p = pomiar.IloscCzasow();
    while (p > 0 && !s[std::size_t(p - 1)].start) {
        --p;
    }
    return std::max(0, p - 1);
}

} // namespace

std::int32_t zapisOczekujacy(const Pomiar& pomiar) {
    const auto& s = pomiar.Szczegoly();
    // The run's first press is passed over, so its number 0 does not count as waiting. In an empty
    // store the loop ends at once.
    for (auto k = std::size_t(poczatekBiegu(pomiar)) + 1; k < s.size(); ++k) {
        if (s[k].numer == 0 && !startuje(s[k])) {
            return std::int32_t(k);
        }
    }
    return -1;
}

std::string Meta::tekstNumeru(const Wpis& w) {
    // The late start is tested first: such a record shows the number it starts, whatever its own
    // number is.
    return w.spozniony               ? std::to_string(w.spozniony)
           : w.start && w.numer == 0 ? std::string()
           : w.numer == 0            ? std::string("— bez numeru —")
                                     : std::to_string(w.numer);
}

std::string Meta::tekstUwag(const Wpis& w) {
    std::string u;
    const auto dodaj = [&u](const char* t) { u += u.empty() ? t : std::string(", ") + t; };
    if (w.nieznanyNumer) {
        dodaj("nieznany numer");
    }
    if (w.juzNaMecie) {
        dodaj("już na mecie");
    }
    // The same condition on the number as in uwaga(), so that a remark and the mark go together.
    if (w.nieWystartowala && w.numer != 0) {
        dodaj("kategoria nie wystartowała");
    }
    return u;
}

std::string Meta::tekstKategorii(const Wpis& w, const SzczegolyRekordu& r) {
    // odczytaj() marks a late start as a start too, so it has to be told apart before the general
    // case.
    if (w.spozniony) {
        return "start spóźniony";
    }
    if (w.start) {
        if (r.fala.empty()) {
            return "start";
        }
        std::string k = "fala: ";
        for (std::size_t n = 0; n < r.fala.size(); ++n) {
            k += (n > 0 ? ", " : "") + r.fala[n];
        }
        return k;
    }
    return w.zawodnik ? w.zawodnik->kategoria : std::string();
}

TekstyMety Meta::teksty(std::int32_t i, const Pomiar& pomiar, const ListaStartowa& lista) const {
    const Wpis& w = wpis(i);
    // A late start names its competitor in `spozniony`, while w.zawodnik comes from the record's
    // own number.
    const Zawodnik* z = w.spozniony ? lista.znajdz(w.spozniony) : w.zawodnik;
    return {tekstNumeru(w), z ? z->nazwisko : std::string(),
            tekstKategorii(w, pomiar.Szczegoly()[std::size_t(i)]), tekstUwag(w)};
}

std::optional<std::int64_t> Meta::startKategorii(const std::string& kategoria) const {
    const auto it = starty_.find(kategoria);
    return it != starty_.end() ? std::optional(it->second) : startBiegu_;
}

std::optional<std::int64_t> Meta::startZawodnika(const Zawodnik& z) const {
    if (const auto it = spoznione_.find(z.numer); it != spoznione_.end()) {
        return it->second;
    }
    return planowanyStart(z);
}

std::optional<std::int64_t> Meta::spoznienie(const Zawodnik& z) const {
    const auto it = spoznione_.find(z.numer);
    if (it == spoznione_.end()) {
        return std::nullopt;
    }
    // planowanyStart() has a value here: spoznione_ is filled only after przelicz() has set
    // startBiegu_, the last fallback.
    return it->second - *planowanyStart(z);
}

std::optional<std::int64_t> Meta::planowanyStart(const Zawodnik& z) const {
    // For an empty store przelicz() returns before it renews kolumnaStartu_, so the column alone
    // does not show that there is a run.
    if (startBiegu_ && kolumnaStartu_) {
        if (const auto s = czasomer::startZawodnika(z, *kolumnaStartu_)) {
            if (kolumnaStartu_->rodzaj == RodzajStartu::PoStarcie) {
                return *startBiegu_ + *s;
            }
            // A time of day: the run's first press's time of day is its
            // moment; across midnight the next day's.
            constexpr std::int64_t Doba = 24LL * 3600 * 1'000'000'000;
            // With the first press at 23:50 and a start at 00:10 the difference is 600 - 85800 =
            // -85200 s, and a day more makes it 1200 s. A start at 09:55 for a press at 10:00
            // stays at -300 s.
            std::int64_t roznica = *s - czasDniaStartuNs_;
            if (roznica < -Doba / 2) {
                roznica += Doba;
            }
            return *startBiegu_ + roznica;
        }
    }
    return startKategorii(z.kategoria);
}

void Meta::przelicz(const Pomiar& pomiar, const ListaStartowa& lista) {
    const auto& s = pomiar.Szczegoly();
    const std::int32_t bylPoczatek = poczatek_;
    // Kept for the comparison at the end, which compares the competitor pointers without following
    // them.
    std::vector<Wpis> byly = std::move(wpisy_);
    poczatek_ = poczatekBiegu(pomiar);
    wpisy_.clear();
    starty_.clear();
    spoznione_.clear();
    okrazenia_.clear();
    startBiegu_.reset();
    oczekujacy_ = zapisOczekujacy(pomiar);
    zmienione_ = {0, 0};
    if (s.empty()) {
        return;
    }
    startBiegu_ = s[std::size_t(poczatek_)].chwilaNs;
    czasDniaStartuNs_ = s[std::size_t(poczatek_)].czasDniaUs * 1000;
    kolumnaStartu_ = kolumnaStartu(lista);
    // The latest wave start of each category, the latest late start of
    // each competitor.
    for (std::size_t k = std::size_t(poczatek_); k < s.size(); ++k) {
        // All starts must be known before the first entry is read, because a wave start recorded
        // later also moves the times of its categories' earlier records.
        for (const std::string& kategoria : s[k].fala) {
            starty_[kategoria] = s[k].chwilaNs;
        }
        if (s[k].spozniony != 0) {
            spoznione_[s[k].spozniony] = s[k].chwilaNs;
        }
    }
    wpisy_.reserve(s.size() - std::size_t(poczatek_));
    for (std::size_t k = std::size_t(poczatek_); k < s.size(); ++k) {
        wpisy_.push_back(odczytaj(s[k], k == std::size_t(poczatek_), lista));
    }
    if (bylPoczatek == poczatek_) {
        // Entries are compared by position, as far as both readings reach. With poczatek_ 4 and
        // entries 1 and 3 of five differing, the range is {5, 8}; entry 2 lies in it though it
        // reads the same.
        const std::size_t n = std::min(byly.size(), wpisy_.size());
        std::size_t od = 0;
        while (od < n && byly[od] == wpisy_[od]) {
            ++od;
        }
        std::size_t doWpisu = n;
        while (doWpisu > od && byly[doWpisu - 1] == wpisy_[doWpisu - 1]) {
            --doWpisu;
        }
        if (od < doWpisu) {
            zmienione_ = {poczatek_ + std::int32_t(od), poczatek_ + std::int32_t(doWpisu)};
        }
    }
}

void Meta::dolicz(const Pomiar& pomiar, const ListaStartowa& lista, std::int32_t od) {
    const auto& s = pomiar.Szczegoly();
    // Splits move no start, so the entries already read stand. `od` must be just past them, or
    // laps would be missed or counted twice.
    const bool splity = !wpisy_.empty() && od == koniec() &&
                        std::none_of(s.begin() + od, s.end(), [](const SzczegolyRekordu& r) {
                            return r.start || startuje(r);
                        });
    if (!splity) {
        przelicz(pomiar, lista);
        return;
    }
    zmienione_ = {0, 0};
    for (auto k = std::size_t(od); k < s.size(); ++k) {
        wpisy_.push_back(odczytaj(s[k], false, lista));
        // An older waiting record keeps its turn. Starts need no test here, as none_of has ruled
        // them out.
        if (oczekujacy_ < 0 && s[k].numer == 0) {
            oczekujacy_ = std::int32_t(k);
        }
    }
}

Meta::Wpis Meta::odczytaj(const SzczegolyRekordu& r, bool start, const ListaStartowa& lista) {
    Wpis w;
    w.start = start || startuje(r);
    w.spozniony = r.spozniony;
    w.numer = r.numer;
    if (r.numer != 0) {
        w.zawodnik = lista.znajdz(r.numer);
        w.nieznanyNumer = w.zawodnik == nullptr;
        // Reading a record counts its lap, so each one must pass here once and in order.
        w.okrazenie = ++okrazenia_[r.numer];
    }
    // Both optionals hold a value, as startBiegu_ is set before entries are read.
    const std::int64_t poczatek = w.zawodnik ? *startZawodnika(*w.zawodnik) : *startBiegu_;
    w.nieWystartowala = r.chwilaNs < poczatek;
    w.odStartuNs = r.chwilaNs - poczatek;
    // With one lap on the list, the second record of a number has okrazenie 2 > 1.
    w.juzNaMecie = w.zawodnik && w.okrazenie > w.zawodnik->okrazenia;
    return w;
}

} // namespace czasomer
