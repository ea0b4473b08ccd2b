#include "formatowanie.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace czasomer {

namespace {

__extension__ typedef unsigned __int128 u128;

// A non-negative decimal 0.d1d2...dn x 10^kropka with no trailing zero digit;
// no digits at all is zero.
struct Dziesietna {
    std::array<char, 48> cyfry;
    int ile = 0;
    int kropka = 0;

    char cyfra(int i) const { return i >= 0 && i < ile ? cyfry[std::size_t(i)] : '0'; }

    void bezZerNaKoncu() {
        while (ile > 0 && cyfry[std::size_t(ile - 1)] == '0') {
            --ile;
        }
        if (ile == 0) {
            kropka = 0;
        }
    }

    template <class U> void zCalkowitej(U n, int wykladnik) {
        char bufor[48];
        int d = 0;
        do {
            bufor[d++] = char('0' + int(n % 10));
            n /= 10;
        } while (n != 0);
        ile = d;
        for (int i = 0; i < d; ++i) {
            cyfry[std::size_t(i)] = bufor[d - 1 - i];
        }
        kropka = d + wykladnik;
        bezZerNaKoncu(); // zero, written "0", ends with no digits at all
    }
};

constexpr std::array<std::uint64_t, 20> potegi10 = [] {
    std::array<std::uint64_t, 20> p{};
    std::uint64_t v = 1;
    for (auto& x : p) {
        x = v;
        v *= 10;
    }
    return p;
}();

u128 potega10(int n) {
    return n < 20 ? u128(potegi10[std::size_t(n)]) : u128(potegi10[19]) * potega10(n - 19);
}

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

// round(m * 2^e * 10^p), ties to even, for factors that stay inside 128 bits.
std::optional<std::uint32_t> skaluj(std::uint32_t m, int e, int p) {
    if (e < 0 && e > -64 && p >= 0 && p <= 12) {
        // The usual case, a time or an interval: the divisor is a power of two.
        const std::uint64_t licznik = std::uint64_t(m) * potegi10[std::size_t(p)];
        const int s = -e;
        const std::uint64_t q = licznik >> s;
        if (q >= potegi10[7]) {
            return std::nullopt;
        }
        const std::uint64_t r = licznik & ((std::uint64_t(1) << s) - 1);
        const std::uint64_t polowa = std::uint64_t(1) << (s - 1);
        const bool wGore = r > polowa || (r == polowa && (q & 1) != 0);
        return std::uint32_t(q) + (wGore ? 1u : 0u);
    }
    u128 licznik = m;
    u128 mianownik = 1;
    if (p >= 0) {
        licznik *= potega10(p);
    } else {
        mianownik = potega10(-p);
    }
    if (e >= 0) {
        licznik <<= e;
    } else {
        mianownik <<= -e;
    }
    if ((licznik >> 64) == 0 && (mianownik >> 64) == 0) {
        return siedmiocyfrowy<std::uint64_t>(std::uint64_t(licznik), std::uint64_t(mianownik));
    }
    return siedmiocyfrowy<u128>(licznik, mianownik);
}

// m * 2^e (m with its top bit at 2^23 or below, 2^b <= m * 2^e < 2^(b+1), b in
// -60..80) rounded to seven significant digits: the digits, and p such that
// the value is cyfry * 10^-p.
struct Siedem {
    std::uint32_t cyfry;
    int p;
};

Siedem siedemZnaczacych(std::uint32_t m, int e, int b) {
    // The decimal exponent is floor(b log10 2) or one more.
    const int k0 = (b * 78913) >> 18; // floor(b * log10(2)) for this range
    if (const auto n = skaluj(m, e, 6 - k0)) {
        return {*n, 6 - k0};
    }
    return {*skaluj(m, e, 5 - k0), 5 - k0};
}

// The magnitude of x rounded to seven significant digits, ties to even.
Dziesietna siedemCyfr(float x) {
    Dziesietna d;
    const auto bity = std::bit_cast<std::uint32_t>(x);
    const auto wykladnikBity = int((bity >> 23) & 0xffu);
    std::uint32_t m = bity & 0x7fffffu;
    if (wykladnikBity == 0 && m == 0) {
        return d;
    }
    int e = -149;
    if (wykladnikBity != 0) {
        m |= 0x800000u;
        e = wykladnikBity - 150;
    }
    const int b = e + (31 - std::countl_zero(m)); // 2^b <= |x| < 2^(b+1)
    if (b >= -60 && b <= 80) {
        const Siedem s = siedemZnaczacych(m, e, b);
        d.zCalkowitej(s.cyfry, -s.p);
        return d;
    }
    // Values this far from any time or interval: let the C library round them.
    char bufor[32];
    std::snprintf(bufor, sizeof bufor, "%.6e", double(std::fabs(x)));
    const int wykladnik = std::atoi(bufor + 9);
    std::uint64_t n = std::uint64_t(bufor[0] - '0');
    for (int i = 2; i < 8; ++i) {
        n = n * 10 + std::uint64_t(bufor[i] - '0');
    }
    d.zCalkowitej(n, wykladnik - 6);
    return d;
}

// |x| rounded to seven significant digits and then, half away from zero, to
// `miejsca` decimals, as a count of units of 10^-miejsca. Nothing when |x| is
// too large for 64 bits or so small that the exponent guess does not hold.
std::optional<std::uint64_t> staloprzecinkowa(float x, int miejsca) {
    const auto bity = std::bit_cast<std::uint32_t>(x);
    const auto wykladnikBity = int((bity >> 23) & 0xffu);
    std::uint32_t m = bity & 0x7fffffu;
    if (wykladnikBity == 0) {
        return m == 0 ? std::optional<std::uint64_t>(0) : std::nullopt;
    }
    m |= 0x800000u;
    const int e = wykladnikBity - 150;
    const int b = e + 23;
    if (b < -60 || b > 49) {
        return std::nullopt;
    }
    const Siedem s = siedemZnaczacych(m, e, b);
    const int nadmiar = s.p - miejsca;
    if (nadmiar > 7) {
        return 0; // less than half of the last kept place
    }
    if (nadmiar > 0) {
        const std::uint64_t dzielnik = potegi10[std::size_t(nadmiar)];
        return (s.cyfry + dzielnik / 2) / dzielnik;
    }
    return std::uint64_t(s.cyfry) * potegi10[std::size_t(-nadmiar)];
}

constexpr std::size_t NajdluzszySeparator = 16;

bool krotkieSeparatory(const UstawieniaRegionalne& u) {
    return u.separatorDziesietny.size() <= NajdluzszySeparator &&
           u.separatorTysiecy.size() <= NajdluzszySeparator;
}

// Writes r units of 10^-miejscaUlamka under the pattern, right to left into a
// buffer that holds the longest such text.
void dopiszStala(std::string& out, std::uint64_t r, bool ujemna, const Wzor& w,
                 const UstawieniaRegionalne& u) {
    char bufor[20 + 7 * NajdluzszySeparator + 8];
    char* const koniec = bufor + sizeof bufor;
    char* p = koniec;
    const auto wstaw = [&p](const std::string& tekst) {
        p -= tekst.size();
        tekst.copy(p, tekst.size());
    };
    const std::uint64_t skala = potegi10[std::size_t(w.miejscaUlamka)];
    std::uint64_t cale = r / skala;
    if (w.ulamek) {
        std::uint64_t ulamek = r % skala;
        int ile = w.miejscaUlamka;
        while (ile > w.zeraUlamka && ulamek % 10 == 0) {
            ulamek /= 10;
            --ile;
        }
        for (int j = 0; j < ile; ++j) {
            *--p = char('0' + ulamek % 10);
            ulamek /= 10;
        }
        wstaw(u.separatorDziesietny);
    }
    for (int napisane = 0; cale != 0 || napisane < w.cyfryCalkowite; ++napisane) {
        if (w.grupowanie && napisane > 0 && napisane % 3 == 0) {
            wstaw(u.separatorTysiecy);
        }
        *--p = char('0' + cale % 10);
        cale /= 10;
    }
    if (ujemna) {
        *--p = '-';
    }
    out.append(p, koniec);
}

Dziesietna zCalkowitej(std::int32_t n) {
    Dziesietna d;
    const std::uint32_t modul = n < 0 ? std::uint32_t(0) - std::uint32_t(n) : std::uint32_t(n);
    d.zCalkowitej(modul, 0);
    return d;
}

// Rounds to the given number of decimals, half away from zero.
void zaokraglij(Dziesietna& d, int miejsca) {
    const int zostaje = d.kropka + miejsca;
    if (zostaje >= d.ile) {
        return;
    }
    if (zostaje < 0) {
        d.ile = 0;
        d.kropka = 0;
        return;
    }
    const bool wGore = d.cyfry[std::size_t(zostaje)] >= '5';
    d.ile = zostaje;
    if (!wGore) {
        d.bezZerNaKoncu();
        return;
    }
    while (d.ile > 0 && d.cyfry[std::size_t(d.ile - 1)] == '9') {
        --d.ile;
    }
    if (d.ile == 0) {
        d.cyfry[0] = '1';
        d.ile = 1;
        ++d.kropka;
    } else {
        ++d.cyfry[std::size_t(d.ile - 1)];
    }
}

void dopiszWzorem(std::string& out, const Dziesietna& d, bool ujemna, const Wzor& w,
                  const UstawieniaRegionalne& u) {
    // Written in place through a pointer: the texts are short and written often.
    const int cale = d.kropka > 0 ? d.kropka : 0;
    const int szerokosc = cale > w.cyfryCalkowite ? cale : w.cyfryCalkowite;
    const std::size_t start = out.size();
    out.resize(start + 1 + std::size_t(szerokosc) * (1 + u.separatorTysiecy.size()) +
               u.separatorDziesietny.size() + std::size_t(w.miejscaUlamka));
    char* const poczatek = out.data() + start;
    char* p = poczatek;
    const auto dopisz = [&p](const std::string& tekst) {
        for (const char c : tekst) {
            *p++ = c;
        }
    };
    if (ujemna) {
        *p++ = '-';
    }
    const bool grupy = w.grupowanie && szerokosc > 3;
    const int zeraPrzed = szerokosc - cale;
    const int cyfrCalych = cale < d.ile ? cale : d.ile;
    for (int i = 0; i < szerokosc; ++i) {
        if (grupy && i > 0 && (szerokosc - i) % 3 == 0) {
            dopisz(u.separatorTysiecy);
        }
        const int k = i - zeraPrzed;
        *p++ = (k >= 0 && k < cyfrCalych) ? d.cyfry[std::size_t(k)] : '0';
    }
    if (w.ulamek) {
        dopisz(u.separatorDziesietny);
        int ostatnie = w.miejscaUlamka;
        while (ostatnie > w.zeraUlamka && d.cyfra(d.kropka + ostatnie - 1) == '0') {
            --ostatnie;
        }
        for (int j = 0; j < ostatnie; ++j) {
            *p++ = d.cyfra(d.kropka + j);
        }
    }
    out.resize(start + std::size_t(p - poczatek));
}

void dopiszCalkowita(std::string& out, std::int32_t n) {
    char bufor[12];
    char* koniec = bufor + sizeof bufor;
    char* p = koniec;
    std::uint32_t modul = n < 0 ? std::uint32_t(0) - std::uint32_t(n) : std::uint32_t(n);
    do {
        *--p = char('0' + modul % 10);
        modul /= 10;
    } while (modul != 0);
    if (n < 0) {
        *--p = '-';
    }
    out.append(p, koniec);
}

void dopiszDwieCyfry(std::string& out, int n) {
    out += char('0' + n / 10);
    out += char('0' + n % 10);
}

} // namespace

