#include "core/wyniki.h"
#include "ekran/frm_duzy.h"
#include "ekran/widok_startu.h"
#include "okno/form1.h"
#include "pliki/kodowanie.h"
#include "program/program.h"
#include "zawody/frm_lista_startowa.h"
#include "zawody/frm_meta.h"
#include "zawody_wspolne.h"

#include "zawody/tabela_wierszy.h"

#include <QCheckBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <qpa/qwindowsysteminterface.h>

using namespace czasomer;
using czasomer::Program;
using czasomer::testy::ZegarSkryptowy;
using czasomer::ui::Form1;
using czasomer::ui::FrmListaStartowa;
using czasomer::ui::FrmMeta;

// The start list and the finish, driven as a teacher at a finish line would.
class ZawodyTest : public testy::TestZawodow {
    Q_OBJECT

    FrmMeta* meta() {
        program->dzialania().meta->trigger();
        auto* m = testy::oknoNazwane<FrmMeta>("FrmMeta");
        if (m) {
            m->activateWindow();
            if (!QTest::qWaitForWindowActive(m)) {
                return nullptr;
            }
        }
        return m;
    }
    // A key of the Meta window as the window system delivers it, at `sekundy`.
    void klawisz(FrmMeta* m, Qt::Key k, double sekundy, Qt::KeyboardModifiers mod = {}) {
        const QString tekst =
            k >= Qt::Key_0 && k <= Qt::Key_9 ? QString(QChar(u'0' + (k - Qt::Key_0))) : QString();
        for (const auto typ : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(
                m->windowHandle(), testy::znacznik(sekundy).ms, typ, k, mod, tekst);
        }
    }
    void wpisz(FrmMeta* m, const char* cyfry, double sekundy) {
        for (const char* c = cyfry; *c; ++c) {
            klawisz(m, Qt::Key(Qt::Key_0 + (*c - '0')), sekundy);
        }
        klawisz(m, Qt::Key_Return, sekundy);
    }
    void nacisnij(double t) {
        zegar.odczyt(36000.0 + t, t);
        program->dzialania().nacisnij(std::nullopt);
    }
    const SzczegolyRekordu& rekord(int i) {
        return program->przebieg().pomiar().Szczegoly()[std::size_t(i)];
    }
    std::int64_t ns(double sekundy) {
        return std::chrono::nanoseconds(testy::chwila(sekundy).time_since_epoch()).count();
    }

private slots:
    void init() { QVERIFY(otworzOkno()); }
    void cleanup() { program.reset(); }

    // A Windows-1250 file with a bad row and a number twice: read, the bad
    // rows told, the list shown, and kept for the next run of the program.
    void aStartListIsReadFromAFileShownAndKept() {
        const QString plik = folder.filePath(QStringLiteral("lista.csv"));
        {
            QFile f(plik);
            QVERIFY(f.open(QIODevice::WriteOnly));
            std::string b;
            dopiszWindows1250(b, "Nr;Nazwisko;Imię;Kategoria;Klasa\r\n1;Łoś;Żaneta;K;4a\r\n"
                                 ";Bez;Numeru;M;4b\r\n2;Gąska;Józef;M;4b\r\n2;Drugi;Raz;M;4c\r\n");
            f.write(b.data(), qint64(b.size()));
        }
        FrmListaStartowa* l = lista();
        QVERIFY(l);
        const auto komunikat = testy::odpowiedzNaKomunikat();
        QVERIFY(l->wczytaj(plik));
        QVERIFY(testy::czekajNaKomunikat(komunikat));
        QVERIFY2(komunikat->tekst.contains(QStringLiteral("wiersz 3: brak numeru")),
                 qPrintable(komunikat->tekst));
        QVERIFY(komunikat->tekst.contains(
            QStringLiteral("wiersze 4 i 5: ten sam numer 2; zostawiono pierwszy")));
        QAbstractItemModel* m = l->tabela()->model();
        QCOMPARE(m->rowCount(), 2);
        QCOMPARE(m->columnCount(), 5);
        QCOMPARE(m->headerData(4, Qt::Horizontal).toString(), QStringLiteral("Klasa"));
        QCOMPARE(m->index(0, 1).data().toString(), QStringLiteral(u"Łoś Żaneta"));
        QCOMPARE(m->index(1, 4).data().toString(), QStringLiteral("4b"));

        // A number already taken is refused, and the list stays as it was.
        const auto odmowa = testy::odpowiedzNaKomunikat();
        QVERIFY(!m->setData(m->index(1, 0), QStringLiteral("1")));
        QVERIFY(testy::czekajNaKomunikat(odmowa));
        QCOMPARE(odmowa->tekst, QStringLiteral(u"Numer 1 ma już: Łoś Żaneta."));
        QVERIFY(m->setData(m->index(1, 0), QStringLiteral("12")));
        QCOMPARE(program->przebieg().lista().znajdz(12)->nazwisko, "Gąska Józef");

        // Rows pasted from a spreadsheet are added.
        l->wklej(QStringLiteral("20\tNowak Ola\tK\t2\n"));
        QCOMPARE(m->rowCount(), 3);
        QCOMPARE(program->przebieg().lista().znajdz(20)->okrazenia, 2u);

        // The next run of the program has the list, kept for its owner's eyes
        // alone (people's names); "Nowa lista" empties it.
        QCOMPARE(QFile::permissions(ui::plikListyStartowej()),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                     QFileDevice::WriteUser);
        program.reset();
        program = std::make_unique<Program>(zegar.zrodlo(), testy::ustawieniaKropka());
        okno = &program->okno();
        QCOMPARE(program->przebieg().lista().zawodnicy().size(), 3u);
        testy::gdyOtwarte<QMessageBox>([](QMessageBox* pytanie) {
            pytanie->button(QMessageBox::Yes)->click();
            return true;
        });
        lista()->nowaLista();
        QVERIFY(program->przebieg().lista().pusta());
        QVERIFY(ui::zapisanaLista().pusta());
    }

