#include "zegar.h"

#include "formatowanie.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <string_view>
#include <type_traits>

namespace czasomer {

namespace {

// The AM/PM marker for the token "AP", "ap", "A" or "a" at f[i]; returns the
// token's length. Lower-case tokens write the marker in lower case.
std::size_t dopiszZnacznik(std::string& s, std::string_view f, std::size_t i, int godzina,
                           const UstawieniaRegionalne& u) {
    const std::string& znacznik = godzina < 12 ? u.znacznikAm : u.znacznikPm;
    for (const char z : znacznik) {
        s += (f[i] == 'a' && z >= 'A' && z <= 'Z') ? char(z - 'A' + 'a') : z;
    }
    return (i + 1 < f.size() && (f[i + 1] == 'p' || f[i + 1] == 'P')) ? 2 : 1;
}

// Quoted text starting at f[i]; inside it, and on its own, '' stands for one
// quote. Returns the length it takes in the format.
std::size_t dopiszCytat(std::string& s, std::string_view f, std::size_t i) {
    std::size_t j = i + 1;
    if (j < f.size() && f[j] == '\'') {
        s += '\'';
        return 2;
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
    return j + 1 - i;
}

// "h" or "hh" (and so on): one digit where it does, or always two.
std::size_t dopiszPole(std::string& s, std::size_t powtorzen, int wartosc) {
    if (powtorzen >= 2) {
        dopiszDwieCyfry(s, wartosc);
        return 2;
    }
    dopiszCalkowita(s, wartosc);
    return 1;
}

} // namespace

std::string strGodzina(int godzina, int minuta, int sekunda, const UstawieniaRegionalne& u) {
    const std::string_view f = u.formatCzasu;
    const bool dwanascie = f.find_first_of("aA") != std::string_view::npos;
    const int godzina12 = godzina % 12 == 0 ? 12 : godzina % 12;
    std::string s;
    for (std::size_t i = 0; i < f.size();) {
        std::size_t n = 1;
        while (i + n < f.size() && f[i + n] == f[i]) {
            ++n;
        }
        switch (f[i]) {
        case 'h':
            i += dopiszPole(s, n, dwanascie ? godzina12 : godzina);
            break;
        case 'H':
            i += dopiszPole(s, n, godzina);
            break;
        case 'm':
            i += dopiszPole(s, n, minuta);
            break;
        case 's':
            i += dopiszPole(s, n, sekunda);
            break;
        case 'a':
        case 'A':
            i += dopiszZnacznik(s, f, i, godzina, u);
            break;
        case '\'':
            i += dopiszCytat(s, f, i);
            break;
        default:
            s += f[i++];
            break;
        }
    }
    return s;
}

namespace {

bool odstep(char c) {
    return c == ' ' || c == ',' || c == ';' || c == '\t';
}

} // namespace

std::string bezStrefyCzasu(std::string_view format) {
    std::string f(format);
    for (std::size_t i = 0; i < f.size();) {
        if (f[i] == '\'') {
            // Past the quoted text, '' included.
            const auto koniec = f.find('\'', i + 1);
            i = koniec == std::string::npos ? f.size() : koniec + 1;
            continue;
        }
        if (f[i] != 't') {
            ++i;
            continue;
        }
        std::size_t od = i;
        std::size_t po = f.find_first_not_of('t', i);
        po = po == std::string::npos ? f.size() : po;
        // Brackets round the zone go with it.
        if (od > 0 && po < f.size() &&
            ((f[od - 1] == '(' && f[po] == ')') || (f[od - 1] == '[' && f[po] == ']'))) {
            --od;
            ++po;
        }
        // So do the separators between it and the rest: those before it when it
        // ends the format, else those after it.
        if (f.find_first_not_of(" \t", po) == std::string::npos) {
            while (od > 0 && odstep(f[od - 1])) {
                --od;
            }
        } else {
            while (po < f.size() && odstep(f[po])) {
                ++po;
            }
        }
        f.erase(od, po - od);
        i = od;
    }
    const auto poczatek = f.find_first_not_of(' ');
    const auto koniec = f.find_last_not_of(' ');
    return poczatek == std::string::npos ? std::string()
                                         : f.substr(poczatek, koniec - poczatek + 1);
}

std::string strCzasZegara(double czasDnia, const UstawieniaRegionalne& u) {
    const int s = std::clamp(static_cast<int>(std::floor(czasDnia)), 0, 86399);
    return strGodzina(s / 3600, s / 60 % 60, s % 60, u);
}

double czasDniaLokalny(std::chrono::system_clock::time_point t) {
    using namespace std::chrono;
    const auto sekundy = floor<seconds>(t);
    const auto mikro = duration_cast<microseconds>(t - sekundy).count();
    const std::time_t calkowite = system_clock::to_time_t(sekundy);
    std::tm lokalny{};
    localtime_r(&calkowite, &lokalny);
    const int sek = lokalny.tm_sec > 59 ? 59 : lokalny.tm_sec;
    return lokalny.tm_hour * 3600.0 + lokalny.tm_min * 60.0 + sek + double(mikro) / 1e6;
}

Odczyt odczytZegarow() {
    const auto sciana = std::chrono::system_clock::now();
    const auto monotoniczny = std::chrono::steady_clock::now();
    return {czasDniaLokalny(sciana), monotoniczny};
}

std::optional<Chwila> chwilaZdarzenia(ZnacznikZdarzenia znacznik, Chwila teraz) {
    using namespace std::chrono;
    const auto terazMs = floor<milliseconds>(teraz.time_since_epoch());
    // The age in the low 32 bits; read as signed, a negative age lies ahead of us.
    const auto wiek = std::int32_t(std::uint32_t(terazMs.count()) - znacznik.ms);
    if (wiek < 0 || milliseconds(wiek) > NajstarszeZdarzenie) {
        return std::nullopt;
    }
    return Chwila(terazMs - milliseconds(wiek));
}

std::optional<Chwila> chwilaPolecenia(ChwilaPolecenia polecenie, Chwila teraz) {
    // The moment comes from another process (the bus lets anyone send one):
    // its age is taken without overflow, whatever the value.
    static_assert(std::is_same_v<Chwila::duration, std::chrono::nanoseconds>);
    std::int64_t wiek = 0;
    const auto najstarsze = std::chrono::nanoseconds(NajstarszePolecenie).count();
    if (__builtin_sub_overflow(teraz.time_since_epoch().count(),
                               polecenie.chwila.time_since_epoch().count(), &wiek) ||
        wiek < 0 || wiek > najstarsze) {
        return std::nullopt;
    }
    return polecenie.chwila;
}

} // namespace czasomer
