#include "core/linia_startu.h"
#include "przebieg_testowy.h"

#include <optional>
#include <vector>

namespace czasomer {

namespace {

// 1 and 2 start together at 0:10, 5 at 0:25, 3 at 0:40; 4 has no start of
// their own, 6 did not start.
ListaStartowa listaZeStartami() {
    ListaStartowa l;
    l.ustawDodatkoweKolumny({"Start"});
    l.dodaj({1, "Adamska Ala", "K", 1, {"0:10"}});
    l.dodaj({2, "Bielska Beata", "K", 1, {"0:10"}});
    l.dodaj({3, "Cichy Cezary", "M", 1, {"0:40"}});
    l.dodaj({4, "Dudek Dawid", "M", 1, {""}});
    l.dodaj({5, "Ek Ewa", "K", 1, {"0:25,5"}});
    l.dodaj({6, "Fik Franek", "M", 1, {"0:05"}, Status::NieWystartowal});
    return l;
}

} // namespace

class LiniaStartuTest : public PrzebiegTest {
public:
    LiniaStartu linia(const Przebieg& p) const {
        Meta m;
        m.przelicz(p.pomiar(), p.lista());
        LiniaStartu l;
        l.przelicz(m, p.lista());
        return l;
    }
    // The monotonic moment of a second of the run started at 100.0.
    static std::int64_t chwila(const Przebieg& p, double odStartu) {
        return p.pomiar().Szczegoly()[0].chwilaNs + std::int64_t(odStartu * 1e9);
    }
    // A number by the competitor's place in the list; 0 for none.
    static std::uint32_t numer(const Przebieg& p, std::optional<std::size_t> i) {
        return i ? p.lista().zawodnicy()[*i].numer : 0;
    }
};

// Seconds of the run at which the line is read: who is next and after, the
// seconds shown, the tone due at that very moment, and when that next changes.
TEST_F(LiniaStartuTest, TheNextStartersAndTheSecondsToTheNextStart) {
    auto p = nowy();
    p->ustawListe(listaZeStartami());
    const LiniaStartu przed = linia(*p);
    const auto s = przed.stan(0);
    EXPECT_EQ(numer(*p, s.nastepny), 1u) << "before the run: the first start as written";
    EXPECT_EQ(numer(*p, s.kolejny), 2u);
    EXPECT_EQ(s.sekund, -1);
    EXPECT_FALSE(przed.nastepnaZmiana(0));
    EXPECT_FALSE(przed.nalezny(0));

    nacisnij(*p, 100.0, 100.0);
    const LiniaStartu l = linia(*p);
    struct Przypadek {
        double odStartu;
        std::uint32_t nastepny, kolejny;
        std::int64_t sekund;
        int sygnal;
        std::optional<double> zmiana;
    };
    for (const Przypadek& c : std::vector<Przypadek>{
             {0.0, 1, 2, 10, -1, 1.0},
             {4.5, 1, 2, 6, -1, 5.0},     // 5.5 s left: 6 shown
             {5.0, 1, 2, 5, 5, 6.0},      // five seconds before: 5, a short tone
             {9.999, 1, 2, 1, -1, 10.0},  //
             {10.0, 1, 2, 0, 0, 11.0},    // the start: the long tone; its second
             {10.999, 1, 2, 0, -1, 11.0}, // shows 0, then the next
             {11.0, 5, 3, 15, -1, 11.5},  // 14.5 s left; their whole seconds at .5
             {20.5, 5, 3, 5, 5, 21.5},    //
             {25.5, 5, 3, 0, 0, 26.5},    //
             {26.5, 3, 0, 14, -1, 27.0},  // the last
             {40.5, 3, 0, 0, -1, 41.0},   //
             {41.0, 0, 0, 0, -1, std::nullopt},
         }) {
        const std::int64_t t = chwila(*p, c.odStartu);
        const auto st = l.stan(t);
        EXPECT_EQ(numer(*p, st.nastepny), c.nastepny) << c.odStartu;
        EXPECT_EQ(numer(*p, st.kolejny), c.kolejny) << c.odStartu;
        EXPECT_EQ(st.sekund, c.sekund) << c.odStartu;
        EXPECT_EQ(st.sygnal, c.sygnal) << c.odStartu;
        const auto zmiana = l.nastepnaZmiana(t);
        ASSERT_EQ(zmiana.has_value(), c.zmiana.has_value()) << c.odStartu;
        if (zmiana) {
            EXPECT_EQ(*zmiana, chwila(*p, *c.zmiana)) << c.odStartu;
        }
    }
}

// A late start is of the latest whose start has come (the first of those
// due together), and whoever has one is waited for no more.
TEST_F(LiniaStartuTest, ALateStartIsOfTheLatestDue) {
    auto p = nowy();
    p->ustawListe(listaZeStartami());
    nacisnij(*p, 100.0, 100.0);
    EXPECT_FALSE(linia(*p).nalezny(chwila(*p, 9))) << "no start has come";
    EXPECT_EQ(numer(*p, linia(*p).nalezny(chwila(*p, 12))), 1u);
    spozniony(*p, 1, 112.0);
    EXPECT_EQ(numer(*p, linia(*p).nalezny(chwila(*p, 13))), 2u);
    EXPECT_EQ(numer(*p, linia(*p).nalezny(chwila(*p, 26))), 5u);
    spozniony(*p, 5, 126.0);
    EXPECT_EQ(numer(*p, linia(*p).nalezny(chwila(*p, 27))), 2u);
    EXPECT_EQ(numer(*p, linia(*p).stan(chwila(*p, 5)).nastepny), 2u) << "1 has started";

    // Only while the run is timed: a stopped run stays stopped.
    p->zatrzymaj();
    const auto zapisow = p->pomiar().IloscCzasow();
    EXPECT_EQ(p->spoznionyStart(3), Nacisniecie::Pominiete);
    EXPECT_EQ(p->pomiar().IloscCzasow(), zapisow);
}

} // namespace czasomer
