/*
 * Decodes, checks and writes UTF-8, and turns arbitrary text into one printable line. Both
 * opisJednejLinii and poprawnyUtf8 walk the bytes with znak, which takes at least one byte each
 * time, so malformed input still moves them forward. The first swaps a bad byte for U+FFFD, the
 * second stops at it.
 */
#include "opis.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace czasomer {

namespace {

// The code point that starts at `tekst[k]`, and how many bytes it takes; a
// byte that starts no well-formed sequence (overlong, a surrogate, past
// U+10FFFF, cut short) is one byte of U+FFFD.
std::pair<char32_t, std::size_t> znak(std::string_view tekst, std::size_t k) {
    constexpr std::pair<char32_t, std::size_t> Zly{U'\uFFFD', 1};
    const auto b = [&](std::size_t i) { return std::uint8_t(tekst[k + i]); };
    const std::uint8_t pierwszy = b(0);
    if (pierwszy < 0x80) {
        return {pierwszy, 1};
    }
    const std::size_t dlugosc = pierwszy >= 0xf0 ? 4 : pierwszy >= 0xe0 ? 3 : 2;
    if (pierwszy < 0xc2 || pierwszy > 0xf4 || k + dlugosc > tekst.size()) {
        return Zly;
    }
    // The mask leaves the first byte's payload bits: 0x1f, 0x0f or 0x07 for two, three or four
    // bytes. For C4 85, 4 << 6 | 5 gives U+0105.
    char32_t c = pierwszy & (0x7f >> dlugosc);
    for (std::size_t i = 1; i < dlugosc; ++i) {
        if ((b(i) & 0xc0) != 0x80) {
            return Zly;
        }
        c = c << 6 | (b(i) & 0x3f);
    }
    // The smallest code point each length may carry, indexed by length: E0 80 80 decodes to 0,
    // below 0x800, and is refused as overlong.
    const char32_t najmniejszy[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < najmniejszy[dlugosc] || c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff)) {
        return Zly;
    }
    return {c, dlugosc};
}

bool drukowany(char32_t c) {
    return c >= 0x20 && c != 0x7f && !(c >= 0x80 && c <= 0x9f) && c != 0x2028 && c != 0x2029;
}

} // namespace

void dopiszUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xc0 | c >> 6);
        out += char(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
        out += char(0xe0 | c >> 12);
        out += char(0x80 | (c >> 6 & 0x3f));
        out += char(0x80 | (c & 0x3f));
    } else {
        out += char(0xf0 | c >> 18);
        out += char(0x80 | (c >> 12 & 0x3f));
        out += char(0x80 | (c >> 6 & 0x3f));
        out += char(0x80 | (c & 0x3f));
    }
}

bool poprawnyUtf8(std::string_view tekst) {
    for (std::size_t k = 0; k < tekst.size();) {
        const auto [c, dlugosc] = znak(tekst, k);
        // A genuine U+FFFD in the text takes three bytes, so the length of 1 is what marks a bad
        // byte.
        if (c == U'\uFFFD' && dlugosc == 1 && std::uint8_t(tekst[k]) >= 0x80) {
            return false;
        }
        k += dlugosc;
    }
    return true;
}

std::string opisJednejLinii(std::string_view tekst, std::size_t znakow) {
    std::string wynik;
    wynik.reserve(std::min(tekst.size(), znakow * 4));
    // znaki counts characters and k counts bytes, so the limit cannot cut a sequence in half. CR
    // LF becomes two spaces and counts as two.
    for (std::size_t k = 0, znaki = 0; k < tekst.size() && znaki < znakow; ++znaki) {
        const auto [c, dlugosc] = znak(tekst, k);
        if (!drukowany(c)) {
            wynik += ' ';
        } else if (c == U'\uFFFD' || dlugosc == 1) {
            dopiszUtf8(wynik, c);
        } else {
            wynik.append(tekst.substr(k, dlugosc));
        }
        k += dlugosc;
    }
    return wynik;
}

} // namespace czasomer
