/*
 * Checks the help viewer and the about box of a running program: how they open, where they stand,
 * what they show and how they close. The help file is looked for beside the executable when a
 * Program is built, so a test that needs it copies it there and then builds a second Program. The
 * others run without the file. Both windows exist at most once, and asking again must bring back
 * the one already open.
 */
#include "okno/form1.h"
#include "okno/frm_about.h"
#include "platform/podglad_pomocy.h"
#include "program/program.h"
#include "wspolne.h"

#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>

using namespace czasomer;
using czasomer::Program;
using czasomer::ui::Form1;
using czasomer::ui::FrmAbout;
using czasomer::ui::PodgladPomocy;

class PomocTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Program> program;
    Form1* okno = nullptr;

    // Beside the test's own executable, which is where the Program built here looks for its help.
    static QString plikObok() {
        return QCoreApplication::applicationDirPath() + QStringLiteral("/czasomer.html");
    }
    FrmAbout* oProgramie() {
        program->dzialania().oProgramie->trigger();
        return testy::oknoNazwane<FrmAbout>("frmAbout");
    }
    static QString tekst(QWidget* w, const char* nazwa) {
        return w->findChild<QLabel*>(QLatin1String(nazwa))->text();
    }
    // Counts visible windows only, so one that is closed but not yet deleted does not add to the
    // result.
    static int ileOkien(const char* nazwa) {
        int ile = 0;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            ile += w->objectName() == QLatin1String(nazwa) && w->isVisible() ? 1 : 0;
        }
        return ile;
    }

