#include "core/wyniki.h"
#include "core/wyswietlacz.h"
#include "przebieg_testowy.h"
#include "siec/stan.h"

#include <functional>
#include <string>
#include <vector>

namespace czasomer {

namespace {

// Two categories; Bielska runs two laps.
ListaStartowa listaTestowa() {
    ListaStartowa l;
    l.dodaj({1, "Adamska Ala", "K"});
    l.dodaj({2, "Bielska Beata", "K", 2});
    l.dodaj({3, "Cichy Cezary", "M"});
    l.dodaj({4, "Dudek Dawid", "M"});
    l.dodaj({5, "Ek Ewa", "K"});
    l.dodaj({6, "Fik Franek", "M"});
    return l;
}

// The test list with a start column: `kolumna` ("Start" or "Godzina
// startu"), and the starts of the competitors numbered.
ListaStartowa zeStartami(const char* kolumna,
                         std::vector<std::pair<std::uint32_t, const char*>> starty) {
    ListaStartowa l = listaTestowa();
    l.ustawDodatkoweKolumny({kolumna});
    for (const auto& [numer, start] : starty) {
        for (std::size_t i = 0; i < l.zawodnicy().size(); ++i) {
            if (l.zawodnicy()[i].numer == numer) {
                Zawodnik z = l.zawodnicy()[i];
                z.dodatkowe = {start};
                l.zmien(i, z);
            }
        }
    }
    return l;
}

// A row as the results show it: "number place/place in category what" (a
// category's tab shows its own place alone),
// what being the time, the laps done and the time on the course, a status or
// "bez czasu", and the remark on a late start in brackets; a place without
// one is "-".
std::string wiersz(const Wyniki& w, const ListaStartowa& l, std::uint32_t i, bool ogolem) {
    const Wyniki::Wynik& x = w.wynik(i);
    const Zawodnik& z = l.zawodnicy()[i];
    const auto miejsce = [](std::uint32_t m) { return m ? std::to_string(m) : std::string("-"); };
    std::string t = std::to_string(z.numer) + ' ' +
                    (ogolem ? miejsce(x.miejsce) + '/' : std::string()) +
                    miejsce(x.miejsceWKategorii) + ' ';
    std::string czas = strCzasZawodnika(x.czasNs, testy::ustawieniaPolskie());
    if (const std::string u = tekstUwag(x, testy::ustawieniaPolskie()); !u.empty()) {
        (czas += " (") += u;
        czas += ')';
    }
    switch (x.grupa) {
    case Wyniki::Grupa::Ukonczyl:
        return t + czas;
    case Wyniki::Grupa::NaTrasie:
        return t + std::to_string(x.okrazen) + '/' + std::to_string(z.okrazenia) + ' ' + czas;
    case Wyniki::Grupa::BezCzasu:
        return t + "bez czasu";
    default:
        return t + std::string(skrotStatusu(z.status));
    }
}

// Every row of an order, and the tenths it is behind the first.
std::vector<std::string> wiersze(const Wyniki& w, const ListaStartowa& l, int kategoria) {
    std::vector<std::string> r;
    const auto pierwszy = w.czasPierwszego(kategoria);
    for (const std::uint32_t i : w.kolejnosc(kategoria)) {
        std::string t = wiersz(w, l, i, kategoria < 0);
        if (pierwszy && w.wynik(i).grupa == Wyniki::Grupa::Ukonczyl) {
            t += " +" + std::to_string(w.wynik(i).czasNs - *pierwszy);
        }
        r.push_back(t);
    }
    return r;
}

} // namespace

class Ranking;

namespace {

struct PrzypadekWynikow {
    const char* nazwa;
    std::function<void(Ranking&, Przebieg&)> kroki;
    std::vector<std::string> ogolem;
    std::vector<std::string> kobiety; // category K's tab
    friend void PrintTo(const PrzypadekWynikow& p, std::ostream* os) { *os << p.nazwa; }
};

} // namespace

class Ranking : public PrzebiegTest, public ::testing::WithParamInterface<PrzypadekWynikow> {
public:
    void nacisnij(Przebieg& p, double t) { PrzebiegTest::nacisnij(p, t, t); }
    // A number typed at t: the clock is read only for a press, when no record waits.
    void numer(Przebieg& p, std::uint32_t n, double t) {
        if (zapisOczekujacy(p.pomiar()) < 0) {
            zegar.odczyt(t, t);
        }
        p.numerNaMecie(n);
    }

