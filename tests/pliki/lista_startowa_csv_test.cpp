/*
 * Feeds start lists to the reader as raw bytes and checks the competitors, the further columns and
 * the notices it returns. One table of cases covers encodings, separators, headers and bad rows,
 * all run by a single parameterised test. The remaining tests go the other way as well: a list
 * built in memory is written as CSV, and for the awkward lists also as a journal line, then read
 * back and compared. Limits, refused files and a large list have tests of their own. A notice
 * concerns something passed over or changed while the rest is read; blad is the reason a whole
 * file is refused.
 */
#include "dziennik/dziennik_wiersze.h"
#include "pliki/kodowanie.h"
#include "pliki/lista_startowa_csv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace czasomer;

namespace {

// One competitor as the reader should return it. The defaults stand for what a row leaves out, so
// a case spells out only what differs: {12, "Ścibor Ąna", "M"} expects 1 lap, no further values
// and no status, though the laps field in its row is empty.
struct Oczekiwany {
    std::uint32_t numer;
    std::string nazwisko;
    std::string kategoria;
    std::uint32_t okrazenia = 1;
    std::vector<std::string> dodatkowe = {};
    Status status = Status::Brak;
};

// One input file and all that reading it must give. Columns and notices default to empty, and they
// are compared even then, so a case that lists no notices also checks that none was given.
struct Przypadek {
    // Becomes part of the test's name, so it has to be unique and hold letters, digits or
    // underscores only.
    const char* nazwa;
    std::string bajty;
    std::vector<Oczekiwany> zawodnicy;
    std::vector<std::string> kolumny = {};
    std::vector<std::string> uwagi = {};
    // GoogleTest finds this friend by the argument's type and prints the case's name in place of a
    // dump of its bytes.
    friend void PrintTo(const Przypadek& p, std::ostream* os) { *os << p.nazwa; }
};

// The literals here are UTF-8, so a case in the other encoding has to be converted at run time.
// dopiszWindows1250 appends to the string it is given, hence the empty one to start from.
std::string w1250(std::string_view utf8) {
    std::string b;
    dopiszWindows1250(b, utf8);
    return b;
}

std::vector<Przypadek> przypadki() {
    return {
        {"Utf8WithBomAndSemicolons",
         "\xEF\xBB\xBFNr;Nazwisko i imię;Kategoria;Okrążenia\r\n"
         "7;Żółć Łucja;K;2\r\n12;Ścibor Ąna;M;\r\n",
         {{7, "Żółć Łucja", "K", 2}, {12, "Ścibor Ąna", "M"}}},
        {"Windows1250WithCommasAndEnglishHeaders",
         w1250("Bib,Name,Category,Laps\n3,Gęś Zdzisław,M,3\n"),
         {{3, "Gęś Zdzisław", "M", 3}}},
        {"PastedTabsWithoutAHeaderInColumnOrder",
         "5\tNowak Jan\tM\t1\n6\tKowalska Ewa\tK\n",
         {{5, "Nowak Jan", "M"}, {6, "Kowalska Ewa", "K"}}},
        {"HeadersWithoutCaseOrPolishLettersSeparateNamesAndFurtherColumns",
         "KLASA;  numer ; Nazwisko;IMIE;kategoria;okrazenia;Rocznik\n"
         "4b;9;Wiśniewska;Ola;K;1;2012\n",
         {{9, "Wiśniewska Ola", "K", 1, {"4b", "2012"}}},
         {"KLASA", "Rocznik"}},
        {"StartsOfTheirOwnUnderTheColumnsOneNameBadOnesTold",
         "Nr;Nazwisko i imię;Kategoria;Czas startu\n1;A;M;1:30\n2;B;M;0:30,5\n3;C;M;1:75\n4;D;M;\n",
         {{1, "A", "M", 1, {"1:30"}},
          {2, "B", "M", 1, {"0:30,5"}},
          {3, "C", "M", 1, {""}},
          {4, "D", "M", 1, {""}}},
         {"Start"},
         {"wiersz 4: zły start „1:75” (np. 1:30 albo 1:02:30,5); bez własnego startu"}},
        {"StartsAsTimesOfDay",
         "Nr;Nazwisko i imię;Kategoria;godzina startu\n1;A;M;10:00:30\n2;B;M;10:00\n",
         {{1, "A", "M", 1, {"10:00:30"}}, {2, "B", "M", 1, {""}}},
         {"Godzina startu"},
         {"wiersz 3: zły start „10:00” (godzina, np. 10:15:30); bez własnego startu"}},
        {"QuotedFieldsHoldSeparatorsQuotesAndLineEnds",
         "Nr;Zawodnik;Kategoria\n1;\"Kot; \"\"Mruczek\"\"\";A\n2;\"Dwa\nwiersze\";A\n;x;A\n",
         {{1, "Kot; \"Mruczek\"", "A"}, {2, "Dwa wiersze", "A"}},
         {},
         {"wiersz 5: brak numeru"}},
        {"BadRowsAreToldByTheirLinesAndTheRestIsRead",
         "nr;nazwisko;kategoria;okrążenia\n"
         "1;A;M\n;B;M\n0;C;M\nabc;D;M\n100000;E;M\n17;F;M;x\n1;G;M\n\n17;H;M\n1;I;M\n;J;M\n",
         {{1, "A", "M"}, {17, "F", "M"}},
         {},
         {"wiersze 3 i 12: brak numeru", "wiersz 4: zły numer „0”", "wiersz 5: zły numer „abc”",
          "wiersz 6: zły numer „100000”", "wiersz 7: zła liczba okrążeń „x”; przyjęto 1",
          "wiersze 2, 8 i 11: ten sam numer 1; zostawiono pierwszy",
          "wiersze 7 i 10: ten sam numer 17; zostawiono pierwszy"}},
        {"ControlCharactersAndFormulaApostrophesInTexts",
         "Nr;Nazwisko i imię;Kategoria\n8;'=Zgoda\x01"
         "Anna;'+K\n",
         {{8, "=Zgoda Anna", "+K"}}},
        {"StatusesInPolishOrEnglishAnOtherTextTold",
         "Nr;Nazwisko i imię;Kategoria;Status\n1;A;K;DSQ\n2;B;K;dnf\n3;C;K; ns \n4;D;K;\n"
         "5;E;K;chory\n",
         {{1, "A", "K", 1, {}, Status::Zdyskwalifikowany},
          {2, "B", "K", 1, {}, Status::NieUkonczyl},
          {3, "C", "K", 1, {}, Status::NieWystartowal},
          {4, "D", "K"},
          {5, "E", "K"}},
         {},
         {"wiersz 6: nieznany status „chory”; pominięto"}},
        // A header with commas in quotes keeps the semicolons its separators.
        {"TheSeparatorIsCountedOutsideQuotes",
         "Nr;Nazwisko i imię;Kategoria;\"Uwagi (alergie, leki, inne, brak)\"\n"
         "4;Nowak Ola;K;orzechy, mleko\n",
         {{4, "Nowak Ola", "K", 1, {"orzechy, mleko"}}},
         {"Uwagi (alergie, leki, inne, brak)"}},
        {"AUtf8FileWithOneWindows1250LineIsReadLineByLine",
         "Nr;Nazwisko i imię;Kategoria\n1;Żak Józef;M\n" + w1250("2;Łoś Żaneta;K\n") +
             "3;Gęś Ewa;K\n",
         {{1, "Żak Józef", "M"}, {2, "Łoś Żaneta", "K"}, {3, "Gęś Ewa", "K"}},
         {},
         {"wiersz 3: inne kodowanie niż w reszcie pliku; odczytano jako Windows-1250"}},
        {"AnUnterminatedQuoteEndsAtItsLineAndIsTold",
         "Nr;Nazwisko i imię;Kategoria\n1;\"Kot;A\n2;Pies;A\n",
         {{1, "\"Kot", "A"}, {2, "Pies", "A"}},
         {},
         {"wiersz 2: cudzysłów bez zamknięcia; odczytano do końca wiersza"}},
        {"AKnownColumnNamedTwiceIsToldAndItsSecondPassedOver",
         "Nr;Imię;Nazwisko;Imię;Status;Status\n1;Ola;Nowak;X;NS;DSQ\n",
         {{1, "Nowak Ola", "", 1, {}, Status::NieWystartowal}},
         {},
         {"wiersz 1: druga kolumna „Imię”; pominięto",
          "wiersz 1: druga kolumna „Status”; pominięto"}},
        {"ASchoolsHeadersTheClassIsTheCategoryAndLpIsPassedOver",
         "Lp.;Uczeń;Nr startowy;Klasa\n1;Nowak Jan;15;4a\n2;Lis Ewa;16;4b\n",
         {{15, "Nowak Jan", "4a"}, {16, "Lis Ewa", "4b"}}},
        {"NumerStartowyAndKat",
         "Numer startowy,Nazwisko i imię,Kat.\n3,Bąk Ida,K\n",
         {{3, "Bąk Ida", "K"}}},
        {"AHeaderWithoutANumberIsToldOnce",
         "Nazwisko;Imię;Kategoria\nNowak;Jan;M\nLis;Ewa;K\n",
         {},
         {},
         {"brak kolumny z numerem startowym (Nr)"}},
    };
}

} // namespace