private slots:
    void init() {
        // A copy left by a run that broke off would be found at start-up, so it is removed before
        // the Program is built.
        QFile::remove(plikObok());
        program = std::make_unique<Program>();
        okno = &program->okno();
        okno->show();
        QVERIFY(QTest::qWaitForWindowActive(okno));
    }
    void cleanup() {
        program.reset();
        QFile::remove(plikObok());
    }

    // Three openings in turn: with room beside the main window, with the main window at the right
    // edge, and from the about box. The help must stand entirely to one side, not above or below,
    // with its top level with the main window's in the first case.
    void f1OpensTheHelpBesideTheMainWindowAndEscClosesIt() {
        QTest::keyClick(okno->windowHandle(), Qt::Key_F1);
        auto* podglad = testy::oknoNazwane<PodgladPomocy>("PodgladPomocy");
        QVERIFY(podglad);
        const QRect glowne = okno->frameGeometry();
        const QRect pomoc = podglad->frameGeometry();
        QVERIFY2(!pomoc.intersects(glowne), "the help covers the main window");
        QVERIFY(pomoc.left() > glowne.right() || pomoc.right() < glowne.left());
        QCOMPARE(pomoc.top(), glowne.top());
        QTest::keyClick(podglad->przegladarka(), Qt::Key_Escape);
        // The viewer may be deleted only once the event loop runs again, so its end is waited for.
        // The next opening then has to build and place a new one.
        QTRY_VERIFY(!testy::oknoNazwane<PodgladPomocy>("PodgladPomocy"));

        // With the main window at the screen's right edge the help goes to
        // its left, as wide as the room there, on the screen.
        const QRect ekran = okno->screen()->availableGeometry();
        // QRect::right() is the last column inside, one less than x plus width. On a screen with
        // columns 0 to 1919 and a frame 400 wide, x is 1919 + 1 - 400 = 1520, and the frame ends
        // exactly at 1919.
        okno->move(ekran.right() + 1 - okno->frameGeometry().width(), ekran.top());
        okno->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(okno));
        QTest::keyClick(okno->windowHandle(), Qt::Key_F1);
        podglad = testy::oknoNazwane<PodgladPomocy>("PodgladPomocy");
        QVERIFY(podglad);
        QVERIFY2(ekran.contains(podglad->frameGeometry()),
                 qPrintable(QStringLiteral("%1 + %2 on a screen %3 wide")
                                .arg(podglad->frameGeometry().x())
                                .arg(podglad->frameGeometry().width())
                                .arg(ekran.width())));
        QVERIFY(podglad->frameGeometry().right() < okno->frameGeometry().left());
        podglad->close();
        QTRY_VERIFY(!testy::oknoNazwane<PodgladPomocy>("PodgladPomocy"));

        // From another of the program's windows too.
        FrmAbout* o = oProgramie();
        QVERIFY(o);
        o->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(o));
        QTest::keyClick(o, Qt::Key_F1);
        QVERIFY(testy::oknoNazwane<PodgladPomocy>("PodgladPomocy"));
    }

    void aboutBoxShowsTitleVersionAndCredits() {
        FrmAbout* o = oProgramie();
        QVERIFY(o);
        QCOMPARE(o->windowTitle(), QStringLiteral("O Czasomerze"));
        QCOMPARE(o->geometry(), QRect(156, 129, 303, 172));
        // Equal limits keep the box at one size, which the fixed geometry of the parts checked
        // below relies on.
        QCOMPARE(o->minimumSize(), o->maximumSize());
        QCOMPARE(o->windowType(), Qt::Tool);
        // The frame offers no close button, so the box is left through OK or the keys, as the next
        // test does.
        QVERIFY(
            !(o->windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint |
                                  Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QVERIFY(!o->parentWidget());
        QCOMPARE(tekst(o, "lblTitle"), QStringLiteral("czasomer"));
        QCOMPARE(tekst(o, "lblVersion"), QStringLiteral("Wersja 1.2.4"));
        QCOMPARE(tekst(o, "Label2"), QStringLiteral("16 VII 2004"));
        QVERIFY(tekst(o, "lblDescription").startsWith(QStringLiteral("programowanie: ")));
        QVERIFY(!tekst(o, "Label1").isEmpty());
        QCOMPARE(o->findChild<QLabel*>(QStringLiteral("lblTitle"))->font().pointSizeF(), 12.0);

        auto* ikona = o->findChild<QLabel*>(QStringLiteral("picIcon"));
        QCOMPARE(ikona->geometry(), QRect(16, 16, 36, 36));
        QCOMPARE(ikona->pixmap().size(), QSize(32, 32));
        auto* ok = o->findChild<QPushButton*>(QStringLiteral("cmdOK"));
        QCOMPARE(ok->geometry(), QRect(99, 143, 84, 23));
        QCOMPARE(ok->text(), QStringLiteral("OK"));

        const QImage obraz = o->grab().toImage();
        // Reads the dividing line from the picture: grey at y 136 with white just below it, the
        // white ending between x 272 and x 274. The coordinates match the layout only at a device
        // pixel ratio of 1.
        QCOMPARE(obraz.pixelColor(100, 136), QColor(128, 128, 128));
        QCOMPARE(obraz.pixelColor(100, 137), QColor(Qt::white));
        QCOMPARE(obraz.pixelColor(272, 137), QColor(Qt::white));
        QVERIFY(obraz.pixelColor(274, 137) != QColor(Qt::white));
        testy::zapiszObraz(o, QStringLiteral("frmAbout"));
    }

    // The QPointer turns null when the box is deleted, so waiting for that proves that closing
    // destroys it and does not merely hide it. The second opening therefore gets a new object.
    void enterAndEscCloseTheAboutBoxAndAgainRaisesTheSameOne() {
        QPointer<FrmAbout> o = oProgramie();
        QCOMPARE(oProgramie(), o.data());
        QCOMPARE(ileOkien("frmAbout"), 1);
        QTest::keyClick(o->findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::Key_Return);
        QTRY_VERIFY(!o);

        o = oProgramie();
        QVERIFY(o);
        QTest::keyClick(o.data(), Qt::Key_Escape);
        QTRY_VERIFY(!o);
        QCOMPARE(ileOkien("frmAbout"), 0);
    }

    void helpShowsTheDocumentAndDoesNotReloadIt() {
        // QFile::copy fails when the target exists; init() has removed it.
        QVERIFY(
            QFile::copy(QStringLiteral(CZASOMER_ZRODLA "/resources/czasomer.html"), plikObok()));
        // The new Program is built before the old one is destroyed by the assignment, so both
        // exist for a moment. The old window goes with its Program, which is why okno must be set
        // again at once.
        program = std::make_unique<Program>();
        okno = &program->okno(); // the help file is looked for at start-up
        okno->show();
        QCOMPARE(program->okna().plikPomocy(), plikObok());
        // Set up to count message boxes; none may come while the help is opened twice.
        const auto komunikat = testy::odpowiedzNaKomunikat();
        program->dzialania().pomoc->trigger();
        auto* podglad = testy::oknoNazwane<PodgladPomocy>("PodgladPomocy");
        QVERIFY(podglad);
        QCOMPARE(podglad->plik(), plikObok());
        QTextBrowser* tresc = podglad->przegladarka();
        QVERIFY(tresc->toPlainText().contains(QStringLiteral("Czasomer to stoper")));
        QCOMPARE(tresc->verticalScrollBar()->value(), 0);

        // The scroll position is the witness: loading the document again would put it back to 0.
        // It must be above 0 here, or an unchanged value would prove nothing.
        tresc->verticalScrollBar()->setValue(tresc->verticalScrollBar()->maximum() / 2);
        const int przewiniecie = tresc->verticalScrollBar()->value();
        QVERIFY(przewiniecie > 0);
        program->dzialania().pomoc->trigger();
        QCOMPARE(testy::oknoNazwane<PodgladPomocy>("PodgladPomocy"), podglad);
        QCOMPARE(tresc->verticalScrollBar()->value(), przewiniecie);
        QCOMPARE(ileOkien("PodgladPomocy"), 1);
        // Leaves the event loop time to show a late message box before the count is read.
        QTest::qWait(50);
        QCOMPARE(komunikat->ile, 0);
    }

    // init() has removed the file, so the viewer opens with a text that names the path it looked
    // for. The failure is told there and not in a message box, hence the count of 0.
    void aMissingHelpFileIsReportedInTheViewer() {
        const auto komunikat = testy::odpowiedzNaKomunikat();
        program->dzialania().pomoc->trigger();
        auto* podglad = testy::oknoNazwane<PodgladPomocy>("PodgladPomocy");
        QVERIFY(podglad);
        const QString tresc = podglad->przegladarka()->toPlainText();
        QVERIFY(tresc.contains(QStringLiteral(u"Nie można otworzyć pliku pomocy")));
        QVERIFY(tresc.contains(plikObok()));
        QTest::qWait(50);
        QCOMPARE(komunikat->ile, 0);
    }
};

QTEST_MAIN(PomocTest)
#include "pomoc_test.moc"
