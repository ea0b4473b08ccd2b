/*
 * Keeps the mean, spread, extremes, median and 95th percentile of the splits current as records
 * arrive, without going back over earlier values. dolicz picks the splits out of a range of
 * records and hands each to dodaj, which updates every running figure; przelicz empties the object
 * and takes the same path from record 0. The ranges given to dolicz must not overlap, because
 * nothing here detects a record counted twice. The queries read only the stored sum and the heap
 * tops.
 */
#include "statystyka.h"

#include <algorithm>
#include <cmath>

namespace czasomer {

void StatystykaMiedzyczasow::dolicz(const Pomiar& pomiar, std::int32_t od) {
    for (std::int32_t i = std::max(od, 0); i < pomiar.IloscCzasow(); ++i) {
        if (!pomiar.Szczegoly()[std::size_t(i)].start) {
            dodaj(pomiar.SekundyMiedzyczasu(i));
            rekordy_.push_back(i);
        }
    }
}

void StatystykaMiedzyczasow::przelicz(const Pomiar& pomiar) {
    *this = StatystykaMiedzyczasow();
    dolicz(pomiar, 0);
}

void StatystykaMiedzyczasow::dodaj(double miedzyczas) {
    miedzyczasy_.push_back(miedzyczas);
    // The value is stored first, so index 0 already exists when the first split is compared with
    // itself. The comparisons are strict, so the earliest of equal splits keeps the title.
    const std::size_t i = miedzyczasy_.size() - 1;
    if (miedzyczas < miedzyczasy_[najkrotszy_]) {
        najkrotszy_ = i;
    }
    if (miedzyczas > miedzyczasy_[najdluzszy_]) {
        najdluzszy_ = i;
    }
    const double delta = miedzyczas - srednia_;
    srednia_ += delta / double(miedzyczasy_.size());
    // One factor uses the mean before the update, the other the mean after it: for 2 and then 4,
    // delta is 2, the mean becomes 3 and m2_ grows by 2 * 1 = 2.
    m2_ += delta * (miedzyczas - srednia_);
    if (dolne_.empty() || miedzyczas <= dolne_.top()) {
        dolne_.push(miedzyczas);
    } else {
        gorne_.push(miedzyczas);
    }
    if (dolne_.size() > gorne_.size() + 1) {
        gorne_.push(dolne_.top());
        dolne_.pop();
    } else if (gorne_.size() > dolne_.size()) {
        dolne_.push(gorne_.top());
        gorne_.pop();
    }
    // The lower heap of the 95th percentile holds ceil(0.95 n) splits.
    if (ponizej95_.empty() || miedzyczas <= ponizej95_.top()) {
        ponizej95_.push(miedzyczas);
    } else {
        powyzej95_.push(miedzyczas);
    }
    const std::size_t n = miedzyczasy_.size();
    // The ceiling in whole numbers: 20 splits give 1999 / 100 = 19, and 21 give 2094 / 100 = 20.
    const std::size_t ranga = (95 * n + 99) / 100;
    while (ponizej95_.size() > ranga) {
        powyzej95_.push(ponizej95_.top());
        ponizej95_.pop();
    }
    while (ponizej95_.size() < ranga) {
        ponizej95_.push(powyzej95_.top());
        powyzej95_.pop();
    }
}

double StatystykaMiedzyczasow::percentyl95() const {
    return ponizej95_.empty() ? 0.0 : ponizej95_.top();
}

double StatystykaMiedzyczasow::odchylenie() const {
    return miedzyczasy_.size() < 2 ? 0.0 : std::sqrt(m2_ / double(miedzyczasy_.size() - 1));
}

double StatystykaMiedzyczasow::mediana() const {
    if (dolne_.empty()) {
        return 0;
    }
    return dolne_.size() > gorne_.size() ? dolne_.top() : (dolne_.top() + gorne_.top()) / 2;
}

} // namespace czasomer
