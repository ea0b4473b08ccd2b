#include "formatowanie.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <optional>

namespace czasomer {

namespace {

__extension__ typedef unsigned __int128 u128;

constexpr std::array<std::uint64_t, 20> potegi10 = [] {
    std::array<std::uint64_t, 20> p{};
    std::uint64_t v = 1;
    for (auto& x : p) {
        x = v;
        v *= 10;
    }
    return p;
}();

constexpr u128 potega5(int n) {
    u128 v = 1;
    for (int i = 0; i < n; ++i) {
        v *= 5;
    }
    return v;
}

// A decimal cyfry * 10^wykladnik.
struct Dziesietna {
    std::uint32_t cyfry = 0;
    int wykladnik = 0;
};

// round(licznik / mianownik), ties to even; nothing when the truncated quotient
// reaches 10^7, which means the guessed decimal exponent was one too low.
template <class U> std::optional<std::uint32_t> siedmiocyfrowy(U licznik, U mianownik) {
    const U q = licznik / mianownik;
    if (q >= U(potegi10[7])) {
        return std::nullopt;
    }
    const U r = licznik - q * mianownik;
    const U reszta = mianownik - r;
    const bool wGore = r > reszta || (r == reszta && (q & 1) != 0);
    return std::uint32_t(q) + (wGore ? 1u : 0u);
}

// The same for a divisor of 2^s, with shifts: the usual case, a time or an interval.
std::optional<std::uint32_t> siedmiocyfrowyPrzezPotege2(std::uint64_t licznik, int s) {
    const std::uint64_t q = licznik >> s;
    if (q >= potegi10[7]) {
        return std::nullopt;
    }
    const std::uint64_t r = licznik & ((std::uint64_t(1) << s) - 1);
    const std::uint64_t polowa = std::uint64_t(1) << (s - 1);
    const bool wGore = r > polowa || (r == polowa && (q & 1) != 0);
    return std::uint32_t(q) + (wGore ? 1u : 0u);
}

// round(m * 2^e * 10^p), ties to even, for m below 2^24, p from -32 to 25 and
// e from -84 to 104: with 10^p split into 2^p * 5^p every factor fits 128 bits.
std::optional<std::uint32_t> skaluj(std::uint32_t m, int e, int p) {
    if (e < 0 && e > -64 && p >= 0 && p <= 12) {
        return siedmiocyfrowyPrzezPotege2(std::uint64_t(m) * potegi10[std::size_t(p)], -e);
    }
    u128 licznik = m;
    u128 mianownik = 1;
    if (p >= 0) {
        licznik *= potega5(p);
    } else {
        mianownik = potega5(-p);
    }
    const int dwojki = e + p;
    if (dwojki >= 0) {
        licznik <<= dwojki;
    } else {
        mianownik <<= -dwojki;
    }
    if ((licznik >> 64) == 0 && (mianownik >> 64) == 0) {
        return siedmiocyfrowy<std::uint64_t>(std::uint64_t(licznik), std::uint64_t(mianownik));
    }
    return siedmiocyfrowy<u128>(licznik, mianownik);
}

// The magnitude of x rounded to seven significant digits, ties to even. Below
// 2^-60 it is taken as zero: no pattern has enough decimals to show it.
Dziesietna siedemCyfr(float x) {
    const auto bity = std::bit_cast<std::uint32_t>(x);
    const auto wykladnikBity = int((bity >> 23) & 0xffu);
    std::uint32_t m = bity & 0x7fffffu;
    int e = -149;
    if (wykladnikBity != 0) {
        m |= 0x800000u;
        e = wykladnikBity - 150;
    }
    if (m == 0) {
        return {};
    }
    const int b = e + (31 - std::countl_zero(m)); // 2^b <= |x| < 2^(b+1)
    if (b < -60) {
        return {};
    }
    // The decimal exponent is floor(b log10 2) or one more.
    const int k0 = (b * 78913) >> 18; // floor(b * log10(2)) for this range
    if (const auto n = skaluj(m, e, 6 - k0)) {
        return {*n, k0 - 6};
    }
    return {*skaluj(m, e, 5 - k0), k0 - 5};
}

// Rounded half away from zero to `miejsca` decimals: the exponent is then at
// least -miejsca.
Dziesietna zaokraglij(Dziesietna d, int miejsca) {
    const int nadmiar = -miejsca - d.wykladnik;
    if (nadmiar <= 0) {
        return d;
    }
    if (nadmiar > 7) {
        return {0, -miejsca}; // less than half of the last kept place
    }
    const auto dzielnik = std::uint32_t(potegi10[std::size_t(nadmiar)]);
    return {(d.cyfry + dzielnik / 2) / dzielnik, -miejsca};
}

// A float as the pattern writes it: seven significant digits, then its decimals.
Dziesietna doWzoru(float x, const Wzor& w) {
    return zaokraglij(siedemCyfr(x), w.miejscaUlamka);
}

std::uint32_t modul(std::int32_t n) {
    return n < 0 ? std::uint32_t(0) - std::uint32_t(n) : std::uint32_t(n);
}

// Writes d (its exponent at least -w.miejscaUlamka) under the pattern. The
// text's length is worked out first and the string grows once; then it is
// filled from the right, so separators of any length cost nothing extra.
void dopiszWzorem(std::string& out, Dziesietna d, bool ujemna, const Wzor& w,
                  const UstawieniaRegionalne& u) {
    char cyfry[10];
    int ile = 0;
    for (std::uint32_t v = d.cyfry; v != 0; v /= 10) {
        cyfry[ile++] = char('0' + v % 10); // cyfry[i] is the digit of 10^(wykladnik + i)
    }
    // The digit at place j: 10^j.
    const auto cyfra = [&](int j) {
        const int i = j - d.wykladnik;
        return i >= 0 && i < ile ? cyfry[i] : '0';
    };
    const int cale = ile + d.wykladnik > 0 ? ile + d.wykladnik : 0;
    const int szerokosc = cale > w.cyfryCalkowite ? cale : w.cyfryCalkowite;
    int ulamek = w.miejscaUlamka;
    while (ulamek > w.zeraUlamka && cyfra(-ulamek) == '0') {
        --ulamek;
    }
    const std::size_t separatory =
        w.grupowanie && szerokosc > 3 ? std::size_t((szerokosc - 1) / 3) : 0;
    const std::size_t dlugosc = (ujemna ? 1 : 0) + std::size_t(szerokosc) +
                                separatory * u.separatorTysiecy.size() +
                                (w.ulamek ? u.separatorDziesietny.size() + std::size_t(ulamek) : 0);
    out.resize(out.size() + dlugosc);
    char* p = out.data() + out.size();
    const auto wstaw = [&p](const std::string& tekst) {
        p -= tekst.size();
        tekst.copy(p, tekst.size());
    };
    if (w.ulamek) {
        for (int j = -ulamek; j < 0; ++j) {
            *--p = cyfra(j);
        }
        wstaw(u.separatorDziesietny);
    }
    for (int j = 0; j < szerokosc; ++j) {
        if (separatory > 0 && j > 0 && j % 3 == 0) {
            wstaw(u.separatorTysiecy);
        }
        *--p = cyfra(j);
    }
    if (ujemna) {
        *--p = '-';
    }
}

} // namespace

void dopiszCalkowita(std::string& out, std::int32_t n) {
    char bufor[11];
    char* const koniec = bufor + sizeof bufor;
    char* p = koniec;
    std::uint32_t v = modul(n);
    do {
        *--p = char('0' + v % 10);
        v /= 10;
    } while (v != 0);
    if (n < 0) {
        *--p = '-';
    }
    out.append(p, koniec);
}

void dopiszDwieCyfry(std::string& out, int n) {
    out += char('0' + n / 10);
    out += char('0' + n % 10);
}

void dopiszZeSpacjami(std::string& out, std::int32_t n, std::int32_t najmniej) {
    const std::size_t przed = out.size();
    dopiszCalkowita(out, n);
    const std::size_t dlugosc = out.size() - przed;
    if (std::int64_t(dlugosc) < najmniej) {
        out.insert(przed, std::size_t(najmniej) - dlugosc, ' ');
    }
}

void dopiszLiczbe(std::string& out, float liczba, const Wzor& wzor, const UstawieniaRegionalne& u) {
    if (!std::isfinite(liczba)) {
        out += std::isnan(liczba) ? "nan" : (liczba < 0 ? "-inf" : "inf");
        return;
    }
    dopiszWzorem(out, doWzoru(liczba, wzor), liczba < 0, wzor, u);
}

std::string FormatujLiczbe(float liczba, const Wzor& wzor, const UstawieniaRegionalne& u) {
    std::string s;
    dopiszLiczbe(s, liczba, wzor, u);
    return s;
}

std::string FormatujLiczbe(std::int32_t liczba, const Wzor& wzor, const UstawieniaRegionalne& u) {
    std::string s;
    dopiszWzorem(s, {modul(liczba), 0}, liczba < 0, wzor, u);
    return s;
}

std::string FormatujLiczbe(std::int32_t liczba) {
    std::string s;
    dopiszCalkowita(s, liczba);
    return s;
}

const char* odmiana(std::size_t n, const char* jeden, const char* kilka, const char* wiele) {
    const std::size_t jednosci = n % 10;
    const std::size_t setki = n % 100;
    if (n == 1) {
        return jeden;
    }
    return jednosci >= 2 && jednosci <= 4 && (setki < 12 || setki > 14) ? kilka : wiele;
}

std::int32_t sekundyCzasuDnia(float t) {
    const float cale = std::floor(t);
    const Dziesietna ulamek = doWzoru(t - cale, WzorUlamka);
    // .9995 and above rounds to a whole second: it belongs to the seconds.
    const bool przeniesienie =
        ulamek.cyfry * potegi10[std::size_t(ulamek.wykladnik + WzorUlamka.miejscaUlamka)] >= 1000;
    return static_cast<std::int32_t>(cale) + (przeniesienie ? 1 : 0);
}

void dopiszCzasDnia(std::string& out, float t, const UstawieniaRegionalne& u) {
    const float cale = std::floor(t);
    const std::int32_t sekundy = sekundyCzasuDnia(t);
    const Dziesietna ulamek = float(sekundy) > cale ? Dziesietna{} : doWzoru(t - cale, WzorUlamka);
    dopiszGodzine(out, sekundy, false);
    dopiszWzorem(out, ulamek, false, WzorUlamka, u);
}

void dopiszGodzine(std::string& out, std::int32_t sekundy, bool dwieCyfryGodzin) {
    if (dwieCyfryGodzin && sekundy < 36000) {
        out += '0';
    }
    dopiszCalkowita(out, sekundy / 3600);
    out += ':';
    dopiszDwieCyfry(out, sekundy / 60 % 60);
    out += ':';
    dopiszDwieCyfry(out, sekundy % 60);
}

std::string strCzasDniaDokladny(std::int64_t mikrosekundy, int miejsca,
                                const UstawieniaRegionalne& u) {
    const std::int64_t jednostka = potegi10[std::size_t(6 - miejsca)];
    const std::int64_t naDobe = 86'400'000'000 / jednostka;
    const std::int64_t ile =
        std::clamp<std::int64_t>((mikrosekundy + jednostka / 2) / jednostka, 0, naDobe - 1);
    const std::int64_t naSekunde = 1'000'000 / jednostka;
    std::string s;
    dopiszGodzine(s, std::int32_t(ile / naSekunde), true);
    if (miejsca > 0) {
        s += u.separatorDziesietny;
        const std::string ulamek = std::to_string(ile % naSekunde + naSekunde);
        s.append(ulamek, 1, std::string::npos); // without the leading 1
    }
    return s;
}

std::string strCzasDnia(float t, const UstawieniaRegionalne& u) {
    std::string s;
    dopiszCzasDnia(s, t, u);
    return s;
}

std::string DodajPoczatkoweSpacje(std::int32_t lngLiczba, std::int32_t lngMinIloscZnakow) {
    std::string s;
    dopiszZeSpacjami(s, lngLiczba, lngMinIloscZnakow);
    return s;
}

void dopiszNumerKolejny(std::string& out, std::int32_t n) {
    dopiszZeSpacjami(out, n, 3);
    out += ":  ";
}

void dopiszCzasZapisu(std::string& out, float t, const UstawieniaRegionalne& u) {
    dopiszCzasDnia(out, t, u);
    out += ' ';
}

void dopiszMiedzyczas(std::string& out, float v, const UstawieniaRegionalne& u) {
    out += "  - ";
    dopiszLiczbe(out, v, WzorSekund, u);
}

std::string strNumerKolejny(std::int32_t n) {
    std::string s;
    dopiszNumerKolejny(s, n);
    return s;
}

std::string strCzasZapisu(float t, const UstawieniaRegionalne& u) {
    std::string s;
    dopiszCzasZapisu(s, t, u);
    return s;
}

std::string strMiedzyczas(float v, const UstawieniaRegionalne& u) {
    std::string s;
    dopiszMiedzyczas(s, v, u);
    return s;
}

double nastepnaZmianaTekstu(double liczba, const Wzor& wzor, const UstawieniaRegionalne& u) {
    const auto tekst = [&](double v) { return FormatujLiczbe(static_cast<float>(v), wzor, u); };
    const std::string teraz = tekst(liczba);
    // The text at the next whole step of the pattern's last decimal differs
    // for sure; the change lies between, where the two roundings put it.
    const double krok = std::pow(10.0, -wzor.miejscaUlamka);
    double przed = liczba;
    double po = (std::floor(liczba / krok) + 1) * krok;
    while (tekst(po) == teraz) {
        po += krok; // only where a float cannot hold the step
    }
    while (po - przed > 1e-6) {
        const double srodek = (przed + po) / 2;
        (tekst(srodek) == teraz ? przed : po) = srodek;
    }
    return po;
}

} // namespace czasomer
