// Compares the formatter with a reference built from the exact decimal value of
// each float: digit strings and carries, no scaling and no shortcut.
#include "core/formatowanie.h"
#include "support/ustawienia_testowe.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <vector>

namespace czasomer {
namespace {

__extension__ typedef unsigned __int128 u128;

std::string cyfry(u128 n) {
    std::string s;
    do {
        s.insert(s.begin(), char('0' + int(n % 10)));
        n /= 10;
    } while (n != 0);
    return s;
}

// Adds one to a string of decimal digits.
std::string plusJeden(std::string s) {
    for (auto i = s.size(); i-- > 0;) {
        if (s[i] != '9') {
            ++s[i];
            return s;
        }
        s[i] = '0';
    }
    s.insert(s.begin(), '1');
    return s;
}

// The exact value of |x| as integer digits and fraction digits.
struct Dokladna {
    std::string cale;
    std::string ulamek;
};

Dokladna dokladna(float x) {
    const auto bity = std::bit_cast<std::uint32_t>(std::fabs(x));
    const int wykladnik = int(bity >> 23);
    std::uint32_t m = bity & 0x7fffff;
    int e = -149;
    if (wykladnik != 0) {
        m |= 0x800000;
        e = wykladnik - 150;
    }
    if (e >= 0) {
        return {cyfry(u128(m) << e), ""};
    }
    // m / 2^s = m * 5^s / 10^s
    const int s = -e;
    u128 n = m;
    for (int i = 0; i < s; ++i) {
        n *= 5;
    }
    std::string d = cyfry(n);
    if (int(d.size()) <= s) {
        d.insert(0, std::size_t(s + 1) - d.size(), '0');
    }
    return {d.substr(0, d.size() - std::size_t(s)), d.substr(d.size() - std::size_t(s))};
}

// Seven significant digits, ties to even, as a string of integer and fraction digits.
Dokladna siedemZnaczacych(Dokladna d) {
    std::string wszystkie = d.cale + d.ulamek;
    const std::size_t calych = d.cale.size();
    const auto pierwsza = wszystkie.find_first_not_of('0');
    if (pierwsza == std::string::npos) {
        return {"0", ""};
    }
    const std::size_t koniec = pierwsza + 7;
    if (wszystkie.size() > koniec) {
        std::string reszta = wszystkie.substr(koniec);
        std::string polowa(reszta.size(), '0');
        polowa[0] = '5';
        std::string glowa = wszystkie.substr(0, koniec);
        const bool wGore = reszta > polowa || (reszta == polowa && (glowa.back() - '0') % 2 == 1);
        if (wGore) {
            glowa = plusJeden(glowa);
        }
        // A carry out of the front ("99..." to "100...") adds a whole digit.
        const std::size_t nowychCalych = calych + (glowa.size() - koniec);
        glowa.resize(std::max(glowa.size(), nowychCalych), '0');
        wszystkie = glowa + std::string(wszystkie.size() - koniec, '0');
        return {wszystkie.substr(0, nowychCalych), wszystkie.substr(nowychCalych)};
    }
    return d;
}

std::string oczekiwane(float x, const Wzor& w, const UstawieniaRegionalne& u) {
    Dokladna d = siedemZnaczacych(dokladna(x));
    // Half away from zero to the pattern's decimals.
    const auto dec = std::size_t(w.miejscaUlamka);
    d.ulamek.resize(std::max(d.ulamek.size(), dec + 1), '0');
    std::string liczba = d.cale + d.ulamek.substr(0, dec);
    if (d.ulamek[dec] >= '5') {
        liczba = plusJeden(liczba);
    }
    std::string cale = liczba.substr(0, liczba.size() - dec);
    const std::string ulamek = liczba.substr(liczba.size() - dec);
    cale.erase(0, std::min(cale.find_first_not_of('0'), cale.size()));

    // The pattern's whole part: every placeholder from the first "0" on is a digit always written.
    const std::string_view wzor = w.tekst;
    const auto kropka = std::min(wzor.find('.'), wzor.size());
    std::string wzorCalych;
    for (const char c : wzor.substr(0, kropka)) {
        if (c == '0' || c == '#') {
            wzorCalych += c;
        }
    }
    const auto pierwszeZero = wzorCalych.find('0');
    const std::size_t wymagane =
        pierwszeZero == std::string::npos ? 0 : wzorCalych.size() - pierwszeZero;
    if (cale.size() < wymagane) {
        cale.insert(0, wymagane - cale.size(), '0');
    }
    std::string tekstCalych;
    for (std::size_t i = 0; i < cale.size(); ++i) {
        if (w.grupowanie && i > 0 && i % 3 == 0) {
            tekstCalych.insert(0, u.separatorTysiecy);
        }
        tekstCalych.insert(tekstCalych.begin(), cale[cale.size() - 1 - i]);
    }
    std::string wynik;
    wynik = (x < 0 ? "-" : "") + tekstCalych;
    if (kropka < wzor.size()) {
        wynik += u.separatorDziesietny;
        const std::string_view wzorUlamka = wzor.substr(kropka + 1);
        std::size_t ile = ulamek.size();
        while (ile > 0 && wzorUlamka[ile - 1] == '#' && ulamek[ile - 1] == '0') {
            --ile;
        }
        wynik += ulamek.substr(0, ile);
    }
    return wynik;
}

class Porownanie {
public:
    void sprawdz(float x, const Wzor& w, const UstawieniaRegionalne& u) {
        ++sprawdzone_;
        const std::string jest = FormatujLiczbe(x, w, u);
        const std::string ma = oczekiwane(x, w, u);
        if (jest != ma && ++rozne_ <= 10) {
            ADD_FAILURE() << "value " << std::hexfloat << x << std::defaultfloat << " (" << x
                          << ") under \"" << w.tekst << "\": got \"" << jest << "\", expected \""
                          << ma << "\"";
        }
    }
    ~Porownanie() {
        EXPECT_EQ(rozne_, 0u) << "of " << sprawdzone_;
        std::printf("compared %zu texts\n", sprawdzone_);
    }

private:
    std::size_t sprawdzone_ = 0;
    std::size_t rozne_ = 0;
};

TEST(Roznicowy, ReferenceAgreesWithHandPickedTexts) {
    const auto u = testy::ustawieniaKropka();
    EXPECT_EQ(oczekiwane(0.35f, WzorSekund, u), "0.4");
    EXPECT_EQ(oczekiwane(1234567.8f, WzorSekundGrupowany, u), "1,234,568.0");
    EXPECT_EQ(oczekiwane(-86399.4f, WzorSekundGrupowany, u), "-86,399.4");
    EXPECT_EQ(oczekiwane(0.1204f, WzorUlamka, u), ".12");
    EXPECT_EQ(oczekiwane(0.9995f, WzorUlamka, u), "1.00");
    EXPECT_EQ(oczekiwane(3.0f, WzorDwuCyfr, u), "03");
}

TEST(Roznicowy, FormatujLiczbeOverIntervalsAndRoundingBoundaries) {
    const auto kropka = testy::ustawieniaKropka();
    const auto polskie = testy::ustawieniaPolskie();
    Porownanie p;
    const auto wszystkieWzory = [&](float x) {
        p.sprawdz(x, WzorSekund, kropka);
        p.sprawdz(x, WzorSekundGrupowany, polskie);
        p.sprawdz(x, WzorDwuCyfr, kropka);
        if (std::fabs(x) < 1.0f) {
            p.sprawdz(x, WzorUlamka, kropka);
        }
    };
    // Bit patterns spread from about 5e-7 s to about 1e12 s, both signs, and more
    // thinly on to the largest float and down to the smallest, where no time or
    // interval goes.
    const auto bityPotegi = [](int n) { return std::bit_cast<std::uint32_t>(std::ldexp(1.0f, n)); };
    const auto rozsiane = [&](std::uint32_t od, std::uint32_t dO, std::uint32_t krok) {
        for (std::uint32_t b = od; b < dO; b += krok) {
            const float x = std::bit_cast<float>(b);
            wszystkieWzory(x);
            wszystkieWzory(-x);
        }
    };
    rozsiane(bityPotegi(-21), bityPotegi(40), 997);
    rozsiane(bityPotegi(40), bityPotegi(100), 9973);
    rozsiane(bityPotegi(100), std::bit_cast<std::uint32_t>(std::numeric_limits<float>::max()),
             9973);
    rozsiane(1, bityPotegi(-21), 99991);
    // Halfway points of the tenths up to a day and of the thousandths below a second, with
    // their neighbouring floats.
    const auto sasiedzi = [&](double srodek) {
        float x = float(srodek);
        x = std::nextafter(std::nextafter(x, 0.0f), 0.0f);
        for (int i = 0; i < 5; ++i, x = std::nextafter(x, 1e30f)) {
            wszystkieWzory(x);
        }
    };
    for (int k = 0; k < 864000; k += 3) {
        sasiedzi((k + 0.5) / 10);
    }
    for (int k = 0; k < 1000; ++k) {
        sasiedzi((k + 0.5) / 1000);
    }
    // Ties at the seventh significant digit: n.5 x 10^q for random seven-digit n.
    std::mt19937 los(12345);
    std::uniform_int_distribution<int> n(1000000, 9999999);
    for (int q = -8; q <= 5; ++q) {
        for (int i = 0; i < 20000; ++i) {
            sasiedzi((n(los) + 0.5) * std::pow(10.0, q));
        }
    }
}

TEST(Roznicowy, StrCzasDniaOverTheWholeDayInStepsOf128th) {
    const auto polskie = testy::ustawieniaPolskie();
    std::size_t rozne = 0;
    char bufor[32];
    for (std::int32_t j = 0; j < 86400 * 128; ++j) {
        const std::int32_t s = j / 128;
        // The fraction j/128 is exactly (j % 128) * 78125 ten-millionths.
        const std::int32_t dziesieciomilionowe = (j % 128) * 78125;
        const std::int32_t tysieczne = (dziesieciomilionowe + 5000) / 10000;
        if (tysieczne % 10 == 0) {
            std::snprintf(bufor, sizeof bufor, "%d:%02d:%02d,%02d", s / 3600, s / 60 % 60, s % 60,
                          tysieczne / 10);
        } else {
            std::snprintf(bufor, sizeof bufor, "%d:%02d:%02d,%03d", s / 3600, s / 60 % 60, s % 60,
                          tysieczne);
        }
        const std::string jest = strCzasDnia(float(j) / 128.0f, polskie);
        if (jest != bufor && ++rozne <= 10) {
            ADD_FAILURE() << j << "/128: got " << jest << ", expected " << bufor;
        }
    }
    EXPECT_EQ(rozne, 0u);
}

} // namespace
} // namespace czasomer