void dopiszLiczbe(std::string& out, float liczba, const Wzor& wzor, const UstawieniaRegionalne& u) {
    if (!std::isfinite(liczba)) {
        out += std::isnan(liczba) ? "nan" : (liczba < 0 ? "-inf" : "inf");
        return;
    }
    if (krotkieSeparatory(u)) {
        if (const auto r = staloprzecinkowa(liczba, wzor.miejscaUlamka)) {
            dopiszStala(out, *r, liczba < 0, wzor, u);
            return;
        }
    }
    Dziesietna d = siedemCyfr(liczba);
    zaokraglij(d, wzor.miejscaUlamka);
    dopiszWzorem(out, d, liczba < 0, wzor, u);
}

std::string FormatujLiczbe(float liczba, const Wzor& wzor, const UstawieniaRegionalne& u) {
    std::string s;
    dopiszLiczbe(s, liczba, wzor, u);
    return s;
}

std::string FormatujLiczbe(std::int32_t liczba, const Wzor& wzor, const UstawieniaRegionalne& u) {
    std::string s;
    if (krotkieSeparatory(u)) {
        const std::uint64_t modul = liczba < 0
                                        ? std::uint64_t(0) - std::uint64_t(std::int64_t(liczba))
                                        : std::uint64_t(liczba);
        dopiszStala(s, modul * potegi10[std::size_t(wzor.miejscaUlamka)], liczba < 0, wzor, u);
        return s;
    }
    Dziesietna d = zCalkowitej(liczba);
    zaokraglij(d, wzor.miejscaUlamka);
    dopiszWzorem(s, d, liczba < 0, wzor, u);
    return s;
}

