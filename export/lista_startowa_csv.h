#pragma once

#include "core/lista_startowa.h"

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
};

// The largest start list file read, in bytes.
inline constexpr std::size_t NajwiekszaListaStartowa = 16u << 20;

// Reads a start list from CSV bytes: UTF-8 (with or without a BOM) or,
// when the bytes are not UTF-8, Windows-1250; fields separated by ";", ","
// or a tab, whichever the first row has most of; quoted as RFC 4180. A first
// row that names a column (nr, numer, bib, no / nazwisko, imię, zawodnik,
// name / kategoria, category / okrążenia, laps, in any case and with or
// without Polish letters) is the header, and its other columns are the
// list's further columns; without one, the columns are Nr, Nazwisko i imię,
// Kategoria, Okrążenia in that order. Separate "Nazwisko" and "Imię" columns
// make one name. Empty rows are passed over unsaid; a row without a number
// or with a number that is not 1..99999, and the later rows with a number
// taken, are passed over and told; a bad lap count is told and taken as 1.
// A column "Status" gives competitors their status (NU, DSQ, NS, or in
// English DNF, DSQ, DNS); another text there is told and passed over.
OdczytListy czytajListeStartowa(std::string_view bajty);

// The list as the CSV that czytajListeStartowa reads back: UTF-8 with a BOM,
// ";" between the fields, CR LF, the header row "Nr;Nazwisko i imię;
// Kategoria;Okrążenia", the further columns and "Status" when a competitor
// has one; a text that would start a
// formula gets a leading apostrophe, which the reader takes off.
std::string bajtyListyStartowej(const ListaStartowa& lista);

} // namespace czasomer
