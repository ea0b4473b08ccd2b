#include "pomiar.h"

#include <chrono>
#include <ctime>
#include <utility>

namespace czasomer {

namespace {

constexpr float SekundDoby = 86400.0f;

// The difference of two times of day. The time of day restarts at midnight,
// so a span across it comes out negative and gets one day added.
float roznica(float pozniej, float wczesniej) {
    const float r = pozniej - wczesniej;
    if (r >= 0.0f) {
        return r;
    }
    return static_cast<float>(double(pozniej) - double(wczesniej) + double(SekundDoby));
}

} // namespace

float lokalnyCzasDnia() {
    using namespace std::chrono;
    const auto teraz = system_clock::now();
    const auto sekundy = floor<seconds>(teraz);
    const auto mikro = duration_cast<microseconds>(teraz - sekundy).count();
    const std::time_t t = system_clock::to_time_t(sekundy);
    std::tm lokalny{};
    localtime_r(&t, &lokalny);
    // A leap second (tm_sec 60) stays inside the day.
    const int sek = lokalny.tm_sec > 59 ? 59 : lokalny.tm_sec;
    const double dzien =
        lokalny.tm_hour * 3600.0 + lokalny.tm_min * 60.0 + sek + double(mikro) / 1e6;
    return static_cast<float>(dzien);
}

Pomiar::Pomiar(ZrodloCzasu zrodlo)
    : zrodlo_(std::move(zrodlo)), czasy_(PoczatkowaIloscMiejsc), interwaly_(PoczatkowaIloscMiejsc) {
}

Nacisniecie Pomiar::StartZapis() {
    if (iloscCzasow_ == NajwiekszaIloscCzasow) {
        return Nacisniecie::Pominiete;
    }
    czasKlikniecia_ = czytaj();
    const bool start = zatrzymany_;
    if (start) {
        const float r = czytaj();
        czasStartu_ = r;
        czasOstatni_ = r;
        interwal_ = 0;
        pomiarTrwa_ = true;
        zatrzymany_ = false;
    } else {
        czasPoprzedni_ = czasOstatni_;
        czasOstatni_ = czytaj();
        interwal_ = roznica(czasOstatni_, czasPoprzedni_);
    }
    // From the sixth record on, each append leaves exactly one free slot above it.
    if (iloscCzasow_ > 4) {
        const auto miejsca = static_cast<std::size_t>(iloscCzasow_) + 2;
        czasy_.resize(miejsca);
        interwaly_.resize(miejsca);
    }
    czasy_[static_cast<std::size_t>(iloscCzasow_)] = czasKlikniecia_;
    interwaly_[static_cast<std::size_t>(iloscCzasow_)] = interwal_;
    ++iloscCzasow_;
    return start ? Nacisniecie::Start : Nacisniecie::Miedzyczas;
}

void Pomiar::Zatrzymaj() {
    czasPoprzedni_ = 0;
    czasStartu_ = 0;
    czasOstatni_ = 0;
    zatrzymany_ = true;
    pomiarTrwa_ = false;
}

void Pomiar::Wyczysc() {
    Zatrzymaj();
    iloscCzasow_ = 0;
    czasy_ = std::vector<float>(PoczatkowaIloscMiejsc);
    interwaly_ = std::vector<float>(PoczatkowaIloscMiejsc);
}

float Pomiar::CzasOdStartu() const {
    return roznica(czytaj(), czasStartu_);
}

} // namespace czasomer