std::string FormatujLiczbe(std::int32_t liczba) {
    std::string s;
    dopiszCalkowita(s, liczba);
    return s;
}

void dopiszCzasDnia(std::string& out, float t, const UstawieniaRegionalne& u) {
    const float cale = std::floor(t);
    auto sekundy = static_cast<std::int32_t>(cale);
    // Below 2^-60 the fast path gives up, and such a fraction is .00 anyway.
    std::uint64_t tysieczne = staloprzecinkowa(t - cale, WzorUlamka.miejscaUlamka).value_or(0);
    if (tysieczne >= 1000) {
        // .9995 and above rounds to a whole second: it belongs to the seconds.
        ++sekundy;
        tysieczne = 0;
    }
    dopiszCalkowita(out, sekundy / 3600);
    char bufor[8];
    char* p = bufor;
    const auto dwieCyfry = [&p](std::int32_t n) {
        *p++ = ':';
        *p++ = char('0' + n / 10);
        *p++ = char('0' + n % 10);
    };
    dwieCyfry(sekundy / 60 % 60);
    dwieCyfry(sekundy % 60);
    out.append(bufor, p);
    if (krotkieSeparatory(u)) {
        dopiszStala(out, tysieczne, false, WzorUlamka, u);
    } else {
        Dziesietna d;
        d.zCalkowitej(tysieczne, -3);
        dopiszWzorem(out, d, false, WzorUlamka, u);
    }
}

