#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace czasomer {

// Appends one field of a CSV row (RFC 4180): quoted, with its quotes
// doubled, when it holds the separator, a quote, a line end or any of `takze`.
void dopiszPoleCsv(std::string& out, std::string_view pole, char separator,
                   std::string_view takze = {});

// A text cell as a spreadsheet shows it, never as a formula that it would
// run: one that begins with what starts a formula (or a tab or a line end,
// after which some spreadsheets look again) gets a leading apostrophe, and so
// does one whose own apostrophes stand before such a start, so that every
// text reads back as it was.
std::string tekstKomorki(std::string_view tekst);
// The text that tekstKomorki made the cell of.
std::string_view tekstZKomorki(std::string_view komorka);

// One row of a CSV text, with the line it begins on (the first is 1).
struct WierszCsv {
    std::size_t linia = 0;
    std::vector<std::string> pola;
    bool cudzyslowBezKonca = false; // a quote of this row that nothing closes
};
// The rows of a CSV text (RFC 4180): fields between separators; a quoted
// field may hold the separator, doubled quotes and line ends; a row ends at
// CR LF, LF or CR. A quote that nothing closes before the end of the text is
// no quote: its field is read as plain text to the end of its line, and the
// row says so.
std::vector<WierszCsv> wierszeCsv(std::string_view tekst, char separator);
// The separator of a CSV text: of tab, ";" and ",", the one its first row
// has most of outside quotes; ";" when it has none.
char separatorCsv(std::string_view tekst);

} // namespace czasomer