    // Numbers typed after the finishers went to them in order; with no
    // record waiting, the Enter is the finisher's moment; a row chosen gets
    // its number changed, Delete takes one off, Ctrl+Z takes a change back.
    void theFinishGivesNumbersTimeFirstOrTogether() {
        ListaStartowa l;
        l.dodaj({1, "Adamska Ala", "K"});
        l.dodaj({2, "Bielski Bartek", "M"});
        l.dodaj({3, "Cichy Cezary", "M"});
        program->dzialania().ustawListe(l);
        nacisnij(100.0);
        FrmMeta* m = meta();
        QVERIFY(m);
        zegar.odczyt(36000.0 + 110.5, 110.5);
        klawisz(m, Qt::Key_Space, 110.25); // a finisher: at the key's moment
        zegar.odczyt(36000.0 + 111.0, 111.0);
        klawisz(m, Qt::Key_Space, 110.75);
        QCOMPARE(program->przebieg().pomiar().IloscCzasow(), 3);
        QCOMPARE(rekord(1).chwilaNs, ns(110.25));

        wpisz(m, "2", 112.0);
        QCOMPARE(rekord(1).numer, 2u);
        QVERIFY(m->numer().isEmpty());
        wpisz(m, "9", 112.5); // not on the list: told, in words
        QCOMPARE(rekord(2).numer, 9u);
        QCOMPARE(m->modelMety()->uwagi(2), QStringLiteral("nieznany numer"));
        zegar.odczyt(36000.0 + 114.0, 114.0);
        wpisz(m, "1", 113.5); // none waits: a split at the Enter, with its number
        QCOMPARE(program->przebieg().pomiar().IloscCzasow(), 4);
        QCOMPARE(rekord(3).numer, 1u);
        QCOMPARE(rekord(3).chwilaNs, ns(113.5));
        QCOMPARE(m->modelMety()->rowCount(), 4);
        QCOMPARE(m->modelMety()->index(3, ui::ModelMety::Czas).data().toString(),
                 QStringLiteral("0:00:13.5"));
        QCOMPARE(m->modelMety()->index(3, ui::ModelMety::Zawodnik).data().toString(),
                 QStringLiteral("Adamska Ala"));

        // The unknown 9 was a 3.
        m->tabela()->wybierz(2);
        wpisz(m, "3", 115.0);
        QCOMPARE(rekord(2).numer, 3u);
        QVERIFY(m->modelMety()->uwagi(2).isEmpty());
        m->tabela()->wybierz(1);
        klawisz(m, Qt::Key_Delete, 115.5);
        QCOMPARE(rekord(1).numer, 0u);
        QCOMPARE(m->modelMety()->index(1, ui::ModelMety::Numer).data().toString(),
                 QStringLiteral(u"— bez numeru —"));
        klawisz(m, Qt::Key_Z, 116.0, Qt::ControlModifier);
        QCOMPARE(rekord(1).numer, 2u);

        // Esc empties the field, and closes the window when it is empty.
        klawisz(m, Qt::Key_4, 117.0);
        QCOMPARE(m->numer(), QStringLiteral("4"));
        klawisz(m, Qt::Key_Escape, 117.0);
        QVERIFY(m->numer().isEmpty());
        QVERIFY(m->isVisible());
        klawisz(m, Qt::Key_Escape, 117.0);
        QTRY_VERIFY(!testy::oknoNazwane<FrmMeta>("FrmMeta"));
    }

