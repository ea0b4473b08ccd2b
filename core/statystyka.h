#pragma once

#include "pomiar.h"

#include <cstddef>
#include <functional>
#include <queue>
#include <vector>

namespace czasomer {

// The statistics of a store's split intervals, kept up to date as it grows:
// each new record costs constant time, and logarithmic time for the median. A split is every record
// but the start of a run, a split of 0 s included; its value is the exact time between the two
// presses.
class StatystykaMiedzyczasow {
public:
    // Takes the records from `od` on, appended to the store since the last call.
    void dolicz(const Pomiar& pomiar, std::int32_t od);
    // Counts the whole store afresh.
    void przelicz(const Pomiar& pomiar);

    std::size_t ilosc() const { return miedzyczasy_.size(); }
    const std::vector<double>& miedzyczasy() const { return miedzyczasy_; }
    // The record of each split, by its index in the store.
    const std::vector<std::int32_t>& rekordy() const { return rekordy_; }
    // Meaningful only with at least one split; indices into miedzyczasy().
    std::size_t najkrotszy() const { return najkrotszy_; }
    std::size_t najdluzszy() const { return najdluzszy_; }
    double srednia() const { return srednia_; }
    // The sample standard deviation; 0 for a single split.
    double odchylenie() const;
    double mediana() const;
    // The 95th percentile by nearest rank: the smallest split that at least
    // 95 % of the splits do not exceed; 0 without splits.
    double percentyl95() const;

private:
    void dodaj(double miedzyczas);

    std::vector<double> miedzyczasy_;
    std::vector<std::int32_t> rekordy_;
    std::size_t najkrotszy_ = 0;
    std::size_t najdluzszy_ = 0;
    double srednia_ = 0; // Welford's running mean and sum of squares
    double m2_ = 0;
    // The lower half of the splits, largest on top, and the upper half,
    // smallest on top; the lower holds one more when the count is odd.
    std::priority_queue<double> dolne_;
    std::priority_queue<double, std::vector<double>, std::greater<>> gorne_;
    // The same for the 95th percentile: the lower 95 %, largest on top, and
    // the rest, smallest on top.
    std::priority_queue<double> ponizej95_;
    std::priority_queue<double, std::vector<double>, std::greater<>> powyzej95_;
};

} // namespace czasomer
