#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace czasomer {

// Where a record came from: the window's keys and button (and the global
// shortcut), the command line or another process, or a helper's page, each
// helper by the order in which their page was first heard from.
inline constexpr std::uint32_t ZrodloOkno = 0;
inline constexpr std::uint32_t ZrodloPolecenie = 1;
// Helper n (from 1): ZrodloPomocnika + n - 1.
inline constexpr std::uint32_t ZrodloPomocnika = 2;
inline constexpr std::uint32_t NajwiecejPomocnikow = 9999;

// "klawiatura", "wiersz poleceń", "pomocnik 3".
std::string tekstZrodla(std::uint32_t zrodlo);

// An action's identity as a helper's page makes it: the page's own 16
// lowercase hex digits, "-", and the page's count of its actions (1 to 10
// digits, no leading zero).
bool poprawnaTozsamosc(std::string_view id);
// The page's part of a valid identity.
inline std::string_view stronaTozsamosci(std::string_view id) {
    return id.substr(0, 16);
}

} // namespace czasomer
