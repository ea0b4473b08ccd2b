#pragma once

#include "core/opcje.h"
#include "core/pomiar.h"

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace czasomer {

// The lines of a journal. A header "czasomer-dziennik 2", then
//   N <time> <interval> <moment> <time µs> <start>   a record
//   Z                            the run stopped
//   W                            the store emptied
//   S <n>                        a save holding the store as the n-th numbered line left it
//   O <six 0/1 flags>            the column options, in the order of FlagiOpcji
//   F <hex bytes>                the save folder
//   I <i> <record>               a record put in at position i (fields as N)
//   U <i> <n>                    n records from position i deleted
//   P <i> <hex bytes>            the note of the record at position i
//   C                            the run stopped goes on again
//   K <n>                        a CSV save holding the notes of the first n P lines
// each followed by " #" and the line's FNV-1a checksum in 8 hex digits and a
// line end. The time of day and the interval are 32-bit floats as 8 hex
// digits, the monotonic moment in nanoseconds and the exact time of day in
// microseconds 16 hex digits each, the start 0 or 1; positions and counts are
// decimal. N, I and U lines are numbered together, in the order written. A journal of version 1
// has records of the first two fields only; it is read as well.
namespace wiersz {
std::string naglowek();
std::string rekord(float czasDnia, float interwal, const SzczegolyRekordu& s);
std::string zatrzymanie();
std::string wyczyszczenie();
std::string zapis(std::uint64_t numer);
std::string opcje(const OpcjeZapisu& o);
std::string folder(const std::string& sciezka);
std::string wstawienie(std::int32_t pozycja, const Rekord& r);
std::string usuniecie(std::int32_t od, std::int32_t ile);
std::string opis(std::int32_t i, const std::string& tekst);
std::string wznowienie();
std::string zapisCsv(std::uint64_t opisow);
} // namespace wiersz

// What a journal rebuilds: the record store, the latest interval, the options
// and the save folder, and how many of the records no save holds.
struct OdczytDziennika {
    bool przyjety = false; // false: not a journal, or unreadable; see uwaga
    std::vector<float> czasy;
    std::vector<float> interwaly;
    std::vector<SzczegolyRekordu> szczegoly;
    float interwal = 0;
    OpcjeZapisu opcje;
    std::string folder;
    bool jestFolder = false;
    std::size_t niezapisane = 0;
    bool opisyNiezapisane = false; // a note that no CSV saved since holds
    std::time_t zmieniony = 0;     // the file's last change
    std::size_t pominiete = 0;     // damaged lines passed over
    bool pusty = false;            // not one whole line: nothing in it to keep
    std::string uwaga;             // what was refused or passed over, for the user
};

// Reads a journal. A torn last line (its program killed while writing) is
// dropped without a word. A line that fails its checksum or that no program
// writes is passed over and counted, and every other line is read, in order;
// a value out of range is brought into range; records past the 32,767 that
// the store holds are passed over. uwaga says, in Polish, what was passed
// over or why the file was refused. Files larger than NajwiekszyDziennik are
// refused.
inline constexpr std::size_t NajwiekszyDziennik = 64u << 20;
OdczytDziennika czytajDziennik(const std::string& sciezka);
// The same, from an open file.
OdczytDziennika czytajDziennik(int fd);
// The same, from the journal's bytes.
OdczytDziennika czytajWiersze(std::string_view tekst);

} // namespace czasomer
