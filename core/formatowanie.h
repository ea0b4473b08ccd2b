#pragma once

#include "ustawienia.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace czasomer {

// A number pattern: "0" is a digit that is always written, "#" one written only
// when needed, "," among the whole digits groups thousands, "." marks the fraction.
struct Wzor {
    std::string_view tekst;
    int cyfryCalkowite = 0; // whole digits written at least
    bool grupowanie = false;
    bool ulamek = false;   // the pattern has a decimal separator
    int miejscaUlamka = 0; // decimals after rounding
    int zeraUlamka = 0;    // decimals always written; the rest only while not 0

    constexpr explicit Wzor(std::string_view t) : tekst(t) {
        const auto kropka = t.find('.');
        bool odZera = false;
        for (const char c : t.substr(0, kropka)) {
            odZera = odZera || c == '0';
            cyfryCalkowite += (odZera && (c == '0' || c == '#')) ? 1 : 0;
            grupowanie = grupowanie || c == ',';
        }
        if (kropka != std::string_view::npos) {
            ulamek = true;
            for (const char c : t.substr(kropka + 1)) {
                miejscaUlamka += (c == '0' || c == '#') ? 1 : 0;
                zeraUlamka += c == '0' ? 1 : 0;
            }
        }
    }
};

inline constexpr Wzor WzorSekundGrupowany{"##,##0.0"};
inline constexpr Wzor WzorSekund{"##0.0"};
inline constexpr Wzor WzorDwuCyfr{"0#"};
inline constexpr Wzor WzorUlamka{".00#"};

// A float is first taken as its value rounded to seven significant digits
// (ties to even); that decimal is then rounded half away from zero to the
// pattern's decimals.
std::string FormatujLiczbe(float liczba, const Wzor& wzor, const UstawieniaRegionalne& u);
std::string FormatujLiczbe(std::int32_t liczba, const Wzor& wzor, const UstawieniaRegionalne& u);
// Plain decimal digits, "-" in front of a negative number.
std::string FormatujLiczbe(std::int32_t liczba);

// The Polish form of a word for n of it: `jeden` for 1, `kilka` for 2-4,
// 22-24 and the like (not 12-14), `wiele` for the rest ("1 zapis", "3 zapisy",
// "5 zapisów").
const char* odmiana(std::size_t n, const char* jeden, const char* kilka, const char* wiele);

// For a non-negative value that grows: the least greater value whose text
// under the pattern differs from the text of `liczba`, to the microsecond.
double nastepnaZmianaTekstu(double liczba, const Wzor& wzor, const UstawieniaRegionalne& u);

// H:MM:SS and the fraction under WzorUlamka; a fraction that rounds up to a
// whole second is carried into the seconds.
std::string strCzasDnia(float t, const UstawieniaRegionalne& u);
// An exact time of day in microseconds as HH:MM:SS and, with `miejsca` above
// 0, the decimal separator and that many decimals; rounded, but never up to
// the next day.
std::string strCzasDniaDokladny(std::int64_t mikrosekundy, int miejsca,
                                const UstawieniaRegionalne& u);
std::string DodajPoczatkoweSpacje(std::int32_t lngLiczba, std::int32_t lngMinIloscZnakow);

// The three parts of a record row, shared by the window list and the times file.
std::string strNumerKolejny(std::int32_t n);
std::string strCzasZapisu(float t, const UstawieniaRegionalne& u);
std::string strMiedzyczas(float v, const UstawieniaRegionalne& u);

// Appending forms of the above, for building long texts without temporaries.
void dopiszCalkowita(std::string& out, std::int32_t n);
void dopiszDwieCyfry(std::string& out, int n); // n from 0 to 99
void dopiszZeSpacjami(std::string& out, std::int32_t n, std::int32_t najmniej);
void dopiszLiczbe(std::string& out, float liczba, const Wzor& wzor, const UstawieniaRegionalne& u);
void dopiszCzasDnia(std::string& out, float t, const UstawieniaRegionalne& u);
// The whole seconds of a time of day as dopiszCzasDnia writes them, before
// the fraction: 16.9996 s is 17, 16.703 s is 16.
std::int32_t sekundyCzasuDnia(float t);
// The seconds of a day as H:MM:SS, or HH:MM:SS with dwieCyfryGodzin: the one
// writer of every time of day.
void dopiszGodzine(std::string& out, std::int32_t sekundy, bool dwieCyfryGodzin);
void dopiszNumerKolejny(std::string& out, std::int32_t n);
void dopiszCzasZapisu(std::string& out, float t, const UstawieniaRegionalne& u);
void dopiszMiedzyczas(std::string& out, float v, const UstawieniaRegionalne& u);

} // namespace czasomer
