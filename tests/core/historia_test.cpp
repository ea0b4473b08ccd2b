/*
 * Tests how a competitor is recognised between events, how a time compares with earlier ones, and
 * which grade the norms give it. Start lists built by lista feed the identity and grade tests,
 * while the record tests build RekordyHistorii from the fixed sessions of historia. Identities and
 * records are checked from tables: a struct describes a case, a fixture takes it as its parameter
 * and an instantiation supplies the values. A smaller time is the better one throughout.
 */
#include "core/historia.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace czasomer {

namespace {

// A list of these further columns and competitors (number, name, category, further values).
ListaStartowa
lista(std::vector<std::string> kolumny,
      std::vector<std::tuple<std::uint32_t, std::string, std::string, std::vector<std::string>>>
          zawodnicy) {
    ListaStartowa l;
    // The columns must be set before anyone is added: a list drops further values for which it has
    // no column, and the identities would then lose their Id or year of birth.
    l.ustawDodatkoweKolumny(std::move(kolumny));
    for (auto& [numer, nazwisko, kategoria, dodatkowe] : zawodnicy) {
        // The result of dodaj is not looked at, so the numbers passed in must be in range and
        // distinct, or a competitor is missing from the list.
        l.dodaj({numer, nazwisko, kategoria, 1, dodatkowe});
    }
    return l;
}

struct PrzypadekTozsamosci {
    const char* opis;
    ListaStartowa lista;
    std::vector<std::string> tozsamosci; // in the list's order
    std::vector<std::uint32_t> wspolne;
    // GoogleTest finds this by its name and prints the description for a failed case instead of
    // the struct's raw bytes.
    friend void PrintTo(const PrzypadekTozsamosci& p, std::ostream* os) { *os << p.opis; }
};

class Tozsamosci : public testing::TestWithParam<PrzypadekTozsamosci> {};

TEST_P(Tozsamosci, TellWhoIsWhoAndWhoCannotBeTold) {
    const PrzypadekTozsamosci& p = GetParam();
    std::vector<std::string> t;
    for (const Zawodnik& z : p.lista.zawodnicy()) {
        t.push_back(tozsamoscHistorii(z, p.lista));
    }
    EXPECT_EQ(t, p.tozsamosci);
    EXPECT_EQ(wspolneTozsamosci(p.lista), p.wspolne);
    // The message must be empty exactly when nobody shares an identity.
    EXPECT_EQ(opisWspolnychTozsamosci(p.lista).empty(), p.wspolne.empty());
}

// The identity starts with the kind of key it was made from, so an Id cannot be mistaken for a
// name. Where there is an Id column, a competitor without a value there gets no identity, even
// with a name and category to go by. Evening out covers Polish letters as well: " ŻAK ŁUCJA " and
// "Żak  Łucja", both of 2012, become "rocznik 2012 żak łucja", so 1 and 3 are reported as shared.
INSTANTIATE_TEST_SUITE_P(
    Historia, Tozsamosci,
    testing::Values(
        PrzypadekTozsamosci{"the column Id, whatever its case; none without a value",
                            lista({"Klasa", "ID"}, {{1, "Nowak Jan", "M", {"4a", "P-17"}},
                                                    {2, "Nowak Jan", "M", {"4b", "p-18"}},
                                                    {3, "Lis Ewa", "K", {"4a", ""}}}),
                            {"id p-17", "id p-18", ""},
                            {}},
        PrzypadekTozsamosci{
            "the name with the year of birth; spaces and case evened out",
            lista({"Rocznik"}, {{1, "Żak  Łucja", "K", {"2012"}},
                                {2, "żak łucja", "K", {"2013"}},
                                {3, " ŻAK ŁUCJA ", "K", {"2012"}}}),
            {"rocznik 2012 żak łucja", "rocznik 2013 żak łucja", "rocznik 2012 żak łucja"},
            {1, 3}},
        PrzypadekTozsamosci{"the name with the category",
                            lista({}, {{1, "Nowak Jan", "Chłopcy", {}},
                                       {2, "Nowak Jan", "Dziewczęta", {}},
                                       {3, "Nowak Jan", "CHŁOPCY", {}},
                                       {4, "", "Chłopcy", {}}}),
                            {"kategoria chłopcy nowak jan", "kategoria dziewczęta nowak jan",
                             "kategoria chłopcy nowak jan", ""},
                            {1, 3}}));

// A plain test may bear the fixture's name, because the parameterised cases are registered under
// Historia/Tozsamosci. Number 9 has two spaces in the name and still counts with 3 and 7.
TEST(Tozsamosci, TheMessageNamesEachCompetitorWhoShares) {
    const ListaStartowa l = lista({}, {{3, "Nowak Jan", "M", {}},
                                       {5, "Lis Ewa", "K", {}},
                                       {7, "Nowak Jan", "M", {}},
                                       {9, "Nowak  Jan", "M", {}}});
    EXPECT_EQ(opisWspolnychTozsamosci(l), "Zawodnicy 3, 7 i 9 mają tę samą tożsamość i nie "
                                          "dostaną historii. Rozróżni ich kolumna „Id”.");
}

// A hand-made history: three sessions of "Bieg na 60 m", one of another name,
// one without a name, one dated after the event compared.
std::vector<ZawodyHistorii> historia() {
    // The record cases are worked from these numbers, so changing one means working them again.
    // Before 2026-09-28 "a" has 95, 98 and 97 under "Bieg na 60 m": the best is 95 and the
    // previous 97. The 80 of December is later and must not count.
    return {
        {1, "k1", "Bieg na 60 m", "2026-09-07", {{"a", 95}, {"b", 102}, {"c", std::nullopt}}},
        {2, "k2", "Bieg na 60 m", "2026-09-14", {{"a", 98}, {"b", 99}}},
        {3, "k3", "Test Coopera", "2026-09-15", {{"a", 10}, {"b", 10}}},
        {4, "k4", "Bieg na 60 m", "2026-09-21", {{"a", 97}, {"c", 110}}},
        {5, "k5", "", "2026-09-22", {{"a", 50}}},
        {6, "k6", "Bieg na 60 m", "2026-12-01", {{"a", 80}}},
    };
}

struct PrzypadekRekordu {
    const char* opis;
    std::string nazwa;
    // The session to leave out, by the first number of its row in historia. Without session 4, the
    // previous time of "a" is 98 instead of 97.
    std::optional<std::int64_t> pomin;
    std::string tozsamosc;
    std::optional<std::int64_t> czas;
    // The best earlier time, the previous one, and whether this time beats the best; left empty
    // when there is nothing earlier.
    Porownanie oczekiwane;
    friend void PrintTo(const PrzypadekRekordu& p, std::ostream* os) { *os << p.opis; }
};

class Rekordy : public testing::TestWithParam<PrzypadekRekordu> {};

TEST_P(Rekordy, TheBestEarlierTimeThePreviousAndWhetherThisBeatsIt) {
    const PrzypadekRekordu& p = GetParam();
    const RekordyHistorii r(historia(), p.nazwa, "2026-09-28", p.pomin);
    EXPECT_EQ(r.porownaj(p.tozsamosc, p.czas), p.oczekiwane);
}

// A record must be beaten, not equalled: against 95, a time of 94 is marked and 95 is not. For "c"
// the first session has a status without a time, so 110 is both the best and the previous, and 105
// beats it.
INSTANTIATE_TEST_SUITE_P(
    Historia, Rekordy,
    testing::Values(
        PrzypadekRekordu{
            "a better time: a new record", "Bieg na 60 m", {}, "a", 94, {95, 97, true}},
        PrzypadekRekordu{
            "the record equalled is no new one", "Bieg na 60 m", {}, "a", 95, {95, 97, false}},
        PrzypadekRekordu{
            "no time: no mark", "Bieg na 60 m", {}, "b", std::nullopt, {99, 99, false}},
        PrzypadekRekordu{
            "a status earlier is no time", "Bieg na 60 m", {}, "c", 105, {110, 110, true}},
        PrzypadekRekordu{"a first time beats nothing", "Bieg na 60 m", {}, "d", 120, {}},
        PrzypadekRekordu{"the event itself saved before is left out",
                         "Bieg na 60 m",
                         4,
                         "a",
                         96,
                         {95, 98, false}},
        PrzypadekRekordu{
            "another name is another discipline", "Test Coopera", {}, "a", 9, {10, 10, true}},
        PrzypadekRekordu{"no name goes with no name", "", {}, "a", 60, {50, 50, false}},
        PrzypadekRekordu{"no identity, no history", "Bieg na 60 m", {}, "", 10, {}}));

TEST(Oceny, AtAndAroundEachBoundForWhomTheNormsCover) {
    const ListaStartowa l = lista({"Płeć", "Rocznik"}, {{1, "Lis Ewa", "4a", {"K", "2014"}},
                                                        {2, "Nowak Jan", "4a", {"M", "2014"}},
                                                        {3, "Kos Ola", "4a", {"K", "2010"}},
                                                        {4, "Bez Roku", "4a", {"K", ""}}});
    // The girls' norms go by age, both ends included: in 2026 a girl born in 2014 is 12 and
    // covered, one born in 2010 is 16 and not. The boys' norm goes by year of birth instead.
    // Bounds rise as grades fall, so 96 misses 95 but is within 105 and gets "4".
    const std::vector<Norma> normy = {
        {"", "K", {}, 11, 12, 95, "5"},
        {"", "K", {}, 11, 12, 105, "4"},
        {"", "K", {}, 11, 12, 120, "3"},
        {"", "M", 2014, {}, {}, 90, "5"},
    };
    const auto jaka = [&](std::uint32_t numer, std::int64_t d) {
        // The number must be in the list, since znajdz gives a null pointer for an unknown one.
        return ocena(normy, *l.znajdz(numer), l, 2026, d);
    };
    EXPECT_EQ(jaka(1, 94), "5");
    EXPECT_EQ(jaka(1, 95), "5"); // at the bound: its grade
    EXPECT_EQ(jaka(1, 96), "4");
    EXPECT_EQ(jaka(1, 105), "4");
    EXPECT_EQ(jaka(1, 120), "3");
    EXPECT_EQ(jaka(1, 121), std::nullopt); // past every bound
    EXPECT_EQ(jaka(2, 90), "5");
    EXPECT_EQ(jaka(2, 91), std::nullopt);
    EXPECT_EQ(jaka(3, 90), std::nullopt); // 16 years old: no norm covers her
    EXPECT_EQ(jaka(4, 90), std::nullopt); // no year of birth, no age
    // A norm with just a category covers its competitors whatever their sex or age, and "4A"
    // matches "4a".
    const std::vector<Norma> wedlugKategorii = {{"4A", "", {}, {}, {}, 100, "dobry"}};
    EXPECT_EQ(ocena(wedlugKategorii, *l.znajdz(2), l, 2026, 100), "dobry");
}

} // namespace

} // namespace czasomer
