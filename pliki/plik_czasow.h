#pragma once

#include "core/opcje.h"
#include "core/pomiar.h"
#include "core/ustawienia.h"

#include <string>
#include <string_view>

namespace czasomer {

inline constexpr std::string_view NazwaPlikuCzasow = "czasy.txt";

// The folder text followed by the file name; a separator is added only when
// the folder does not already end in "\" or "/". An empty folder gives "/czasy.txt".
std::string sciezkaPlikuCzasow(std::string_view folder);

// The whole times file in Windows-1250: a header line, then every record of the
// store numbered from 1, in columns 1, 15 and 29, each line ended by CR LF. A
// decimal separator that Windows-1250 cannot hold is written as ".".
std::string bajtyPlikuCzasow(const Pomiar& pomiar, const OpcjeZapisu& opcje,
                             const UstawieniaRegionalne& u);

} // namespace czasomer
