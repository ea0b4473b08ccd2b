/*
 * Drives the whole program through its main window and checks what saving, CSV export and the
 * clipboard copy leave behind, byte for byte, and what the user is told. Qt Test runs init before
 * each test, which builds a new program on a scripted clock and chooses a fresh temporary folder
 * through the real folder browser. Tests then feed presses with set times and trigger actions.
 * Because dialogs and messages are answered by callbacks, a callback has to be registered before
 * the action that opens its window. Results are read back from the disk, the clipboard or the
 * program's own state.
 */
#include "okno/form1.h"
#include "okno/lista_zapisow.h"
#include "platform/platforma.h"
#include "program/program.h"
#include "wspolne.h"

#include <QClipboard>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace czasomer;
using czasomer::Program;
using czasomer::testy::Komunikat;
using czasomer::testy::ZegarSkryptowy;
using czasomer::ui::Form1;

namespace {

// Opened without text mode, so the \r\n line ends arrive unchanged. A file that cannot be opened
// gives an empty array, the same as an empty file, so tests that care about absence ask
// QFile::exists instead.
QByteArray wczytaj(const QString& sciezka) {
    QFile plik(sciezka);
    if (!plik.open(QIODevice::ReadOnly)) {
        return {};
    }
    return plik.readAll();
}

// The last letter is the single byte B3, ł in the one-byte Central European code pages, so the
// text file is not UTF-8, unlike the CSV export. Comparisons are on bytes, and re-encoding this
// literal would break them.
const QByteArray Naglowek = "num           czas          interwa\xB3\r\n";

} // namespace

// The private slots run in the order they are declared, with init before and cleanup after each of
// them. The last test relies on that order.
class ZapisTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Program> program;
    // Not owned: it points to the window of the current program. A test that replaces program must
    // set this again before it uses the window or the helpers below.
    Form1* okno = nullptr;
    ZegarSkryptowy zegar;
    std::unique_ptr<QTemporaryDir> folder;

    QString plik() const { return folder->path() + QStringLiteral("/czasy.txt"); }
    // The clock gets its readings first, since the press takes its time from it. Both readings are
    // the same t, so a test can work out intervals by simple subtraction.
    void nacisnij(float t) {
        zegar.nacisniecie(t, t);
        program->dzialania().nacisnij(std::nullopt);
    }
    // Answers the real browser with the given path: the action is handed over as a callback, so
    // that the answer is in place before the dialog opens. The window is then made active again,
    // because the shortcuts used later need an active window.
    void wybierzFolder(const QString& sciezka) {
        testy::wybierzFolder(sciezka, [this] { program->dzialania().folder->trigger(); });
        okno->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(okno));
    }
    Komunikat zapiszSkrotem() {
        // The offscreen platform does not give the focus back after a modal window closes.
        okno->activateWindow();
        (void)QTest::qWaitForWindowActive(okno);
        // The watch starts before the key is sent, so that no message can come and go unseen. A
        // message that never comes is not reported here: the caller notices it when it compares
        // the text or the count.
        const auto odpowiedz = testy::odpowiedzNaKomunikat();
        QTest::keyClick(okno->windowHandle(), Qt::Key_S, Qt::ControlModifier);
        (void)testy::czekajNaKomunikat(odpowiedz);
        return *odpowiedz;
    }
    // The exact text expected after a save, built from the current folder, so it holds only while
    // the program saves to that same folder.
    QString sukces() const { return QStringLiteral("Czasy zapisano w pliku: ") + plik() + u'.'; }

