#include "ekran/frm_duzy.h"
#include "okno/form1.h"
#include "program/program.h"
#include "zawody/druk_wynikow.h"
#include "zawody/frm_historia.h"
#include "zawody/frm_lista_startowa.h"
#include "zawody/frm_meta.h"
#include "zawody/frm_wyniki.h"
#include "zawody/frm_zawodnik.h"
#include "zawody/model_wynikow.h"
#include "zawody/tabela_wierszy.h"
#include "zawody_wspolne.h"

#include "historia/baza_historii.h"
#include "historia/historia.h"

#include "core/meta.h"
#include "pliki/wyniki_csv.h"
#include "siec/stan.h"

#include <QHeaderView>

#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTabBar>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace czasomer;
using czasomer::Program;
using czasomer::testy::ZegarSkryptowy;
using czasomer::ui::Form1;
using czasomer::ui::FrmWyniki;
using czasomer::ui::ModelWynikow;

// The results window, as a teacher reads it out after the last finisher.
class WynikiTest : public testy::TestZawodow {
    Q_OBJECT

    FrmWyniki* wyniki() {
        program->dzialania().wyniki->trigger();
        auto* w = testy::oknoNazwane<FrmWyniki>("FrmWyniki");
        if (w) {
            w->activateWindow();
            if (!QTest::qWaitForWindowActive(w)) {
                return nullptr;
            }
        }
        return w;
    }
    void nacisnij(double t) {
        zegar.odczyt(36000.0 + t, t);
        program->dzialania().nacisnij(std::nullopt);
    }
    // A number typed at t: the clock is read only for a press, when no record waits.
    void numer(std::uint32_t n, double t) {
        if (zapisOczekujacy(program->przebieg().pomiar()) < 0) {
            zegar.odczyt(36000.0 + t, t);
        }
        program->dzialania().numerNaMecie(n, std::nullopt);
    }
    // A class of three timed again and again: Adamska Ala (K), Bury Bartek and Cichy Cezary (M).
    static ListaStartowa klasa(const std::string& nazwa) {
        ListaStartowa l;
        l.ustawNazweZawodow(nazwa);
        l.dodaj({1, "Adamska Ala", "K"});
        l.dodaj({2, "Bury Bartek", "M"});
        l.dodaj({3, "Cichy Cezary", "M"});
        return l;
    }
    static int kolumna(const QAbstractItemModel* m, const char* naglowek) {
        for (int k = 0; k < m->columnCount(); ++k) {
            if (m->headerData(k, Qt::Horizontal).toString() == QString::fromUtf8(naglowek)) {
                return k;
            }
        }
        return -1;
    }
    static QString komorka(const QAbstractItemModel* m, int r, const char* naglowek) {
        return m->index(r, kolumna(m, naglowek)).data().toString();
    }
    // The text of the context menu's item to choose once the menu shows.
    static void wybierzZMenu(const QString& tekst) {
        auto* zegar = new QTimer(qApp);
        zegar->setInterval(10);
        QObject::connect(zegar, &QTimer::timeout, zegar, [zegar, tekst] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) {
                return;
            }
            for (QAction* a : menu->actions()) {
                if (a->text() == tekst) {
                    menu->setActiveAction(a);
                    QTest::keyClick(menu, Qt::Key_Return);
                }
            }
            zegar->deleteLater();
        });
        zegar->start();
    }

