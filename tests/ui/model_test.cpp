#include "core/formatowanie.h"
#include "core/statystyka.h"
#include "core/wyswietlacz.h"
#include "ekran/frm_duzy.h"
#include "ekran/frm_wykres.h"
#include "okno/form1.h"
#include "okno/lista_zapisow.h"
#include "platform/platforma.h"
#include "platform/polecenia.h"
#include "platform/skrot_globalny.h"
#include "program/program.h"
#include "wspolne.h"

#include <QLabel>
#include <QTest>
#include <qpa/qwindowsysteminterface.h>

using namespace czasomer;
using czasomer::Program;
using czasomer::testy::ZegarSkryptowy;
using czasomer::ui::Form1;
using czasomer::ui::zUtf8;

// Every window reads one model of the run: whatever the run goes through,
// the main window, the list, the chart and the big readout show the same
// figures, and those are the figures of the store counted afresh.
class ModelTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Program> program;
    Form1* okno = nullptr;
    ZegarSkryptowy zegar;
    double t = 100.0;

    void nacisnij(double krok) {
        t += krok;
        zegar.odczyt(36000.0 + t, t);
        program->dzialania().nacisnij(std::nullopt);
    }
    QString liczba(double v, Wzor wzor = WzorSekundGrupowany) const {
        return zUtf8(FormatujLiczbe(float(v), wzor, program->przebieg().ustawienia()));
    }
    // What each window shows against the store counted afresh.
    void sprawdzOkna(const char* krok) {
        const Pomiar& p = program->przebieg().pomiar();
        StatystykaMiedzyczasow s;
        s.przelicz(p);
        const auto& m = program->model().statystyka();
        QVERIFY2(m.miedzyczasy() == s.miedzyczasy(), krok);
        QVERIFY2(m.rekordy() == s.rekordy(), krok);

        // The list: one row a record but the first.
        auto* lista = okno->findChild<ui::ListaZapisow*>(QStringLiteral("Text1"));
        QCOMPARE(lista->iloscWierszy(), std::max(0, p.IloscCzasow() - 1));

        // The chart's figures.
        auto* wykres = testy::oknoNazwane<ui::FrmWykres>("frmWykres");
        QVERIFY2(wykres, krok);
        const QString podsumowanie =
            wykres->findChild<QLabel*>(QStringLiteral("Podsumowanie"))->accessibleName();
        QVERIFY2(
            podsumowanie.startsWith(QStringLiteral(u"Międzyczasów: ") + QString::number(s.ilosc())),
            qPrintable(QString::fromLatin1(krok) + u": " + podsumowanie));
        if (s.ilosc() > 0) {
            const QString srednia = QStringLiteral(u"średnia: ") +
                                    liczba(s.srednia(), Wzor{"##,##0.000"}) + QStringLiteral(" s");
            QVERIFY2(podsumowanie.contains(srednia), krok);
        }

        // The big readout: the latest split and its differences, the target.
        auto* duzy = testy::oknoNazwane<ui::FrmDuzy>("FrmDuzy");
        QVERIFY2(duzy, krok);
        const std::int32_t ostatni = p.IloscCzasow() - 1;
        const bool miedzyczas = s.ilosc() > 0 && s.rekordy().back() == ostatni;
        QCOMPARE(duzy->zapis(), miedzyczas ? QStringLiteral("Zapis %1: %2 s")
                                                 .arg(ostatni)
                                                 .arg(liczba(p.Interwaly()[std::size_t(ostatni)]))
                                           : QString());
        const std::size_t n = s.ilosc();
        QCOMPARE(duzy->roznice().isEmpty(), !miedzyczas || n < 2);
        if (miedzyczas && n >= 2) {
            const UstawieniaRegionalne& u = program->przebieg().ustawienia();
            QVERIFY2(duzy->roznice().startsWith(
                         zUtf8(strRoznica(s.miedzyczasy()[n - 1] - s.miedzyczasy()[n - 2], u))),
                     krok);
            QVERIFY2(duzy->roznice().contains(
                         zUtf8(strRoznica(s.miedzyczasy()[n - 1] - s.srednia(), u))),
                     krok);
        }
        QCOMPARE(duzy->trwa(), p.PomiarTrwa());
        QCOMPARE(duzy->cel(),
                 stanCelu(program->model().dziesiate(), program->przebieg().czasDocelowy()));

        // The main window's latest interval.
        const QString interwal = okno->findChild<QLabel*>(QStringLiteral("Lblinterval"))->text();
        if (miedzyczas) {
            QCOMPARE(interwal, liczba(p.Interwal()));
        }
    }

    // A click of the left button at `w` in window `okno`, its press at `sekundy`.
    static void kliknij(QWidget* okno, QPointF w, double sekundy) {
        for (const auto typ : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::SynchronousDelivery>(
                okno->windowHandle(), testy::znacznik(sekundy).ms, w, okno->mapToGlobal(w),
                typ == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::LeftButton,
                typ);
        }
    }