private slots:
    // Order matters: the clock is renewed before its source goes to the program, and the window
    // must be active before the browser is opened from it. The closing comparison proves that the
    // choice was taken, so later tests can rely on plik() being the target.
    void init() {
        zegar = ZegarSkryptowy();
        folder = std::make_unique<QTemporaryDir>();
        program = std::make_unique<Program>(zegar.zrodlo(), testy::ustawieniaPolskie());
        okno = &program->okno();
        okno->show();
        QVERIFY(QTest::qWaitForWindowActive(okno));
        wybierzFolder(folder->path());
        QCOMPARE(program->dzialania().folderZapisu(), folder->path());
    }
    // The program goes first, so it never outlives the folder it saves to.
    void cleanup() {
        program.reset();
        folder.reset();
    }

    void theShortcutAndTheButtonWriteTheFileAndSaySo() {
        // 45296.25 s is 12 h (43200) + 34 min (2040) + 56.25 s, shown as 12:34:56,25. The next
        // reading is 5.5 s later. Quarters of a second are exact in a float of this size, so no
        // rounding error enters the expected text.
        nacisnij(45296.25f);
        nacisnij(45301.75f);
        const Komunikat k = zapiszSkrotem();
        QCOMPARE(k.ile, 1);
        QCOMPARE(k.tekst, sukces());
        QCOMPARE(k.tytul, QStringLiteral("czasomer"));
        QVERIFY(!k.ikona);
        QCOMPARE(k.przyciski, 1);
        const QByteArray oczekiwane = Naglowek + "  1:          12:34:56,25     - 0,0\r\n"
                                                 "  2:          12:35:01,75     - 5,5\r\n";
        QCOMPARE(wczytaj(plik()), oczekiwane);

        // The interval is 45302.0 - 45301.75 = 0.25, an exact tie at one decimal place. The
        // expected 0,3 means that ties round away from zero; rounding to even would give 0,2.
        nacisnij(45302.0f);
        const auto odpowiedz = testy::odpowiedzNaKomunikat();
        QTest::mouseClick(okno->findChild<QPushButton*>(QStringLiteral("Zapis")), Qt::LeftButton);
        QVERIFY(testy::czekajNaKomunikat(odpowiedz));
        QCOMPARE(odpowiedz->tekst, sukces());
        QCOMPARE(wczytaj(plik()), oczekiwane + "  3:          12:35:02,00     - 0,3\r\n");
        // The second save replaced the first file in place, and no second entry, such as a working
        // copy, is left beside it.
        QCOMPARE(QDir(folder->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 QStringList{QStringLiteral("czasy.txt")});
    }

    void pressesGoOnDuringASaveWhichWritesTheStoreAsAtItsStart() {
        nacisnij(45296.25f);
        nacisnij(45301.75f);
        const auto odpowiedz = testy::odpowiedzNaKomunikat();
        // An accepted save comes back before its message, so the count is still 0 on the next
        // line. The press that follows makes the store hold three records while the file must
        // still get two.
        program->dzialania().zapiszPlik();
        // Back at once, with the message still to come: the window takes a press.
        QCOMPARE(odpowiedz->ile, 0);
        nacisnij(45302.0f);
        QCOMPARE(program->przebieg().pomiar().IloscCzasow(), std::int16_t(3));
        QVERIFY(testy::czekajNaKomunikat(odpowiedz));
        QCOMPARE(odpowiedz->tekst, sukces());
        QCOMPARE(wczytaj(plik()), Naglowek + "  1:          12:34:56,25     - 0,0\r\n"
                                             "  2:          12:35:01,75     - 5,5\r\n");

        // A save asked for while one is under way follows it, with its own bytes.
        const auto dwie = std::make_shared<Komunikat>();
        // The callback shares ownership of the counter, so it stays valid even if the test leaves
        // early on a failed check. Returning false keeps the watch going after the first message;
        // true at the second ends it.
        testy::gdyOtwarte<QMessageBox>([dwie](QMessageBox* m) {
            testy::zapamietaj(*dwie, m);
            m->button(QMessageBox::Ok)->click();
            return dwie->ile == 2;
        });
        // The first of these saves starts with three records, the second with four. The file must
        // end with record 4 (45303.0 - 45302.0 = 1,0), so the later save has to be written last.
        program->dzialania().zapiszPlik();
        nacisnij(45303.0f);
        program->dzialania().zapiszPlik();
        QVERIFY(QTest::qWaitFor([&] { return dwie->ile == 2; }, 5000));
        QVERIFY(wczytaj(plik()).endsWith("  4:          12:35:03,00     - 1,0\r\n"));
    }

    void csvExportAndTheClipboardTableHoldEveryRecord() {
        nacisnij(45296.25f);
        nacisnij(45301.75f);
        QString nazwa, katalog, plikWOknie;
        // The proposed name is noted and then accepted with Return, untouched, so the test covers
        // the default folder and file name too. fileNameEdit is the object name inside Qt's own
        // widget dialog; a native dialog would have no such child.
        testy::gdyOtwarte<QFileDialog>([&](QFileDialog* d) {
            nazwa = d->objectName();
            katalog = d->directory().absolutePath();
            auto* pole = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            plikWOknie = pole->text();
            QTest::keyClick(pole, Qt::Key_Return);
            return true;
        });
        // Two watches are now waiting, one for the file dialog and one for the message after it.
        // Both must be set before the shortcut, which starts the whole chain.
        const auto odpowiedz = testy::odpowiedzNaKomunikat();
        okno->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(okno));
        QTest::keyClick(okno->windowHandle(), Qt::Key_E, Qt::ControlModifier);
        QVERIFY(testy::czekajNaKomunikat(odpowiedz));
        QCOMPARE(nazwa, QStringLiteral("EksportCsv"));
        QCOMPARE(katalog, folder->path());
        QCOMPARE(plikWOknie, QStringLiteral("czasy.csv"));
        const QString csv = folder->path() + QStringLiteral("/czasy.csv");
        QCOMPARE(odpowiedz->tekst, QStringLiteral("Czasy zapisano w pliku: ") + csv + u'.');
        // The export is UTF-8: C4 99 is ę. The literal is split there because a hex escape takes
        // in as many hex digits as follow, and the d of the next word is one. Times and totals
        // have three decimals, while the interval drops trailing zeros: 5,5 beside 5,500.
        QCOMPARE(wczytaj(csv), QByteArray("Nr;Godzina;Mi\xc4\x99"
                                          "dzyczas, s;Od startu, s\r\n"
                                          "1;12:34:56,250;0;0,000\r\n"
                                          "2;12:35:01,750;5,5;5,500\r\n"));
        QVERIFY(!QFile::exists(plik())); // czasy.txt is another matter

        okno->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(okno));
        QTest::keyClick(okno->windowHandle(), Qt::Key_T, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral(u"Nr\tGodzina\tMiędzyczas, s\tOd startu, s\r\n"
                                u"1\t12:34:56,250\t0\t0,000\r\n"
                                u"2\t12:35:01,750\t5,5\t5,500\r\n"));
        // Said in a note that waits for nobody: the keyboard stays with the window.
        auto* uwaga = okno->findChild<QMessageBox*>(QStringLiteral("UwagaSchowka"));
        QVERIFY(uwaga && uwaga->isVisible());
        QCOMPARE(uwaga->text(), QStringLiteral(u"Tabelę zapisów (2) skopiowano do schowka."));
        QCOMPARE(uwaga->windowModality(), Qt::NonModal);
        QVERIFY(okno->isActiveWindow());
        // A QPointer turns null when its object is destroyed, so the wait proves that the note is
        // deleted and not merely hidden.
        const QPointer<QMessageBox> slad(uwaga);
        QVERIFY(QTest::qWaitFor([&] { return !slad; }, 10000)); // and goes by itself
    }

    // A save depends on the latest interval. It is 0 before any press, after a start press and
    // after 10 - 10; the press at 12 makes it 2 and the save goes through.
    void aZeroIntervalRefusesTheSave() {
        const QString odmowa = QStringLiteral(u"Wartość czasu wynosi zero - zapisywanie anulowano");
        QCOMPARE(zapiszSkrotem().tekst, odmowa); // before the first press
        QVERIFY(!QFile::exists(plik()));
        nacisnij(10.0f);
        QCOMPARE(zapiszSkrotem().tekst, odmowa); // right after a start press
        nacisnij(10.0f);
        QCOMPARE(zapiszSkrotem().tekst, odmowa); // two equal readings
        QVERIFY(!QFile::exists(plik()));
        nacisnij(12.0f);
        QCOMPARE(zapiszSkrotem().tekst, sukces());

        // Earlier records do not help a run that has just started.
        program->dzialania().zatrzymaj();
        nacisnij(20.0f);
        // The file from the accepted save is still there, so its absence can no longer prove the
        // refusal. Equal bytes before and after do.
        const QByteArray przed = wczytaj(plik());
        QCOMPARE(zapiszSkrotem().tekst, odmowa);
        QCOMPARE(wczytaj(plik()), przed);
    }

    // Stopping leaves the interval at 11.5 - 10 = 1.5, so the save is accepted. After clearing it
    // is still accepted and writes the header alone: the refusal does not go by the number of
    // records. An hour of one digit gets one more space after the time, which keeps the last
    // column in line.
    void stopKeepsTheIntervalAndClearLeavesTheHeader() {
        nacisnij(10.0f);
        nacisnij(11.5f);
        program->dzialania().zatrzymaj();
        QCOMPARE(zapiszSkrotem().tekst, sukces());
        QVERIFY(wczytaj(plik()).endsWith("  2:          0:00:11,50      - 1,5\r\n"));
        program->dzialania().wyczysc();
        QCOMPARE(zapiszSkrotem().tekst, sukces());
        QCOMPARE(wczytaj(plik()), Naglowek);
    }

    void aFailedSaveNamesThePathAndTheReason() {
        nacisnij(10.0f);
        nacisnij(11.0f);
        // The folder disappears while the program still has it as its target. plik() goes on
        // giving the old path, which the message has to name.
        QVERIFY(folder->remove());
        const Komunikat k = zapiszSkrotem();
        QCOMPARE(k.ile, 1);
        QCOMPARE(k.tekst, QStringLiteral(u"Nie udało się zapisać pliku: ") + plik() +
                              QStringLiteral(".\nFolder nie istnieje."));
        QVERIFY(!QFile::exists(plik()));
    }

    // Qt's own texts come in Polish, whatever the locale (these tests run under C.UTF-8).
    void theBrowserAndTheListsMenuArePolish() {
        QVERIFY(ui::zaladujPolskieTekstyQt(*qApp));
        QStringList przyciski;
        QString szukaj;
        // The callback writes to local variables by reference. That works because triggering the
        // folder action returns only once the dialog is closed, so they are filled when the
        // comparisons below read them.
        testy::gdyOtwarte<QFileDialog>([&](QFileDialog* d) {
            for (const QPushButton* b : d->findChildren<QPushButton*>()) {
                przyciski << b->text();
            }
            szukaj = d->findChild<QLabel*>(QStringLiteral("lookInLabel"))->text();
            d->reject();
            return true;
        });
        program->dzialania().folder->trigger();
        QCOMPARE(szukaj, QStringLiteral("Szukaj w:"));
        QVERIFY2(przyciski.contains(QStringLiteral(u"Otwórz")), qPrintable(przyciski.join(u'|')));
        QVERIFY2(przyciski.contains(QStringLiteral("Anuluj")), qPrintable(przyciski.join(u'|')));

        // The list's own menu, and the editor's that typing into it opens.
        const auto pozycje = [](QMenu* menu) {
            // Takes over the menu and deletes it after reading, so it must be given a menu that
            // the caller owns, as createStandardContextMenu returns. Qt puts a shortcut after a
            // tab in the item's text; only the part before it is compared, with its & mnemonic.
            QStringList p;
            for (const QAction* a : menu->actions()) {
                if (!a->isSeparator()) {
                    p << a->text().split(u'\t').constFirst();
                }
            }
            delete menu;
            return p;
        };
        auto* lista = okno->findChild<ui::ListaZapisow*>();
        QCOMPARE(pozycje(lista->menuKontekstowe()),
                 (QStringList{QStringLiteral("S&kopiuj"), QStringLiteral("Zaznacz &wszystko")}));
        lista->setFocus();
        QTest::keyClick(lista, Qt::Key_X);
        QVERIFY(lista->edytor());
        QCOMPARE(pozycje(lista->edytor()->createStandardContextMenu()),
                 (QStringList{QStringLiteral("&Cofnij"), QStringLiteral(u"&Przywróć"),
                              QStringLiteral("W&ytnij"), QStringLiteral("S&kopiuj"),
                              QStringLiteral("&Wklej"), QStringLiteral(u"Usuń"),
                              QStringLiteral("Zaznacz wszystko")}));
    }

    void cancellingTheBrowserKeepsTheFolder() {
        QString tytul;
        // Starts false, so the test also fails if the browser never opened and the callback never
        // ran.
        bool tylkoFoldery = false;
        testy::gdyOtwarte<QFileDialog>([&](QFileDialog* d) {
            tytul = d->windowTitle();
            tylkoFoldery = d->fileMode() == QFileDialog::Directory &&
                           d->testOption(QFileDialog::ShowDirsOnly) && d->isModal();
            QTest::keyClick(d, Qt::Key_Escape);
            return true;
        });
        QTest::keyClick(okno->windowHandle(), Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(tytul, QStringLiteral("C:\\"));
        QVERIFY(tylkoFoldery);
        QCOMPARE(program->dzialania().folderZapisu(), folder->path());
    }

    // A file dialog answered before its completer had read the folder typed (a
    // folder made meanwhile, a slow disk): the folder is read afterwards, and
    // no completion list may open then, over a dialog that is gone, where it
    // would take the keys meant for the main window.
    void aFileDialogAnsweredEarlyOpensNoCompletionListAfterwards_data() {
        QTest::addColumn<bool>("eksport");
        QTest::newRow("folder browser") << false;
        QTest::newRow("CSV export") << true;
    }
    void aFileDialogAnsweredEarlyOpensNoCompletionListAfterwards() {
        QFETCH(bool, eksport);
        nacisnij(10.0f);
        nacisnij(11.0f);
        // Typed: the new folder, or the start of a name in it that a file made
        // with the folder completes.
        const QString nowy = folder->path() + QStringLiteral("/nowy");
        // For the export, the typed text ends in /nowy/cz and the completion would be
        // /nowy/czasy.csv; for the browser, both are the folder itself.
        const QString wpisany = eksport ? nowy + QStringLiteral("/cz") : nowy;
        const QString podpowiedz = eksport ? nowy + QStringLiteral("/czasy.csv") : nowy;
        // Starts true, so a callback that never runs counts as a failure.
        bool listaPoOdpowiedzi = true;
        testy::gdyOtwarte<QFileDialog>([&](QFileDialog* d) {
            auto* pole = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            // Text set from code does not count as editing and wakes no completer. The last
            // character is therefore sent as a real key, and only then is the folder made, so the
            // completer was asked about a path that did not exist yet.
            pole->setText(wpisany.chopped(1));
            QTest::keyClick(pole, wpisany.back().toLatin1());
            QDir().mkdir(nowy);
            if (eksport) {
                QFile(podpowiedz).open(QIODevice::WriteOnly);
            }
            QTest::keyClick(pole, Qt::Key_Return);
            auto* model = d->findChild<QFileSystemModel*>();
            // The late reading is played by hand after Return has answered the dialog: the index
            // makes the model read the path, and the signal tells the completer that its parent
            // folder is ready. This is the moment when a list could open.
            model->index(podpowiedz); // the folder read, as the model's thread would
            emit model->directoryLoaded(QFileInfo(podpowiedz).path());
            listaPoOdpowiedzi = QApplication::activePopupWidget() != nullptr;
            return true;
        });
        if (eksport) {
            // The export reports in a message after the dialog closes, so it has to be awaited
            // before the file is looked for. The typed cz has no extension and is saved as cz.csv.
            const auto odpowiedz = testy::odpowiedzNaKomunikat();
            program->dzialania().eksportCsv->trigger();
            QVERIFY(testy::czekajNaKomunikat(odpowiedz));
            QVERIFY(QFile::exists(wpisany + QStringLiteral(".csv")));
        } else {
            program->dzialania().folder->trigger();
            QCOMPARE(program->dzialania().folderZapisu(), nowy);
        }
        QVERIFY(!listaPoOdpowiedzi);
        QVERIFY(!QApplication::activePopupWidget());
    }

    // The root keeps its slash, being nothing without it, while another folder given with a slash
    // at its end is kept without one. Paths made by adding a slash and a name depend on this.
    void aChosenRootFolderHasNoDoubledSeparator() {
        wybierzFolder(QStringLiteral("/"));
        QCOMPARE(program->dzialania().folderZapisu(), QStringLiteral("/"));
        QTemporaryDir inny;
        wybierzFolder(inny.path() + u'/');
        QCOMPARE(program->dzialania().folderZapisu(), inny.path());
    }

    // The kept browser opened again has nothing chosen: a path typed before
    // its field has the focus (a busy machine's late focus) is the answer,
    // not the folder chosen the time before.
    void theFolderChosenBeforeIsNotTheAnswerAgain() {
        // Gives the browser an earlier choice that differs from the next answer, so that falling
        // back on it would show in the final comparison.
        wybierzFolder(QStringLiteral("/"));
        QTemporaryDir inny;
        testy::gdyOtwarte<QFileDialog>([&](QFileDialog* d) {
            auto* pole = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            pole->clearFocus();
            pole->setText(inny.path());
            QTest::keyClick(pole, Qt::Key_Return);
            return true;
        });
        program->dzialania().folder->trigger();
        QCOMPARE(program->dzialania().folderZapisu(), inny.path());
    }

    void theClockGoesOnWhileAMessageBoxIsOpen() {
        float t = 100.0f;
        // The new program stands before the assignment destroys the old one. okno still points
        // into the old one until the next line, so nothing may use it in between.
        program = std::make_unique<Program>(testy::rosnacy(t, 0.5f), testy::ustawieniaPolskie());
        okno = &program->okno();
        okno->show();
        program->dzialania().nacisnij(
            std::nullopt); // a run is timed; its interval is 0, so a save is refused
        auto* zegarOkna = okno->findChild<QLabel*>(QStringLiteral("Lblczas"));
        auto* suma = okno->findChild<QLabel*>(QStringLiteral("Lblsum"));
        QString zegarNaPoczatku, sumaNaPoczatku;
        bool zmienilySie = false;
        QElapsedTimer czas;
        czas.start();
        // Called again and again while the box is open. The first call notes both texts, and later
        // ones wait until both have changed. After 3 seconds the box is closed anyway, so a
        // stopped clock fails the check below instead of hanging the test.
        testy::gdyOtwarte<QMessageBox>([&](QMessageBox* m) {
            if (zegarNaPoczatku.isEmpty()) {
                zegarNaPoczatku = zegarOkna->text();
                sumaNaPoczatku = suma->text();
            }
            zmienilySie = zegarOkna->text() != zegarNaPoczatku && suma->text() != sumaNaPoczatku;
            if (zmienilySie || czas.elapsed() > 3000) {
                m->button(QMessageBox::Ok)->click();
                return true;
            }
            return false;
        });
        // Unlike an accepted save, a refused one returns only after its message is answered, so
        // the result can be checked at once.
        program->dzialania().zapiszPlik();
        QVERIFY(zmienilySie);
    }

    void theClockGoesOnWhileTheFolderBrowserIsOpen() {
        float t = 100.0f;
        program = std::make_unique<Program>(testy::rosnacy(t, 0.5f), testy::ustawieniaPolskie());
        okno = &program->okno();
        okno->show();
        program->dzialania().nacisnij(std::nullopt);
        auto* suma = okno->findChild<QLabel*>(QStringLiteral("Lblsum"));
        QString naPoczatku;
        bool zmienilaSie = false;
        int kroki = 0;
        testy::gdyOtwarte<QFileDialog>([&](QFileDialog* d) {
            // The first call only takes the starting text, which cannot differ from itself. The
            // limit is on calls here, not on time: the 301st closes the browser whatever the label
            // shows.
            if (kroki++ == 0) {
                naPoczatku = suma->text();
            }
            zmienilaSie = suma->text() != naPoczatku;
            if (zmienilaSie || kroki > 300) {
                d->reject();
                return true;
            }
            return false;
        });
        program->dzialania().folder->trigger();
        QVERIFY(zmienilaSie);
    }

    // Qt's file dialog writes its state, flushed to the disk, when it is
    // destroyed: the program's dialogs are kept, so that a busy disk holds
    // up no dialog answered or cancelled, and write it once, at the end.
    // (Last of the tests: the settings' folder it sets stays set.)
    void aFileDialogWritesItsStateOnlyWhenTheProgramEnds() {
        QTemporaryDir ustawienia;
        // Both formats are redirected before any dialog of this test opens, so the state file
        // lands in an empty folder where its presence can be checked.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, ustawienia.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, ustawienia.path());
        // The second round opens the same two dialogs again, which shows that neither closing nor
        // reopening them writes anything.
        for (int i = 0; i < 2; ++i) {
            testy::gdyOtwarte<QFileDialog>([](QFileDialog* d) {
                d->reject();
                return true;
            });
            program->dzialania().eksportCsv->trigger();
            testy::gdyOtwarte<QFileDialog>([](QFileDialog* d) {
                d->reject();
                return true;
            });
            program->dzialania().folder->trigger();
        }
        QCOMPARE(program->dzialania().folderZapisu(), folder->path()); // cancelled: kept
        QVERIFY(QDir(ustawienia.path()).isEmpty());
        // Destroying the program destroys its kept dialogs, and only now may the state file
        // appear. okno is no longer valid after this; the reset in cleanup then finds nothing to
        // do.
        program.reset();
        QVERIFY(QFile::exists(ustawienia.path() + QStringLiteral("/QtProject.conf")));
    }
};

// Supplies main with a QApplication, which the widgets need. The moc file is included because the
// class with Q_OBJECT is defined in this source and not in a header.
QTEST_MAIN(ZapisTest)
#include "zapis_test.moc"
