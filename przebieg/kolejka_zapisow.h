#pragma once

#include "pliki/zapis_pliku.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace czasomer {

enum class RodzajZapisu {
    PlikCzasow, // czasy.txt
    Csv,
};

// One save the user asked for: the file's bytes as they were at that moment.
struct ZlecenieZapisu {
    RodzajZapisu rodzaj = RodzajZapisu::PlikCzasow;
    std::string sciezka;
    std::string bajty;
    // The journal's count at the request: the records that czasy.txt holds,
    // or the notes that a CSV file holds.
    std::optional<std::uint64_t> obejmuje;
};

struct WykonanyZapis {
    RodzajZapisu rodzaj = RodzajZapisu::PlikCzasow;
    std::string sciezka;
    std::optional<std::uint64_t> obejmuje;
    WynikZapisu wynik;
};

// The saves asked for, written one after another in the order they were asked
// for by a thread of the queue's own, so that the window works on meanwhile.
// No request is replaced or merged: each ends in its own result.
class KolejkaZapisow {

public:
    using Zapisujacy = std::function<WynikZapisu(const std::string&, std::string_view)>;
    // `budzik` is called on the writing thread whenever a result is ready to be
    // taken with odbierz().
    explicit KolejkaZapisow(Zapisujacy zapisujacy = zapiszAtomowo,
                            std::function<void()> budzik = {});
    // Every request is written before it returns, unless the writing takes
    // longer than NaKoniec (a hung network folder): the thread is then left to
    // finish, or to end with the process.
    ~KolejkaZapisow();
    static constexpr std::chrono::seconds NaKoniec{5};

    KolejkaZapisow(const KolejkaZapisow&) = delete;
    KolejkaZapisow& operator=(const KolejkaZapisow&) = delete;

    void ustawBudzik(std::function<void()> budzik);
    void zlec(ZlecenieZapisu zlecenie);
    // The results ready so far, in the order of the requests.
    std::vector<WykonanyZapis> odbierz();
    // Waits until every request asked for so far has its result, or at most
    // `najdluzej`; false when that was not enough.
    bool dokoncz(std::chrono::milliseconds najdluzej = std::chrono::hours(24 * 365));

private:
    // Shared with the writing thread, which may outlive the queue.
    struct Stan {
        Zapisujacy zapisujacy;
        std::function<void()> budzik;
        std::mutex mutex;
        std::condition_variable zmiana;
        std::deque<ZlecenieZapisu> czekajace;
        std::vector<WykonanyZapis> wykonane;
        bool pisze = false;
        bool koniec = false;
    };
    static void pracuj(const std::shared_ptr<Stan>& stan);

    std::shared_ptr<Stan> stan_;
    bool czekanoNaDarmo_ = false;
    std::thread watek_;
};

} // namespace czasomer