// Adds nothing to the fixture; the type only ties the test below to its table of cases.
class CzytajListe : public ::testing::TestWithParam<Przypadek> {};

TEST_P(CzytajListe, ReadsTheCompetitorsAndTellsWhatItPassedOver) {
    const Przypadek& p = GetParam();
    const OdczytListy o = czytajListeStartowa(p.bajty);
    // Must stop the test on a difference, since the loop indexes the list read by the positions of
    // the expected one.
    ASSERT_EQ(o.lista.zawodnicy().size(), p.zawodnicy.size());
    for (std::size_t i = 0; i < p.zawodnicy.size(); ++i) {
        const Zawodnik& z = o.lista.zawodnicy()[i];
        const Oczekiwany& e = p.zawodnicy[i];
        EXPECT_EQ(z.numer, e.numer) << i;
        EXPECT_EQ(z.nazwisko, e.nazwisko) << i;
        EXPECT_EQ(z.kategoria, e.kategoria) << i;
        EXPECT_EQ(z.okrazenia, e.okrazenia) << i;
        // Further values stand in the order of the further columns, not of the file's columns:
        // "4b" and "2012" belong to KLASA and Rocznik, though the file has five known columns
        // between them.
        EXPECT_EQ(z.dodatkowe, e.dodatkowe) << i;
        EXPECT_EQ(z.status, e.status) << i;
    }
    EXPECT_EQ(o.lista.dodatkoweKolumny(), p.kolumny);
    EXPECT_EQ(o.uwagi, p.uwagi);
}

