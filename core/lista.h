#pragma once

#include "opcje.h"
#include "pomiar.h"
#include "ustawienia.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace czasomer {

// The text of the window's record list: one row for each record from
// indeksPoczatkowy (at least 1: the first start press is never listed) to the
// last, numbered with the record's own index, columns chosen by the CzyPodawac
// flags, every row ended by koniecWiersza. zOpisami: a record's note follows
// its row after two spaces (the window's list; the times file has none).
std::string strCzasyZebrane(const Pomiar& pomiar, const OpcjeZapisu& opcje,
                            const UstawieniaRegionalne& u, std::int32_t indeksPoczatkowy,
                            std::string_view koniecWiersza = "\r\n", bool zOpisami = false);

// The window list's row of record `indeks` (with its note, no line end): the
// text that strCzasyZebrane(..., zOpisami = true) gives that record; empty for
// the first start press and for an index outside the store.
std::string strWierszZapisu(const Pomiar& pomiar, const OpcjeZapisu& opcje,
                            const UstawieniaRegionalne& u, std::int32_t indeks);

} // namespace czasomer
