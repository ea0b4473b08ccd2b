#pragma once

#include "core/historia.h"

#include <string>
#include <string_view>
#include <vector>

namespace czasomer {

// Norms read from a CSV file.
struct OdczytNorm {
    std::vector<Norma> normy;
    // The rows passed over, in Polish: "wiersz 4: czas „8,x” nie jest czasem".
    std::vector<std::string> uwagi;
    // Why nothing could be read ("nie ma kolumny „Czas do”"); empty when read.
    std::string blad;
};

// Reads norms: UTF-8 (with or without a BOM) or Windows-1250; ";", "," or a
// tab between the fields, as a start list's file. The first row names the
// columns, in any letter case: "Kategoria" or "Płeć" (or both), "Rocznik" or
// "Wiek od" and "Wiek do", "Czas do" and "Ocena"; the last two are a must.
// "Czas do" is "m:ss" or "h:mm:ss", or seconds alone ("8,5"), with one digit
// of tenths or none. Empty rows are passed over unsaid; a row with a time or a
// year that does not read, or without a grade, is passed over and told.
OdczytNorm czytajNormy(std::string_view bajty);

} // namespace czasomer