    static Wyniki odNowa(const Przebieg& p) {
        Meta m;
        m.przelicz(p.pomiar(), p.lista());
        Wyniki w;
        w.przelicz(m, p.lista());
        return w;
    }
    static void sprawdz(const Wyniki& w, const Przebieg& p, const PrzypadekWynikow& c,
                        const char* gdzie) {
        const auto rows = [](const std::vector<std::string>& v) {
            std::vector<std::string> r;
            for (const std::string& s : v) {
                r.push_back(s.substr(0, s.find(" +")));
            }
            return r;
        };
        EXPECT_EQ(rows(wiersze(w, p.lista(), -1)), c.ogolem) << gdzie;
        EXPECT_EQ(rows(wiersze(w, p.lista(), 0)), c.kobiety) << gdzie;
    }
};

// Each case as it is played and read afresh; as the window follows it, each
// change read from the one before (the rows outside the range it gives
// unchanged); after its last change taken back and done again; and as a
// restore from the journal gives it back.
TEST_P(Ranking, PlacesAndTimesByTheRulesOfHandTiming) {
    const PrzypadekWynikow& c = GetParam();
    auto p = nowy();
    p->ustawListe(listaTestowa());
    Meta m;
    Wyniki sledzone;
    std::vector<std::vector<std::string>> przed(3);
    const auto sledz = [&] {
        m.przelicz(p->pomiar(), p->lista());
        sledzone.odswiez(m, p->lista());
        const Wyniki swieze = odNowa(*p);
        for (int k = -1; k < 2; ++k) {
            ASSERT_EQ(sledzone.kolejnosc(k), swieze.kolejnosc(k)) << "tab " << k;
            const std::vector<std::string> teraz = wiersze(sledzone, p->lista(), k);
            const auto [od, doWiersza] = sledzone.zmienione(k);
            for (std::size_t r = 0;
                 r < teraz.size() && przed[std::size_t(k + 1)].size() == teraz.size(); ++r) {
                if (r < od || r >= doWiersza) {
                    EXPECT_EQ(teraz[r], przed[std::size_t(k + 1)][r])
                        << "tab " << k << ", row " << r;
                }
            }
            przed[std::size_t(k + 1)] = teraz;
        }
        for (std::size_t i = 0; i < swieze.ile(); ++i) {
            EXPECT_EQ(sledzone.wynik(i), swieze.wynik(i)) << "competitor " << i;
        }
    };
    sledz();
    p->obserwuj([&](const Zmiana&) { sledz(); });
    c.kroki(*this, *p);
    sprawdz(odNowa(*p), *p, c, "played");
    sprawdz(sledzone, *p, c, "followed");
    ASSERT_TRUE(p->cofnij());
    ASSERT_TRUE(p->ponow());
    sprawdz(odNowa(*p), *p, c, "undone and redone");

    const OdczytDziennika o = poAwarii(*p);
    ASSERT_TRUE(o.przyjety) << o.uwaga;
    EXPECT_EQ(o.uwaga, "");
    Przebieg odtworzony(zegar.zrodlo(), testy::ustawieniaPolskie());
    odtworzony.przywroc(o);
    EXPECT_EQ(odtworzony.lista(), p->lista());
    sprawdz(odNowa(odtworzony), odtworzony, c, "restored");
}

INSTANTIATE_TEST_SUITE_P(
    Wyniki, Ranking,
    ::testing::Values(
        // Tenths rounded up: 10.0625 s and 10.09375 s both show 10,1 and
        // share second place; the next is fourth.
        PrzypadekWynikow{"TiesAtTheShownTenthRoundedUp",
                         [](Ranking& r, Przebieg& p) {
                             r.nacisnij(p, 100.0);
                             for (const double chwila : {110.0, 110.0625, 110.09375, 110.125}) {
                                 r.nacisnij(p, chwila);
                             }
                             for (const std::uint32_t n : {1u, 3u, 4u, 6u}) {
                                 r.numer(p, n, 120.0);
                             }
                         },
                         {"1 1/1 0:00:10,0", "3 2/1 0:00:10,1", "4 2/1 0:00:10,1",
                          "6 4/3 0:00:10,2", "2 -/- bez czasu", "5 -/- bez czasu"},
                         {"1 1 0:00:10,0", "2 - bez czasu", "5 - bez czasu"}},
        // Two laps: after one, on the course behind every finisher, even a
        // slower one; after two, finished at the second; a third counts not.
        PrzypadekWynikow{"LapsOnTheCourseThenFinished",
                         [](Ranking& r, Przebieg& p) {
                             r.nacisnij(p, 100.0);
                             r.numer(p, 2, 105.0);
                             r.numer(p, 1, 107.5);
                             r.numer(p, 2, 109.0);
                             r.numer(p, 2, 112.0);
                             r.numer(p, 5, 130.0);
                             r.numer(p, 3, 140.0);
                         },
                         {"1 1/1 0:00:07,5", "2 2/2 0:00:09,0", "5 3/3 0:00:30,0",
                          "3 4/1 0:00:40,0", "4 -/- bez czasu", "6 -/- bez czasu"},
                         {"1 1 0:00:07,5", "2 2 0:00:09,0", "5 3 0:00:30,0"}},
        PrzypadekWynikow{"FewerLapsComeAfterEveryFinisher",
                         [](Ranking& r, Przebieg& p) {
                             r.nacisnij(p, 100.0);
                             r.numer(p, 2, 105.0);
                             r.numer(p, 1, 107.5);
                             r.numer(p, 5, 130.0);
                         },
                         {"1 1/1 0:00:07,5", "5 2/2 0:00:30,0", "2 3/3 1/2 0:00:05,0",
                          "3 -/- bez czasu", "4 -/- bez czasu", "6 -/- bez czasu"},
                         {"1 1 0:00:07,5", "5 2 0:00:30,0", "2 3 1/2 0:00:05,0"}},
        // M starts in a wave of its own: its times from it, and a record
        // before it counts for no one.
        PrzypadekWynikow{"EachCategoryFromItsWave",
                         [](Ranking& r, Przebieg& p) {
                             r.nacisnij(p, 100.0);
                             r.nacisnij(p, 150.0);
                             r.numer(p, 4, 151.0); // before M's wave
                             r.fala(p, {"M"}, 160.0);
                             r.numer(p, 1, 300.0);
                             r.numer(p, 3, 310.0);
                         },
                         {"3 1/1 0:02:30,0", "1 2/1 0:03:20,0", "2 -/- bez czasu",
                          "4 -/- bez czasu", "5 -/- bez czasu", "6 -/- bez czasu"},
                         {"1 1 0:03:20,0", "2 - bez czasu", "5 - bez czasu"}},
        // Starts of their own after the run's first press; 4 has none and
        // keeps the run's.
        PrzypadekWynikow{
            "EachFromTheirOwnStart",
            [](Ranking& r, Przebieg& p) {
                p.ustawListe(zeStartami("Start", {{1, "0:00"}, {3, "0:30"}, {5, "1:00"}}));
                r.nacisnij(p, 100.0);
                r.numer(p, 1, 110.0);
                r.numer(p, 3, 135.0);
                r.numer(p, 4, 140.0);
                r.numer(p, 5, 162.25); // 2.25 s: 2,3 rounded up
            },
            {"5 1/1 0:00:02,3", "3 2/1 0:00:05,0", "1 3/2 0:00:10,0", "4 4/2 0:00:40,0",
             "2 -/- bez czasu", "6 -/- bez czasu"},
            {"5 1 0:00:02,3", "1 2 0:00:10,0", "2 - bez czasu"}},
        // M starts in a wave; 3 of M has a start of their own, 4 the wave.
        PrzypadekWynikow{"AStartOfTheirOwnBesideTheirCategorysWave",
                         [](Ranking& r, Przebieg& p) {
                             p.ustawListe(zeStartami("Start", {{3, "1:00"}}));
                             r.nacisnij(p, 100.0);
                             r.fala(p, {"M"}, 130.0);
                             r.numer(p, 4, 150.0);
                             r.numer(p, 3, 170.0);
                         },
                         {"3 1/1 0:00:10,0", "4 2/2 0:00:20,0", "1 -/- bez czasu",
                          "2 -/- bez czasu", "5 -/- bez czasu", "6 -/- bez czasu"},
                         {"1 - bez czasu", "2 - bez czasu", "5 - bez czasu"}},
        // 10.0625 s and 10.09375 s from their own starts both show 10,1 and
        // share a place; 10.125 s from the run's start is third.
        PrzypadekWynikow{"TiesAtTheShownTenthFromOwnStarts",
                         [](Ranking& r, Przebieg& p) {
                             p.ustawListe(zeStartami("Start", {{1, "0:10"}, {5, "0:20"}}));
                             r.nacisnij(p, 100.0);
                             r.nacisnij(p, 110.125);
                             r.nacisnij(p, 120.0625);
                             r.nacisnij(p, 130.09375);
                             r.numer(p, 3, 140.0);
                             r.numer(p, 1, 140.0);
                             r.numer(p, 5, 140.0);
                         },
                         {"1 1/1 0:00:10,1", "5 1/1 0:00:10,1", "3 3/1 0:00:10,2",
                          "2 -/- bez czasu", "4 -/- bez czasu", "6 -/- bez czasu"},
                         {"1 1 0:00:10,1", "5 1 0:00:10,1", "2 - bez czasu"}},
        // A start as a time of day: the run's first press at 0:01:40, the
        // start at 0:02:00.
        PrzypadekWynikow{"AStartAsATimeOfDay",
                         [](Ranking& r, Przebieg& p) {
                             p.ustawListe(zeStartami("Godzina startu", {{1, "00:02:00"}}));
                             r.nacisnij(p, 100.0);
                             r.numer(p, 1, 125.0);
                         },
                         {"1 1/1 0:00:05,0", "2 -/- bez czasu", "3 -/- bez czasu",
                          "4 -/- bez czasu", "5 -/- bez czasu", "6 -/- bez czasu"},
                         {"1 1 0:00:05,0", "2 - bez czasu", "5 - bez czasu"}},
        // 3 starts late, 7.25 s after their 0:30; 5's start, at 1:00, is on time.
        PrzypadekWynikow{
            "ALateStartCountsFromItsPress",
            [](Ranking& r, Przebieg& p) {
                p.ustawListe(zeStartami("Start", {{1, "0:00"}, {3, "0:30"}, {5, "1:00"}}));
                r.nacisnij(p, 100.0);
                r.numer(p, 1, 110.0);
                r.spozniony(p, 3, 137.25);
                r.numer(p, 3, 150.0);
                r.numer(p, 5, 172.25);
            },
            {"1 1/1 0:00:10,0", "5 2/2 0:00:12,3", "3 3/1 0:00:12,8 (start spóźniony o 0:07,3)",
             "2 -/- bez czasu", "4 -/- bez czasu", "6 -/- bez czasu"},
            {"1 1 0:00:10,0", "5 2 0:00:12,3", "2 - bez czasu"}},
        // 4 has no start of their own: late from their category's wave; the
        // late start comes after a number of theirs typed too soon, which
        // then counts for no one; 6 starts early.
        PrzypadekWynikow{"ALateStartFromTheCategorysWaveAndAnEarlyOne",
                         [](Ranking& r, Przebieg& p) {
                             p.ustawListe(zeStartami("Start", {{6, "1:00"}}));
                             r.nacisnij(p, 100.0);
                             r.fala(p, {"M"}, 110.0);
                             r.numer(p, 4, 111.0);
                             r.spozniony(p, 4, 113.05);
                             r.numer(p, 4, 130.0);
                             r.spozniony(p, 6, 158.0);
                             r.numer(p, 6, 170.0);
                         },
                         {"6 1/1 0:00:12,0 (start wcześniejszy o 0:02,0)",
                          "4 2/2 0:00:17,0 (start spóźniony o 0:03,1)", "1 -/- bez czasu",
                          "2 -/- bez czasu", "3 -/- bez czasu", "5 -/- bez czasu"},
                         {"1 - bez czasu", "2 - bez czasu", "5 - bez czasu"}},
        // The statuses after everyone placed, in their order, whatever their
        // records; an unknown number counts for no one.
        PrzypadekWynikow{"StatusesAndUnknownNumbers",
                         [](Ranking& r, Przebieg& p) {
                             r.nacisnij(p, 100.0);
                             r.numer(p, 77, 104.0);
                             r.numer(p, 3, 105.0);
                             r.numer(p, 1, 106.0);
                             r.numer(p, 4, 107.0);
                             p.ustawStatus(3, Status::Zdyskwalifikowany);
                             p.ustawStatus(5, Status::NieWystartowal);
                             p.ustawStatus(2, Status::NieUkonczyl);
                             p.ustawStatus(6, Status::Zdyskwalifikowany);
                             p.ustawStatus(6, Status::Brak);
                         },
                         {"1 1/1 0:00:06,0", "4 2/1 0:00:07,0", "2 -/- NU", "3 -/- DSQ", "5 -/- NS",
                          "6 -/- bez czasu"},
                         {"1 1 0:00:06,0", "2 - NU", "5 - NS"}}),
    [](const auto& i) { return std::string(i.param.nazwa); });

} // namespace czasomer

