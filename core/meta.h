#pragma once

#include "lista_startowa.h"
#include "pomiar.h"
#include "start.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace czasomer {

// The finish line's reading of a run: whose lap each record is, and how long
// its competitor took. The run is the records from the latest start press
// on. A category starts at the latest wave start that names it, or at the
// run's first press when none does; a competitor with a start of their own
// (the list's "Start" or "Godzina startu") starts then, or at their late
// start when one was recorded (the latest, as for waves); a competitor's
// records are their laps, the last of the laps the start list gives them is
// their finish, and their time is the moment of a record less their start,
// exact.
// The oldest record of the latest run that has no number and is not a
// start (the run's first press or a wave start): the one a number typed at
// the finish goes to. -1 when none waits.
std::int32_t zapisOczekujacy(const Pomiar& pomiar);
// Whether a record starts someone besides the run: a wave start, a late start.
inline bool startuje(const SzczegolyRekordu& r) {
    return !r.fala.empty() || r.spozniony != 0;
}

class Meta;

// What the finish shows of a record, as the finish window and a helper's
// page read it: its number ("— bez numeru —" for none, nothing for a start),
// its competitor, its category or kind of start ("start", "fala: K, M",
// "start spóźniony"), what is amiss ("nieznany numer, już na mecie").
struct TekstyMety {
    std::string numer, zawodnik, kategoria, uwagi;
};

class Meta {
public:
    struct Wpis {
        std::uint32_t numer = 0;            // the record's competitor number; 0 for none
        const Zawodnik* zawodnik = nullptr; // none for a number not on the list
        std::uint32_t okrazenie = 0;        // the competitor's lap this record ends, from 1
        std::int64_t odStartuNs = 0;        // since the competitor's start
        bool start = false;                 // the run's first press, a wave start or a late start
        std::uint32_t spozniony = 0;        // the competitor whose late start it is
        bool nieznanyNumer = false;         // a number the start list does not have
        bool juzNaMecie = false;            // more laps than the start list gives them
        bool nieWystartowala = false;       // before the competitor's start

        bool operator==(const Wpis&) const = default;
    };

    // Reads the records of the latest run with the list.
    void przelicz(const Pomiar& pomiar, const ListaStartowa& lista);
    // The same after records were appended from record `od` on, to a store
    // and a list read before: splits of the same run are read alone, a start
    // or a wave start among them reads the run again.
    void dolicz(const Pomiar& pomiar, const ListaStartowa& lista, std::int32_t od);
    // The records [first, second) of the same run that read otherwise than
    // at the reading before; {0, 0} when none does or the run is another.
    std::pair<std::int32_t, std::int32_t> zmienione() const { return zmienione_; }

    // The first record of the latest run.
    std::int32_t poczatek() const { return poczatek_; }
    // What record i of the latest run is; i from poczatek() on.
    const Wpis& wpis(std::int32_t i) const { return wpisy_[std::size_t(i - poczatek_)]; }
    std::int32_t koniec() const { return poczatek_ + std::int32_t(wpisy_.size()); }
    // zapisOczekujacy() of the store read.
    std::int32_t oczekujacy() const { return oczekujacy_; }
    // The monotonic moment of a category's start; none before the run.
    std::optional<std::int64_t> startKategorii(const std::string& kategoria) const;
    // The monotonic moment of a competitor's start: their late start, else
    // their own, else their category's; none before the run.
    std::optional<std::int64_t> startZawodnika(const Zawodnik& z) const;
    // The same as planned: their own start, else their category's.
    std::optional<std::int64_t> planowanyStart(const Zawodnik& z) const;
    // How late a late start was (negative: early); none without one.
    std::optional<std::int64_t> spoznienie(const Zawodnik& z) const;

    // Whether the finish marks entry `w` as amiss.
    static bool uwaga(const Wpis& w) {
        return w.nieznanyNumer || w.juzNaMecie || (w.nieWystartowala && w.numer != 0);
    }
    static std::string tekstNumeru(const Wpis& w);
    static std::string tekstUwag(const Wpis& w);
    static std::string tekstKategorii(const Wpis& w, const SzczegolyRekordu& r);
    // All of them for record i of the latest run.
    TekstyMety teksty(std::int32_t i, const Pomiar& pomiar, const ListaStartowa& lista) const;

private:
    // What record k is; its competitor's laps counted on.
    Wpis odczytaj(const SzczegolyRekordu& r, bool start, const ListaStartowa& lista);

    std::int32_t poczatek_ = 0;
    std::int32_t oczekujacy_ = -1;
    std::vector<Wpis> wpisy_;
    std::optional<std::int64_t> startBiegu_;
    std::int64_t czasDniaStartuNs_ = 0; // the run's first press, as a time of day
    std::optional<KolumnaStartu> kolumnaStartu_;
    std::unordered_map<std::string, std::int64_t> starty_;
    std::unordered_map<std::uint32_t, std::int64_t> spoznione_;  // late starts by number
    std::unordered_map<std::uint32_t, std::uint32_t> okrazenia_; // records of each number
    std::pair<std::int32_t, std::int32_t> zmienione_{0, 0};
};

} // namespace czasomer
