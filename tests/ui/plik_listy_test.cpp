/*
 * Feeds start list files, good and bad, to the program through the list window, the program's
 * actions or the reader itself, and checks the list and the messages that follow. Each test starts
 * from the same three competitors, so an unchanged or restored list is one equal to trzech().
 * Changes that replace the list, empty it or draw start times must come back whole with one undo.
 * The spreadsheet test reads one CSV as the standard and holds the xlsx and ods made from it to
 * the same result.
 */
#include "model/tekst.h"
#include "okno/form1.h"
#include "pliki/kodowanie.h"
#include "program/program.h"
#include "zawody/frm_lista_startowa.h"
#include "zawody/plik_listy.h"
#include "zawody_wspolne.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace czasomer;
using czasomer::Program;
using czasomer::testy::ZegarSkryptowy;
using czasomer::ui::Form1;
using czasomer::ui::FrmListaStartowa;

// Start list files as a teacher hands them over: whatever they hold, the list
// is replaced whole or not at all, and a replaced list comes back with Ctrl+Z.
class PlikListyTest : public testy::TestZawodow {
    Q_OBJECT

    QString plik(const char* nazwa, const QByteArray& bajty) {
        // The file is opened without text mode, so line ends and encodings reach the disk exactly
        // as given. It is closed when f goes out of scope, so the reader finds it complete. Using
        // a name again overwrites the earlier file.
        const QString p = folder.filePath(QString::fromUtf8(nazwa));
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        f.write(bajty);
        return p;
    }
    // Builds an equal list on each call, so it serves both as the starting state and as the
    // expected one.
    static ListaStartowa trzech() {
        ListaStartowa l;
        l.dodaj({1, "Adamska Ala", "K"});
        l.dodaj({2, "Bielski Bartek", "M"});
        l.dodaj({3, "Cichy Cezary", "M"});
        return l;
    }

private slots:
    void init() {
        QVERIFY(otworzOkno());
        program->dzialania().ustawListe(trzech());
    }
    void cleanup() { program.reset(); }

    // Nothing to read, or nothing that can be read: the list stays, and the
    // message says why, in one box.
    void aFileWithoutACompetitorChangesNothing_data() {
        // Qt Test calls this function once, before init() runs for any of its rows. The files are
        // written at that point, so the folder has to exist without init() and to outlast all the
        // rows.
        QTest::addColumn<QString>("sciezka");
        QTest::addColumn<QString>("powod");
        QTest::addRow("empty") << plik("pusty.csv", {})
                               << QStringLiteral("nie zawiera żadnego zawodnika");
        QTest::addRow("a header alone") << plik("naglowek.csv", "Nr;Nazwisko i imię;Kategoria\r\n")
                                        << QStringLiteral("nie zawiera żadnego zawodnika");
        QTest::addRow("no number column")
            << plik("bez_numeru.csv", "Nazwisko;Kategoria\nNowak;M\n")
            << QStringLiteral("brak kolumny z numerem startowym (Nr)");
        // The length is given because the bytes contain zeros: without it the array would end at
        // the first zero, after 3 bytes. The eight are the byte order mark FF FE and three
        // characters of two bytes each.
        QTest::addRow("UTF-16") << plik("utf16.csv", QByteArray("\xFF\xFEN\0r\0;\0", 8))
                                << QStringLiteral("jest w UTF-16: zapisz go jako CSV w UTF-8");
        QTest::addRow("missing") << folder.filePath(QStringLiteral("brak.csv"))
                                 << QStringLiteral("nie dał się otworzyć");
        QTest::addRow("a folder") << folder.path() << QStringLiteral("nie jest zwykłym plikiem");
        // Reading this to its end would never finish, so the kind of file has to be checked before
        // its content.
        QTest::addRow("a device without end")
            << QStringLiteral("/dev/zero") << QStringLiteral("nie jest zwykłym plikiem");
        // Opening a pipe for reading normally blocks until somebody opens it for writing. The
        // reader must therefore find out what it is before opening it, or the test would hang
        // here.
        const QString fifo = folder.filePath(QStringLiteral("kolejka"));
        ::mkfifo(QFile::encodeName(fifo).constData(), 0600);
        QTest::addRow("a pipe with no writer")
            << fifo << QStringLiteral("nie jest zwykłym plikiem");
    }
    void aFileWithoutACompetitorChangesNothing() {
        QFETCH(QString, sciezka);
        QFETCH(QString, powod);
        FrmListaStartowa* l = lista();
        QVERIFY(l);
        // Prepared before the read, because the message box comes up while wczytaj runs.
        const auto komunikat = testy::odpowiedzNaKomunikat();
        QVERIFY(!l->wczytaj(sciezka));
        QVERIFY(testy::czekajNaKomunikat(komunikat));
        QVERIFY2(komunikat->tekst.contains(powod), qPrintable(komunikat->tekst));
        // The message must name the file as well as the reason, and the window's own line must say
        // that nothing changed.
        QVERIFY(komunikat->tekst.contains(sciezka));
        QVERIFY(program->przebieg().lista() == trzech());
        QVERIFY(l->stan().contains(QStringLiteral("bez zmian")));
    }

