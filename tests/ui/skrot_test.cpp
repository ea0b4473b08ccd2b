/*
 * Drives the shortcut dialog with simulated clicks and keys, then checks three places against each
 * other: the live shortcut object, the dialog's own texts and the settings file. Each test starts
 * from a deleted settings file and a new shortcut object loaded with the stored value, which is
 * then the default. The dialog works on that same object by reference, so a choice shows there
 * before "OK" is clicked, and the file tells whether it was kept. The last test leaves the dialog
 * aside at first and feeds presses straight into a program with a scripted clock.
 */
#include "okno/form1.h"
#include "okno/frm_skrot.h"
#include "platform/platforma.h"
#include "platform/skrot_globalny.h"
#include "program/program.h"
#include "wspolne.h"

#include <QDir>
#include <QFile>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace czasomer;
using czasomer::testy::ZegarSkryptowy;
using ui::SkrotGlobalny;

// The global shortcut's dialog and its one stored setting, on a session that
// offers no global shortcuts (the offscreen platform): what is chosen, what is
// kept in the settings file, and a press from the shortcut landing in the run.
class SkrotTest : public QObject {
    Q_OBJECT

    QTemporaryDir katalog;
    std::unique_ptr<SkrotGlobalny> skrot;
    // Turns null by itself once the dialog is destroyed, which is how the tests see that it has
    // closed.
    QPointer<ui::FrmSkrot> okno;

    QString plik() const { return katalog.path() + QStringLiteral("/czasomer/czasomer.conf"); }
    // Gives an empty string for a file that cannot be opened as well as for an empty one, so tests
    // that need the file to be absent ask QFile::exists instead.
    QString zawartosc() const {
        QFile f(plik());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // Needs an open dialog: the label is looked up by object name on every call, so the text is
    // the current one.
    QString stan() const { return okno->findChild<QLabel*>(QStringLiteral("Stan"))->text(); }
    void kliknij(const char* nazwa) {
        QTest::mouseClick(okno->findChild<QPushButton*>(QLatin1String(nazwa)), Qt::LeftButton);
    }
    // Clicks the field and types a combination into it.
    void nagraj(QKeyCombination kombinacja) {
        auto* pole = okno->findChild<QKeySequenceEdit*>(QStringLiteral("Kombinacja"));
        QTest::mouseClick(pole, Qt::LeftButton);
        QTest::keyClick(pole, kombinacja.key(), kombinacja.keyboardModifiers());
    }
    void otworz() {
        okno = new ui::FrmSkrot(*skrot);
        // Closing deletes the dialog through the event loop, not within the call, hence the
        // QTRY_VERIFY(!okno) after "OK" and Escape.
        okno->setAttribute(Qt::WA_DeleteOnClose);
        okno->show();
        QVERIFY(QTest::qWaitForWindowExposed(okno));
    }

private slots:
    void initTestCase() {
        QVERIFY(ui::zaladujPolskieTekstyQt(*qApp));
        // Set before the first init(), which already deletes and reads the settings under this
        // path; the user's own settings stay out of the tests.
        qputenv("XDG_CONFIG_HOME", katalog.path().toUtf8());
    }

    void init() {
        // Must come before zapisanySkrot() below, or the combination stored by the previous test
        // would be loaded in place of the default.
        QFile::remove(plik());
        skrot = std::make_unique<SkrotGlobalny>(SkrotGlobalny::Sposob::Brak);
        skrot->ustaw(ui::zapisanySkrot());
    }

    void cleanup() {
        // The dialog holds a reference to *skrot, so it goes first. After a test that closed it
        // the pointer is null and the delete does nothing.
        delete okno;
        skrot.reset();
    }

    void theDefaultIsCtrlAltSpaceUntilOneIsChosen() {
        QCOMPARE(ui::zapisanySkrot(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Space));
        QCOMPARE(ui::tekstSkrotu(ui::domyslnySkrot()), QStringLiteral("Ctrl+Alt+Spacja"));
        // Reading the default must not write it to the file.
        QVERIFY(!QFile::exists(plik()));
    }

    void aSessionWithoutGlobalShortcutsTellsWhatToBind() {
        otworz();
        QCOMPARE(skrot->stan(), SkrotGlobalny::Stan::Niedostepny);
        QVERIFY(stan().contains(QStringLiteral(u"nie pozwala programom na skróty globalne")));
        QVERIFY(stan().endsWith(QStringLiteral("czasomer --zapis")));
    }

    void aRecordedCombinationIsTakenAtOnceAndKeptByOk() {
        otworz();
        nagraj(Qt::CTRL | Qt::SHIFT | Qt::Key_F5);
        // Checked before "OK" is clicked: recording alone already changes the live shortcut.
        QCOMPARE(skrot->kombinacja(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F5));
        // The field holds one combination: the keyboard moves on to "OK", and
        // a second key starts no sequence.
        QCOMPARE(QApplication::focusWidget(),
                 okno->findChild<QPushButton*>(QStringLiteral("cmdOK")));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
        QCOMPARE(okno->findChild<QKeySequenceEdit*>(QStringLiteral("Kombinacja"))->keySequence(),
                 QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F5));
        kliknij("cmdOK");
        QTRY_VERIFY(!okno);
        QVERIFY(zawartosc().contains(QStringLiteral("skrot_globalny=Ctrl+Shift+F5")));
        QCOMPARE(ui::zapisanySkrot(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F5));
    }