    // A correction is one act: a row chosen takes the next number, and the
    // number after it goes to the next waiting record again, whichever key
    // brought the table back to the newest row.
    void aCorrectionTakesOneNumberAndEndDoesNotChooseARow() {
        ListaStartowa l;
        for (std::uint32_t n : {9u, 28u, 30u, 31u}) {
            l.dodaj({n, "Zawodnik " + std::to_string(n), "K"});
        }
        program->dzialania().ustawListe(l);
        nacisnij(100.0);
        FrmMeta* m = meta();
        QVERIFY(m);
        wpisz(m, "28", 110.0); // record 1
        wpisz(m, "30", 111.0); // record 2

        m->tabela()->wybierz(0); // the run's start row
        QCOMPARE(m->poprawka(), QStringLiteral("Poprawka zapisu 0"));
        klawisz(m, Qt::Key_Down, 112.0);
        QCOMPARE(m->poprawka(), QStringLiteral("Poprawka zapisu 1"));
        wpisz(m, "9", 112.0); // 28 was a 9
        QCOMPARE(rekord(1).numer, 9u);
        QCOMPARE(m->stan(), QStringLiteral(u"Zapis 1: nr 28 → 9"));
        QCOMPARE(m->tabela()->wybrany(), -1);
        QVERIFY(m->poprawka().isEmpty());

        struct {
            const char* jak;
            Qt::Key klawisz;
        } const powroty[] = {{"End", Qt::Key_End}, {"Esc", Qt::Key_Escape}};
        int zapisow = program->przebieg().pomiar().IloscCzasow();
        for (const auto& p : powroty) {
            klawisz(m, Qt::Key_Home, 113.0); // from the field: the first row
            QVERIFY2(m->tabela()->wybrany() == 0, p.jak);
            klawisz(m, p.klawisz, 113.0);
            QVERIFY2(m->tabela()->wybrany() == -1, p.jak);
            QVERIFY2(m->isVisible(), p.jak);
            zegar.odczyt(36000.0 + 114.0, 114.0);
            wpisz(m, zapisow == 3 ? "31" : "28", 114.0); // the next finisher, a new record
            QVERIFY2(program->przebieg().pomiar().IloscCzasow() == ++zapisow, p.jak);
            QCOMPARE(rekord(2).numer, 30u);
        }
        klawisz(m, Qt::Key_End, 115.0);
        QCOMPARE(m->tabela()->wybrany(), -1);

        // Undo takes the correction back.
        klawisz(m, Qt::Key_Z, 116.0, Qt::ControlModifier);
        klawisz(m, Qt::Key_Z, 116.0, Qt::ControlModifier);
        klawisz(m, Qt::Key_Z, 116.0, Qt::ControlModifier);
        QCOMPARE(rekord(1).numer, 28u);
    }

    // A cut text of the finish's table is shown whole in its tooltip.
    void aCutWarningIsShownWholeInItsTooltip() {
        ListaStartowa l;
        l.dodaj({1, "Adamska Ala", "K"});
        program->dzialania().ustawListe(l);
        nacisnij(100.0);
        FrmMeta* m = meta();
        QVERIFY(m);
        wpisz(m, "1", 110.0);
        wpisz(m, "1", 111.0);
        const QString uwagi = m->modelMety()->uwagi(2);
        QCOMPARE(uwagi, QStringLiteral(u"już na mecie"));
        ui::TabelaWierszy* t = m->tabela();
        t->naglowek()->resizeSection(ui::ModelMety::Uwagi, 40);
        const QRect w = t->prostokatWiersza(2);
        const QPoint punkt(t->naglowek()->sectionViewportPosition(ui::ModelMety::Uwagi) + 10,
                           w.center().y());
        QHelpEvent podpowiedz(QEvent::ToolTip, punkt, t->viewport()->mapToGlobal(punkt));
        QCoreApplication::sendEvent(t->viewport(), &podpowiedz);
        QTRY_COMPARE(QToolTip::text(), uwagi);
    }

