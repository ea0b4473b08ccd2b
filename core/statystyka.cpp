#include "statystyka.h"

#include <algorithm>
#include <cmath>

namespace czasomer {

void StatystykaMiedzyczasow::dolicz(const Pomiar& pomiar) {
    if (pomiar.IloscCzasow() < rekordy_) {
        *this = StatystykaMiedzyczasow();
    }
    for (; rekordy_ < pomiar.IloscCzasow(); ++rekordy_) {
        const float v = pomiar.Interwaly()[std::size_t(rekordy_)];
        if (v > 0.0f) {
            dodaj(v);
        }
    }
}

void StatystykaMiedzyczasow::dodaj(float miedzyczas) {
    miedzyczasy_.push_back(miedzyczas);
    const std::size_t i = miedzyczasy_.size() - 1;
    if (miedzyczas < miedzyczasy_[najkrotszy_]) {
        najkrotszy_ = i;
    }
    if (miedzyczas > miedzyczasy_[najdluzszy_]) {
        najdluzszy_ = i;
    }
    const double delta = double(miedzyczas) - srednia_;
    srednia_ += delta / double(miedzyczasy_.size());
    m2_ += delta * (double(miedzyczas) - srednia_);
}

double StatystykaMiedzyczasow::odchylenie() const {
    return miedzyczasy_.size() < 2 ? 0.0 : std::sqrt(m2_ / double(miedzyczasy_.size() - 1));
}

double StatystykaMiedzyczasow::mediana() const {
    if (miedzyczasy_.empty()) {
        return 0;
    }
    std::vector<float> kopia = miedzyczasy_;
    const std::size_t srodek = kopia.size() / 2;
    std::nth_element(kopia.begin(), kopia.begin() + std::ptrdiff_t(srodek), kopia.end());
    const double gorna = kopia[srodek];
    if (kopia.size() % 2 == 1) {
        return gorna;
    }
    const double dolna = *std::max_element(kopia.begin(), kopia.begin() + std::ptrdiff_t(srodek));
    return (dolna + gorna) / 2;
}

} // namespace czasomer
