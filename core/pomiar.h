#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace czasomer {

// Returns the local time of day in seconds since midnight.
using ZrodloCzasu = std::function<float()>;

// Reads the system clock as the local time of day, to the microsecond.
float lokalnyCzasDnia();

// What one press of the start/record button did.
enum class Nacisniecie {
    Start,      // started a run
    Miedzyczas, // recorded a split
    Pominiete,  // the store is full: nothing changed
};

// The stopwatch: the state of the current run and the record store that every
// press appends to. Times are seconds since local midnight; intervals are seconds.
class Pomiar {
public:
    static constexpr std::int16_t NajwiekszaIloscCzasow = 32767;
    static constexpr std::size_t PoczatkowaIloscMiejsc = 6;

    explicit Pomiar(ZrodloCzasu zrodlo = lokalnyCzasDnia);

    Nacisniecie StartZapis();
    void Zatrzymaj();
    void Wyczysc();
    // Only meaningful while a run is timed.
    float CzasOdStartu() const;

    float CzasStartu() const { return czasStartu_; }
    float CzasPoprzedni() const { return czasPoprzedni_; }
    float Interwal() const { return interwal_; }
    float CzasOstatni() const { return czasOstatni_; }
    float CzasKlikniecia() const { return czasKlikniecia_; }
    bool PomiarTrwa() const { return pomiarTrwa_; }
    bool Zatrzymany() const { return zatrzymany_; }
    std::int16_t IloscCzasow() const { return iloscCzasow_; }
    // Slots at IloscCzasow() and above hold no record.
    const std::vector<float>& Czasy() const { return czasy_; }
    const std::vector<float>& Interwaly() const { return interwaly_; }

private:
    float czytaj() const { return zrodlo_(); }

    ZrodloCzasu zrodlo_;
    float czasStartu_ = 0;
    float czasPoprzedni_ = 0;
    float interwal_ = 0;
    float czasOstatni_ = 0;
    std::vector<float> czasy_;
    std::vector<float> interwaly_;
    float czasKlikniecia_ = 0;
    bool pomiarTrwa_ = false;
    std::int16_t iloscCzasow_ = 0;
    bool zatrzymany_ = true;
};

} // namespace czasomer
