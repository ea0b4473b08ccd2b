#pragma once

#include "core/pomiar.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <vector>

namespace czasomer::testy {

// Where the scripted monotonic clock stands at its 0: far from the small
// timestamps that Qt Test gives its own events, so that those never pass for
// moments of this clock.
inline constexpr std::chrono::seconds PoczatekMonotoniczny{1'000'000};

inline Chwila chwila(double sekundy) {
    return Chwila(PoczatekMonotoniczny +
                  std::chrono::round<Chwila::duration>(std::chrono::duration<double>(sekundy)));
}

// The event timestamp of the moment `sekundy` of the scripted monotonic clock.
inline ZnacznikZdarzenia znacznik(double sekundy) {
    const auto ms =
        std::chrono::floor<std::chrono::milliseconds>(chwila(sekundy).time_since_epoch());
    return {static_cast<std::uint32_t>(ms.count())};
}

// A time source on which both clocks move on by `krok` at every reading.
inline ZrodloCzasu rosnacy(float& t, float krok) {
    return [&t, krok] {
        t += krok;
        return Odczyt{t, chwila(t)};
    };
}

// A time source that returns the given readings one after another; past the
// end it keeps returning the last one. Copies share the same script.
class ZegarSkryptowy {
public:
    ZegarSkryptowy() : stan_(std::make_shared<Stan>()) {}

    // One reading: the wall clock's time of day and the monotonic clock's seconds.
    void odczyt(double czasDnia, double monotoniczny) {
        stan_->odczyty.push_back({czasDnia, chwila(monotoniczny)});
    }
    // Readings on which both clocks agree.
    void dodaj(std::initializer_list<float> odczyty) {
        for (const float t : odczyty) {
            odczyt(t, t);
        }
    }
    // The reading of one press: the record's time of day, and the monotonic
    // moment from which its interval is measured.
    void nacisniecie(float czasDnia, float monotoniczny) { odczyt(czasDnia, monotoniczny); }
    std::size_t przeczytane() const { return stan_->nastepny; }

    ZrodloCzasu zrodlo() const {
        return [stan = stan_] {
            if (stan->odczyty.empty()) {
                return Odczyt{0.0, chwila(0)};
            }
            const std::size_t i =
                stan->nastepny < stan->odczyty.size() ? stan->nastepny++ : stan->odczyty.size() - 1;
            return stan->odczyty[i];
        };
    }

private:
    struct Stan {
        std::vector<Odczyt> odczyty;
        std::size_t nastepny = 0;
    };
    std::shared_ptr<Stan> stan_;
};

} // namespace czasomer::testy
