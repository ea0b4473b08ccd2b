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
// flags, every row ended by koniecWiersza.
std::string strCzasyZebrane(const Pomiar& pomiar, const OpcjeZapisu& opcje,
                            const UstawieniaRegionalne& u, std::int32_t indeksPoczatkowy,
                            std::string_view koniecWiersza = "\r\n");

} // namespace czasomer
