#pragma once

#include "core/lista_startowa.h"
#include "core/opcje.h"
#include "core/pomiar.h"

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace czasomer {

// The lines of a journal. A header "czasomer-dziennik 3", then
//   N <id> <time> <interval> <moment> <time µs> <start>   a record pressed
//   I <id> <time> <interval> <moment> <time µs> <start>   a record put back or
//                                changed: in its place among the identities,
//                                its note (if any) in a P line after it
//   U <id>                       the record deleted
//   P <id> <hex bytes>           the note of the record
//   Z                            the run stopped
//   W                            the store emptied
//   S <n>                        a save holding the store as the n-th numbered line left it
//   O <six 0/1 flags>            the column options, in the order of FlagiOpcji
//   F <hex bytes>                the save folder
//   C                            the run stopped goes on again
//   K <n>                        a CSV save holding the notes of the first n P lines
//   T <s>                        the target time in seconds; 0: none
//   R <id> <number>              the competitor number of the record; 0: none
//   B <id> <number>              the record is the late start of the competitor of
//                                that number; 0: none
//   M <id> <source>              where the record came from (core/zrodlo.h); 0: the window
//   Y <identity>                 a helper's action taken, by the identity its page gave it
//   A <id> <hex bytes>           the record is the start of these categories
//                                (a wave start), each but the last ended by 0x1F
//   L <hex name> <hex bytes>     the start list: the event's name, the list as CSV
//   H <hex bytes>                the start list's event's name
//   D <hex fields>               a competitor added at the end of the start list:
//                                number, name, category, laps and the values of the
//                                further columns, each but the last ended by 0x1F
//   E <number> <hex fields>      the start list's competitor of that number is now this one
//   X <number>                   the start list's competitor of that number removed
//   G <0/1>                      the results official ("Wyniki oficjalne") or not; an
//                                L line leaves them not official
//   J <0/1> <n> <d> [<hex bytes>] the team scores: by places (0) or by time (1), n
//                                scorers and d displacers, the teams' column (none:
//                                the first known); an L line leaves the defaults
// each followed by " #" and the line's FNV-1a checksum in 8 hex digits and a
// line end. The time of day and the interval are 32-bit floats as 8 hex
// digits, the monotonic moment in nanoseconds and the exact time of day in
// microseconds 16 hex digits each, the start 0 or 1; identities and counts
// are decimal. N, I and U lines are numbered together, in the order written.
// A line names its record by identity, never by place: a damaged line moves
// no other line's record.
// Version 2 named records by their place (I <i> <record>, U <i> <count>,
// P <i> <hex>) and wrote no identity; version 1 wrote a record's first two
// fields only. Both are read as well.
namespace wiersz {
std::string naglowek();
std::string rekord(float czasDnia, float interwal, const SzczegolyRekordu& s);
std::string zatrzymanie();
std::string wyczyszczenie();
std::string zapis(std::uint64_t numer);
std::string opcje(const OpcjeZapisu& o);
std::string folder(const std::string& sciezka);
std::string wstawienie(const Rekord& r);
std::string usuniecie(std::uint64_t id);
std::string opis(std::uint64_t id, const std::string& tekst);
std::string wznowienie();
std::string zapisCsv(std::uint64_t opisow);
std::string cel(std::optional<std::int32_t> sekund);
std::string numer(std::uint64_t id, std::uint32_t numer);
std::string spozniony(std::uint64_t id, std::uint32_t numer);
std::string fala(std::uint64_t id, const std::vector<std::string>& kategorie);
std::string zrodlo(std::uint64_t id, std::uint32_t zrodlo);
std::string pomocnik(const std::string& id);
std::string lista(const ListaStartowa& lista);
std::string oficjalne(bool oficjalne);
std::string druzyny(const ZasadyDruzyn& zasady);
// The lines of the whole list: its L line, its G line when official, and its
// J line when its team scores are not the defaults.
std::string listaCala(const ListaStartowa& lista);
// The lines that take the start list `przed` to `po`: those of the name and
// of the one competitor added, changed or removed when that is all that
// changed (with their status's line when it changed), the whole list's line
// otherwise; and the G line when the results became official or not, the J
// line when the team scores changed.
std::vector<std::string> zmianaListy(const ListaStartowa& przed, const ListaStartowa& po);
} // namespace wiersz

// What separates the categories in a wave start's line, and a competitor's fields.
inline constexpr char Rozdzielacz = '\x1f';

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
    std::optional<std::int32_t> czasDocelowy;
    ListaStartowa lista;
    bool jestLista = false;
    std::size_t niezapisane = 0;
    bool opisyNiezapisane = false;      // a note that no CSV saved since holds
    std::time_t zmieniony = 0;          // the file's last change
    std::size_t pominiete = 0;          // damaged lines and stretches passed over
    std::size_t bezZapisu = 0;          // intact lines about a record that is not there
    std::size_t bezZawodnika = 0;       // and about a competitor that is not, or is, on the list
    bool pusty = false;                 // not one whole line: nothing in it to keep
    std::vector<std::string> pomocnicy; // the helpers' identities taken, in order
    bool trwal = false; // the latest run was timed when the journal ended (no stop after it)
    std::string uwaga;  // what was refused or passed over, for the user
};

// Reads a journal. A torn last line (its program killed while writing: no
// line end, and nothing but the characters lines are made of) is dropped
// without a word. A line that fails its checksum, that no program writes, or
// any other unreadable stretch (the NUL bytes a file system leaves of a lost
// tail) is damage: passed over and counted, and every other line is read, in
// order. A line about a record that is not there (its own line was damaged)
// is passed over alone and counted, and so is one that adds a competitor
// whose number is taken or changes one who is not on the list. Values are
// brought into what the program can have made: moments never go back within
// a run nor leave Pomiar::NajdluzszyPrzebiegNs, and records past the 32,767
// that the store holds are passed over. uwaga says, in Polish, what was
// passed over or why the file was refused. A journal of any length is read,
// a piece at a time.
OdczytDziennika czytajDziennik(const std::string& sciezka);
// The same, from an open file.
OdczytDziennika czytajDziennik(int fd);
// The same, from the journal's bytes.
OdczytDziennika czytajWiersze(std::string_view tekst);

} // namespace czasomer
