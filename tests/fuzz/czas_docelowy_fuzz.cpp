// The target time as the user types it ("5:00", "1:30:00"), and its texts.
#include "core/wyswietlacz.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dane, std::size_t rozmiar) {
    using namespace czasomer;
    const auto cel = czytajCzasDocelowy({reinterpret_cast<const char*>(dane), rozmiar});
    if (!cel) {
        return 0;
    }
    // What it reads, it writes back in the same seconds.
    if (*cel <= 0 || czytajCzasDocelowy(strCzasDocelowy(*cel)) != cel) {
        std::abort();
    }
    for (const std::int64_t dziesiate : {std::int64_t(0), std::int64_t(*cel) * 10 - 1,
                                         std::int64_t(*cel) * 10 + 1, std::int64_t(1) << 40}) {
        if (stanCelu(dziesiate, cel).tekst.empty()) {
            std::abort();
        }
    }
    return 0;
}