    // A wave start is a press that starts the categories ticked; the
    // categories' times count from it.
    void aWaveStartsTheCategoriesTicked() {
        ListaStartowa l;
        l.dodaj({1, "Adamska Ala", "K"});
        l.dodaj({2, "Bielski Bartek", "M"});
        program->dzialania().ustawListe(l);
        nacisnij(100.0);
        FrmMeta* m = meta();
        QVERIFY(m);
        QCOMPARE(m->kategorie().size(), std::size_t(2));
        QCOMPARE(m->kategorie()[1]->text(), QStringLiteral("&2: M"));
        m->kategorie()[1]->setChecked(true);
        zegar.odczyt(36000.0 + 130.0, 130.0);
        m->startFali(std::nullopt);
        QCOMPARE(rekord(1).fala, (std::vector<std::string>{"M"}));
        QVERIFY(m->kategorie()[1]->isChecked()); // the ticks stay as they were left
        zegar.odczyt(36000.0 + 150.0, 150.0);
        wpisz(m, "2", 150.0);
        zegar.odczyt(36000.0 + 151.0, 151.0);
        wpisz(m, "1", 151.0);
        QCOMPARE(m->modelMety()->index(2, ui::ModelMety::Czas).data().toString(),
                 QStringLiteral("0:00:20.0")); // M from its wave
        QCOMPARE(m->modelMety()->index(3, ui::ModelMety::Czas).data().toString(),
                 QStringLiteral("0:00:51.0")); // K from the run's first press
        QCOMPARE(m->modelMety()->index(1, ui::ModelMety::Kategoria).data().toString(),
                 QStringLiteral("fala: M"));

        // M started again (a false start): its finisher before it is told so,
        // and their row is drawn again.
        testy::Malowanie malowanie(m->tabela()->viewport());
        const QRect r = malowanie.po([&] {
            zegar.odczyt(36000.0 + 160.0, 160.0);
            m->startFali(std::nullopt);
        });
        QCOMPARE(m->modelMety()->uwagi(2), QStringLiteral(u"kategoria nie wystartowała"));
        QVERIFY(r.contains(m->tabela()->prostokatWiersza(2)));
    }

    // The finish's table follows the run row by row: with the end in sight,
    // a press draws its own row (and the strip that comes in sight as the
    // rows above it move up), a number
    // given draws its row alone, and the row chosen stays on its record. A
    // table scrolled back stays where it is.
    // The big readout as the start line: the next starters and the countdown,
    // a tone at each of the last five seconds (short) and at the start
    // (long), each asked for its lead ahead; F8 there and in the finish
    // window records a late start, which the results tell.
    void theStartLineCountsDownAndTakesLateStarts() {
        ListaStartowa l;
        l.ustawDodatkoweKolumny({"Start"});
        l.dodaj({1, "Adamska Ala", "K", 1, {"0:10"}});
        l.dodaj({2, "Bielska Beata", "K", 1, {"0:20"}});
        l.dodaj({3, "Cichy Cezary", "M", 1, {""}});
        program->dzialania().ustawListe(l);
        program->dzialania().trybStartu->trigger();
        auto* duzy = testy::oknoNazwane<ui::FrmDuzy>("FrmDuzy");
        QVERIFY(duzy && duzy->widokStartu());
        const ui::WidokStartu& w = *duzy->widokStartu();
        QCOMPARE(w.starter(), QStringLiteral("1  Adamska Ala"));
        QCOMPARE(w.odliczanie(), QStringLiteral(u"–:––"));
        QCOMPARE(w.potem(), QStringLiteral("Potem: 2  Bielska Beata"));

        nacisnij(0.0);
        ui::Odliczanie& o = program->odliczanie();
        double chwilaTicku = 0;
        std::vector<std::pair<int, double>> tony;
        connect(&o, &ui::Odliczanie::sygnal, this,
                [&](int k) { tony.emplace_back(k, chwilaTicku); });
        for (chwilaTicku = 3.0; chwilaTicku < 11.0; chwilaTicku += 0.001) {
            o.tyknij(ns(chwilaTicku));
            if (std::abs(chwilaTicku - 5.0) < 0.0005) {
                QCOMPARE(w.odliczanie(), QStringLiteral("0:05"));
                QCOMPARE(w.tlo(), QColor(255, 193, 7));
            }
            if (std::abs(chwilaTicku - 10.5) < 0.0005) {
                QCOMPARE(w.starter(), QStringLiteral("1  Adamska Ala"));
                QCOMPARE(w.odliczanie(), QStringLiteral("0:00"));
            }
        }
        QCOMPARE(tony.size(), std::size_t(6));
        const double wyprzedzenie = ui::Odliczanie::DomyslneWyprzedzenieMs / 1000.0;
        for (std::size_t k = 0; k < tony.size(); ++k) {
            const double sekunda = 5.0 + double(k);
            QCOMPARE(tony[k].first, int(5 - k));
            QVERIFY2(std::abs(tony[k].second - (sekunda - wyprzedzenie)) < 0.0035,
                     qPrintable(QString::number(tony[k].second)));
        }
        QCOMPARE(w.starter(), QStringLiteral("2  Bielska Beata"));
        QCOMPARE(w.odliczanie(), QStringLiteral("0:09"));

        // F8 at 0:12 in the readout: 1, whose start has come, starts late.
        zegar.odczyt(36012.0, 12.0);
        duzy->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(duzy));
        for (const auto typ : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(
                duzy->windowHandle(), testy::znacznik(12.0).ms, typ, Qt::Key_F8, {});
        }
        QCOMPARE(w.informacja(), QStringLiteral(u"1 Adamska Ala: start spóźniony o 0:02.0"));
        QCOMPARE(rekord(1).spozniony, 1u);
        QCOMPARE(w.starter(), QStringLiteral("2  Bielska Beata"));

