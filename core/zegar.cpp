#include "zegar.h"

#include <ctime>

namespace czasomer {

double czasDniaLokalny(std::chrono::system_clock::time_point t) {
    using namespace std::chrono;
    const auto sekundy = floor<seconds>(t);
    const auto mikro = duration_cast<microseconds>(t - sekundy).count();
    const std::time_t calkowite = system_clock::to_time_t(sekundy);
    std::tm lokalny{};
    localtime_r(&calkowite, &lokalny);
    const int sek = lokalny.tm_sec > 59 ? 59 : lokalny.tm_sec;
    return lokalny.tm_hour * 3600.0 + lokalny.tm_min * 60.0 + sek + double(mikro) / 1e6;
}

Odczyt odczytZegarow() {
    const auto sciana = std::chrono::system_clock::now();
    const auto monotoniczny = std::chrono::steady_clock::now();
    return {czasDniaLokalny(sciana), monotoniczny};
}

std::optional<Chwila> chwilaZdarzenia(ZnacznikZdarzenia znacznik, Chwila teraz) {
    using namespace std::chrono;
    const auto terazMs = floor<milliseconds>(teraz.time_since_epoch());
    // The age in the low 32 bits; read as signed, a negative age lies ahead of us.
    const auto wiek = std::int32_t(std::uint32_t(terazMs.count()) - znacznik.ms);
    if (wiek < 0 || milliseconds(wiek) > NajstarszeZdarzenie) {
        return std::nullopt;
    }
    return Chwila(terazMs - milliseconds(wiek));
}

} // namespace czasomer
