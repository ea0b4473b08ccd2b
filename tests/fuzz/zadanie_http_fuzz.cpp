// A request's head as any client may send it, and where its path leads.
#include "siec/http.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dane, std::size_t rozmiar) {
    using namespace czasomer::siec;
    std::string_view bufor(reinterpret_cast<const char*>(dane), rozmiar);
    // Request after request, as a kept connection reads them.
    for (int i = 0; i < 64 && !bufor.empty(); ++i) {
        const Glowa g = czytajGlowe(bufor);
        if (g.stan == Glowa::Stan::Niepelna) {
            if (bufor.size() >= NajdluzszaGlowa) {
                std::abort(); // a head is never waited for past the limit
            }
            break;
        }
        if (g.stan != Glowa::Stan::Gotowa) {
            break;
        }
        if (g.dlugosc == 0 || g.dlugosc > bufor.size() || g.dlugosc > NajdluzszaGlowa ||
            g.cel.empty() || g.cel.front() != '/') {
            std::abort();
        }
        const Zasob z = zasob(g.cel, "0123456789abcdef0123456789abcdef");
        // Only the key opens anything.
        if (z != Zasob::Brak && g.cel.find("/0123456789abcdef0123456789abcdef/") != 0) {
            std::abort();
        }
        bufor.remove_prefix(g.dlugosc);
    }
    return 0;
}
