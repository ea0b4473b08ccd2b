#pragma once

#include "lista_startowa.h"
#include "meta.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace czasomer {

// The start line of individual starts: the competitors with a start of their
// own, in the order of their planned moments (those of one moment in the
// list's order), and where the line stands at a moment. A competitor who has
// started late, or who did not start ("NS"), is no longer waited for.
class LiniaStartu {
public:
    static constexpr std::int64_t Sekunda = 1'000'000'000;
    // The tones before a start: a short one at each of its last seconds, a
    // long one at the start.
    static constexpr int SekundSygnalow = 5;

    // The starts read from the finish's reading of the run and its list;
    // before the run, the first in the order of their starts as written.
    void przelicz(const Meta& meta, const ListaStartowa& lista);
    bool pusta() const { return starty_.empty(); }

    struct Stan {
        // By their places in the list: who starts next (shown through the
        // second of their start), and the one after.
        std::optional<std::size_t> nastepny;
        std::optional<std::size_t> kolejny;
        // The whole seconds to nastepny's start, rounded up: 5 from five
        // seconds before it, 0 through its second; -1 before the run, which
        // the starts count from.
        std::int64_t sekund = 0;
        // At exactly one of the last seconds before nastepny's start (5…1),
        // or at it (0): the tone due then; -1 at any other moment.
        int sygnal = -1;

        bool operator==(const Stan&) const = default;
    };
    // At a monotonic moment.
    Stan stan(std::int64_t terazNs) const;
    // The next moment after `terazNs` at which stan() reads otherwise; none
    // once every start is past.
    std::optional<std::int64_t> nastepnaZmiana(std::int64_t terazNs) const;
    // Whom a late start pressed at `terazNs` is of: the latest whose start
    // has come; none before the first.
    std::optional<std::size_t> nalezny(std::int64_t terazNs) const;

private:
    struct Start {
        std::int64_t chwilaNs = 0;
        std::size_t zawodnik = 0;
    };
    // The first start still shown at `terazNs`: not a second past.
    std::vector<Start>::const_iterator pierwszyWidoczny(std::int64_t terazNs) const;

    std::vector<Start> starty_;
    bool czeka_ = false; // no run yet: nothing is due
};

} // namespace czasomer
