#include "pliki/druzyny_csv.h"

#include <gtest/gtest.h>

namespace czasomer {

namespace {

Finiszer f(std::uint32_t numer, const char* druzyna, std::int64_t dziesiate) {
    return {numer, druzyna, dziesiate};
}

} // namespace

// Each category's teams in their order, by the results CSV's rules: the BOM,
// ";" where the decimal separator is ",", CR LF, a team that would start a
// formula with its apostrophe, an incomplete team without a place; the points
// by places, or the time as a spreadsheet reads it.
TEST(DruzynyCsv, EachCategorysTeamsAsASpreadsheetReadsThem) {
    ListaStartowa lista;
    lista.ustawNazweZawodow("Biegi przełajowe");
    ZasadyDruzyn z;
    z.punktujacych = 2;
    z.wypierajacych = 0;
    lista.ustawZasadyDruzyn(z);
    UstawieniaRegionalne u;
    u.separatorDziesietny = ",";
    const std::vector<std::vector<WynikDruzyny>> druzyny{
        punktacjaDruzyn({f(7, "SP 3", 1200), f(9, "=Orły", 1210), f(4, "SP 3", 1300),
                         f(2, "=Orły", 1400), f(5, "LO 1", 1500)},
                        z),
        punktacjaDruzyn({f(11, "SP 3", 900), f(12, "SP 3", 950)}, z),
    };
    const std::vector<std::string> kategorie{"Dziewczęta", "Chłopcy"};
    EXPECT_EQ(bajtyDruzyn(druzyny, kategorie, lista, u),
              "\xEF\xBB\xBF"
              "Biegi przełajowe;Wyniki nieoficjalne\r\n"
              "Miejsce;Drużyna;Kategoria;Punkty;Czas;Zawodnicy\r\n"
              "1;SP 3;Dziewczęta;4;;7 (1), 4 (3)\r\n"
              "2;'=Orły;Dziewczęta;6;;9 (2), 2 (4)\r\n"
              ";LO 1;Dziewczęta;;;5 (niepełna)\r\n"
              "1;SP 3;Chłopcy;3;;11 (1), 12 (2)\r\n");

    z.rodzaj = ZasadyDruzyn::Rodzaj::Czas;
    lista.ustawZasadyDruzyn(z);
    lista.ustawOficjalne(true);
    u.separatorDziesietny = ".";
    const std::vector<std::vector<WynikDruzyny>> czasem{
        punktacjaDruzyn({f(11, "SP 3", 900), f(12, "SP 3", 955)}, z)};
    EXPECT_EQ(bajtyDruzyn(czasem, {"Chłopcy"}, lista, u),
              "\xEF\xBB\xBF"
              "Biegi przełajowe,Wyniki oficjalne\r\n"
              "Miejsce,Drużyna,Kategoria,Punkty,Czas,Zawodnicy\r\n"
              "1,SP 3,Chłopcy,,0:03:05.5,\"11 (0:01:30.0), 12 (0:01:35.5)\"\r\n");
}

} // namespace czasomer