private slots:
    void init() {
        zegar = ZegarSkryptowy();
        zegar.odczyt(36000.0 + t, t);
        program = std::make_unique<Program>(zegar.zrodlo(), testy::ustawieniaKropka());
        okno = &program->okno();
        okno->show();
        QVERIFY(QTest::qWaitForWindowActive(okno));
        program->dzialania().wykres->trigger();
        program->dzialania().duzy->trigger();
    }
    void cleanup() { program.reset(); }

    void everyWindowShowsTheSameFiguresThroughEveryKindOfChange() {
        ui::Dzialania& run = program->dzialania();
        sprawdzOkna("opened");
        for (const double krok : {0.0, 1.5, 2.25, 0.75, 3.0}) {
            nacisnij(krok);
        }
        sprawdzOkna("presses");
        run.ustawCzasDocelowy(5);
        zegar.odczyt(36000.0 + t + 1, t + 1);
        program->tykanie().tyknij();
        sprawdzOkna("target");
        run.usun(2);
        sprawdzOkna("deleted");
        QVERIFY(run.cofnij->isEnabled());
        run.cofnij->trigger();
        sprawdzOkna("undone");
        QVERIFY(run.ponow->isEnabled());
        run.ponow->trigger();
        sprawdzOkna("redone");
        run.zatrzymaj();
        sprawdzOkna("stopped");
        nacisnij(10.0); // a new run: its start, no split
        sprawdzOkna("new run");
        nacisnij(0.5);
        sprawdzOkna("split of the new run");

        // Put back, as a journal of an ended run would: another store, stopped.
        OdczytDziennika odczyt;
        odczyt.przyjety = true;
        odczyt.czasy = {100.0f, 101.0f, 104.0f};
        odczyt.interwaly = {0.0f, 1.0f, 3.0f};
        for (std::uint64_t i = 0; i < 3; ++i) {
            SzczegolyRekordu sz;
            sz.id = i + 1;
            sz.chwilaNs = std::int64_t(odczyt.czasy[i] * 1e9);
            sz.start = i == 0;
            odczyt.szczegoly.push_back(sz);
        }
        odczyt.interwal = 3.0f;
        run.przywroc(odczyt);
        sprawdzOkna("restored");
        QCOMPARE(program->model().odStartu(), 0.0);

        run.wyczysc();
        sprawdzOkna("cleared");
    }

    // Whatever the source of a press, it lands in the run at the moment of
    // its own event, through the commands' one way in.
    void everySourceOfPressesLandsAtItsMoment() {
        QCOMPARE(program->przebieg().pomiar().IloscCzasow(), 0);
        zegar.odczyt(36200.0, 200.0); // every press below handled at 200 s
        std::vector<double> chwile;

        // The button, clicked: its mouse press's timestamp; the big readout, clicked.
        auto* b = okno->findChild<QPushButton*>(QStringLiteral("Command1"));
        kliknij(okno, b->mapTo(okno, QRectF(b->rect()).center()), 199.0);
        chwile.push_back(199.0);
        auto* d = testy::oknoNazwane<ui::FrmDuzy>("FrmDuzy");
        kliknij(d, QRectF(d->rect()).center(), 199.25);
        chwile.push_back(199.25);
        // The global shortcut (its X11 grab and the desktop's portal both
        // announce a press with its key event's timestamp).
        ui::SkrotGlobalny skrot(ui::SkrotGlobalny::Sposob::Brak);
        program->okna().ustawSkrotGlobalny(skrot);
        emit skrot.nacisniety(testy::znacznik(199.5));
        chwile.push_back(199.5);
        // Another process over the session bus, with the moment it read.
        ui::SerwerPolecen serwer;
        program->dzialania().sluchaj(serwer);
        const auto wyslane = [](double s) { return ChwilaPolecenia{testy::chwila(s)}; };
        emit serwer.polecenie(ui::Polecenie::Zapis, wyslane(199.75));
        chwile.push_back(199.75);
        // The command line: the moment the user called the program.
        program->dzialania().nacisnijPolecenie(wyslane(199.875));
        chwile.push_back(199.875);

        const Pomiar& p = program->przebieg().pomiar();
        QCOMPARE(p.IloscCzasow(), int(chwile.size()));
        for (std::size_t i = 0; i < chwile.size(); ++i) {
            QCOMPARE(
                p.Szczegoly()[i].chwilaNs,
                std::int64_t(
                    std::chrono::nanoseconds(testy::chwila(chwile[i]).time_since_epoch()).count()));
        }
        // A stop from another process comes in the same way.
        emit serwer.polecenie(ui::Polecenie::Zatrzymaj, std::nullopt);
        QVERIFY(!p.PomiarTrwa());
    }
};

QTEST_MAIN(ModelTest)
#include "model_test.moc"