std::string strCzasDnia(float t, const UstawieniaRegionalne& u) {
    std::string s;
    dopiszCzasDnia(s, t, u);
    return s;
}

std::string DodajPoczatkoweSpacje(std::int32_t lngLiczba, std::int32_t lngMinIloscZnakow) {
    std::string s = FormatujLiczbe(lngLiczba);
    if (std::int64_t(s.size()) < lngMinIloscZnakow) {
        s.insert(0, std::size_t(lngMinIloscZnakow) - s.size(), ' ');
    }
    return s;
}

void dopiszNumerKolejny(std::string& out, std::int32_t n) {
    const std::size_t przed = out.size();
    dopiszCalkowita(out, n);
    const std::size_t dlugosc = out.size() - przed;
    if (dlugosc < 3) {
        out.insert(przed, 3 - dlugosc, ' ');
    }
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

std::string strGodzina(int godzina, int minuta, int sekunda, const UstawieniaRegionalne& u) {
    const std::string_view f = u.formatCzasu;
    const bool dwanascie = f.find_first_of("aA") != std::string_view::npos;
    const int godzina12 = godzina % 12 == 0 ? 12 : godzina % 12;
    std::string s;
    for (std::size_t i = 0; i < f.size();) {
        const char c = f[i];
        std::size_t n = 1;
        while (i + n < f.size() && f[i + n] == c) {
            ++n;
        }
        switch (c) {
        case 'h':
        case 'H': {
            const int g = (c == 'h' && dwanascie) ? godzina12 : godzina;
            n >= 2 ? dopiszDwieCyfry(s, g) : dopiszCalkowita(s, g);
            n = n >= 2 ? 2 : 1;
            break;
        }
        case 'm':
        case 's': {
            const int v = c == 'm' ? minuta : sekunda;
            n >= 2 ? dopiszDwieCyfry(s, v) : dopiszCalkowita(s, v);
            n = n >= 2 ? 2 : 1;
            break;
        }
        case 'a':
        case 'A': {
            const std::string& znacznik = godzina < 12 ? u.znacznikAm : u.znacznikPm;
            // "AP"/"A" keep the marker's letters upper case, "ap"/"a" lower case.
            for (const char z : znacznik) {
                s += (c == 'a' && z >= 'A' && z <= 'Z') ? char(z - 'A' + 'a') : z;
            }
            n = (i + 1 < f.size() && (f[i + 1] == 'p' || f[i + 1] == 'P')) ? 2 : 1;
            break;
        }
        case '\'': {
            // Quoted text; inside it, and on its own, '' stands for one quote.
            std::size_t j = i + 1;
            if (j < f.size() && f[j] == '\'') {
                s += '\'';
                i = j + 1;
                continue;
            }
            for (; j < f.size(); ++j) {
                if (f[j] != '\'') {
                    s += f[j];
                } else if (j + 1 < f.size() && f[j + 1] == '\'') {
                    s += '\'';
                    ++j;
                } else {
                    break;
                }
            }
            n = j + 1 - i;
            break;
        }
        default:
            s.append(f.substr(i, 1));
            n = 1;
            break;
        }
        i += n;
    }
    return s;
}

std::string strCzasZegara(double czasDnia, const UstawieniaRegionalne& u) {
    const int s = std::clamp(static_cast<int>(std::floor(czasDnia)), 0, 86399);
    return strGodzina(s / 3600, s / 60 % 60, s % 60, u);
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
