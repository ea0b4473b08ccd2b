#include "statystyka.h"

#include <algorithm>
#include <cmath>

namespace czasomer {

void StatystykaMiedzyczasow::dolicz(const Pomiar& pomiar, std::int32_t od) {
    for (std::int32_t i = std::max(od, 0); i < pomiar.IloscCzasow(); ++i) {
        if (!pomiar.Szczegoly()[std::size_t(i)].start) {
            dodaj(pomiar.SekundyMiedzyczasu(i));
        }
    }
}

void StatystykaMiedzyczasow::przelicz(const Pomiar& pomiar) {
    *this = StatystykaMiedzyczasow();
    dolicz(pomiar, 0);
}

void StatystykaMiedzyczasow::dodaj(double miedzyczas) {
    miedzyczasy_.push_back(miedzyczas);
    const std::size_t i = miedzyczasy_.size() - 1;
    if (miedzyczas < miedzyczasy_[najkrotszy_]) {
        najkrotszy_ = i;
    }
    if (miedzyczas > miedzyczasy_[najdluzszy_]) {
        najdluzszy_ = i;
    }
    const double delta = miedzyczas - srednia_;
    srednia_ += delta / double(miedzyczasy_.size());
    m2_ += delta * (miedzyczas - srednia_);
}

double StatystykaMiedzyczasow::odchylenie() const {
    return miedzyczasy_.size() < 2 ? 0.0 : std::sqrt(m2_ / double(miedzyczasy_.size() - 1));
}

double StatystykaMiedzyczasow::mediana() const {
    if (miedzyczasy_.empty()) {
        return 0;
    }
    std::vector<double> kopia = miedzyczasy_;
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