    // A list read in place of one with competitors is one step back: Ctrl+Z
    // in the list's window, and "Edycja", as the window's line says.
    void aReplacedListComesBackWithCtrlZ() {
        FrmListaStartowa* l = lista();
        QVERIFY(l);
        QVERIFY(l->wczytaj(plik("nowa.csv", "Nr;Nazwisko i imię\n7;Nowak Ola\n8;Lis Ewa\n")));
        QCOMPARE(program->przebieg().lista().zawodnicy().size(), 2u);
        // The count is that of the new list; the undo hint is there because the list replaced had
        // competitors in it.
        QCOMPARE(l->stan(),
                 QStringLiteral("Wczytano 2 zawodników; poprzednią listę przywraca Ctrl+Z"));
        QCOMPARE(program->dzialania().cofnij->text(),
                 QStringLiteral("&Cofnij wczytanie listy startowej"));
        l->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(l));
        // From the event's name too, where nothing was typed to take back.
        l->findChild<QLineEdit*>(QStringLiteral("NazwaZawodow"))->setFocus();
        // A line edit has an undo of its own on Ctrl+Z. With nothing typed in it, the key must
        // still reach the undo of the list.
        QTest::keyClick(l->windowHandle(), Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(program->przebieg().lista() == trzech());
        QTest::keyClick(l->windowHandle(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(program->przebieg().lista().zawodnicy().size(), 2u);
        // The steps so far went from 2 competitors back to 3, then to 2 again with Ctrl+Y. The
        // menu action must undo that redone step just as the key did.
        program->dzialania().cofnij->trigger();
        QVERIFY(program->przebieg().lista() == trzech());
    }

    // Two pupils the history cannot tell apart (the same name, no "Id" nor
    // "Rocznik", one category) are told as the file is read; an "Id" parts them.
    void competitorsTheHistoryCannotTellApartAreTold() {
        // Numbers 3 and 7 share a name and a category, while 5 has another name. The file is still
        // accepted, and the text is a warning rather than a refusal. In the second file the values
        // 17 and 18 tell the two apart, so the text is empty.
        const auto w = program->dzialania().wczytajListe(
            plik("klasa.csv",
                 "Nr;Nazwisko i imię;Kategoria\n3;Nowak Jan;4a\n5;Lis Ewa;4a\n7;Nowak Jan;4a\n"));
        QVERIFY(w.przyjete);
        QCOMPARE(w.tekst, QStringLiteral(u"Zawodnicy 3 i 7 mają tę samą tożsamość i nie dostaną "
                                         u"historii. Rozróżni ich kolumna „Id”."));
        const auto z = program->dzialania().wczytajListe(
            plik("klasa-id.csv",
                 "Nr;Nazwisko i imię;Kategoria;Id\n3;Nowak Jan;4a;17\n7;Nowak Jan;4a;18\n"));
        QVERIFY(z.przyjete && z.tekst.isEmpty());
    }

    // "Nowa lista" asks first; No keeps the list, Yes empties it, Ctrl+Z
    // brings it back.
    void aNewListAsksFirstAndCanBeTakenBack() {
        FrmListaStartowa* l = lista();
        QVERIFY(l);
        // No comes first. The second question must then still speak of three competitors, which
        // shows that No removed nobody.
        for (const auto odpowiedz : {QMessageBox::No, QMessageBox::Yes}) {
            QString pytanie;
            // The handler is set before nowaLista(), which asks its question before it goes on. It
            // writes to pytanie by reference; the string starts empty, so a question that never
            // came fails the comparison below.
            testy::gdyOtwarte<QMessageBox>([&pytanie, odpowiedz](QMessageBox* m) {
                pytanie = m->text();
                m->button(odpowiedz)->click();
                return true;
            });
            l->nowaLista();
            QCOMPARE(pytanie,
                     QStringLiteral("Usunąć z listy startowej wszystkich zawodników (3)?"));
            QCOMPARE(program->przebieg().lista().pusta(), odpowiedz == QMessageBox::Yes);
        }
        // One undo is enough, so emptying the list counts as a single step.
        program->dzialania().cofnij->trigger();
        QVERIFY(program->przebieg().lista() == trzech());
    }

    // "Rozstaw starty" fills the list's "Start" column in one step that
    // Ctrl+Z takes back; the seed shown and typed again draws the same order.
    void startsAreDrawnFromASeedAndTakenBackInOneStep() {
        FrmListaStartowa* l = lista();
        QVERIFY(l);
        // Fills in the dialog with the given seed, accepts it, and returns one string for each
        // competitor in list order, such as "2 1:15". The start is read from the last of the extra
        // columns, where the drawing puts it.
        const auto rozstaw = [&](const char* ziarno) {
            testy::gdyOtwarte<QDialog>([ziarno](QDialog* d) {
                // Another dialog may open first; false tells the helper that this was not the one
                // awaited.
                if (d->objectName() != QLatin1String("RozstawStarty")) {
                    return false;
                }
                d->findChild<QLineEdit*>(QStringLiteral("PierwszyStart"))
                    ->setText(QStringLiteral("1:00"));
                d->findChild<QLineEdit*>(QStringLiteral("Odstep"))->setText(QStringLiteral("0:15"));
                // The order is picked by its place in the box, so reordering the entries there
                // would change what this test draws.
                d->findChild<QComboBox*>(QStringLiteral("Kolejnosc"))->setCurrentIndex(2);
                d->findChild<QLineEdit*>(QStringLiteral("Ziarno"))
                    ->setText(QString::fromLatin1(ziarno));
                d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
                return true;
            });
            l->rozstawStarty();
            QStringList starty;
            const ListaStartowa& lista = program->przebieg().lista();
            for (const Zawodnik& z : lista.zawodnicy()) {
                starty << QString::number(z.numer) + u' ' + ui::zUtf8(z.dodatkowe.back());
            }
            return starty;
        };
        const QStringList a = rozstaw("7");
        QCOMPARE(program->przebieg().lista().dodatkoweKolumny().back(), std::string("Start"));
        QStringList czasy;
        for (const QString& s : a) {
            czasy << s.section(u' ', 1);
        }
        // The seed decides who gets which start, so only the set of times is known beforehand:
        // from 1:00 in steps of 0:15, three competitors get 1:00, 1:15 and 1:30. Sorting as text
        // works because the strings are equally long.
        czasy.sort();
        QCOMPARE(czasy, (QStringList{QStringLiteral("1:00"), QStringLiteral("1:15"),
                                     QStringLiteral("1:30")}));
        program->dzialania().cofnij->trigger();
        QVERIFY(program->przebieg().lista() == trzech());
        // Drawn after the undo, from the same starting list. Numbers and times must match pair by
        // pair, not just as a set.
        QCOMPARE(rozstaw("7"), a);

        // A start typed in its cell: one that reads is kept, another refused and told.
        QAbstractItemModel* m = l->tabela()->model();
        const int start = m->columnCount() - 1;
        QCOMPARE(m->headerData(start, Qt::Horizontal).toString(), QStringLiteral("Start"));
        const auto odmowa = testy::odpowiedzNaKomunikat();
        // A refused edit returns false and leaves the drawn time in the cell, as the check after
        // the message shows.
        QVERIFY(!m->setData(m->index(0, start), QStringLiteral("1:75")));
        QVERIFY(testy::czekajNaKomunikat(odmowa));
        QVERIFY2(odmowa->tekst.startsWith(QStringLiteral(u"Nie rozumiem startu „1:75”.")),
                 qPrintable(odmowa->tekst));
        QCOMPARE(m->index(0, start).data().toString(), a.first().section(u' ', 1));
        // Kept as typed, with its decimal comma, and not rewritten into another form.
        QVERIFY(m->setData(m->index(0, start), QStringLiteral("2:00,5")));
        QCOMPARE(program->przebieg().lista().zawodnicy().front().dodatkowe.back(), "2:00,5");
    }

    // Spreadsheets that LibreOffice makes from a school's CSV read as that CSV does.
    void spreadsheetsAreReadAsTheirCsv() {
        const QByteArray csv =
            "Lp.;Uczeń;Nr startowy;Klasa;Uwagi\n"
            "1;Nowak Jan;15;4a;\n2;Wójcik-Szczepańska Zofia;16;4b;\"orzechy, mleko\"\n"
            "3;Bez Numeru;;4b;\n";
        const QString zrodlo = plik("szkola.csv", csv);
        const ui::PlikListy z = ui::czytajPlikListy(zrodlo);
        QVERIFY(z.blad.isEmpty());
        QCOMPARE(z.odczyt.lista.zawodnicy().size(), 2u);
        for (const char* rodzaj : {"xlsx", "ods"}) {
            QProcess soffice;
            soffice.setWorkingDirectory(folder.path());
            // The import filter is told how to read the CSV: 59 and 34 are the character codes of
            // the semicolon and the double quote, 76 stands for UTF-8 in LibreOffice, and 1 is the
            // first line to read.
            soffice.start(QStringLiteral("soffice"),
                          {QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                           QString::fromLatin1(rodzaj), QStringLiteral("--infilter=CSV:59,34,76,1"),
                           QStringLiteral("--outdir"), folder.path(), zrodlo});
            // Skipping ends the whole test function, so where LibreOffice cannot be started the
            // checks after the loop do not run either.
            if (!soffice.waitForStarted(10000)) {
                QSKIP("LibreOffice is not there");
            }
            QVERIFY(soffice.waitForFinished(120000));
            const QString arkusz =
                folder.filePath(QStringLiteral("szkola.") + QLatin1String(rodzaj));
            QVERIFY2(QFile::exists(arkusz), soffice.readAllStandardError().constData());
            // Named .csv, it is read as what it is.
            const QString przemianowany = folder.filePath(
                QStringLiteral("arkusz-") + QLatin1String(rodzaj) + QStringLiteral(".csv"));
            // QFile::copy does not overwrite, so the kind is part of the new name and the two
            // rounds do not collide.
            QVERIFY(QFile::copy(arkusz, przemianowany));
            for (const QString& p : {arkusz, przemianowany}) {
                const ui::PlikListy a = ui::czytajPlikListy(p);
                QVERIFY2(a.blad.isEmpty(), qPrintable(a.blad));
                // Checked against the CSV's result instead of fixed values, and the notes are
                // compared too, so line numbers in them must agree between the formats.
                QVERIFY2(a.odczyt.lista == z.odczyt.lista, rodzaj);
                QCOMPARE(a.odczyt.uwagi, z.odczyt.uwagi);
            }
        }
        QCOMPARE(z.odczyt.uwagi, (std::vector<std::string>{"wiersz 4: brak numeru"}));
        // Just the remark is kept as an extra column; the running number in "Lp." is not. The
        // comma inside it did not split the cell.
        QCOMPARE(z.odczyt.lista.zawodnicy()[1].dodatkowe,
                 (std::vector<std::string>{"orzechy, mleko"}));
        // A zip that is no spreadsheet, and a spreadsheet cut short.
        QFile f(folder.filePath(QStringLiteral("szkola.xlsx")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray xlsx = f.readAll();
        // A zip keeps its directory at the end, so half of the file still begins like an archive
        // but cannot be opened as one. The message must still call it a spreadsheet.
        const ui::PlikListy uciety =
            ui::czytajPlikListy(plik("uciety.xlsx", xlsx.left(xlsx.size() / 2)));
        QVERIFY2(uciety.blad.contains(QStringLiteral("arkusz")), qPrintable(uciety.blad));
    }
};

QTEST_MAIN(PlikListyTest)
#include "plik_listy_test.moc"