        // The finish: the number typed, a number not on the list, 1 at the line.
        FrmMeta* m = meta();
        QVERIFY(m);
        zegar.odczyt(36021.5, 21.5);
        klawisz(m, Qt::Key_2, 21.5);
        klawisz(m, Qt::Key_F8, 21.5);
        QCOMPARE(m->stan(), QStringLiteral(u"2 Bielska Beata: start spóźniony o 0:01.5"));
        klawisz(m, Qt::Key_7, 22.0);
        klawisz(m, Qt::Key_7, 22.0);
        klawisz(m, Qt::Key_F8, 22.0);
        QCOMPARE(m->stan(), QStringLiteral(u"Spóźniony start nie został zapisany: numeru 77 nie "
                                           u"ma na liście startowej."));
        QCOMPARE(m->modelMety()->index(2, ui::ModelMety::Kategoria).data().toString(),
                 QStringLiteral(u"start spóźniony"));
        zegar.odczyt(36030.0, 30.0);
        wpisz(m, "1", 30.0);
        const Wyniki& wyniki = program->model().wyniki();
        QCOMPARE(wyniki.wynik(0).czasNs, std::int64_t(18'000'000'000));
        QCOMPARE(tekstUwag(wyniki.wynik(0), program->model().ustawienia()),
                 "start spóźniony o 0:02.0");
        program->dzialania().zatrzymaj();
        klawisz(m, Qt::Key_F8, 31.0);
        QCOMPARE(m->stan(),
                 QStringLiteral(u"Spóźniony start nie został zapisany: bieg jeszcze nie trwa."));
    }

    void theFinishsTableDrawsOnlyTheRowsThatChanged() {
        ListaStartowa l;
        for (std::uint32_t n = 1; n <= 100; ++n) {
            l.dodaj({n, std::string("Zawodnik ").append(std::to_string(n)), "K"});
        }
        program->dzialania().ustawListe(l);
        for (int i = 0; i < 60; ++i) {
            nacisnij(100.0 + i);
        }
        FrmMeta* m = meta();
        QVERIFY(m);
        ui::TabelaWierszy* t = m->tabela();
        QScrollBar* pasek = t->verticalScrollBar();
        QVERIFY(pasek->maximum() > 0);
        QCOMPARE(pasek->value(), pasek->maximum());
        testy::Malowanie malowanie(t->viewport());
        const auto narysowane = [&](auto zmiana) { return malowanie.po(zmiana); };
        for (int i = 0; i < 3; ++i) { // from the field "Numer": the newest row, then up
            klawisz(m, Qt::Key_Up, 199.0);
        }
        QCOMPARE(t->wybrany(), 57);
        QVERIFY(m->focusWidget() != t);
        for (int i = 0; i < 5; ++i) {
            const int nowy = t->model()->rowCount();
            const QRect r = narysowane([&] { nacisnij(200.0 + i); });
            QCOMPARE(t->model()->rowCount(), nowy + 1);
            QCOMPARE(pasek->value(), pasek->maximum());
            QVERIFY2(
                r.height() < 2 * t->wysokoscWiersza() && r.contains(t->prostokatWiersza(nowy)),
                qPrintable(QStringLiteral("drawn %1 px from %2").arg(r.height()).arg(r.top())));
        }
        QCOMPARE(t->wybrany(), 57);
        QCOMPARE(testy::naEkranie(t->viewport()), testy::narysowanyCaly(t->viewport()));
        const QRect r = narysowane([&] { wpisz(m, "7", 210.0); }); // to row 57, chosen
        QCOMPARE(rekord(57).numer, 7u);
        QCOMPARE(r, t->prostokatWiersza(57).intersected(t->viewport()->rect()));

        pasek->setValue(0);
        nacisnij(220.0);
        QCOMPARE(pasek->value(), 0);
    }
};

QTEST_MAIN(ZawodyTest)
#include "zawody_test.moc"
