#pragma once

#include "zegar.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace czasomer {

// What one press of the start/record button did.
enum class Nacisniecie {
    Start,      // started a run
    Miedzyczas, // recorded a split
    Pominiete,  // the store is full: nothing changed
};

// What a record knows besides the 32-bit time of day and interval that the
// list and the times file show: exact values for the texts that want them.
struct SzczegolyRekordu {
    std::int64_t chwilaNs = 0;   // its moment on the monotonic clock
    std::int64_t czasDniaUs = 0; // the wall clock's local time of day, in microseconds
    bool start = false;          // the press started a run
    std::string opis = {};       // the user's note on it, one line of UTF-8
    // Its identity, unique for as long as the program runs and kept by a
    // journal and a restore: the store holds its records in the order of it.
    std::uint64_t id = 0;
    // The number of the competitor it is a lap of; 0 for none.
    std::uint32_t numer = 0;
    // The categories whose start it is (a wave start); none for any other press.
    std::vector<std::string> fala = {};
    // The number of the competitor whose start it is, late (a late start:
    // their time counts from it, not from their start planned); 0 for none.
    std::uint32_t spozniony = 0;
    // Where it came from (core/zrodlo.h): the window, a command, a helper.
    std::uint32_t zrodlo = 0;

    bool operator==(const SzczegolyRekordu&) const = default;
};

// One record whole: the 32-bit values shown and what the record knows besides.
struct Rekord {
    float czas = 0;
    float interwal = 0;
    SzczegolyRekordu szczegoly;

    bool operator==(const Rekord&) const = default;
};

// The state of the run besides its records: what a change taken back puts back.
struct StanPomiaru {
    float czasStartu = 0;
    float czasPoprzedni = 0;
    float interwal = 0;
    float czasOstatni = 0;
    float czasKlikniecia = 0;
    bool pomiarTrwa = false;
    Chwila chwilaStartu{};
    Chwila chwilaOstatnia{};

    bool operator==(const StanPomiaru&) const = default;
};

// The stopwatch: the state of the current run and the record store that every
// press appends to. Times are seconds since local midnight as the wall clock
// shows them; intervals and the elapsed time are seconds of the monotonic
// clock, so that no midnight, daylight-saving change or clock step bends them.
class Pomiar {
public:
    static constexpr std::int16_t NajwiekszaIloscCzasow = 32767;
    // The latest monotonic moment and the longest run that a store put back
    // may hold, in nanoseconds (146 years since the boot, ten years): within
    // them no interval, time since the start or statistic overflows.
    static constexpr std::int64_t NajpozniejszaChwilaNs = std::int64_t(1) << 62;
    static constexpr std::int64_t NajdluzszyPrzebiegNs = 10 * 366 * 86'400'000'000'000LL;
    static constexpr std::size_t PoczatkowaIloscMiejsc = 6;

    explicit Pomiar(ZrodloCzasu zrodlo = odczytZegarow);

    // One press. With the timestamp of the input event that caused it, the
    // press counts at the event's moment; without one, or with one that does
    // not fit the clock, at the moment of the call.
    Nacisniecie StartZapis(std::optional<ZnacznikZdarzenia> znacznik = std::nullopt);
    // A press sent from another process, at the moment it read there.
    Nacisniecie StartZapis(ChwilaPolecenia polecenie);
    // A split recorded at `chwila`, a moment already past on the monotonic
    // clock (one sent from a helper's page) read at `teraz`, in its place among the records
    // of the latest run, after any of the same moment: its time of day what
    // the wall clock showed then, and the next record's interval measured
    // from it. It takes a new identity and so does every record after it,
    // keeping the store in the order of identities. The run stays timed or
    // stopped as it was. Its place; -1 when the store is full, when there is
    // no run or when the latest began after `chwila`.
    std::int32_t Wstaw(Chwila chwila, const Odczyt& teraz);
    // Where Wstaw(chwila) would put its record; -1 where it would put none.
    std::int32_t MiejsceWstawienia(Chwila chwila) const;
    // A press at exactly `chwila` (not after `teraz`), as StartZapis makes it.
    Nacisniecie ZapisWChwili(Chwila chwila, const Odczyt& teraz);
    void Zatrzymaj();
    void Wyczysc();
    // Puts back a store kept elsewhere (a journal), stopped, with `interwal` as
    // the latest interval. At most NajwiekszaIloscCzasow records are taken;
    // their identities come with them, in rising order.
    void Przywroc(const std::vector<float>& czasy, const std::vector<float>& interwaly,
                  const std::vector<SzczegolyRekordu>& szczegoly, float interwal);
    // Replaces the `ile` records from `od` on with `nowe`; the state of the
    // run stays as it is.
    void Zamien(std::int32_t od, std::int32_t ile, const std::vector<Rekord>& nowe);
    // Deletes record i. Its interval joins the next record's, which measures
    // from the record before it; the next record starts the run when record i
    // did. The latest record deleted while a run is timed: the run goes on
    // from the record before it, or stops when that record started it.
    void Usun(std::int32_t i);
    Rekord RekordNr(std::int32_t i) const;
    std::vector<Rekord> Rekordy(std::int32_t od, std::int32_t ile) const;
    StanPomiaru Stan() const;
    void UstawStan(const StanPomiaru& stan);

    // Only meaningful while a run is timed.
    float CzasOdStartu() const { return CzasOdStartu(zrodlo_().monotoniczny); }
    float CzasOdStartu(Chwila teraz) const;
    // Elapsed seconds of the run with the monotonic clock's full precision.
    double SekundyOdStartu(Chwila teraz) const;
    Odczyt Teraz() const { return zrodlo_(); }

    float CzasStartu() const { return czasStartu_; }
    float CzasPoprzedni() const { return czasPoprzedni_; }
    float Interwal() const { return interwal_; }
    float CzasOstatni() const { return czasOstatni_; }
    float CzasKlikniecia() const { return czasKlikniecia_; }
    bool PomiarTrwa() const { return pomiarTrwa_; }
    // The next press starts a run.
    bool Zatrzymany() const { return !pomiarTrwa_; }
    std::int16_t IloscCzasow() const { return static_cast<std::int16_t>(szczegoly_.size()); }
    // Slots at IloscCzasow() and above hold no record.
    const std::vector<float>& Czasy() const { return czasy_; }
    const std::vector<float>& Interwaly() const { return interwaly_; }
    // One for each record, IloscCzasow() of them.
    const std::vector<SzczegolyRekordu>& Szczegoly() const { return szczegoly_; }
    // The exact seconds from the record before record i to it; 0 for a start.
    double SekundyMiedzyczasu(std::int32_t i) const;

private:
    // The press read at `teraz`, at the moment of its event where it has one.
    Nacisniecie zapisz(const Odczyt& teraz, std::optional<Chwila> zdarzenie);

    ZrodloCzasu zrodlo_;
    float czasStartu_ = 0;
    float czasPoprzedni_ = 0;
    float interwal_ = 0;
    float czasOstatni_ = 0;
    std::vector<float> czasy_;
    std::vector<float> interwaly_;
    std::vector<SzczegolyRekordu> szczegoly_;
    float czasKlikniecia_ = 0;
    bool pomiarTrwa_ = false;
    // The monotonic moments of the run's start press and of its latest press.
    Chwila chwilaStartu_{};
    Chwila chwilaOstatnia_{};
    // The identity of the next record pressed.
    std::uint64_t nastepnyId_ = 1;
};

} // namespace czasomer