    void aFieldLeftWithoutACombinationShowsTheOneBeforeAgain() {
        otworz();
        auto* pole = okno->findChild<QKeySequenceEdit*>(QStringLiteral("Kombinacja"));
        QTest::mouseClick(pole, Qt::LeftButton);
        // A click empties the field to wait for keys, while the live shortcut is still the old
        // one.
        QVERIFY(pole->keySequence().isEmpty());
        QCOMPARE(stan(), QStringLiteral(u"Naciśnij nową kombinację klawiszy."));
        // Moving the focus away with nothing typed is what makes the field show the earlier
        // combination again.
        okno->findChild<QPushButton*>(QStringLiteral("cmdOK"))->setFocus();
        QCOMPARE(pole->keySequence(), ui::domyslnySkrot());
        QCOMPARE(skrot->kombinacja(), ui::domyslnySkrot());
    }

    void cancelPutsBackTheShortcutAndStoresNothing() {
        otworz();
        nagraj(Qt::ALT | Qt::Key_PageDown);
        QCOMPARE(skrot->kombinacja(), QKeySequence(Qt::ALT | Qt::Key_PageDown));
        QTest::keyClick(okno, Qt::Key_Escape);
        QTRY_VERIFY(!okno);
        QCOMPARE(skrot->kombinacja(), ui::domyslnySkrot());
        QVERIFY(!QFile::exists(plik()));
    }

    void noneSwitchesTheShortcutOffForThisRunAndTheNext() {
        otworz();
        kliknij("cmdBrak");
        QCOMPARE(skrot->stan(), SkrotGlobalny::Stan::Wylaczony);
        QCOMPARE(stan(), QStringLiteral(u"Skrót globalny jest wyłączony."));
        kliknij("cmdOK");
        // An empty stored value means "none" and differs from a missing one, which gives
        // Ctrl+Alt+Space; so the key has to be written even when it is empty.
        QVERIFY(ui::zapisanySkrot().isEmpty());
        QCOMPARE(zawartosc(), QStringLiteral("[General]\nskrot_globalny=\n"));
    }

    void aSettingThatCannotBeWrittenIsToldAndTheShortcutStays() {
        // The settings folder's place is taken by a file.
        const QString inny = katalog.path() + QStringLiteral("/zablokowany");
        QVERIFY(QDir().mkpath(inny));
        // A plain file named "czasomer" stands where the folder of that name is needed, so
        // czasomer/czasomer.conf cannot be created under it.
        QFile zajmujacy(inny + QStringLiteral("/czasomer"));
        QVERIFY(zajmujacy.open(QIODevice::WriteOnly));
        zajmujacy.close();
        // Changed only after init() has loaded the default from the usual folder, so just the
        // saving meets the blocked one.
        qputenv("XDG_CONFIG_HOME", inny.toUtf8());
        otworz();
        nagraj(Qt::CTRL | Qt::Key_F8);
        // Started before the click, because a modal box can be answered only by a timer that is
        // already running.
        auto komunikat = testy::odpowiedzNaKomunikat();
        kliknij("cmdOK");
        QVERIFY(testy::czekajNaKomunikat(komunikat));
        // Put back ahead of the comparisons below: a failed one returns at once and would leave
        // the later tests on the blocked folder.
        qputenv("XDG_CONFIG_HOME", katalog.path().toUtf8());
        QCOMPARE(
            komunikat->tekst,
            QStringLiteral(u"Nie udało się zapisać ustawienia w pliku %1/czasomer/czasomer.conf.\n"
                           u"Skrót działa do końca tej pracy programu.")
                .arg(inny));
        QCOMPARE(skrot->kombinacja(), QKeySequence(Qt::CTRL | Qt::Key_F8));
    }

    // The shortcut's press is one more source of presses: it lands in the
    // run at the moment of its key event.
    void aPressOfTheShortcutIsAPressAtItsMoment() {
        ZegarSkryptowy zegar;
        zegar.odczyt(36000.0, 10.0);
        czasomer::Program program(zegar.zrodlo(), testy::ustawieniaKropka());
        // The action stays disabled until the program is given a shortcut object.
        QVERIFY(!program.dzialania().skrotGlobalny->isEnabled());
        program.okna().ustawSkrotGlobalny(*skrot);
        QVERIFY(program.dzialania().skrotGlobalny->isEnabled());
        zegar.odczyt(36001.0, 11.0);
        // The signal is emitted by hand in place of a real key press. Its stamp, 10.75, is earlier
        // than the clock's reading of 11.0, as if the press were handled a little late.
        emit skrot->nacisniety(testy::znacznik(10.75));
        zegar.odczyt(36003.0, 13.0);
        emit skrot->nacisniety(testy::znacznik(12.5));
        QCOMPARE(program.przebieg().pomiar().IloscCzasow(), 2);
        // 12.5 - 10.75 = 1.75, from the stamps of the two presses; the clock's readings, 13.0 and
        // 11.0, would have given 2.0.
        QCOMPARE(program.przebieg().pomiar().Interwaly()[1], 1.75f);
        program.dzialania().skrotGlobalny->trigger();
        QVERIFY(testy::oknoNazwane<ui::FrmSkrot>("frmSkrot"));
        testy::oknoNazwane<ui::FrmSkrot>("frmSkrot")->close();
    }
};

QTEST_MAIN(SkrotTest)
#include "skrot_test.moc"
