#pragma once

#include "core/lista_startowa.h"
#include "pola_csv.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace czasomer {

// A start list read from a file or from rows pasted from a spreadsheet.
struct OdczytListy {
    ListaStartowa lista;
    // What was passed over or mended, in Polish, a line for each reason with
    // the rows it concerns ("wiersz 12: brak numeru", "wiersze 7 i 31: ten
    // sam numer 17; zostawiono pierwszy"); empty when every row was read.
    std::vector<std::string> uwagi;
    // Why nothing could be read at all, to follow the file's name ("jest w
    // UTF-16: zapisz go jako CSV w UTF-8"); empty when the bytes were read.
    std::string blad;
};

// The largest start list file read, in bytes.
inline constexpr std::size_t NajwiekszaListaStartowa = 16u << 20;
// The most further columns a list keeps; a file's columns beyond are told.
inline constexpr std::size_t NajwiecejKolumn = 64;

// The rows of a table (a sheet of a spreadsheet, or CSV), each with the line
// it came from, read as a start list by the rules of czytajListeStartowa.
OdczytListy listaZWierszy(std::vector<WierszCsv> wiersze);

// Reads a start list from CSV bytes: UTF-8 (with or without a BOM) or, when
// no line is UTF-8 beyond ASCII, Windows-1250; in a UTF-8 file, a line that
// is not UTF-8 is read as Windows-1250 and told. UTF-16 and bytes that are no
// text are refused (blad). Fields separated by ";", "," or a tab, whichever
// the first row has most of outside quotes; quoted as RFC 4180, a quote that
// nothing closes told and read as plain text to its line's end. A first row
// that names a column (nr, numer, nr startowy, numer startowy, bib, no /
// nazwisko, imię, zawodnik, uczeń, name / kategoria, kat., category / klasa,
// the category where no other column is / okrążenia, laps / status; "Lp."
// is passed over; in any case and with or without Polish letters) is the
// header, and its other columns are the list's further columns, at most
// NajwiecejKolumn; a known column named twice is told and passed over the
// second time. Without a header, the columns are Nr, Nazwisko i imię,
// Kategoria, Okrążenia in that order; a header without a number column is
// told once. Separate "Nazwisko" and "Imię" columns make one name. Empty rows
// are passed over unsaid; a row without a number or with a number that is
// not 1..99999, and the later rows with a number taken, are passed over and
// told; a bad lap count is told and taken as 1; a field longer than
// ListaStartowa::NajdluzszePole characters is told and cut. A column
// "Status" gives competitors their status (NU, DSQ, NS, or in English DNF,
// DSQ, DNS); another text there is told and passed over. What
// bajtyListyStartowej writes reads back as the same list.
OdczytListy czytajListeStartowa(std::string_view bajty);

// The list as the CSV that czytajListeStartowa reads back: UTF-8 with a BOM,
// ";" between the fields, CR LF, the header row "Nr;Nazwisko i imię;
// Kategoria;Okrążenia", the further columns and "Status" when a competitor
// has one; a field that holds any of the separators is quoted, and a text
// that would start a formula gets a leading apostrophe, which the reader
// takes off.
std::string bajtyListyStartowej(const ListaStartowa& lista);

} // namespace czasomer