// The last argument names each run by its case instead of its index, as in
// ListaStartowa/CzytajListe.ReadsTheCompetitorsAndTellsWhatItPassedOver/NumerStartowyAndKat.
INSTANTIATE_TEST_SUITE_P(ListaStartowa, CzytajListe, ::testing::ValuesIn(przypadki()),
                         [](const auto& p) { return std::string(p.param.nazwa); });

// What "Zapisz listę…" writes reads back as the same list, in either
// encoding's reader path, and a spreadsheet runs none of its texts.
TEST(ListaStartowaCsv, TheListWrittenReadsBackTheSame) {
    ListaStartowa lista;
    lista.ustawDodatkoweKolumny({"Klub", "=Uwagi"});
    // The first competitor's name holds both the separator and quotes; the second brings "@", "="
    // and "+" at the start of a field, and an empty further value.
    ASSERT_EQ(lista.dodaj({1, "Żak; \"Józef\"", "M", 3, {"AZS", "-"}}), ListaStartowa::Blad::Brak);
    ASSERT_EQ(lista.dodaj({99999, "@Ewa", "=K", 1, {"", "+1"}}), ListaStartowa::Blad::Brak);
    EXPECT_EQ(bajtyListyStartowej(lista).find("Status"), std::string::npos); // none has one
    // One status is enough to add the column to every row. That is why the second competitor's
    // row, who has none, ends in an empty field: ";'+1;" and then the line end.
    ASSERT_TRUE(lista.ustawStatus(1, Status::NieWystartowal));
    const std::string bajty = bajtyListyStartowej(lista);
    EXPECT_EQ(bajty.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_NE(bajty.find("\r\n99999;'@Ewa;'=K;1;;'+1;\r\n"), std::string::npos) << bajty;
    EXPECT_NE(bajty.find(";AZS;'-;NS\r\n"), std::string::npos) << bajty;
    const OdczytListy o = czytajListeStartowa(bajty);
    EXPECT_TRUE(o.uwagi.empty());
    // The apostrophes put before "@Ewa", "=K", "+1" and "-" have to be gone again, or the lists
    // would differ here.
    EXPECT_EQ(o.lista.zawodnicy(), lista.zawodnicy());
    EXPECT_EQ(o.lista.dodatkoweKolumny(), lista.dodatkoweKolumny());
}

// Past 64 further columns and 200 characters a field, a file is told and
// not kept: 120,000 columns cost what 64 do.
TEST(ListaStartowaCsv, ColumnsAndFieldsBeyondTheLimitsAreToldNotKept) {
    std::string t = "Nr;Nazwisko i imię";
    // The header alone grows to 120,002 columns, while the only row has two fields, so the values
    // of the missing ones must not be needed.
    for (int k = 1; k <= 120000; ++k) {
        t += ";K" + std::to_string(k);
    }
    t += "\n1;" + std::string(250, 'x') + "\n";
    const OdczytListy o = czytajListeStartowa(t);
    ASSERT_EQ(o.lista.zawodnicy().size(), 1u);
    EXPECT_EQ(o.lista.dodatkoweKolumny().size(), NajwiecejKolumn);
    EXPECT_EQ(o.lista.zawodnicy()[0].nazwisko, std::string(200, 'x'));
    // The 119,936 columns past the limit give one notice between them, not one each. The 250
    // letters of the name give another, with the line they stand on.
    EXPECT_EQ(o.uwagi,
              (std::vector<std::string>{"kolumny po 64. dodatkowej pominięto",
                                        "wiersz 2: pole dłuższe niż 200 znaków; skrócono"}));
}

// What cannot be a list is refused whole, with the reason.
TEST(ListaStartowaCsv, Utf16AndBinaryFilesAreRefusedWithTheirReason) {
    // The strings are built with explicit lengths because they hold NUL bytes, at which a plain
    // literal would end. One literal is split before its "1", as "\01" would be read as a single
    // octal escape.
    const struct {
        const char* nazwa;
        std::string bajty;
        const char* blad;
    } przypadki[] = {
        {"UTF-16 LE with its mark", std::string("\xFF\xFEN\0r\0;\0", 8),
         "jest w UTF-16: zapisz go jako CSV w UTF-8"},
        {"UTF-16 BE without a mark",
         std::string("\0N\0r\0;\0"
                     "1\0;\0A",
                     12),
         "jest w UTF-16: zapisz go jako CSV w UTF-8"},
        {"binary", std::string("PK\x03\x04\x14\0\x06\0\x08\0\0\0!\0", 15),
         "nie jest listą w CSV ani arkuszem (.xlsx, .ods)"},
    };
    for (const auto& p : przypadki) {
        const OdczytListy o = czytajListeStartowa(p.bajty);
        // The reason starts with a verb, without naming the file, so whoever shows it has to put
        // the subject before it.
        EXPECT_EQ(o.blad, p.blad) << p.nazwa;
        EXPECT_TRUE(o.lista.pusta()) << p.nazwa;
    }
}

// Awkward lists, each written as "Zapisz listę…" and as the journal's line,
// read back the same.
TEST(ListaStartowaCsv, AwkwardListsReadBackTheSame) {
    // Builds a list from its columns and competitors. Every addition is checked, since a
    // competitor refused here would be absent from both sides of the later comparison and the case
    // would pass without testing him.
    const auto lista = [](std::vector<std::string> kolumny, std::vector<Zawodnik> zawodnicy) {
        ListaStartowa l;
        l.ustawDodatkoweKolumny(std::move(kolumny));
        for (Zawodnik& z : zawodnicy) {
            EXPECT_EQ(l.dodaj(std::move(z)), ListaStartowa::Blad::Brak);
        }
        return l;
    };
    std::vector<std::string> szescdziesiatCztery;
    std::vector<std::string> wartosci;
    for (int k = 1; k <= 64; ++k) {
        szescdziesiatCztery.push_back("Kolumna, " + std::to_string(k));
        // Odd columns get a text with a tab in it, even ones nothing. The 64th is even, so the row
        // also ends in an empty value, which must not be lost.
        wartosci.push_back(k % 2 ? "a\tb" : "");
    }
    // These names appear only in failure messages, so unlike those of the parameterised cases they
    // may hold spaces.
    const struct {
        const char* nazwa;
        ListaStartowa lista;
    } przypadki[] = {
        {"commas and tabs in headers",
         lista({"Uwagi (alergie, leki, inne)", "a\tb\tc\td"}, {{1, "A", "K", 1, {"x,y", "1\t2"}}})},
        {"apostrophes before formulas",
         lista({"'=Nagłówek", "''+drugi"}, {{2, "'=Kot", "''-M", 2, {"'@x", "'''=y"}}})},
        {"control characters and spaces",
         lista({"\x01Klasa\x02", "  "}, {{3, " Ala\r\nMa ", "\x7fK", 1, {"\x1b", " b "}}})},
        {"quotes and separators in every field",
         lista({"\"Klub\""}, {{4, "\"Kot\"; \"Mruczek\"", ";", 999, {"\"\"\""}}})},
        {"names of known columns as values",
         lista({"Rocznik"},
               {{5, "Nr", "Status", 1, {"Kategoria"}}, {6, "Lp.", "Imię", 1, {"Nr"}}})},
        {"statuses", lista({}, {{7, "A", "K", 1, {}, Status::NieUkonczyl},
                                {8, "B", "K", 1, {}, Status::Zdyskwalifikowany}})},
        {"the most columns and the longest fields",
         lista(szescdziesiatCztery,
               {{99999, std::string(200, 'z'), std::string(200, 'q'), 1, wartosci}})},
        {"a text that begins with a byte-order mark", lista({}, {{9,
                                                                  "\xEF\xBB\xBF"
                                                                  "Ala",
                                                                  "K"}})},
    };
    for (const auto& p : przypadki) {
        const std::string bajty = bajtyListyStartowej(p.lista);
        const OdczytListy o = czytajListeStartowa(bajty);
        EXPECT_TRUE(o.uwagi.empty()) << p.nazwa << ": " << (o.uwagi.empty() ? "" : o.uwagi[0]);
        // The comparison is with the list as it stores its texts, not with the literals above, so
        // any tidying done while the list was built does not count as a difference.
        EXPECT_EQ(o.lista.zawodnicy(), p.lista.zawodnicy()) << p.nazwa;
        EXPECT_EQ(o.lista.dodatkoweKolumny(), p.lista.dodatkoweKolumny()) << p.nazwa;
        // The journal's reader gets a header and the one line with the whole list, as it would at
        // the start of a journal. The lists are then compared whole, not by competitors and
        // columns alone.
        const OdczytDziennika d = czytajWiersze(wiersz::naglowek() + wiersz::listaCala(p.lista));
        EXPECT_TRUE(d.lista == p.lista) << p.nazwa;
    }
}

TEST(ListaStartowaCsv, TenThousandRowsAreRead) {
    std::string t = "Nr;Nazwisko i imię;Kategoria\n";
    for (int i = 1; i <= 10000; ++i) {
        // The remainder gives eight categories, K0 to K7, spread evenly over the rows.
        t += std::to_string(i) + ";Zawodnik " + std::to_string(i) + ";K" + std::to_string(i % 8) +
             "\n";
    }
    const OdczytListy o = czytajListeStartowa(t);
    ASSERT_EQ(o.lista.zawodnicy().size(), 10000u);
    EXPECT_TRUE(o.uwagi.empty());
    EXPECT_EQ(o.lista.znajdz(7777)->nazwisko, "Zawodnik 7777");
    EXPECT_EQ(o.lista.kategorie().size(), 8u);
    // Categories keep the order in which they first appear: row 1 brings K1, and K0 comes only
    // with row 8. Sorted by name, K0 would be first.
    EXPECT_EQ(o.lista.kategorie().front(), "K1");
}
