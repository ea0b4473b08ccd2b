/*
 * Checks the reading of start lists from CSV bytes or pasted text, and the writing of them. Most
 * inputs sit in a table of cases that one parameterized test runs through the reader, comparing
 * the competitors, the extra columns and the remarks about rows or values it could not take. Two
 * further tests write a list and read it back, and read ten thousand rows.
 */
#include "export/kodowanie.h"
#include "export/lista_startowa_csv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace czasomer;

namespace {

// The defaults are what the reader gives when a column is missing or its cell is empty: one lap,
// no extra texts and no status. Cases name just the values that differ.
struct Oczekiwany {
    std::uint32_t numer;
    std::string nazwisko;
    std::string kategoria;
    std::uint32_t okrazenia = 1;
    std::vector<std::string> dodatkowe = {};
    Status status = Status::Brak;
};

struct Przypadek {
    const char* nazwa;
    std::string bajty;
    std::vector<Oczekiwany> zawodnicy;
    std::vector<std::string> kolumny = {};
    std::vector<std::string> uwagi = {};
    // GoogleTest finds this by argument-dependent lookup and prints the case's name in place of
    // its raw bytes.
    friend void PrintTo(const Przypadek& p, std::ostream* os) { *os << p.nazwa; }
};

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
    };
}

} // namespace

class CzytajListe : public ::testing::TestWithParam<Przypadek> {};

TEST_P(CzytajListe, ReadsTheCompetitorsAndTellsWhatItPassedOver) {
    const Przypadek& p = GetParam();
    const OdczytListy o = czytajListeStartowa(p.bajty);
    // Has to be an ASSERT: the loop indexes both lists by the expected size, and a shorter result
    // would be read past its end.
    ASSERT_EQ(o.lista.zawodnicy().size(), p.zawodnicy.size());
    for (std::size_t i = 0; i < p.zawodnicy.size(); ++i) {
        const Zawodnik& z = o.lista.zawodnicy()[i];
        const Oczekiwany& e = p.zawodnicy[i];
        EXPECT_EQ(z.numer, e.numer) << i;
        EXPECT_EQ(z.nazwisko, e.nazwisko) << i;
        EXPECT_EQ(z.kategoria, e.kategoria) << i;
        EXPECT_EQ(z.okrazenia, e.okrazenia) << i;
        EXPECT_EQ(z.dodatkowe, e.dodatkowe) << i;
        EXPECT_EQ(z.status, e.status) << i;
    }
    EXPECT_EQ(o.lista.dodatkoweKolumny(), p.kolumny);
    EXPECT_EQ(o.uwagi, p.uwagi);
}

// The case names become parts of the test names, so they must be unique and hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(ListaStartowa, CzytajListe, ::testing::ValuesIn(przypadki()),
                         [](const auto& p) { return std::string(p.param.nazwa); });

// What "Zapisz listę…" writes reads back as the same list, in either
// encoding's reader path, and a spreadsheet runs none of its texts.
TEST(ListaStartowaCsv, TheListWrittenReadsBackTheSame) {
    ListaStartowa lista;
    lista.ustawDodatkoweKolumny({"Klub", "=Uwagi"});
    ASSERT_EQ(lista.dodaj({1, "Żak; \"Józef\"", "M", 3, {"AZS", "-"}}), ListaStartowa::Blad::Brak);
    ASSERT_EQ(lista.dodaj({99999, "@Ewa", "=K", 1, {"", "+1"}}), ListaStartowa::Blad::Brak);
    // The Status column is written only once a competitor has a status, so this check must come
    // before ustawStatus.
    EXPECT_EQ(bajtyListyStartowej(lista).find("Status"), std::string::npos); // none has one
    ASSERT_TRUE(lista.ustawStatus(1, Status::NieWystartowal));
    const std::string bajty = bajtyListyStartowej(lista);
    EXPECT_EQ(bajty.substr(0, 3), "\xEF\xBB\xBF");
    // Reads as number, name, category, 1 lap, an empty first extra column, "+1" in the second and
    // an empty status. Texts starting with "@", "=", "+" or "-" get an apostrophe, which the
    // reader takes off again; otherwise the lists compared below would differ.
    EXPECT_NE(bajty.find("\r\n99999;'@Ewa;'=K;1;;'+1;\r\n"), std::string::npos) << bajty;
    EXPECT_NE(bajty.find(";AZS;'-;NS\r\n"), std::string::npos) << bajty;
    const OdczytListy o = czytajListeStartowa(bajty);
    EXPECT_TRUE(o.uwagi.empty());
    EXPECT_EQ(o.lista.zawodnicy(), lista.zawodnicy());
    EXPECT_EQ(o.lista.dodatkoweKolumny(), lista.dodatkoweKolumny());
}

TEST(ListaStartowaCsv, TenThousandRowsAreRead) {
    std::string t = "Nr;Nazwisko i imię;Kategoria\n";
    for (int i = 1; i <= 10000; ++i) {
        t += std::to_string(i) + ";Zawodnik " + std::to_string(i) + ";K" + std::to_string(i % 8) +
             "\n";
    }
    const OdczytListy o = czytajListeStartowa(t);
    ASSERT_EQ(o.lista.zawodnicy().size(), 10000u);
    EXPECT_TRUE(o.uwagi.empty());
    EXPECT_EQ(o.lista.znajdz(7777)->nazwisko, "Zawodnik 7777");
    // i % 8 gives K0 to K7. The first row is K1 and K0 first comes with row 8, so K1 at the front
    // shows that categories keep their order of appearance and are not sorted.
    EXPECT_EQ(o.lista.kategorie().size(), 8u);
    EXPECT_EQ(o.lista.kategorie().front(), "K1");
}
