#pragma once

#include "pomiar.h"

#include <cstddef>
#include <vector>

namespace czasomer {

// The statistics of a store's split intervals, kept up to date as it grows:
// each new record costs constant time (the median is worked out when asked
// for). A split is a record of a positive interval; a start press has 0.
class StatystykaMiedzyczasow {
public:
    // Takes the records added since the last call; a store that was cleared
    // (smaller than before) is counted afresh.
    void dolicz(const Pomiar& pomiar);

    std::size_t ilosc() const { return miedzyczasy_.size(); }
    const std::vector<float>& miedzyczasy() const { return miedzyczasy_; }
    // Meaningful only with at least one split; indices into miedzyczasy().
    std::size_t najkrotszy() const { return najkrotszy_; }
    std::size_t najdluzszy() const { return najdluzszy_; }
    double srednia() const { return srednia_; }
    // The sample standard deviation; 0 for a single split.
    double odchylenie() const;
    double mediana() const;

private:
    void dodaj(float miedzyczas);

    std::int32_t rekordy_ = 0;
    std::vector<float> miedzyczasy_;
    std::size_t najkrotszy_ = 0;
    std::size_t najdluzszy_ = 0;
    double srednia_ = 0; // Welford's running mean and sum of squares
    double m2_ = 0;
};

} // namespace czasomer
