#include "core/statystyka.h"
#include "support/zegar_skryptowy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace czasomer {
namespace {

// A store of runs: each a list of split intervals after its start press.
Pomiar sklep(const std::vector<std::vector<double>>& przebiegi, testy::ZegarSkryptowy& zegar) {
    Pomiar pomiar(zegar.zrodlo());
    double t = 1000.05;
    for (const auto& przebieg : przebiegi) {
        zegar.odczyt(t, t);
        pomiar.StartZapis();
        for (const double v : przebieg) {
            t += v;
            zegar.odczyt(t, t);
            pomiar.StartZapis();
        }
        pomiar.Zatrzymaj();
        t += 100;
    }
    return pomiar;
}

struct Przypadek {
    const char* nazwa;
    std::vector<std::vector<double>> przebiegi;
    std::size_t ilosc;
    double najkrotszy, najdluzszy;
    double srednia, mediana, odchylenie;
};

class Statystyki : public ::testing::TestWithParam<Przypadek> {};

TEST_P(Statystyki, KnownAnswers) {
    const Przypadek& p = GetParam();
    testy::ZegarSkryptowy zegar;
    const Pomiar pomiar = sklep(p.przebiegi, zegar);
    StatystykaMiedzyczasow s;
    s.przelicz(pomiar);
    ASSERT_EQ(s.ilosc(), p.ilosc);
    EXPECT_NEAR(s.miedzyczasy()[s.najkrotszy()], p.najkrotszy, 1e-9);
    EXPECT_NEAR(s.miedzyczasy()[s.najdluzszy()], p.najdluzszy, 1e-9);
    EXPECT_NEAR(s.srednia(), p.srednia, 1e-9);
    EXPECT_NEAR(s.mediana(), p.mediana, 1e-9);
    EXPECT_NEAR(s.odchylenie(), p.odchylenie, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Statystyka, Statystyki,
    ::testing::Values(
        Przypadek{"OneSplit", {{2.5}}, 1, 2.5, 2.5, 2.5, 2.5, 0.0},
        Przypadek{"EqualSplits", {{1.25, 1.25, 1.25, 1.25}}, 4, 1.25, 1.25, 1.25, 1.25, 0.0},
        // Two presses in the same moment are a split of 0 s, not a new run.
        Przypadek{"AZeroSplitInTheMiddle", {{1.0, 0.0, 2.0}}, 3, 0.0, 2.0, 1.0, 1.0, 1.0},
        // The exact moments, not the 32-bit intervals (0.1 is not a float).
        Przypadek{"ExactTenths", {{0.1, 0.2}}, 2, 0.1, 0.2, 0.15, 0.15, std::sqrt(0.005)},
        // 1, 2, 4 and 8: the median is halfway between 2 and 4, the sample deviation
        // sqrt(9.583...).
        Przypadek{"AcrossARestart",
                  {{1.0, 2.0}, {4.0, 8.0}},
                  4,
                  1.0,
                  8.0,
                  3.75,
                  3.0,
                  std::sqrt((2.75 * 2.75 + 1.75 * 1.75 + 0.25 * 0.25 + 4.25 * 4.25) / 3)}),
    [](const auto& p) { return std::string(p.param.nazwa); });

// The median and the 95th percentile kept press by press are those of the
// sorted splits at every step.
TEST(Statystyka, TheMedianAndThe95thPercentileFollowEveryPress) {
    std::mt19937 los(11);
    std::uniform_int_distribution<int> odstep(0, 40); // ties and splits of 0 among them
    double t = 100;
    Pomiar pomiar([&t] { return Odczyt{t, testy::chwila(t)}; });
    StatystykaMiedzyczasow s;
    pomiar.StartZapis();
    std::vector<double> posortowane;
    for (int i = 0; i < 600; ++i) {
        const double v = odstep(los) * 0.25;
        t += v;
        pomiar.StartZapis();
        s.dolicz(pomiar, pomiar.IloscCzasow() - 1);
        posortowane.insert(std::upper_bound(posortowane.begin(), posortowane.end(), v), v);
        const std::size_t n = posortowane.size();
        const double mediana =
            n % 2 ? posortowane[n / 2] : (posortowane[n / 2 - 1] + posortowane[n / 2]) / 2;
        ASSERT_NEAR(s.mediana(), mediana, 1e-9) << "after " << n << " splits";
        // Nearest rank: the ceil(0.95 n)-th smallest.
        ASSERT_NEAR(s.percentyl95(), posortowane[(95 * n + 99) / 100 - 1], 1e-9)
            << "after " << n << " splits";
    }
}

TEST(Statystyka, AFullStoreKeptUpPressByPressAndCountedAfreshAfterAClear) {
    float t = 0;
    int k = 0;
    Pomiar pomiar([&t, &k] {
        t += float(1 + (k++ % 7)) * 0.125f; // splits of 0.125 to 0.875 s, in a cycle of seven
        return Odczyt{t, testy::chwila(t)};
    });
    StatystykaMiedzyczasow s;
    while (pomiar.IloscCzasow() < Pomiar::NajwiekszaIloscCzasow) {
        pomiar.StartZapis();
        s.dolicz(pomiar, pomiar.IloscCzasow() - 1);
    }
    ASSERT_EQ(s.ilosc(), std::size_t(Pomiar::NajwiekszaIloscCzasow - 1));
    double suma = 0;
    for (std::int32_t i = 1; i < pomiar.IloscCzasow(); ++i) {
        suma += pomiar.Interwaly()[std::size_t(i)];
    }
    EXPECT_NEAR(s.srednia(), suma / double(s.ilosc()), 1e-9);
    EXPECT_DOUBLE_EQ(s.miedzyczasy()[s.najkrotszy()], 0.125);
    EXPECT_DOUBLE_EQ(s.miedzyczasy()[s.najdluzszy()], 0.875);
    pomiar.Wyczysc();
    s.przelicz(pomiar);
    EXPECT_EQ(s.ilosc(), 0u);
}

} // namespace
} // namespace czasomer
