/*
 * Puts a record's source number into words, and checks the form of an action's identity by its
 * characters alone.
 */
#include "zrodlo.h"

#include <algorithm>

namespace czasomer {

std::string tekstZrodla(std::uint32_t zrodlo) {
    if (zrodlo == ZrodloOkno) {
        return "klawiatura";
    }
    if (zrodlo == ZrodloPolecenie) {
        return "wiersz poleceń";
    }
    return "pomocnik " + std::to_string(zrodlo - ZrodloPomocnika + 1);
}

bool poprawnaTozsamosc(std::string_view id) {
    const auto hex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); };
    const auto cyfra = [](char c) { return c >= '0' && c <= '9'; };
    // 16 digits, the dash and 1 to 10 more make 18 to 27; the length is tested first, so that [16]
    // and [17] exist.
    if (id.size() < 18 || id.size() > 27 || id[16] != '-' || id[17] == '0') {
        return false;
    }
    const std::string_view strona = id.substr(0, 16);
    const std::string_view licznik = id.substr(17);
    return std::all_of(strona.begin(), strona.end(), hex) &&
           std::all_of(licznik.begin(), licznik.end(), cyfra);
}

} // namespace czasomer
