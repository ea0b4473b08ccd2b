#include "core/lista_startowa.h"

#include <gtest/gtest.h>

using namespace czasomer;
using Blad = ListaStartowa::Blad;

// Numbers stay whole, in range and unique through adding, changing and
// removing, and each is found on its competitor.
TEST(ListaStartowa, NumbersStayUniqueAndAreFoundThroughEveryChange) {
    ListaStartowa l;
    EXPECT_EQ(l.dodaj({1, "A", "M"}), Blad::Brak);
    EXPECT_EQ(l.dodaj({2, "B", "K"}), Blad::Brak);
    EXPECT_EQ(l.dodaj({3, "C", "M"}), Blad::Brak);
    EXPECT_EQ(l.dodaj({2, "D", "M"}), Blad::ZajetyNumer);
    EXPECT_EQ(l.dodaj({0, "D", "M"}), Blad::ZlyNumer);
    EXPECT_EQ(l.dodaj({100000, "D", "M"}), Blad::ZlyNumer);
    EXPECT_EQ(l.dodaj({4, "D", "M", 0}), Blad::ZleOkrazenia);
    EXPECT_EQ(l.zmien(0, {3, "A", "M"}), Blad::ZajetyNumer);
    EXPECT_EQ(l.zmien(0, {1, "A2", "M"}), Blad::Brak); // its own number
    EXPECT_EQ(l.zmien(0, {10, "A3", "M"}), Blad::Brak);
    EXPECT_EQ(l.znajdz(1), nullptr);
    EXPECT_EQ(l.znajdz(10)->nazwisko, "A3");
    l.usun(1); // B
    EXPECT_EQ(l.znajdz(2), nullptr);
    EXPECT_EQ(l.znajdz(3)->nazwisko, "C");
    EXPECT_EQ(l.dodaj({2, "B again", "K"}), Blad::Brak);
    EXPECT_EQ(l.kategorie(), (std::vector<std::string>{"M", "K"}));
}

// Texts are one line of printable text, cut to their length, and every
// competitor has a value for each further column.
TEST(ListaStartowa, TextsAreOneLineAndFurtherValuesMatchTheColumns) {
    ListaStartowa l;
    l.ustawNazweZawodow("Bieg\nprzełajowy\x7f");
    EXPECT_EQ(l.nazwaZawodow(), "Bieg przełajowy"); // and without the space at its end
    ASSERT_EQ(l.dodaj({5, std::string(300, 'x') + "\r", "K\t1", 1, {"a", "b", "c"}}), Blad::Brak);
    const Zawodnik& z = *l.znajdz(5);
    EXPECT_EQ(z.nazwisko, std::string(ListaStartowa::NajdluzszePole, 'x'));
    EXPECT_EQ(z.kategoria, "K 1");
    EXPECT_TRUE(z.dodatkowe.empty());
    l.ustawDodatkoweKolumny({"Klub", "Rocznik"});
    EXPECT_EQ(l.znajdz(5)->dodatkowe, (std::vector<std::string>{"", ""}));
}
