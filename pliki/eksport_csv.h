#pragma once

#include "core/lista_startowa.h"
#include "core/pomiar.h"
#include "core/ustawienia.h"

#include <string>

namespace czasomer {

// Every record of the store for a spreadsheet, whatever the columns of
// czasy.txt: the number, the time of day HH:MM:SS and its milliseconds, the
// interval and the time since the start of its run, both in seconds, all with
// the locale's decimal separator. The interval is the shortest text that reads
// back to its 32-bit float; the time of day and the time since the start are
// exact, to the millisecond. When a record has a note, a last column "Opis"
// holds the notes; a note that begins with "=", "+", "-", "@", a tab or a
// line end gets a leading apostrophe, so that a spreadsheet shows it as text
// and runs nothing.
//
// When a record has a competitor number, the columns "Numer", "Zawodnik" and
// "Kategoria" follow "Opis", the competitor's from `lista`; when a helper's
// page made a record, "Źródło" follows them: "klawiatura", "wiersz poleceń",
// "pomocnik 1".
//
// As CSV (RFC 4180, UTF-8, CR LF, a header row, fields quoted where needed):
// the fields are separated by ";" where the decimal separator is "," (what
// Polish spreadsheets expect), else by ",".
std::string bajtyCsv(const Pomiar& pomiar, const UstawieniaRegionalne& u,
                     const ListaStartowa* lista = nullptr);
// As tab-separated rows with the same header, for the clipboard.
std::string tabelaTsv(const Pomiar& pomiar, const UstawieniaRegionalne& u,
                      const ListaStartowa* lista = nullptr);

} // namespace czasomer