private slots:
    void init() {
        for (const char* koncowka : {"", "-wal", "-shm"}) {
            QFile::remove(historia::BazaHistorii::domyslnaSciezka() + QLatin1String(koncowka));
        }
        QVERIFY(otworzOkno());
    }
    void cleanup() { program.reset(); }

    // Forty competitors in two categories: the tabs, the columns, each
    // finisher placed as their number comes, marked for a while, and only
    // the rows that changed drawn again.
    void theResultsFollowTheFinishRowByRow() {
        ListaStartowa l;
        for (std::uint32_t n = 1; n <= 40; ++n) {
            l.dodaj({n, "Zawodnik " + std::to_string(n), n % 2 ? "K" : "M"});
        }
        program->dzialania().ustawListe(l);
        nacisnij(100.0);
        FrmWyniki* w = wyniki();
        QVERIFY(w);
        QTabBar* zakladki = w->zakladki();
        QCOMPARE(zakladki->count(), 3);
        QCOMPARE(zakladki->tabText(0), QStringLiteral("Wszyscy"));
        QCOMPARE(zakladki->tabText(2), QStringLiteral("M"));
        ui::TabelaWierszy* t = w->tabela();
        const QAbstractItemModel* m = t->model();
        QCOMPARE(m->rowCount(), 40);
        QStringList naglowki;
        for (int k = 0; k < m->columnCount(); ++k) {
            naglowki << m->headerData(k, Qt::Horizontal).toString();
        }
        QCOMPARE(naglowki.join(u';'),
                 QStringLiteral(u"Miejsce;Miejsce w kategorii;Nr;Nazwisko i imię;Kategoria;Czas;"
                                u"Strata"));

        numer(7, 110.0);
        QCOMPARE(komorka(m, 0, "Nr"), QStringLiteral("7"));
        QCOMPARE(komorka(m, 0, "Miejsce"), QStringLiteral("1"));
        QCOMPARE(komorka(m, 0, "Czas"), QStringLiteral("0:00:10.0 (nowy)"));
        QVERIFY(m->index(0, 0).data(Qt::BackgroundRole).isValid());

        testy::Malowanie malowanie(t->viewport());
        QVERIFY(malowanie.po([&] { nacisnij(111.0); }).isEmpty()); // a record without a number
        // Competitor 12, given that record, goes from row 11 (among those
        // without a time) to row 1.
        const QRect r = malowanie.po([&] { numer(12, 111.5); });
        QCOMPARE(komorka(m, 1, "Nr"), QStringLiteral("12"));
        QCOMPARE(komorka(m, 1, "Strata"), QStringLiteral("+0:00:01.0"));
        QCOMPARE(komorka(m, 1, "Miejsce w kategorii"), QStringLiteral("1"));
        const int wiersz = t->wysokoscWiersza();
        QVERIFY2(r.top() >= t->prostokatWiersza(1).top() &&
                     r.bottom() <= t->prostokatWiersza(11).bottom(),
                 qPrintable(QStringLiteral("drawn %1 to %2, rows of %3 px")
                                .arg(r.top())
                                .arg(r.bottom())
                                .arg(wiersz)));
        QCOMPARE(testy::naEkranie(t->viewport()), testy::narysowanyCaly(t->viewport()));

        // Ten finishers; the first disqualified goes below the other nine:
        // the rows between keep their pixels a row higher, and only their
        // places and times behind are drawn again, with the row it went to.
        for (std::uint32_t n = 13; n <= 20; ++n) {
            numer(n, 100.0 + n);
        }
        QCOMPARE(komorka(m, 0, "Nr"), QStringLiteral("7"));
        const QRegion narysowane = [&] {
            malowanie.po([&] { program->dzialania().ustawStatus(7, Status::Zdyskwalifikowany); });
            return malowanie.obszar();
        }();
        QCOMPARE(komorka(m, 8, "Nr"), QStringLiteral("20"));
        QCOMPARE(komorka(m, 9, "Czas"), QStringLiteral("DSQ (nowy)"));
        const int nazwisko = kolumna(m, "Nazwisko i imię");
        const QRect nazwiskoWiersza5(t->naglowek()->sectionViewportPosition(nazwisko),
                                     t->prostokatWiersza(5).top(),
                                     t->naglowek()->sectionSize(nazwisko), wiersz);
        QVERIFY(!narysowane.intersects(nazwiskoWiersza5));
        QVERIFY(narysowane.intersects(t->prostokatWiersza(9)));
        QCOMPARE(testy::naEkranie(t->viewport()), testy::narysowanyCaly(t->viewport()));

        // A category's tab: its own place alone, its competitors alone.
        zakladki->setCurrentIndex(2);
        QCOMPARE(m->rowCount(), 20);
        QCOMPARE(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Miejsce"));
        QCOMPARE(kolumna(m, "Kategoria"), -1);
        QCOMPARE(komorka(m, 0, "Nr"), QStringLiteral("12"));

        // The mark goes after a few seconds; the time stays.
        QTRY_COMPARE_WITH_TIMEOUT(komorka(m, 0, "Czas"), QStringLiteral("0:00:11.0"),
                                  ModelWynikow::OznaczenieMs + 3000);
        QVERIFY(!m->index(0, 0).data(Qt::BackgroundRole).isValid());
    }

    // A status from the row's context menu moves the competitor among the
    // statuses, and Ctrl+Z takes it back; the results saved as CSV, the
    // hand-computed places and times; as a PDF; a save that fails says so
    // and leaves the file as it was.
    void statusesAndTheResultsSaved() {
        ListaStartowa l;
        l.ustawNazweZawodow("Bieg");
        l.dodaj({1, "Adamska Ala", "K"});
        l.dodaj({2, "Bielski Bartek", "M"});
        l.dodaj({3, "Cichy Cezary", "M"});
        program->dzialania().ustawListe(l);
        nacisnij(100.0);
        numer(2, 110.25);
        numer(1, 112.0);
        FrmWyniki* w = wyniki();
        QVERIFY(w);
        ui::TabelaWierszy* t = w->tabela();
        const QAbstractItemModel* m = t->model();
        QCOMPARE(komorka(m, 0, "Nr"), QStringLiteral("2"));

        wybierzZMenu(QStringLiteral("&Dyskwalifikacja"));
        emit t->customContextMenuRequested(t->prostokatWiersza(0).center());
        QCOMPARE(program->przebieg().lista().znajdz(2)->status, Status::Zdyskwalifikowany);
        QCOMPARE(komorka(m, 0, "Nr"), QStringLiteral("1"));
        QCOMPARE(komorka(m, 0, "Miejsce"), QStringLiteral("1"));
        QCOMPARE(komorka(m, 1, "Czas"), QStringLiteral("DSQ (nowy)"));
        QCOMPARE(komorka(m, 1, "Miejsce"), QString());
        QTest::keyClick(w, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(program->przebieg().lista().znajdz(2)->status, Status::Brak);
        QCOMPARE(komorka(m, 0, "Nr"), QStringLiteral("2"));
        // From the keyboard: the Menu key opens the chosen row's menu.
        t->wybierz(0);
        wybierzZMenu(QStringLiteral(u"Nie &ukończono"));
        QTest::keyClick(t, Qt::Key_Menu);
        QCOMPARE(program->przebieg().lista().znajdz(2)->status, Status::NieUkonczyl);
        QTest::keyClick(w, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(program->przebieg().lista().znajdz(2)->status, Status::Brak);

        // Ctrl+S and Ctrl+Shift+P offer their files in the save folder.
        program->dzialania().ustawFolder(folder.path());
        for (const auto& [klawisze, nazwa] :
             {std::pair{QKeyCombination(Qt::ControlModifier, Qt::Key_S), "wyniki.csv"},
              std::pair{QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_P),
                        "wyniki.pdf"}}) {
            QString oferowany;
            testy::gdyOtwarte<QFileDialog>([&oferowany](QFileDialog* d) {
                oferowany = d->selectedFiles().value(0);
                d->reject();
                return true;
            });
            w->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(w));
            QTest::keyClick(w, klawisze.key(), klawisze.keyboardModifiers());
            QCOMPARE(oferowany, folder.filePath(QString::fromLatin1(nazwa)));
        }

        const QString plik = folder.filePath(QStringLiteral("wyniki.csv"));
        auto k = testy::odpowiedzNaKomunikat();
        QVERIFY(w->zapiszCsv(plik));
        QVERIFY(testy::czekajNaKomunikat(k));
        QCOMPARE(k->tekst, QStringLiteral(u"Wyniki zapisano w pliku: %1.").arg(plik));
        QFile f(plik);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray oczekiwane =
            QStringLiteral(u"\uFEFFBieg,Wyniki nieoficjalne\r\n"
                           u"Miejsce,Miejsce w kategorii,Nr,Nazwisko i imię,"
                           u"Kategoria,Czas,Strata\r\n"
                           u"1,1,2,Bielski Bartek,M,0:00:10.3,\r\n"
                           u"2,1,1,Adamska Ala,K,0:00:12.0,0:00:01.7\r\n"
                           u",,3,Cichy Cezary,M,bez czasu,\r\n")
                .toUtf8();
        QCOMPARE(f.readAll(), oczekiwane);
        f.close();

        w->findChild<QCheckBox*>(QStringLiteral("Oficjalne"))->click();
        const QString pdf = folder.filePath(QStringLiteral("wyniki.pdf"));
        k = testy::odpowiedzNaKomunikat();
        QVERIFY(w->zapiszPdf(pdf));
        QVERIFY(testy::czekajNaKomunikat(k));
        QFile p(pdf);
        QVERIFY(p.open(QIODevice::ReadOnly));
        QVERIFY(p.read(5) == "%PDF-");

        // Into a folder that is not there: told, and the file saved before stays.
        k = testy::odpowiedzNaKomunikat();
        QVERIFY(!w->zapiszCsv(folder.filePath(QStringLiteral("brak/wyniki.csv"))));
        QVERIFY(testy::czekajNaKomunikat(k));
        QVERIFY2(k->tekst.startsWith(QStringLiteral(u"Nie udało się zapisać pliku:")),
                 qPrintable(k->tekst));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), oczekiwane);

        // The start list's rows have the same menu.
        program->dzialania().listaStartowa->trigger();
        auto* lista = testy::oknoNazwane<ui::FrmListaStartowa>("FrmListaStartowa");
        QVERIFY(lista);
        wybierzZMenu(QStringLiteral(u"Nie &wystartowano"));
        QTableView* zawodnicy = lista->tabela();
        emit zawodnicy->customContextMenuRequested(
            zawodnicy->visualRect(zawodnicy->model()->index(2, 1)).center());
        QCOMPARE(program->przebieg().lista().znajdz(3)->status, Status::NieWystartowal);
        QCOMPARE(komorka(m, 2, "Czas"), QStringLiteral("NS (nowy)"));
    }

    // A late start: "Uwagi" comes in the window as it is recorded (before
    // the competitor finishes), in the CSV and on the page; without one the
    // column is not there.
    void aLateStartIsToldUnderUwagi() {
        ListaStartowa l;
        l.ustawDodatkoweKolumny({"Start"});
        l.dodaj({1, "Adamska Ala", "K", 1, {"0:00"}});
        l.dodaj({2, "Bielski Bartek", "M", 1, {"0:30"}});
        program->dzialania().ustawListe(l);
        nacisnij(100.0);
        FrmWyniki* w = wyniki();
        QVERIFY(w);
        const QAbstractItemModel* m = w->tabela()->model();
        numer(1, 110.0);
        QCOMPARE(kolumna(m, "Uwagi"), -1);
        zegar.odczyt(36137.45, 137.45);
        QVERIFY(program->dzialania().spoznionyStart(2, std::nullopt).startsWith(u"2 Bielski"));
        QCOMPARE(komorka(m, 1, "Uwagi"), QStringLiteral(u"start spóźniony o 0:07.5"));
        numer(2, 150.0);
        QCOMPARE(komorka(m, 1, "Czas"), QStringLiteral("0:00:12.6 (nowy)"));
        const Wyniki& x = program->model().wyniki();
        const UstawieniaRegionalne& u = program->model().ustawienia();
        QCOMPARE(bajtyWynikow(x, program->przebieg().lista(), u, false),
                 "\xEF\xBB\xBFWyniki nieoficjalne\r\n"
                 "Miejsce,Miejsce w kategorii,Nr,Nazwisko i imię,Kategoria,Start,Czas,Strata,"
                 "Uwagi\r\n"
                 "1,1,1,Adamska Ala,K,0:00,0:00:10.0,,\r\n"
                 "2,1,2,Bielski Bartek,M,0:30,0:00:12.6,0:00:02.6,start spóźniony o 0:07.5\r\n");
        const std::string json = siec::wynikiJson(x, program->przebieg().lista(), u, {});
        QVERIFY(json.find("\"Strata\",\"Uwagi\"]") != std::string::npos);
        QVERIFY(json.find("\"+0:00:02.6\",\"start spóźniony o 0:07.5\"]") != std::string::npos);
        // Taken back: the column goes.
        program->dzialania().cofnij->trigger();
        program->dzialania().cofnij->trigger();
        QCOMPARE(kolumna(m, "Uwagi"), -1);
    }

    // A long name has its column's room on every tab, the tab of all with
    // its further columns too; a long event's title wraps on the PDF's page
    // rather than losing its end; "Wyniki oficjalne" is the event's, kept.
    void longNamesAndTitlesAreShownWhole() {
        const std::string dluga = "Wójcik-Szczepańska Katarzyna Aleksandra";
        ListaStartowa l;
        l.ustawNazweZawodow("Mistrzostwa Szkoły Podstawowej nr 12 im. Marii Konopnickiej "
                            "w biegach przełajowych, edycja jesienna");
        l.ustawDodatkoweKolumny({"Klasa"});
        l.dodaj({1, dluga, "Dziewczęta", 1, {"4a"}});
        l.dodaj({2, "Ola", "Dziewczęta"});
        program->dzialania().ustawListe(l);
        nacisnij(100.0);
        numer(1, 110.0);
        FrmWyniki* w = wyniki();
        QVERIFY(w);
        ui::TabelaWierszy* t = w->tabela();
        const int potrzeba = t->fontMetrics().horizontalAdvance(QString::fromStdString(dluga));
        auto* zakladki = w->findChild<QTabBar*>(QStringLiteral("Kategorie"));
        // The test's screen is 800 pixels wide: the tab of all, with its two
        // further columns, leaves the name the rest of the screen.
        for (int z = 0; z < zakladki->count(); ++z) {
            zakladki->setCurrentIndex(z);
            const int nazwisko = kolumna(t->model(), "Nazwisko i imię");
            int inne = 0;
            for (int c = 0; c < t->model()->columnCount(); ++c) {
                inne += c == nazwisko ? 0 : t->naglowek()->sectionSize(c);
            }
            const int zostaje = w->screen()->availableGeometry().width() -
                                (w->width() - t->viewport()->width()) - inne;
            QTRY_VERIFY2(t->naglowek()->sectionSize(nazwisko) >= std::min(potrzeba, zostaje),
                         qPrintable(zakladki->tabText(z)));
        }
        zakladki->setCurrentIndex(1);
        QVERIFY(t->naglowek()->sectionSize(kolumna(t->model(), "Nazwisko i imię")) >= potrzeba);

        auto* oficjalne = w->findChild<QCheckBox*>(QStringLiteral("Oficjalne"));
        oficjalne->click();
        QVERIFY(program->przebieg().lista().oficjalne());
        ListaStartowa bez = program->przebieg().lista();
        bez.ustawOficjalne(false);
        program->dzialania().ustawListe(bez);
        QVERIFY(!oficjalne->isChecked());
        oficjalne->click();

        const QString pdf = folder.filePath(QStringLiteral("dlugi.pdf"));
        auto k = testy::odpowiedzNaKomunikat();
        QVERIFY(w->zapiszPdf(pdf));
        QVERIFY(testy::czekajNaKomunikat(k));
        // Every word on the page, where it stands (-bbox): none beyond its right edge.
        QProcess tekst;
        tekst.start(QStringLiteral("pdftotext"),
                    {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
        if (!tekst.waitForFinished(20000)) {
            QSKIP("pdftotext is not there");
        }
        const QString html = QString::fromUtf8(tekst.readAllStandardOutput());
        const QRegularExpression strona(QStringLiteral("<page width=\"([0-9.]+)\""));
        const QRegularExpression slowo(QStringLiteral("xMax=\"([0-9.]+)\"[^>]*>([^<]*)<"));
        const double szerokosc = strona.match(html).captured(1).toDouble();
        QVERIFY(szerokosc > 0);
        QStringList slowa;
        for (const auto& m : slowo.globalMatch(html)) {
            QVERIFY2(m.captured(1).toDouble() <= szerokosc, qPrintable(m.captured(2)));
            slowa << m.captured(2);
        }
        const QString t2 = slowa.join(u' ');
        QVERIFY2(t2.contains(QStringLiteral("edycja jesienna")), qPrintable(t2));
        QVERIFY2(t2.contains(QString::number(QDate::currentDate().year())), qPrintable(t2));
        QVERIFY(t2.contains(QStringLiteral("Wyniki oficjalne")));
    }

    // Schools scored by their runners, live in the "Drużyny" tab after the
    // categories, by the rules "Punktacja drużyn" sets, and saved for a spreadsheet.
    void schoolsAreScoredInTheirTabAndSaved() {
        ListaStartowa l;
        l.ustawDodatkoweKolumny({"Szkoła"});
        const char* szkoly[] = {"SP 1", "SP 2", "SP 1", "SP 2", "SP 1", "SP 3"};
        for (std::uint32_t n = 1; n <= 6; ++n) {
            l.dodaj({n, "Zawodnik " + std::to_string(n), "K", 1, {szkoly[n - 1]}});
        }
        ZasadyDruzyn z;
        z.punktujacych = 2;
        z.wypierajacych = 1;
        l.ustawZasadyDruzyn(z);
        program->dzialania().ustawListe(l);
        nacisnij(100.0);
        FrmWyniki* w = wyniki();
        QVERIFY(w);
        QTabBar* zakladki = w->zakladki();
        QCOMPARE(zakladki->tabText(zakladki->count() - 1), QStringLiteral(u"Drużyny"));
        zakladki->setCurrentIndex(zakladki->count() - 1);
        QVERIFY(w->tabelaDruzyn()->isVisible() && !w->tabela()->isVisible());
        const QAbstractItemModel* m = w->tabelaDruzyn()->model();
        QCOMPARE(m->rowCount(), 0);
        // Finishers 1, 2, 3, 4, 5 and 6 in turn: SP 1 takes places 1, 3 and 5.
        for (std::uint32_t n = 1; n <= 6; ++n) {
            numer(n, 100.0 + n);
        }
        QCOMPARE(m->rowCount(), 3);
        QCOMPARE(komorka(m, 0, "Drużyna"), QStringLiteral("SP 1"));
        QCOMPARE(komorka(m, 0, "Punkty"), QStringLiteral("4"));
        QCOMPARE(komorka(m, 0, "Zawodnicy"), QStringLiteral("1 (1), 3 (3) [5 (5)]"));
        QCOMPARE(komorka(m, 1, "Punkty"), QStringLiteral("6"));
        QCOMPARE(komorka(m, 2, "Zawodnicy"), QStringLiteral(u"6 (niepełna)"));
        // A runner disqualified takes no place: SP 1's third scores in their stead.
        program->dzialania().ustawStatus(1, Status::Zdyskwalifikowany);
        QCOMPARE(komorka(m, 0, "Zawodnicy"), QStringLiteral("2 (1), 4 (3)"));
        QCOMPARE(komorka(m, 1, "Zawodnicy"), QStringLiteral("3 (2), 5 (4)"));
        // One who did not finish leaves SP 2 with too few: it is not placed.
        program->dzialania().ustawStatus(2, Status::NieUkonczyl);
        QCOMPARE(komorka(m, 1, "Drużyna"), QStringLiteral("SP 2"));
        QCOMPARE(komorka(m, 1, "Miejsce"), QString());
        QCOMPARE(komorka(m, 1, "Zawodnicy"), QStringLiteral(u"4 (niepełna)"));
        QCOMPARE(komorka(m, 0, "Zawodnicy"), QStringLiteral("3 (1), 5 (2)"));
        program->dzialania().ustawStatus(2, Status::Brak);
        program->dzialania().ustawStatus(1, Status::Brak);

        // By time, set in the dialog: the column's header follows.
        testy::gdyOtwarte<QDialog>([](QDialog* d) {
            if (d->objectName() != QLatin1String("PunktacjaDruzyn")) {
                return false;
            }
            d->findChildren<QRadioButton*>().at(1)->setChecked(true);
            d->accept();
            return true;
        });
        for (QPushButton* p : w->findChildren<QPushButton*>()) {
            if (p->text() == QStringLiteral(u"P&unktacja drużyn…")) {
                p->click();
            }
        }
        QCOMPARE(program->przebieg().lista().zasadyDruzyn().rodzaj, ZasadyDruzyn::Rodzaj::Czas);
        QCOMPARE(m->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Czas"));
        QCOMPARE(komorka(m, 0, "Czas"), QStringLiteral("0:00:04.0")); // 1 s + 3 s

        const QString plik = folder.filePath(QStringLiteral("druzyny.csv"));
        const auto zapisano = testy::odpowiedzNaKomunikat();
        QVERIFY(w->zapiszCsvDruzyn(plik));
        QCOMPARE(zapisano->tekst, QStringLiteral(u"Wyniki zapisano w pliku: %1.").arg(plik));
        QFile f(plik);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QList<QByteArray> linie = f.readAll().split('\n');
        QCOMPARE(linie.at(1), QByteArray("Miejsce,Drużyna,Kategoria,Punkty,Czas,Zawodnicy\r"));
        QCOMPARE(linie.at(2), QByteArray("1,SP 1,K,,0:00:04.0,\"1 (0:00:01.0), 3 (0:00:03.0)\"\r"));
    }

    // A class timed twice: the second session's results show each pupil's
    // record and previous time from the first, saved with Ctrl+H, and mark
    // the records beaten; saved again, the session replaces its copy.
    void aSecondSessionShowsEachRecordAndMarksTheNewOnes() {
        const auto bezListy = program->dzialania().zapiszDoHistorii();
        QVERIFY(!bezListy.zapisane);
        QVERIFY(bezListy.tekst.startsWith(QStringLiteral("Nie ma listy startowej")));
        QVERIFY(!QFile::exists(historia::BazaHistorii::domyslnaSciezka())); // nothing made
        program->dzialania().ustawListe(klasa("Bieg na 60 m"));
        nacisnij(100.0);
        numer(1, 109.5);
        numer(2, 110.2);
        const QString zapisano = program->dzialania().zapiszDoHistorii().tekst;
        QVERIFY2(zapisano.startsWith(QStringLiteral(u"Zapisano do historii: „Bieg na 60 m”")),
                 qPrintable(zapisano));
        QVERIFY(zapisano.endsWith(QStringLiteral(u"zawodników: 3.")));
        FrmWyniki* w = wyniki();
        QVERIFY(w);
        const QAbstractItemModel* m = w->tabela()->model();
        QCOMPARE(kolumna(m, "Rekord"), -1); // the session itself is no earlier one

        program->dzialania().wyczysc();
        nacisnij(200.0);
        // The finish window shows them too, by each finisher's row.
        program->dzialania().meta->trigger();
        auto* meta = testy::oknoNazwane<ui::FrmMeta>("FrmMeta");
        QVERIFY(meta);
        const QAbstractItemModel* mm = meta->tabela()->model();
        QCOMPARE(kolumna(mm, "Nowy rekord"), int(ui::ModelMety::NowyRekord));
        // The big readout tells a record beaten as its number is given.
        program->dzialania().duzy->trigger();
        auto* duzy = testy::oknoNazwane<ui::FrmDuzy>("FrmDuzy");
        QVERIFY(duzy);
        numer(1, 209.3);
        QCOMPARE(duzy->roznice(), QStringLiteral(u"Rekord życiowy! 1 Adamska Ala, 0:00:09.3"));
        numer(2, 210.6);
        numer(3, 211.0);
        QCOMPARE(duzy->roznice(), QStringLiteral(u"Rekord życiowy! 1 Adamska Ala, 0:00:09.3"));
        duzy->close();
        QTRY_VERIFY(kolumna(m, "Rekord") >= 0);
        const auto wiersz = [&](int r) {
            return QStringList{komorka(m, r, "Nr"), komorka(m, r, "Rekord"),
                               komorka(m, r, "Poprzednio"), komorka(m, r, "Nowy rekord")}
                .join(u';');
        };
        QCOMPARE(wiersz(0), QStringLiteral("1;0:00:09.5;0:00:09.5;tak"));
        QCOMPARE(wiersz(1), QStringLiteral("2;0:00:10.2;0:00:10.2;"));
        QCOMPARE(wiersz(2), QStringLiteral("3;;;")); // no time before: no record to beat
        const auto naMecie = [&](int r) {
            return QStringList{komorka(mm, r, "Nr"), komorka(mm, r, "Rekord"),
                               komorka(mm, r, "Poprzednio"), komorka(mm, r, "Nowy rekord")}
                .join(u';');
        };
        QCOMPARE(mm->rowCount(), 4); // the start, then 1, 2 and 3
        QCOMPARE(naMecie(0), QStringLiteral(";;;"));
        QCOMPARE(naMecie(1), QStringLiteral("1;0:00:09.5;0:00:09.5;tak"));
        QCOMPARE(naMecie(2), QStringLiteral("2;0:00:10.2;0:00:10.2;"));
        QCOMPARE(mm->index(1, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(200, 240, 200));
        QVERIFY(!mm->index(2, 0).data(Qt::BackgroundRole).isValid());
        // Undo takes 1's finish back, and the mark with it; redo gives both again.
        for (int i = 0; i < 3; ++i) {
            program->dzialania().cofnij->trigger();
        }
        QCOMPARE(mm->rowCount(), 1);
        QCOMPARE(
            m->match(m->index(0, kolumna(m, "Nowy rekord")), Qt::DisplayRole, QStringLiteral("tak"))
                .size(),
            0);
        for (int i = 0; i < 3; ++i) {
            program->dzialania().ponow->trigger();
        }
        QCOMPARE(naMecie(1), QStringLiteral("1;0:00:09.5;0:00:09.5;tak"));
        // A disqualification takes the mark away, and its row is painted again.
        QSignalSpy odswiezone(mm, &QAbstractItemModel::dataChanged);
        const auto odswiezonyWiersz = [&](int r) {
            return std::any_of(odswiezone.begin(), odswiezone.end(), [r](const QList<QVariant>& s) {
                return s[0].toModelIndex().row() <= r && r <= s[1].toModelIndex().row();
            });
        };
        program->dzialania().ustawStatus(1, Status::Zdyskwalifikowany);
        QVERIFY(odswiezonyWiersz(1));
        QCOMPARE(naMecie(1), QStringLiteral("1;0:00:09.5;0:00:09.5;"));
        odswiezone.clear();
        program->dzialania().ustawStatus(1, Status::Brak);
        QVERIFY(odswiezonyWiersz(1));
        QCOMPARE(naMecie(1), QStringLiteral("1;0:00:09.5;0:00:09.5;tak"));
        meta->close();
        // Once the results just changed are no longer marked, the new record is.
        program->dzialania().zatrzymaj();
        QTRY_COMPARE(m->index(0, 0).data(Qt::BackgroundRole).value<QColor>(),
                     QColor(200, 240, 200));
        QVERIFY(!m->index(1, 0).data(Qt::BackgroundRole).isValid());
        // The results' file carries them.
        const QString plik = folder.filePath(QStringLiteral("rekordy.csv"));
        auto k = testy::odpowiedzNaKomunikat();
        QVERIFY(w->zapiszCsv(plik));
        QVERIFY(testy::czekajNaKomunikat(k));
        QFile f(plik);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray csv = f.readAll();
        QVERIFY2(csv.contains(
                     QStringLiteral(u"Czas,Strata,Rekord,Poprzednio,Nowy rekord\r\n"
                                    u"1,1,1,Adamska Ala,K,0:00:09.3,,0:00:09.5,0:00:09.5,tak\r\n")
                         .toUtf8()),
                 csv.constData());
        QVERIFY(csv.contains("Cichy Cezary,M,0:00:11.0,0:00:01.7,,,\r\n"));
        // And so does the printout: each category's section.
        const ui::DrukWynikow druk = ui::drukWynikow(
            program->model().wyniki(), program->przebieg().lista(), program->model().ustawienia(),
            false, QDate(2026, 9, 14), {}, program->dzialania().historia().dodatki());
        QCOMPARE(druk.sekcje[0].naglowki.join(u';'),
                 QStringLiteral(
                     u"Miejsce;Nr;Nazwisko i imię;Czas;Strata;Rekord;Poprzednio;Nowy rekord"));
        QCOMPARE(druk.sekcje[0].wiersze[0].join(u';'),
                 QStringLiteral("1;1;Adamska Ala;0:00:09.3;;0:00:09.5;0:00:09.5;tak"));
        // And the phones' results.
        const std::string json = siec::wynikiJson(
            program->model().wyniki(), program->przebieg().lista(), program->model().ustawienia(),
            {}, program->dzialania().historia().dodatki());
        QVERIFY(json.find("\"Strata\",\"Rekord\",\"Poprzednio\",\"Nowy rekord\"]") !=
                std::string::npos);
        QVERIFY2(json.find("\"0:00:09.3\",\"\",\"0:00:09.5\",\"0:00:09.5\",\"tak\"]") !=
                     std::string::npos,
                 json.c_str());
        // Saved again after a correction: one copy of the session, the first still the record.
        QVERIFY(
            program->dzialania().zapiszDoHistorii().tekst.startsWith(QStringLiteral("Zapisano")));
        program->dzialania().numeruj(2, 3);
        QVERIFY(
            program->dzialania().zapiszDoHistorii().tekst.startsWith(QStringLiteral("Zapisano")));
        QString blad, uwaga;
        auto baza =
            historia::BazaHistorii::otworz(historia::BazaHistorii::domyslnaSciezka(), blad, uwaga);
        QVERIFY(baza);
        QCOMPARE(baza->lista(blad).size(), std::size_t(2));
        QCOMPARE(wiersz(0), QStringLiteral("1;0:00:09.5;0:00:09.5;tak"));
        // The pupil's own history: both sessions, the second faster and higher on the chart.
        auto* zawodnik = qobject_cast<ui::FrmZawodnika*>(w->pokazHistorieZawodnika(0));
        QVERIFY(zawodnik);
        QCOMPARE(zawodnik->windowTitle(), QStringLiteral("Historia zawodnika: Adamska Ala"));
        QCOMPARE(zawodnik->tabela()->rowCount(), 2);
        QCOMPARE(zawodnik->tabela()->item(0, 2)->text(), QStringLiteral("0:00:09.5"));
        QCOMPARE(zawodnik->tabela()->item(1, 2)->text(), QStringLiteral("0:00:09.3"));
        QCOMPARE(zawodnik->tabela()->item(1, 3)->text(), QStringLiteral("1"));
        const std::vector<QPointF> punkty = zawodnik->wykres()->punkty();
        QCOMPARE(punkty.size(), std::size_t(2));
        QVERIFY(punkty[1].y() < punkty[0].y() && punkty[1].x() > punkty[0].x());
        zawodnik->close();
        // The progress cards: a page for each pupil, the sessions on each.
        const QString karty = folder.filePath(QStringLiteral("karty.pdf"));
        auto zapisane = testy::odpowiedzNaKomunikat();
        QVERIFY(w->zapiszKarty(karty));
        QVERIFY(testy::czekajNaKomunikat(zapisane));
        QProcess tekst;
        tekst.start(QStringLiteral("pdftotext"),
                    {QStringLiteral("-layout"), karty, QStringLiteral("-")});
        QVERIFY(tekst.waitForFinished(30000));
        const QString wPdf = QString::fromUtf8(tekst.readAllStandardOutput());
        QCOMPARE(wPdf.count(QStringLiteral(u"Karta postępów: ")), 3);
        QVERIFY2(wPdf.contains(QStringLiteral(u"Karta postępów: Adamska Ala")), qPrintable(wPdf));
        QVERIFY(wPdf.contains(QStringLiteral("0:00:09.3")) &&
                wPdf.contains(QStringLiteral("0:00:09.5")));
        QCOMPARE(wPdf.count(QChar(u'\f')), 3); // three pages
        if (const QString zrzuty = qEnvironmentVariable("CZASOMER_ZRZUTY"); !zrzuty.isEmpty()) {
            QFile::remove(zrzuty + QStringLiteral("/karty.pdf"));
            QFile::copy(karty, zrzuty + QStringLiteral("/karty.pdf"));
        }
    }

    // Norms read from a file grade each finisher's time, at a bound by that
    // bound's grade; kept with the history for the next run of the program.
    void theNormsGradeEachTimeAndAreKept() {
        const QString plik = folder.filePath(QStringLiteral("normy.csv"));
        {
            QFile f(plik);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("Kategoria;Czas do;Ocena\r\nK;9,5;5\r\nK;10;4\r\nM;10,5;5\r\nM;x;3\r\n");
        }
        const auto z = program->dzialania().wczytajNormy(plik);
        QVERIFY2(z.zapisane, qPrintable(z.tekst));
        QCOMPARE(z.tekst, QStringLiteral(u"Wczytano norm: 3.\nwiersz 5: czas „x” nie jest czasem"));
        program->dzialania().ustawListe(klasa(""));
        nacisnij(100.0);
        numer(1, 109.5);
        numer(2, 110.6);
        FrmWyniki* w = wyniki();
        QVERIFY(w);
        const QAbstractItemModel* m = w->tabela()->model();
        QVERIFY(kolumna(m, "Ocena") >= 0);
        QCOMPARE(komorka(m, 0, "Ocena"), QStringLiteral("5")); // 9,5 s: at the bound
        QCOMPARE(komorka(m, 1, "Ocena"), QString());           // past every bound
        QCOMPARE(komorka(m, 2, "Ocena"), QString());           // no time
        const QString csv = folder.filePath(QStringLiteral("oceny.csv"));
        auto k = testy::odpowiedzNaKomunikat();
        QVERIFY(w->zapiszCsv(csv));
        QVERIFY(testy::czekajNaKomunikat(k));
        QFile f(csv);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bajty = f.readAll();
        QVERIFY2(bajty.contains(",Czas,Strata,Ocena\r\n1,1,1,Adamska Ala,K,0:00:09.5,,5\r\n"),
                 bajty.constData());
        // A file without the times' column changes nothing.
        {
            QFile zly(plik);
            QVERIFY(zly.open(QIODevice::WriteOnly));
            zly.write("Kategoria;Ocena\r\nK;5\r\n");
        }
        const auto odrzucone = program->dzialania().wczytajNormy(plik);
        QVERIFY(!odrzucone.zapisane);
        QCOMPARE(odrzucone.tekst, QStringLiteral(u"Nie wczytano norm: nie ma kolumny „Czas do”."));
        QCOMPARE(komorka(m, 0, "Ocena"), QStringLiteral("5"));
        // The next run of the program grades by them still.
        program.reset();
        QVERIFY(otworzOkno());
        FrmWyniki* nowe = wyniki();
        QVERIFY(nowe);
        QVERIFY(kolumna(nowe->tabela()->model(), "Ocena") >= 0);
    }

    // "Historia…": the sessions kept, the newest first; one's results; the
    // older deleted, asked first, its records gone from the results, and put
    // back by "Cofnij usunięcie".
    void theHistoryWindowListsOpensDeletesAndPutsBack() {
        ListaStartowa l;
        l.ustawNazweZawodow("Test Coopera");
        l.dodaj({1, "Adamska Ala", "K"});
        l.dodaj({2, "Bury Bartek", "M"});
        program->dzialania().ustawListe(l);
        nacisnij(100.0);
        numer(2, 105.0);
        numer(1, 106.0);
        QVERIFY(program->dzialania().zapiszDoHistorii().zapisane);
        program->dzialania().wyczysc();
        nacisnij(200.0);
        numer(1, 204.0);
        QVERIFY(program->dzialania().zapiszDoHistorii().zapisane);
        FrmWyniki* w = wyniki();
        QVERIFY(w);
        const QAbstractItemModel* m = w->tabela()->model();
        QVERIFY(kolumna(m, "Rekord") >= 0);

        program->dzialania().historiaZawodow->trigger();
        auto* h = testy::oknoNazwane<ui::FrmHistoria>("FrmHistoria");
        QVERIFY(h);
        QTableWidget* t = h->tabela();
        QCOMPARE(t->rowCount(), 2);
        QCOMPARE(t->item(0, 1)->text(), QStringLiteral("Test Coopera"));
        QCOMPARE(t->item(0, 2)->text(), QStringLiteral("2"));
        // The older one's results, by place.
        t->selectRow(1);
        QWidget* okienko = h->otworzWyniki();
        QVERIFY(okienko);
        auto* wynikiZHistorii = okienko->findChild<QTableWidget*>();
        QCOMPARE(wynikiZHistorii->rowCount(), 2);
        QCOMPARE(wynikiZHistorii->item(0, 2)->text(), QStringLiteral("Bury Bartek"));
        QCOMPARE(wynikiZHistorii->item(0, 4)->text(), QStringLiteral("0:00:05.0"));
        okienko->close();
        // Deleted, once asked and answered No, then Yes.
        for (const auto odpowiedz : {QMessageBox::No, QMessageBox::Yes}) {
            testy::gdyOtwarte<QMessageBox>([odpowiedz](QMessageBox* pytanie) {
                pytanie->button(odpowiedz)->click();
                return true;
            });
            h->usunWybrane();
        }
        QCOMPARE(t->rowCount(), 1);
        QTRY_COMPARE(kolumna(m, "Rekord"), -1);
        h->przywroc();
        QCOMPARE(t->rowCount(), 2);
        QTRY_VERIFY(kolumna(m, "Rekord") >= 0);
        QCOMPARE(komorka(m, 0, "Rekord"), QStringLiteral("0:00:06.0"));
    }
};

QTEST_MAIN(WynikiTest)
#include "wyniki_test.moc"