namespace czasomer {

// What the shared page tells a parent of each category: its time since its
// own start, and its latest finishers in words, the newest first.
TEST_F(PrzebiegTest, ThePageTellsEachCategorysTimeAndLatestFinishers) {
    auto p = nowy();
    p->ustawListe(listaTestowa());
    nacisnij(*p, 100, 100);
    fala(*p, {"M"}, 110);
    for (const auto& [n, t] : {std::pair{1u, 120.0}, {3u, 125.0}, {5u, 130.0}, {4u, 131.0}}) {
        zegar.odczyt(t, t);
        p->numerNaMecie(n);
    }
    p->ustawStatus(4, Status::Zdyskwalifikowany);
    Meta m;
    m.przelicz(p->pomiar(), p->lista());
    Wyniki w;
    w.przelicz(m, p->lista());
    const auto ns = [](double s) {
        return std::chrono::nanoseconds(testy::chwila(s).time_since_epoch()).count();
    };
    const auto k =
        siec::kategorieOdczytu(m, w, p->lista(), testy::ustawieniaPolskie(), true, ns(140.25), 2);
    ASSERT_EQ(k.size(), 2u);
    EXPECT_EQ(k[0].nazwa, "K");
    EXPECT_EQ(k[0].odStartu, std::optional<double>(40.25));
    EXPECT_EQ(k[0].ostatni,
              (std::vector<std::string>{"5 Ek Ewa, 0:00:30,0, 2. miejsce w kategorii K",
                                        "1 Adamska Ala, 0:00:20,0, 1. miejsce w kategorii K"}));
    EXPECT_EQ(k[1].nazwa, "M");
    EXPECT_EQ(k[1].odStartu, std::optional<double>(30.25)); // from its wave
    EXPECT_EQ(k[1].ostatni,
              (std::vector<std::string>{"4 Dudek Dawid, DSQ",
                                        "3 Cichy Cezary, 0:00:15,0, 1. miejsce w kategorii M"}));
    // A run not timed has no clock to count on.
    p->zatrzymaj();
    const auto stoi =
        siec::kategorieOdczytu(m, w, p->lista(), testy::ustawieniaPolskie(), false, ns(150));
    EXPECT_FALSE(stoi[0].odStartu);
    EXPECT_EQ(stoi[0].ostatni.size(), 2u);
}

} // namespace czasomer
