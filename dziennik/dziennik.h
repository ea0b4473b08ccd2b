#pragma once

#include "core/lista_startowa.h"
#include "core/opcje.h"
#include "core/pomiar.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace czasomer {

// The journal of one run of the program (its lines: dziennik_wiersze.h):
// every record, stop, clear, change of the options or of the save folder and
// every successful save. Lines are written by a thread of the journal's own,
// so that a press never waits for the disk, as soon as they are handed over:
// the file holds them should the program end. They are flushed to the disk
// with fdatasync at once too, unless a flush came less than Grupa before:
// then they wait for the end of that time, with the lines that follow, so
// that presses in quick succession share one flush. Each line is on the disk
// within Grupa and the disk's own time of its handing over.
// A write that fails (a full disk) is cut back off the file and tried again,
// with everything handed over since, when the next line comes: no line is
// lost while the program runs and no torn fragment is left between lines.
// The file stays locked (flock) while its program runs: a journal that can be
// locked belongs to a run that has ended. utworzDziennik (dziennik_folder.h)
// makes one.
class Dziennik {
public:
    static constexpr std::chrono::milliseconds Grupa{50};
    // What brings the lines written to the disk (fdatasync when not given):
    // 0, or -1 and errno.
    using Utrwalanie = std::function<int(int fd)>;

    // Takes an open, locked file with nothing in it, and writes its header.
    // `folder`, when given, is an open descriptor of the file's folder that
    // the journal takes over: the file is removed through it.
    Dziennik(int fd, std::string sciezka, int folder = -1, Utrwalanie utrwal = {},
             std::chrono::milliseconds grupa = Grupa);
    ~Dziennik(); // everything handed over is tried once more before it returns

    Dziennik(const Dziennik&) = delete;
    Dziennik& operator=(const Dziennik&) = delete;

    // A record appended; its note, if it has one, comes with opis().
    void rekord(float czasDnia, float interwal, const SzczegolyRekordu& s);
    // Mending, each record named by its identity: a record deleted, one put
    // back or changed (its note, if it has one, comes with opis()), a note, a
    // stopped run going on again.
    void usuniecie(std::uint64_t id);
    void wstawienie(const Rekord& r);
    void opis(std::uint64_t id, const std::string& tekst);
    void wznowienie();
    void zatrzymanie();
    void wyczyszczenie();
    void opcje(const OpcjeZapisu& o);
    void folder(const std::string& sciezka);
    void cel(std::optional<std::int32_t> sekund);
    // A record's competitor number, a late start's number and a wave
    // start's categories count as its notes do: a CSV save holds them.
    void numer(std::uint64_t id, std::uint32_t numer);
    void spozniony(std::uint64_t id, std::uint32_t numer);
    void fala(std::uint64_t id, const std::vector<std::string>& kategorie);
    // A record's source (core/zrodlo.h) counts as its notes do.
    void zrodlo(std::uint64_t id, std::uint32_t zrodlo);
    // A helper's action taken, by the identity its page gave it.
    void pomocnik(const std::string& id);
    // The start list: whole the first time, then by what changed since.
    void lista(const ListaStartowa& lista);
    // The lines handed over between zacznijRazem() and skonczRazem() go to
    // the file in one write: a program killed meanwhile leaves all of them or
    // none (a helper's record and its identity). Calls nest.
    void zacznijRazem();
    void skonczRazem();
    // How many records the journal has seen: what a save asked for now holds.
    std::uint64_t numer() const { return numer_; }
    void zapis(std::uint64_t numer);
    // How many notes the journal has seen: what a CSV save asked for now holds.
    std::uint64_t numerOpisu() const { return numerOpisu_; }
    void zapisCsv(std::uint64_t numerOpisu);
    // Changes of the store that no save holds: records, or notes that no CSV
    // save holds (czasy.txt has none).
    std::uint64_t niezapisane() const;

    // The errno of the latest write when it failed, 0 while the journal keeps up.
    int blad() const;
    // Called on the writing thread whenever blad() changes.
    void ustawBudzik(std::function<void()> budzik);
    // Brings every line handed over to the disk at once and waits until each
    // has been tried; false if one is not on the disk.
    bool oproznij();
    // Removes the file (when nothing in it needs keeping).
    void usun();
    const std::string& sciezka() const { return sciezka_; }

private:
    void dopisz(std::string linia);
    void pisz();
    // Writes what of `zalegle` is not in the file yet, after the good part of
    // the file, and with `utrwal` flushes it; the errno on failure, when the
    // lines written are cut back off.
    int sprobuj(const std::string& zalegle, bool utrwal);
    int cofnij(int kod);
    // With the lock held: the latest try's errno, 0 when it went well; those
    // who wait are woken, and the budzik is called, without the lock, when
    // the errno changed.
    void ustawBlad(std::unique_lock<std::mutex>& blokada, int kod);

    int fd_;
    std::string sciezka_;
    int folder_;
    Utrwalanie utrwal_;
    std::chrono::milliseconds grupa_;
    int razem_ = 0;
    std::string razemLinie_;
    std::uint64_t numer_ = 0;
    std::uint64_t numerWyczyszczenia_ = 0;
    std::uint64_t numerZapisu_ = 0;
    std::uint64_t numerOpisu_ = 0;
    std::uint64_t ostatniOpis_ = 0; // the latest note still in the store
    std::uint64_t numerZapisuCsv_ = 0;
    std::optional<ListaStartowa> lista_; // the start list as the lines leave it
    // The writing thread's own: the file's length up to its last whole line
    // on the disk, the bytes of the lines due written after it, and whether a
    // torn fragment could not be cut off after it.
    std::uint64_t dobre_ = 0;
    std::size_t zapisane_ = 0;
    bool nowaLinia_ = false;

    mutable std::mutex mutex_;
    std::condition_variable zmiana_;
    std::vector<std::string> kolejka_;
    std::uint64_t oddane_ = 0;      // lines handed over
    std::uint64_t rozpatrzone_ = 0; // lines tried at least once
    int czekajacy_ = 0;             // calls of oproznij() under way
    int blad_ = 0;
    std::function<void()> budzik_;
    bool koniec_ = false;
    std::thread watek_;
};

} // namespace czasomer
