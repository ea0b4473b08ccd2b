// The journal reader on lines that pass their checksums, so that the fuzzer
// reaches every field's value; what it admits keeps the reader's promises.
#include "dziennik/dziennik_wiersze.h"
#include "sumy.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dane, std::size_t rozmiar) {
    using namespace czasomer;
    const OdczytDziennika o =
        czytajWiersze(fuzz::zSumami({reinterpret_cast<const char*>(dane), rozmiar}));
    if (o.czasy.size() != o.szczegoly.size() || o.interwaly.size() != o.szczegoly.size()) {
        std::abort();
    }
    std::int64_t start = 0;
    std::uint64_t id = 0;
    for (std::size_t k = 0; k < o.szczegoly.size(); ++k) {
        const SzczegolyRekordu& s = o.szczegoly[k];
        start = s.start ? s.chwilaNs : start;
        // Identities rise; within a run moments never go back nor leave its span.
        const bool zle = s.id <= id || (k == 0 && !s.start) || s.chwilaNs < 0 ||
                         (k > 0 && !s.start && s.chwilaNs < o.szczegoly[k - 1].chwilaNs) ||
                         s.chwilaNs - start > Pomiar::NajdluzszyPrzebiegNs ||
                         !(o.interwaly[k] >= 0) || !(o.czasy[k] >= 0 && o.czasy[k] <= 86401) ||
                         s.opis.find('\n') != std::string::npos;
        if (zle) {
            std::abort();
        }
        id = s.id;
    }
    return 0;
}
