/*
 * Drives the main window of a Program with a scripted clock and compares its labels, list, chart,
 * menus and timer with worked values. A typical test queues a reading in zegar, then sends a click
 * or key, or calls tyknij(), and looks at the controls or at the records in przebieg(). The
 * reading has to be queued first, because the action takes it from the script while it is being
 * handled. The helpers at the top of the class find controls by name and build window-system
 * events with chosen timestamps. Tests that need another clock, palette or locale replace program
 * and must then take okno from the new one.
 */
#include "core/formatowanie.h"
#include "core/lista.h"
#include "ekran/frm_wykres.h"
#include "model/zmiana_zegara.h"
#include "okno/form1.h"
#include "okno/lista_zapisow.h"
#include "platform/platforma.h"
#include "program/program.h"
#include "wspolne.h"

#include <QHash>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <qpa/qwindowsysteminterface.h>

using namespace czasomer;
using czasomer::Program;
using czasomer::testy::ZegarSkryptowy;
using czasomer::ui::Form1;

// Qt Test runs init() before and cleanup() after each test function, and for each row of a
// data-driven one, so no records or typed text pass from one case to the next.
class Form1Test : public QObject {
    Q_OBJECT

    std::unique_ptr<Program> program;
    // Points at the window of the current program. Whatever replaces program has to set this again
    // before kontrolka() or any event helper is used.
    Form1* okno = nullptr;
    // The source handed to Program shares this object's script, so readings added here later reach
    // a program that is already running.
    ZegarSkryptowy zegar;

    // Finds a child of the window by object name and type. A missing one ends the whole run
    // through qFatal(), which is why callers use the result without a null check.
    template <class W> W* kontrolka(const char* nazwa) {
        auto* w = okno->findChild<W*>(QLatin1String(nazwa));
        if (!w) {
            qFatal("no control %s", nazwa);
        }
        return w;
    }
    QString tekst(const char* etykieta) { return kontrolka<QLabel>(etykieta)->text(); }
    QString lista() { return kontrolka<ui::ListaZapisow>("Text1")->tekst(); }
    // The list text, a line of the box for each row: no empty line after the last.
    QString oczekiwanaLista() {
        // Rebuilds the text from the stored records and the options now in force, independently of
        // how the list widget was filled press by press.
        QString tekst = QString::fromStdString(strCzasyZebrane(program->przebieg().pomiar(),
                                                               program->przebieg().opcje(),
                                                               testy::ustawieniaKropka(), 0, "\n"));
        // The built text ends in a line end, which would count as one more, empty row. On an empty
        // text chop() does nothing.
        tekst.chop(1);
        return tekst;
    }
    // The click carries Qt Test's own timestamp, which is no moment of the scripted clock, so the
    // press counts at the reading taken while it is handled.
    void kliknij(const char* przycisk) {
        QTest::mouseClick(kontrolka<QPushButton>(przycisk), Qt::LeftButton);
    }
    // One press of "Start / Zapis" whose two readings are both t.
    void nacisnij(float t) {
        // Queued before the click, since the click consumes it. With the wall clock and the
        // monotonic clock equal, a record's time of day and its interval can be worked out from
        // the same numbers.
        zegar.nacisniecie(t, t);
        kliknij("Command1");
    }
    // A key as the window system delivers it, with the moment `sekundy` of
    // the scripted monotonic clock as its timestamp.
    void klawisz(QEvent::Type typ, Qt::Key k, Qt::KeyboardModifiers m, double sekundy,
                 bool powtorzenie = false) {
        // The key event's text, given for S only; the other keys the tests send go with an empty
        // one.
        const QString tekst = k == Qt::Key_S ? QStringLiteral("s") : QString();
        // Synchronous delivery handles the event before the call returns, so a test can check
        // ilosc() on its next line without running the event loop.
        QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(
            okno->windowHandle(), testy::znacznik(sekundy).ms, typ, k, m, tekst, powtorzenie);
    }
    // Sends one half of a click, so that the press and the release can have different moments.
    void mysz(QEvent::Type typ, const char* przycisk, double sekundy) {
        auto* b = kontrolka<QPushButton>(przycisk);
        // The event goes to the window and not to the button, so the button's centre is translated
        // to window coordinates, and below to global ones.
        const QPointF w = b->mapTo(okno, b->rect().center());
        // The buttons still held after the event: the left one after a press, none after a
        // release. The button that changed is passed separately and is the left one both times.
        const auto wcisniete = typ == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::SynchronousDelivery>(
            okno->windowHandle(), testy::znacznik(sekundy).ms, w, okno->mapToGlobal(w), wcisniete,
            Qt::LeftButton, typ);
    }
    // Index 0 is the first start. The index is not checked, so i has to be below ilosc().
    float czas(int i) { return program->przebieg().pomiar().Czasy()[std::size_t(i)]; }
    float interwal(int i) { return program->przebieg().pomiar().Interwaly()[std::size_t(i)]; }
    int ilosc() { return program->przebieg().pomiar().IloscCzasow(); }

private slots:
    // Builds a fresh script and a fresh program. The old script is dropped whole, so readings that
    // a test left unread cannot reach the next one.
    void init() {
        zegar = ZegarSkryptowy();
        // 45296.5 s after midnight is 12:34:56.5, as 12 * 3600 + 34 * 60 + 56 = 45296. Further
        // reads return this same reading until a test queues another.
        zegar.odczyt(45296.5, 0.0); // the clock when the window opens
        program = std::make_unique<Program>(zegar.zrodlo(), testy::ustawieniaKropka());
        okno = &program->okno();
        okno->show();
        // Key events and focusWidget() depend on the window being active, so no test starts before
        // it is.
        QVERIFY(QTest::qWaitForWindowActive(okno));
    }
    // Destroys the program between tests. okno is not cleared, but init() sets it again before the
    // next test runs.
    void cleanup() { program.reset(); }

    void startsWithTheClockShownAndEverythingElseEmpty() {
        // The half second of 45296.5 is dropped, not rounded up to 57.
        QCOMPARE(tekst("Lblczas"), QStringLiteral("12:34:56"));
        QVERIFY(tekst("Lblinterval").isEmpty());
        QVERIFY(tekst("Lblsum").isEmpty());
        QVERIFY(lista().isEmpty());
        // Start has the focus from the beginning; the tab order test relies on this as its first
        // position.
        QCOMPARE(QApplication::focusWidget(), kontrolka<QPushButton>("Command1"));
        QVERIFY((&program->tykanie().timer())->isActive());
        QCOMPARE(program->dzialania().folderZapisu(), QCoreApplication::applicationDirPath());
        QVERIFY(program->przebieg().opcje() == OpcjeZapisu{});
    }

    void windowHasTheFixedLayout() {
        QCOMPARE(okno->windowTitle(), QStringLiteral("Czasomer"));
        QCOMPARE(okno->centralWidget()->size(), QSize(265, 200));
        const auto flagi = okno->windowFlags();
        QVERIFY(!(flagi & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(flagi & Qt::WindowMaximizeButtonHint));
        QVERIFY(flagi & Qt::WindowCloseButtonHint);
        // Equal minimum and maximum sizes are what keep the user from resizing the window.
        QCOMPARE(okno->minimumSize(), okno->maximumSize());
        QVERIFY(!okno->windowIcon().isNull());

        // Geometries are relative to the parent, in logical pixels. The clock label ends exactly
        // at the client area's right edge: 216 + 49 = 265.
        QCOMPARE(kontrolka<QLabel>("Lblinterval")->geometry(), QRect(112, 16, 52, 20));
        QCOMPARE(kontrolka<QLabel>("Lblsum")->geometry(), QRect(176, 16, 33, 17));
        QCOMPARE(kontrolka<QLabel>("Lblczas")->geometry(), QRect(216, 16, 49, 17));
        QCOMPARE(kontrolka<QLabel>("Lblinterval")->frameShape(), QFrame::Box);
        QCOMPARE(kontrolka<QLabel>("Lblinterval")->alignment(), Qt::AlignCenter);
        QVERIFY(kontrolka<QLabel>("Lblsum")->font().bold());
        QCOMPARE(kontrolka<QLabel>("Lblsum")->frameShape(), QFrame::NoFrame);
        for (const char* l : {"Lblinterval", "Lblsum", "Lblczas"}) {
            QVERIFY2(!kontrolka<QLabel>(l)->accessibleName().isEmpty(), l);
        }

        auto* text1 = kontrolka<ui::ListaZapisow>("Text1");
        QCOMPARE(text1->geometry(), QRect(112, 40, 145, 155));
        QCOMPARE(text1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(text1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(text1->accessibleName(), QStringLiteral(u"Lista zapisów"));

        QStringList menu;
        for (QAction* a : okno->menuBar()->actions()) {
            menu << a->text();
        }
        QCOMPARE(menu, (QStringList{QStringLiteral("P&lik"), QStringLiteral("E&dycja"),
                                    QStringLiteral("Zaw&ody"), QStringLiteral("Pomo&c")}));
    }

    // One row per button: object name, place, caption with its access key, and whether it has the
    // orange bold look. The first three stand 32 pixels apart, and the save button is set off
    // below them.
    void buttonsHaveTheirPlaceCaptionAndLook_data() {
        QTest::addColumn<QString>("nazwa");
        QTest::addColumn<QRect>("prostokat");
        QTest::addColumn<QString>("napis");
        QTest::addColumn<bool>("pomaranczowy");
        QTest::newRow("Command1") << QStringLiteral("Command1") << QRect(8, 16, 92, 25)
                                  << QStringLiteral("&Start / Zapis") << true;
        QTest::newRow("Command2") << QStringLiteral("Command2") << QRect(8, 48, 92, 25)
                                  << QStringLiteral("Z&atrzymaj") << true;
        QTest::newRow("Command4") << QStringLiteral("Command4") << QRect(8, 80, 92, 25)
                                  << QStringLiteral(u"&Wyczyść") << true;
        QTest::newRow("Zapis") << QStringLiteral("Zapis") << QRect(8, 168, 92, 25)
                               << QStringLiteral("&Zapis do pliku") << false;
    }
    void buttonsHaveTheirPlaceCaptionAndLook() {
        QFETCH(QString, nazwa);
        QFETCH(QRect, prostokat);
        QFETCH(QString, napis);
        QFETCH(bool, pomaranczowy);
        auto* b = okno->findChild<QPushButton*>(nazwa);
        QVERIFY(b);
        QCOMPARE(b->geometry(), prostokat);
        QCOMPARE(b->text(), napis);
        // A screen reader should get the caption without the access key mark: "&Start / Zapis"
        // becomes "Start / Zapis".
        QCOMPARE(b->accessibleName(), QString(napis).remove(u'&'));
        QCOMPARE(b->font().bold(), pomaranczowy);
        // Comparing the equality itself with the flag checks both ways: orange buttons must have
        // exactly this colour, and the plain one must not.
        QCOMPARE(b->palette().color(QPalette::Button) == QColor(255, 224, 192), pomaranczowy);
        if (pomaranczowy) {
            QCOMPARE(b->font().pointSizeF(), 9.75);
        }
    }

    // Every text over a colour the window fixes keeps a contrast of 4.5:1 with
    // what is drawn behind it, under the desktop's light, dark and
    // high-contrast palettes; the orange face is the window's own colour, flat.
    void textsStayReadableUnderAnyPalette_data() {
        QTest::addColumn<QPalette>("paleta");
        QTest::addColumn<QString>("obraz");
        // Picked by position while looping over testy::palety(), so the order has to match that
        // list, and the array needs an entry for each palette there.
        const char* obrazy[] = {"", "form1-ciemna", "form1-kontrast"};
        int i = 0;
        for (const auto& [nazwa, paleta] : testy::palety()) {
            QTest::newRow(qPrintable(nazwa)) << paleta << QString::fromLatin1(obrazy[i++]);
        }
    }
    void textsStayReadableUnderAnyPalette() {
        QFETCH(QPalette, paleta);
        QFETCH(QString, obraz);
        const QPalette przed = QApplication::palette();
        QApplication::setPalette(paleta);
        // Built after the palette is set, so the window starts under it. The new program is
        // complete before the assignment destroys the one from init(), so two exist for a moment.
        program = std::make_unique<Program>(zegar.zrodlo(), testy::ustawieniaKropka());
        okno = &program->okno();
        okno->show();
        QVERIFY(QTest::qWaitForWindowExposed(okno));
        // A start, a split and a tick put text into the interval and elapsed labels, which are
        // empty in a fresh window and would have nothing to measure.
        nacisnij(100.0f);
        nacisnij(103.25f);
        zegar.dodaj({104.0f});
        program->tykanie().tyknij();
        QApplication::processEvents();
        for (const char* nazwa :
             {"Command1", "Command2", "Command4", "Zapis", "Lblinterval", "Lblsum", "Lblczas"}) {
            // The control as it shows over the client area, and so over the picture.
            const QRect miejsce = kontrolka<QWidget>(nazwa)->geometry();
            const QImage grab = okno->centralWidget()->grab(miejsce).toImage();
            // The colour behind the text is the one most pixels have; the text
            // is what stands out from it most.
            QHash<QRgb, int> ile;
            // Counts how often each exact colour occurs in the grabbed area.
            for (int y = 0; y < grab.height(); ++y) {
                for (int x = 0; x < grab.width(); ++x) {
                    ++ile[grab.pixel(x, y)];
                }
            }
            // value() gives 0 for a colour that was not counted, so the first entry replaces this
            // start value. On equal counts the colour met first stays.
            QRgb tlo = 0;
            for (auto it = ile.cbegin(); it != ile.cend(); ++it) {
                tlo = ile.value(tlo) < it.value() ? it.key() : tlo;
            }
            // 1 is the contrast of a colour with itself, the least there is. The maximum is taken
            // because antialiased edges give many weaker shades between text and background.
            double najwiekszy = 1;
            for (auto it = ile.cbegin(); it != ile.cend(); ++it) {
                najwiekszy = std::max(najwiekszy, ui::kontrast(QColor(tlo), QColor(it.key())));
            }
            QVERIFY2(najwiekszy >= 4.5, qPrintable(QStringLiteral("%1: %2 on %3")
                                                       .arg(QLatin1String(nazwa))
                                                       .arg(najwiekszy)
                                                       .arg(QColor(tlo).name())));
        }
        // Two points away from the centred caption, one at mid-height on the left and one near the
        // top right. A gradient or a style's own shading would make them differ.
        const QImage twarz = kontrolka<QWidget>("Command1")->grab().toImage();
        QCOMPARE(twarz.pixelColor(4, twarz.height() / 2), QColor(255, 224, 192));
        QCOMPARE(twarz.pixelColor(twarz.width() - 5, 4), QColor(255, 224, 192));
        if (!obraz.isEmpty()) {
            testy::zapiszObraz(okno, obraz);
        }
        // The window goes before the palette is put back, so it never has to follow the change.
        program.reset();
        QApplication::setPalette(przed);
    }

    void backgroundPictureIsDrawnToThePixel() {
        // Under high-DPI scaling (QT_SCALE_FACTOR) every logical pixel must be
        // covered whole by its colour: the picture is drawn, not a scaled bitmap.
        const QImage obraz = okno->centralWidget()->grab().toImage();
        // The scale is taken as a whole number; the size check on the next line would fail for a
        // fraction such as 1.5.
        const int skala = int(obraz.devicePixelRatio());
        QCOMPARE(obraz.size(), QSize(265, 200) * skala);
        // Compares the first and last device pixel of one logical pixel. At scale 2, (105, 10)
        // covers x 210 to 211 and y 20 to 21, so (210, 20) must equal (211, 21). A mismatch
        // returns an invalid colour, which equals none of the expected ones. At scale 1 both are
        // the same pixel.
        const auto kolor = [&](int x, int y) {
            const QColor c = obraz.pixelColor(x * skala, y * skala);
            return obraz.pixelColor(x * skala + skala - 1, y * skala + skala - 1) == c ? c
                                                                                       : QColor();
        };
        // Clear of the controls: the band, the grey, the two lines and the bottom rows.
        QCOMPARE(kolor(105, 0), QColor(222, 222, 180));
        // Rows 9 and 10 are checked as a pair because the edge of the band lies between them; a
        // shift of one pixel either way fails.
        QCOMPARE(kolor(105, 9), QColor(222, 222, 180));
        QCOMPARE(kolor(105, 10), QColor(240, 240, 240));
        // The horizontal line is sampled in the middle and at both ends, the right end being where
        // it meets the vertical line at x = 264.
        QCOMPARE(kolor(105, 13), QColor(192, 192, 192));
        QCOMPARE(kolor(0, 13), QColor(192, 192, 192));
        QCOMPARE(kolor(264, 13), QColor(192, 192, 192));
        QCOMPARE(kolor(264, 100), QColor(192, 192, 192));
        QCOMPARE(kolor(264, 197), QColor(192, 192, 192));
        // The neighbour of the vertical line is grey again, so the line is one pixel wide on this
        // side.
        QCOMPARE(kolor(263, 100), QColor(240, 240, 240));
        QCOMPARE(kolor(105, 197), QColor(240, 240, 240));
        // The picture ends after row 197; the last two of the 200 rows show the palette's window
        // colour.
        QCOMPARE(kolor(105, 198), okno->palette().color(QPalette::Window));
        QCOMPARE(kolor(264, 199), okno->palette().color(QPalette::Window));
        testy::zapiszObraz(okno, QStringLiteral("form1-x") + QString::number(skala));
    }

    void tabOrderRunsThroughTheButtonsToTheList() {
        // Starts from Command1, which has the focus when the window opens. The fifth Tab leads
        // back to it, so the check covers the whole cycle.
        const char* kolejnosc[] = {"Command2", "Command4", "Zapis", "Text1", "Command1"};
        for (const char* nastepny : kolejnosc) {
            // The focused widget is asked for again on each pass, as the previous Tab has moved
            // the focus.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), QLatin1String(nastepny));
        }
    }

    void pressesFillTheLabelsAndTheList() {
        // The first press only starts the run, so there is no interval and no row yet.
        nacisnij(45290.25f);
        QVERIFY(tekst("Lblinterval").isEmpty());
        QVERIFY(lista().isEmpty());
        // A tick alone fills the elapsed time: 45291.75 - 45290.25 = 1.5 s.
        zegar.dodaj({45291.75f});
        program->tykanie().tyknij();
        QCOMPARE(tekst("Lblsum"), QStringLiteral("1.5"));

        nacisnij(45292.5f);
        // 45292.5 - 45290.25 = 2.25 s, and the half tenth is rounded up to 2.3.
        QCOMPARE(tekst("Lblinterval"), QStringLiteral("2.3"));
        nacisnij(46301.0f);
        // 46301.0 - 45292.5 = 1008.5 s. The label groups thousands with the locale's separator,
        // while the list row below writes the same value without one.
        QCOMPARE(tekst("Lblinterval"), QStringLiteral("1,008.5"));
        QCOMPARE(lista(), QStringLiteral("  1:  12:34:52.50   - 2.3\n"
                                         "  2:  12:51:41.00   - 1008.5"));
    }

    void accessKeysDriveTheButtons() {
        // An access key clicks its button at once.
        zegar.nacisniecie(100.0f, 100.0f);
        // The key goes to the window and not to a button, so it has to find its button through the
        // access key.
        QTest::keyClick(okno->windowHandle(), Qt::Key_S, Qt::AltModifier);
        QTRY_VERIFY(program->przebieg().pomiar().PomiarTrwa());
        // Queued only after the first press is known to have been handled, so each press gets its
        // own reading: 100 for the start and 103 for the split.
        zegar.nacisniecie(103.0f, 103.0f);
        QTest::keyClick(okno->windowHandle(), Qt::Key_S, Qt::AltModifier);
        // QCOMPARE wants both sides of one type, and IloscCzasow() returns a 16-bit integer, hence
        // the cast.
        QTRY_COMPARE(program->przebieg().pomiar().IloscCzasow(), std::int16_t(2));
        // No reading is queued for stopping or clearing; the clock goes on giving the last one.
        QTest::keyClick(okno->windowHandle(), Qt::Key_A, Qt::AltModifier);
        QTRY_VERIFY(program->przebieg().pomiar().Zatrzymany());
        QCOMPARE(program->przebieg().pomiar().IloscCzasow(), std::int16_t(2));
        QTest::keyClick(okno->windowHandle(), Qt::Key_W, Qt::AltModifier);
        QTRY_COMPARE(program->przebieg().pomiar().IloscCzasow(), std::int16_t(0));
        QVERIFY(lista().isEmpty());
    }

    void everyAccessKeyPressIsOneSplitAtTheMomentOfItsEvent() {
        // Twenty presses of Alt+S 1 ms apart, all handled at 100.5 s.
        zegar.odczyt(36000.5, 100.5);
        // The clock stands still at the one reading, so the moments of the presses can differ only
        // through their event timestamps.
        for (int i = 0; i < 20; ++i) {
            const double t = 100.0 + 0.001 * i;
            klawisz(QEvent::KeyPress, Qt::Key_S, Qt::AltModifier, t);
            klawisz(QEvent::KeyRelease, Qt::Key_S, Qt::AltModifier, t);
        }
        QCOMPARE(ilosc(), 20);
        // The first press is 0.5 s older than the reading taken when it is handled, so its time of
        // day is the wall clock's 36000.5 less 0.5.
        QCOMPARE(czas(0), float(36000.5 - 0.5));
        for (int i = 1; i < 20; ++i) {
            // Near 36000 floats are 1/256 s apart, so the times of day of neighbouring presses
            // often coincide: 36000.001 becomes 36000.0. The interval of 0.001 s therefore cannot
            // come from subtracting them and has to be measured on the monotonic clock.
            QCOMPARE(interwal(i), 0.001f);
            QCOMPARE(czas(i), float(36000.5 - 0.5 + 0.001 * i));
        }
        // Alt+A stops at once, Alt+W clears at once.
        klawisz(QEvent::KeyPress, Qt::Key_A, Qt::AltModifier, 100.4);
        // Checked with no release sent: the access key acts when it goes down.
        QVERIFY(program->przebieg().pomiar().Zatrzymany());
        klawisz(QEvent::KeyPress, Qt::Key_W, Qt::AltModifier, 100.45);
        QCOMPARE(ilosc(), 0);
    }

    void enterAndKeypadEnterPressTheFocusedButton() {
        // Both presses are handled at monotonic 10.0, when the wall clock reads 500.0. The one
        // stamped 9.0 is 1 s old and is recorded at 499.0; the next, at 9.5, gives a split of 0.5
        // s.
        zegar.odczyt(500.0, 10.0);
        kontrolka<QPushButton>("Command1")->setFocus();
        klawisz(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, 9.0);
        klawisz(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, 9.0);
        // The keypad's Enter is another key code with its own modifier, so it needs its own check.
        klawisz(QEvent::KeyPress, Qt::Key_Enter, Qt::KeypadModifier, 9.5);
        klawisz(QEvent::KeyRelease, Qt::Key_Enter, Qt::KeypadModifier, 9.5);
        QCOMPARE(ilosc(), 2);
        QCOMPARE(czas(0), 499.0f);
        QCOMPARE(interwal(1), 0.5f);
        kontrolka<QPushButton>("Command2")->setFocus();
        // With the stop button focused, the same key stops the run and adds no record.
        klawisz(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, 9.7);
        QVERIFY(program->przebieg().pomiar().Zatrzymany());
        QCOMPARE(ilosc(), 2);
    }

    void aKeyHeldDownIsOnePress() {
        zegar.odczyt(500.0, 10.0);
        klawisz(QEvent::KeyPress, Qt::Key_S, Qt::AltModifier, 9.0);
        // Twelve automatic repeats, 30 ms apart, as the keyboard sends while a key is down. The
        // flag that marks them as repeats is the last argument.
        for (int i = 1; i <= 12; ++i) {
            klawisz(QEvent::KeyPress, Qt::Key_S, Qt::AltModifier, 9.0 + 0.03 * i, true);
        }
        klawisz(QEvent::KeyRelease, Qt::Key_S, Qt::AltModifier, 9.5);
        QCOMPARE(ilosc(), 1);

        kontrolka<QPushButton>("Command1")->setFocus();
        klawisz(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, 9.6);
        klawisz(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, 9.63, true);
        klawisz(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, 9.66, true);
        klawisz(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, 9.7);
        QCOMPARE(ilosc(), 2);

        // Space clicks on release, once, with the moment it went down.
        klawisz(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, 9.75);
        klawisz(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, 9.8, true);
        klawisz(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, 9.85, true);
        // Still 2: neither Space going down nor its repeats count yet.
        QCOMPARE(ilosc(), 2);
        klawisz(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, 9.9);
        QCOMPARE(ilosc(), 3);
        // 9.75 - 9.6 = 0.15 s from the previous press. Had the moment of the release counted, it
        // would be 0.3 s.
        QCOMPARE(interwal(2), 0.15f);
    }

    void aMouseClickCountsAtThePressOfTheButton() {
        zegar.odczyt(36010.0, 10.0);
        mysz(QEvent::MouseButtonPress, "Command1", 10.0);
        mysz(QEvent::MouseButtonRelease, "Command1", 10.0);
        // Pressed at 12 s, released 150 ms later, handled then.
        zegar.odczyt(36012.15, 12.15);
        mysz(QEvent::MouseButtonPress, "Command1", 12.0);
        // The press alone records nothing. The button clicks on release, but the moment of the
        // press is kept for it.
        QCOMPARE(ilosc(), 1);
        mysz(QEvent::MouseButtonRelease, "Command1", 12.15);
        QCOMPARE(ilosc(), 2);
        // The release is handled at 36012.15, which is 0.15 s after the press, so the record is
        // set back to 36012.0 and the split is 2.0 s, not 2.15 s.
        QCOMPARE(czas(1), 36012.0f);
        QCOMPARE(interwal(1), 2.0f);
        QCOMPARE(tekst("Lblinterval"), QStringLiteral("2.0"));
    }

    void aPressWithoutATimestampCountsWhenItIsHandled() {
        zegar.odczyt(36010.0, 10.0);
        // click() involves no input event, so there is no timestamp to go back to and the reading
        // at the time of handling is used.
        kontrolka<QPushButton>("Command1")->click(); // as an accessibility tool does
        zegar.odczyt(36013.25, 13.25);
        // Qt Test's own events carry timestamps of no clock of ours.
        kliknij("Command1");
        QCOMPARE(ilosc(), 2);
        QCOMPARE(czas(1), 36013.25f);
        // 13.25 - 10.0, from the two readings alone. Had the timestamp of Qt Test's event been
        // taken for a moment of the scripted clock, this would be off.
        QCOMPARE(interwal(1), 3.25f);
    }

    // Columns: whether a run is on, the wall clock's time of day, the seconds since the start, and
    // the wait in ms that the timer must then be set to.
    void theTimerWakesWhenALabelsTextChanges_data() {
        QTest::addColumn<bool>("timing");
        QTest::addColumn<double>("sciana");
        QTest::addColumn<double>("odStartu");
        QTest::addColumn<int>("ms");
        // From 45296.25 to the next whole second is 0.75 s.
        QTest::newRow("stopped: the next second") << false << 45296.25 << 0.0 << 750;
        // Only 0.4 ms are left, and the wait is rounded up to 1 ms; waking a little early would
        // show the old second again.
        QTest::newRow("stopped: just before a second") << false << 45296.9996 << 0.0 << 1;
        // With one decimal shown, 1.02 s reads 1.0 until 1.05 s, 30 ms away. The clock label would
        // change only after 500 ms, so the nearer moment wins.
        QTest::newRow("timing: the next half tenth") << true << 45296.5 << 1.02 << 30;
        // Here the clock label is nearer: 10 ms to the next second, against 50 ms until the
        // elapsed time passes 0.05 s.
        QTest::newRow("timing: the clock first") << true << 45296.99 << 0.0 << 10;
        // 12345.045 counts as 12345.05 at seven digits, and so as 12345.1, from
        // the first float at or above it: 12345.0459 (the floats are 1/1024 apart).
        QTest::newRow("timing: seven digits decide") << true << 45296.5 << 12345.0 << 46;
    }
    void theTimerWakesWhenALabelsTextChanges() {
        QFETCH(bool, timing);
        QFETCH(double, sciana);
        QFETCH(double, odStartu);
        QFETCH(int, ms);
        if (timing) {
            // The run starts at monotonic 100.0, so the next reading, 100.0 + odStartu, lies
            // exactly odStartu seconds into it.
            zegar.odczyt(1000.0, 100.0);
            program->dzialania().nacisnij(std::nullopt);
        }
        zegar.odczyt(sciana, 100.0 + odStartu);
        program->tykanie().tyknij();
        auto* timer = (&program->tykanie().timer());
        QVERIFY(timer->isActive());
        // Single-shot, since the wait differs from tick to tick and is worked out anew at each
        // one.
        QVERIFY(timer->isSingleShot());
        // A coarse Qt timer may be off by about 5 % of its interval, too much for hitting the
        // change of a tenth.
        QCOMPARE(timer->timerType(), Qt::PreciseTimer);
        QCOMPARE(timer->interval(), ms);
    }

    void aClockChangeShowsAtOnce() {
        zegar.odczyt(7200.0, 50.0); // the clock was set to 02:00:00
        // Emits the signal of the clock watcher, found as a child of the ticking object, so the
        // system clock need not be touched. No tyknij() is called: the signal alone has to refresh
        // the label.
        emit program->tykanie().findChild<ui::ZmianaZegara*>()->zmieniony();
        QCOMPARE(tekst("Lblczas"), QStringLiteral("02:00:00"));
        // 7200.0 falls on a whole second, so the next change of the text is a full second away.
        QCOMPARE((&program->tykanie().timer())->interval(), 1000);
    }

    // "Edycja" from the keyboard, with the focus in the list: Ctrl+Delete
    // deletes the record at its cursor line, Ctrl+Z takes it back (and not
    // the list's own typing), Ctrl+Y does it again, F2 edits a note that the
    // row then shows; the menu names each step.
    void theEditMenuMendsTheRecordsFromTheList() {
        okno->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(okno));
        QAction* cofnij = program->dzialania().cofnij;
        QAction* ponow = program->dzialania().ponow;
        QVERIFY(!cofnij->isEnabled());
        QCOMPARE(cofnij->text(), QStringLiteral("&Cofnij"));
        // A start and splits of 1, 2 and 3 s.
        for (const float t : {100.0f, 101.0f, 103.0f, 106.0f}) {
            nacisnij(t);
        }
        QCOMPARE(cofnij->text(), QStringLiteral("&Cofnij zapis 3"));
        QVERIFY(cofnij->isEnabled() && !ponow->isEnabled());
        auto* lista = kontrolka<ui::ListaZapisow>("Text1");
        const QString przed = lista->tekst();
        lista->setFocus();
        lista->ustawKursor(0); // record 2
        // Hides the class's helper of the same name: these are plain Qt Test clicks to the window,
        // as the moments of the keys do not matter here.
        const auto klawisz = [&](Qt::Key k, Qt::KeyboardModifiers m) {
            QTest::keyClick(okno->windowHandle(), k, m);
        };
        klawisz(Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(program->przebieg().pomiar().IloscCzasow(), 3);
        QCOMPARE(lista->iloscWierszy(), 2);
        // With the record at 101 gone, the next one is measured from the start: 103 - 100 = 3.0 s
        // instead of 2.0 s.
        QVERIFY2(lista->wiersz(0).endsWith(QStringLiteral("- 3.0")), qPrintable(lista->wiersz(0)));
        QCOMPARE(cofnij->text(), QStringLiteral(u"&Cofnij usunięcie zapisu 1"));
        klawisz(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(lista->tekst(), przed);
        // The undone step moves over to the redo entry and keeps its name.
        QCOMPARE(ponow->text(), QStringLiteral(u"&Ponów usunięcie zapisu 1"));
        klawisz(Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(program->przebieg().pomiar().IloscCzasow(), 3);
        klawisz(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); // nothing left to redo
        QCOMPARE(program->przebieg().pomiar().IloscCzasow(), 3);
        klawisz(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(lista->tekst(), przed);

        lista->ustawKursor(1); // record 3
        bool otwarte = false;
        // Queued before F2 is sent, because the dialog runs its own event loop and the key click
        // does not return until it is closed. The call fires inside that loop.
        QTimer::singleShot(0, this, [&] {
            auto* d = testy::oknoNazwane<QInputDialog>("OpisZapisu");
            QVERIFY(d);
            // A failed QVERIFY in this function leaves only the function itself, so the flag tells
            // the test body that the dialog was really found.
            otwarte = true;
            QCOMPARE(d->windowTitle(), QStringLiteral("Opis zapisu 2"));
            d->setTextValue(QStringLiteral("nr 17"));
            d->accept();
        });
        klawisz(Qt::Key_F2, Qt::NoModifier);
        QVERIFY(otwarte);
        // Index 0 is the start, so index 2 is the second split, the one that the menus and the
        // list number 2.
        QCOMPARE(program->przebieg().pomiar().Szczegoly()[2].opis, std::string("nr 17"));
        QVERIFY(lista->wiersz(1).endsWith(QStringLiteral("  nr 17")));
        QCOMPARE(lista->wiersz(0), przed.section(u'\n', 0, 0)); // other rows as they were
        QCOMPARE(cofnij->text(), QStringLiteral("&Cofnij opis zapisu 2"));
        okno->activateWindow(); // as the window system does once the dialog is gone
        QVERIFY(QTest::qWaitForWindowActive(okno));
        klawisz(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(lista->tekst(), przed);
    }

    // The bars, the marked ones and their labels stand out from the chart's
    // background by at least 3:1 (WCAG's non-text contrast) under every palette.
    void theChartsBarsAndLabelsStandOut_data() {
        QTest::addColumn<QPalette>("paleta");
        for (const auto& [nazwa, paleta] : testy::palety()) {
            QTest::newRow(qPrintable(nazwa)) << paleta;
        }
        // A dark palette made whole from its button and window colours, as
        // a desktop's is: its mid lies close to its base.
        QPalette ciemna(QColor(74, 73, 71), QColor(61, 61, 61));
        ciemna.setColor(QPalette::Base, QColor(61, 61, 61));
        ciemna.setColor(QPalette::Text, Qt::white);
        ciemna.setColor(QPalette::Highlight, QColor(61, 90, 120));
        QTest::newRow("dark, whole") << ciemna;
    }
    void theChartsBarsAndLabelsStandOut() {
        QFETCH(QPalette, paleta);
        const QPalette przed = QApplication::palette();
        QApplication::setPalette(paleta);
        // Puts the palette back on any way out, including a failed check, which returns from the
        // function early.
        const auto przywroc = qScopeGuard([&] { QApplication::setPalette(przed); });
        okno->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(okno));
        // Splits of 1, 2, 1.5 and 4 s: one fastest and one slowest to be marked, and two ordinary
        // ones, so both bar colours appear.
        for (const float t : {100.0f, 101.0f, 103.0f, 104.5f, 108.5f}) {
            nacisnij(t);
        }
        QTest::keyClick(okno->windowHandle(), Qt::Key_W, Qt::ControlModifier);
        auto* slupki = testy::oknoNazwane<ui::FrmWykres>("frmWykres")
                           ->findChild<QWidget*>(QStringLiteral("Slupki"));
        QVERIFY(slupki);
        const QImage obraz = slupki->grab().toImage();
        const QColor tlo = slupki->palette().color(QPalette::Base);
        // The bars' colours along the bottom row, the labels' above the bars.
        QSet<QRgb> slupkow;
        // Every bar stands on the bottom row, whatever its height, so one row is enough to collect
        // the bars' colours; the gaps show the background.
        for (int x = 0; x < obraz.width(); ++x) {
            if (obraz.pixelColor(x, obraz.height() - 1) != tlo) {
                slupkow.insert(obraz.pixel(x, obraz.height() - 1));
            }
        }
        // An intermediate shade at a bar's edge would count as a third colour and fail here.
        QCOMPARE(slupkow.size(), 2); // ordinary and marked
        for (const QRgb k : slupkow) {
            QVERIFY2(ui::kontrast(QColor(k), tlo) >= 3.0,
                     qPrintable(QColor(k).name() + QStringLiteral(" on ") + tlo.name()));
        }
        double napis = 0;
        // The labels are looked for in the top 14 rows. The strongest contrast is kept, as the
        // edges of the letters are blended with the background.
        for (int y = 0; y < 14; ++y) {
            for (int x = 0; x < obraz.width(); ++x) {
                napis = std::max(napis, ui::kontrast(obraz.pixelColor(x, y), tlo));
            }
        }
        QVERIFY2(napis >= 3.0, qPrintable(QString::number(napis)));
        testy::zapiszObraz(slupki->window(),
                           QStringLiteral("wykres-") +
                               QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-'));
    }

    void theChartFollowsEveryPress() {
        okno->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(okno));
        nacisnij(100.0f);
        nacisnij(101.0f);
        nacisnij(104.0f);
        QTest::keyClick(okno->windowHandle(), Qt::Key_W, Qt::ControlModifier);
        auto* wykres = testy::oknoNazwane<ui::FrmWykres>("frmWykres");
        QVERIFY(wykres);
        QCOMPARE(wykres->windowTitle(), QStringLiteral(u"Wykres międzyczasów"));
        auto* podsumowanie = wykres->findChild<QLabel*>(QStringLiteral("Podsumowanie"));
        // Splits of 1 and 3 s: mean and median 2, and the deviation is the square root of (1 + 1)
        // / (2 - 1), or 1.414. The divisor is one less than the count, so a single split has no
        // deviation and shows a dash.
        QCOMPARE(podsumowanie->accessibleName(),
                 QStringLiteral(u"Międzyczasów: 2   najkrótszy: 1.000 s   najdłuższy: 3.000 s\n"
                                u"średnia: 2.000 s   mediana: 2.000 s   odchylenie standardowe: "
                                u"1.414 s"));
        // A third split of 2 s, neither the fastest nor the slowest, so the marked bars stay the
        // first two.
        nacisnij(106.0f); // while the chart is open, also while a run is timed
        QVERIFY(podsumowanie->accessibleName().startsWith(QStringLiteral(u"Międzyczasów: 3 ")));
        auto* slupki = wykres->findChild<QWidget*>(QStringLiteral("Slupki"));
        QVERIFY(slupki->accessibleDescription().startsWith(QStringLiteral(u"Międzyczasów: 3 ")));
        // Three splits spread over the width: the fastest and the slowest bar
        // marked, each as wide as a bar is at most, in the middle of its third.
        const QImage obraz = slupki->grab().toImage();
        const QColor znaczony = slupki->palette().color(QPalette::Highlight);
        QList<QPair<int, int>> odcinki; // [from, to) of each marked bar along the bottom row
        for (int x = 0; x < obraz.width(); ++x) {
            if (obraz.pixelColor(x, obraz.height() - 1) == znaczony) {
                // A marked pixel that does not continue the last stretch opens a new one;
                // otherwise its end moves on by one. Pixels 29 to 68 thus become the pair (29,
                // 69), 40 wide.
                if (odcinki.isEmpty() || odcinki.back().second != x) {
                    odcinki.append({x, x + 1});
                } else {
                    odcinki.back().second = x + 1;
                }
            }
        }
        QCOMPARE(odcinki.size(), 2);
        const int trzecia = slupki->width() / 3;
        for (const auto& [od, doX] : odcinki) {
            QCOMPARE(doX - od, 40);
            const int srodek = (od + doX) / 2;
            // Each bar is centred in its third less a gap of 2 pixels. With a width of 300 a third
            // is 100 and the centre is expected at 49, in each third alike; one pixel is allowed
            // for rounding.
            QVERIFY2(std::abs(srodek % trzecia - (trzecia - 2) / 2) <= 1,
                     qPrintable(QString::number(od)));
        }
        testy::zapiszObraz(wykres, QStringLiteral("wykres"));
        program->dzialania().wyczysc();
        QCOMPARE(podsumowanie->accessibleName(), QStringLiteral(u"Międzyczasów: 0"));
        nacisnij(200.0f);
        nacisnij(201.5f); // one split: no deviation to speak of
        QVERIFY2(podsumowanie->accessibleName().endsWith(
                     QStringLiteral(u"mediana: 1.500 s   odchylenie standardowe: –")),
                 qPrintable(podsumowanie->accessibleName()));
        // Esc and Ctrl+W close it.
        for (const QKeyCombination k : {QKeyCombination(Qt::Key_Escape), Qt::CTRL | Qt::Key_W}) {
            // Ctrl+W opens the chart from the main window but closes it from the chart, so the
            // right window has to be active before each key.
            okno->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(okno));
            QTest::keyClick(okno->windowHandle(), Qt::Key_W, Qt::ControlModifier);
            // Closing may delete the window, which turns the QPointer null. The check at the end
            // of the loop accepts a deleted window as well as a hidden one.
            QPointer<ui::FrmWykres> otwarty = testy::oknoNazwane<ui::FrmWykres>("frmWykres");
            QVERIFY(otwarty);
            otwarty->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(otwarty));
            QTest::keyClick(otwarty, k.key(), k.keyboardModifiers());
            QVERIFY(!otwarty || !otwarty->isVisible());
        }
    }

    // One long split among short ones: the axis ends at a round value at the
    // 95th percentile, the long bar is cut there with a mark and its value
    // over it, the others keep their height, and no label covers a bar.
    void theChartsScaleIsNotFlattenedByOneLongSplit() {
        float t = 100.0f;
        nacisnij(t);
        // Nineteen short splits and the long one make twenty.
        for (int i = 0; i < 19; ++i) {
            nacisnij(t += 1.0f + float(i % 3) / 4); // 1, 1.25 and 1.5 s
        }
        nacisnij(t += 60.0f);
        program->dzialania().wykres->trigger();
        auto* wykres = testy::oknoNazwane<ui::FrmWykres>("frmWykres");
        QVERIFY(wykres);
        QVERIFY(QTest::qWaitForWindowExposed(wykres));
        // Of the 20 splits in order of length, the 19th is 1.5 s and only the 20th is the 60 s
        // one, so the long split does not move the percentile.
        QCOMPARE(program->model().statystyka().percentyl95(), 1.5);
        QCOMPARE(wykres->findChild<QWidget*>(QStringLiteral("Os"))->accessibleName(),
                 QStringLiteral(u"Oś wartości: 0 s, 0.5 s, 1 s, 1.5 s"));
        auto* slupki = wykres->findChild<QWidget*>(QStringLiteral("Slupki"));
        const QImage obraz = slupki->grab().toImage();
        const QColor tlo = slupki->palette().color(QPalette::Base);
        const QColor tekst = slupki->palette().color(QPalette::Text);
        // The bars' colours, made to stand out from the background.
        const QColor zwykly = ui::wyrazny(slupki->palette().color(QPalette::Mid), tlo, tekst);
        const QColor znaczony =
            ui::wyrazny(slupki->palette().color(QPalette::Highlight), tlo, tekst);
        // Matches the two bar colours exactly, so blended pixels of text seldom pass for a bar.
        const auto slupek = [&](QColor c) {
            return c.rgb() == zwykly.rgb() || c.rgb() == znaczony.rgb();
        };
        // Each bar's height, along the bottom row.
        QList<int> wysokosci;
        // A bar begins where the bottom row turns to a bar's colour. From there the column is
        // followed upwards: a bar whose top row is 30 in an image 100 high measures 70. Bars that
        // touched would merge, and the count of 20 would fail.
        for (int x = 0; x < obraz.width(); ++x) {
            if (slupek(obraz.pixelColor(x, obraz.height() - 1)) &&
                (x == 0 || !slupek(obraz.pixelColor(x - 1, obraz.height() - 1)))) {
                int y = obraz.height() - 1;
                while (y > 0 && slupek(obraz.pixelColor(x, y - 1))) {
                    --y;
                }
                wysokosci << obraz.height() - y;
            }
        }
        QCOMPARE(wysokosci.size(), 20);
        // The splits of 1.5 s reach the axis's end, and so does the long one,
        // cut below its top.
        const int najwyzszy = *std::max_element(wysokosci.begin(), wysokosci.end());
        const int miejsce = slupki->width() / 20; // of each bar, spread over the width
        // The middle of the twentieth place, less the 2-pixel gap: at a width of 400 each place is
        // 20 wide and this is 19 * 20 + 9 = 389.
        const int srodek = 19 * miejsce + (miejsce - 2) / 2;
        int wierzch = 0;
        // The long bar's top is sought from above. The walk up from the bottom stopped at its cut,
        // so its entry in wysokosci is not its real height.
        while (wierzch < obraz.height() && !slupek(obraz.pixelColor(srodek, wierzch))) {
            ++wierzch;
        }
        QVERIFY(obraz.height() - wierzch >= najwyzszy);
        QVERIFY(obraz.height() - wierzch <= najwyzszy + 1); // no higher: cut there
        // A split of 1 s stands two thirds as high as the axis (1.5 s), not a sixtieth.
        QVERIFY2(std::abs(wysokosci.front() - najwyzszy * 2 / 3) <= 2,
                 qPrintable(QStringLiteral("%1 of %2").arg(wysokosci.front()).arg(najwyzszy)));
        // The labels stand above every bar: text there, no bar.
        const int gora = wierzch;
        int napisu = 0;
        for (int y = 0; y < gora; ++y) {
            // One matching pixel may be a letter's blended edge, so only four in a row count as a
            // bar.
            int ciag = 0; // bar-coloured pixels side by side (a letter's edge may be one)
            for (int x = 0; x < obraz.width(); ++x) {
                ciag = slupek(obraz.pixelColor(x, y)) ? ciag + 1 : 0;
                QVERIFY2(ciag < 4, qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
                // The text, antialiased: near the text's colour.
                napisu += std::abs(qGray(obraz.pixel(x, y)) - qGray(tekst.rgb())) < 64 ? 1 : 0;
            }
        }
        QVERIFY(napisu > 0);
        // The cut: a stroke of the background across the long bar, below its top.
        bool ciecie = false;
        // Starts at the bar's own top row, so a pixel of another colour in the next 16 rows of its
        // middle column can only be the cut.
        for (int y = gora; y < gora + 16; ++y) {
            ciecie = ciecie || !slupek(obraz.pixelColor(srodek, y));
        }
        QVERIFY(ciecie);
        testy::zapiszObraz(wykres, QStringLiteral("wykres-odstajacy"));
    }

    // The chart draws only what a press changed; what it shows then is what a
    // whole drawing shows: new bars, a scrolled view, a moved mean, a new
    // fastest and slowest split, and the figures under them.
    void theChartDrawnPressByPressIsTheChartDrawnWhole() {
        float t = 100.0f;
        nacisnij(t);
        nacisnij(t += 2.0f);
        program->dzialania().wykres->trigger();
        auto* wykres = testy::oknoNazwane<ui::FrmWykres>("frmWykres");
        QVERIFY(wykres);
        QVERIFY(QTest::qWaitForWindowExposed(wykres));
        // Tells whether the bars and the figures on screen equal a drawing made whole, and names
        // the one that differs. The number is only for that message.
        const auto takSamo = [&](int i) {
            QCoreApplication::processEvents();
            for (const char* nazwa : {"Slupki", "Podsumowanie"}) {
                auto* w = wykres->findChild<QWidget*>(QString::fromLatin1(nazwa));
                if (testy::naEkranie(w) != testy::narysowanyCaly(w)) {
                    qWarning("%s differs after press %d", nazwa, i);
                    return false;
                }
            }
            return true;
        };
        // New slowest splits come at i = 36, 73, 110 and 147, each longer than the last (4.86 s,
        // then 5.23 s), and splits of 0.25 s at 40, 81 and 122. These change the scale or the
        // marks and not just the end of the chart.
        for (int i = 0; i < 150; ++i) {
            // Mostly between the fastest and the slowest; now and then beyond them.
            const float v = i % 37 == 36   ? 4.5f + float(i) / 100
                            : i % 41 == 40 ? 0.25f
                                           : 1.0f + float(i % 5) / 4;
            nacisnij(t += v);
            if (i == 60) {
                // A note: the bars make room for the notes under them.
                const auto& p = program->przebieg().pomiar();
                // The record two before the newest: at i = 60 there are 63 records, so this is
                // index 60. Its bar is already drawn when the note arrives.
                program->dzialania().opisz(p.IloscCzasow() - 3, QStringLiteral("nr 17 Kowalski"));
            }
            QCoreApplication::processEvents();
            // Drawing the whole is compared only at the first five presses, at each twenty-fifth
            // and just after the note; between them the partial drawings pile up, so an error left
            // by one of them would still be seen.
            if (i % 25 == 24 || i < 5 || i == 61) {
                QVERIFY(takSamo(i));
            }
        }
        // A scroll range above 0 shows that the bars no longer fit, so the loop did cover the
        // scrolled view.
        QVERIFY(wykres->findChild<QScrollBar*>(QStringLiteral("Przewijanie"))->maximum() > 0);
        QVERIFY(takSamo(150));
        // Scrolled back to the note, which stands under its bar.
        wykres->findChild<QScrollBar*>(QStringLiteral("Przewijanie"))->setValue(50);
        QCoreApplication::processEvents();
        QVERIFY(takSamo(150));
        testy::zapiszObraz(wykres, QStringLiteral("wykres-opisy"));
        program->dzialania().wyczysc();
        // Clearing has to wipe the bars and figures drawn so far, with no new bar to trigger it.
        QVERIFY(takSamo(151));
    }

    // The list's scroll bar shows what a scroll bar drawn afresh shows, press
    // by press; once its slider is at its least length at the bottom, a press
    // does not repaint it.
    void theListsScrollBarRepaintsOnlyWhenItsPictureChanges() {
        auto* pasek = kontrolka<ui::ListaZapisow>("Text1")->verticalScrollBar();
        QVERIFY(QTest::qWaitForWindowExposed(okno));
        // Hides the shared helper of the same name, which is called here with its namespace after
        // the pending events have run.
        const auto naEkranie = [&] {
            // The scroll bar looks at itself once the press is handled, then repaints.
            for (int i = 0; i < 3; ++i) {
                QCoreApplication::processEvents();
            }
            return testy::naEkranie(pasek);
        };
        const auto calosc = [&] { return testy::narysowanyCaly(pasek); };
        testy::Malowania licznik;
        pasek->installEventFilter(&licznik);
        float t = 100.0f;
        for (int i = 0; i < 300; ++i) {
            nacisnij(t += 1.0f);
            if (i % 20 == 0 || i < 20) {
                QVERIFY2(naEkranie() == calosc(), qPrintable(QString::number(i)));
            }
        }
        // Makes sure the filter does see repaints; without this the unchanged count below would
        // prove nothing.
        QVERIFY(licznik.ile > 0);
        // From here on no picture is compared, as drawing the scroll bar whole could itself add to
        // the count. What changes it now comes from the presses.
        const int przed = licznik.ile;
        for (int i = 0; i < 20; ++i) {
            nacisnij(t += 1.0f);
            QCoreApplication::processEvents();
        }
        QCOMPARE(licznik.ile, przed);
        QCOMPARE(pasek->value(), pasek->maximum());
        QCOMPARE(naEkranie(), calosc());
    }

    void aPressRepaintsTheListFromItsNewRowDownAndTheListShowsWhatItHolds() {
        auto* lista = kontrolka<ui::ListaZapisow>("Text1");
        QWidget* wnetrze = lista->viewport();
        QVERIFY(QTest::qWaitForWindowExposed(okno));
        const auto naEkranie = [&] {
            QCoreApplication::processEvents();
            return testy::naEkranie(wnetrze);
        };
        const auto calosc = [&] { return testy::narysowanyCaly(wnetrze); };
        testy::Malowania malowane;
        // Lets pending paints happen before the filter is installed, so that the first region
        // recorded belongs to a press.
        naEkranie();
        wnetrze->installEventFilter(&malowane);
        float t = 100.0f;
        nacisnij(t); // the start, with no row
        for (int i = 0; i < 39; ++i) {
            // Emptied before each press, so the region holds the painting of that press alone.
            malowane.obszar = {};
            nacisnij(t += 1.0f);
            const QImage widac = naEkranie();
            const QRegion obszar = malowane.obszar; // before a grab paints it all
            QVERIFY2(widac == calosc(), qPrintable(QString::number(i)));
            // The top of the newest row. Painting that begins above it would mean that rows which
            // did not change were drawn again.
            const int gora = lista->prostokatWiersza(lista->iloscWierszy() - 1).top();
            QVERIFY2(!obszar.isEmpty(), qPrintable(QString::number(i)));
            // The first row comes with the list's first layout of its text.
            QVERIFY2(i == 0 || obszar.boundingRect().top() >= gora,
                     qPrintable(QStringLiteral("%1: from %2, the new row at %3")
                                    .arg(i)
                                    .arg(obszar.boundingRect().top())
                                    .arg(gora)));
        }
        // 39 rows from 40 presses, the start having none.
        QCOMPARE(lista->iloscWierszy(), 39);
    }

    void theChartScrollsThroughAFullStoreWithTheNewestInView() {
        float t = 0.0f;
        // A clock that steps 0.25 s at each reading saves scripting thousands of them, and
        // quarters of a second stay exact in a float at this size.
        program = std::make_unique<Program>(testy::rosnacy(t, 0.25f), testy::ustawieniaKropka());
        okno = &program->okno();
        okno->show();
        // Goes to the action directly, without the mouse. The full store of 32767 records holds
        // 32766 splits, as the first record is the start.
        for (int i = 0; i < Pomiar::NajwiekszaIloscCzasow; ++i) {
            program->dzialania().nacisnij(std::nullopt);
        }
        program->dzialania().wykres->trigger();
        auto* wykres = testy::oknoNazwane<ui::FrmWykres>("frmWykres");
        QVERIFY(wykres);
        QVERIFY(wykres->findChild<QLabel*>(QStringLiteral("Podsumowanie"))
                    ->accessibleName()
                    .startsWith(QStringLiteral(u"Międzyczasów: 32766")));
        auto* pasek = wykres->findChild<QScrollBar*>(QStringLiteral("Przewijanie"));
        QVERIFY(pasek->maximum() > 32000);
        // The chart opens scrolled to its end, where the newest splits are.
        QCOMPARE(pasek->value(), pasek->maximum());
        pasek->setValue(0); // back to the first splits
        QVERIFY(!wykres->findChild<QWidget*>(QStringLiteral("Slupki"))->grab().isNull());
    }

    void altLAndAltCOpenTheMenus() {
        const std::pair<Qt::Key, const char*> menu[] = {{Qt::Key_L, "mnu_plik"},
                                                        {Qt::Key_C, "mnuHelp"}};
        for (const auto& [klawisz, nazwa] : menu) {
            auto* m = okno->findChild<QMenu*>(QLatin1String(nazwa));
            QTest::keyClick(okno->windowHandle(), klawisz, Qt::AltModifier);
            QTRY_VERIFY(m->isVisible());
            // An open menu takes the keyboard, so it is hidden before the next access key is sent.
            m->hide();
        }
        QStringList pozycje;
        // Each entry is written as its caption, a tab and its shortcut, so one without a shortcut
        // ends in the tab. A separator would appear as a bare tab, so the list below fixes the
        // order, the captions and the absence of separators at once.
        for (QAction* a : okno->findChild<QMenu*>(QStringLiteral("mnu_plik"))->actions()) {
            pozycje << a->text() + u'\t' + a->shortcut().toString();
        }
        QCOMPARE(
            pozycje,
            (QStringList{
                QStringLiteral("&Zapis\tCtrl+S"),
                QStringLiteral("Ustaw &folder do zapisu danych\tCtrl+F"),
                QStringLiteral("&Opcje\tCtrl+J"), QStringLiteral(u"&Eksport do CSV…\tCtrl+E"),
                QStringLiteral(u"&Kopiuj jako tabelę\tCtrl+T"),
                QStringLiteral(u"W&ykres międzyczasów\tCtrl+W"),
                QStringLiteral(u"&Duży wyświetlacz\tF11"), QStringLiteral(u"&Pokaż na ekranie\t"),
                QStringLiteral(u"&Czas docelowy…\t"), QStringLiteral(u"&Skrót globalny…\t"),
                QStringLiteral(u"&Udostępnij w sieci…\t"), QStringLiteral(u"Dźw&ięki\t"),
                QStringLiteral(u"&Wyjście\tCtrl+X")}));
        pozycje.clear();
        for (QAction* a : okno->findChild<QMenu*>(QStringLiteral("mnuHelp"))->actions()) {
            pozycje << a->text() + u'\t' + a->shortcut().toString();
        }
        QCOMPARE(pozycje,
                 (QStringList{QStringLiteral("&Pomoc\t"), QStringLiteral("&O Czasomerze\t")}));
    }

    // Esc in a menu opened by its access key leaves the menu bar holding the
    // keyboard; the next Enter must record a split, not open "Plik".
    void aMenuClosedWithEscGivesTheKeyboardBackToTheButton() {
        okno->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(okno));
        auto* start = kontrolka<QPushButton>("Command1");
        start->setFocus();
        for (const Qt::Key klawisz : {Qt::Key_L, Qt::Key_C}) {
            // Taken anew for each menu. The first Enter starts the run and the second records a
            // split, and either adds one record.
            const auto przed = program->przebieg().pomiar().IloscCzasow();
            QTest::keyClick(okno->windowHandle(), klawisz, Qt::AltModifier);
            QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
            QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
            // The focus comes back only after the popup is gone, so Enter is not sent until the
            // button has it.
            QTRY_COMPARE(QApplication::focusWidget(), start);
            QTest::keyClick(okno->windowHandle(), Qt::Key_Return);
            QVERIFY(QApplication::activePopupWidget() == nullptr);
            QCOMPARE(program->przebieg().pomiar().IloscCzasow(), przed + 1);
        }
    }

    void theTimerTicksOnItsOwn() {
        float t = 500.0f;
        // The program from init() is gone before the new one is built, so only one window and one
        // timer are running.
        program.reset();
        program = std::make_unique<Program>(testy::rosnacy(t, 0.25f), testy::ustawieniaKropka());
        okno = &program->okno();
        okno->show();
        kliknij("Command1");
        // No tick is called by hand: the waiting macro runs the event loop, and only the program's
        // own timer can fill the label.
        QTRY_VERIFY(!tekst("Lblsum").isEmpty());
    }

    void longTextsShrinkToFitTheirLabels() {
        auto* suma = kontrolka<QLabel>("Lblsum");
        const QFont zwykla = suma->font();
        nacisnij(100.0f);
        zegar.dodaj({101.5f});
        program->tykanie().tyknij();
        QCOMPARE(suma->font(), zwykla);
        // 12445.6 - 100.0 gives 12,345.6, whose eight characters are too wide for the 33-pixel
        // label in its usual font.
        zegar.dodaj({12445.6f});
        program->tykanie().tyknij();
        QCOMPARE(suma->text(), QStringLiteral("12,345.6"));
        QVERIFY(suma->font().pointSizeF() < zwykla.pointSizeF());
        QVERIFY(suma->font().bold());
        QVERIFY(QFontMetrics(suma->font()).horizontalAdvance(suma->text()) <=
                suma->contentsRect().width());
        // A short text after the long one must bring the usual font back, so the shrinking may not
        // build on the font already shrunk.
        program->dzialania().wyczysc();
        nacisnij(200.0f);
        zegar.dodaj({201.0f});
        program->tykanie().tyknij();
        QCOMPARE(suma->font(), zwykla);

        // A 12-hour clock with its marker.
        UstawieniaRegionalne angielskie = testy::ustawieniaKropka();
        // The marker makes the clock's text longer than the label was laid out for. "AM" and "PM"
        // both end in M, so the check below holds at any hour.
        angielskie.formatCzasu = "h:mm:ss AP";
        program = std::make_unique<Program>(zegar.zrodlo(), angielskie);
        okno = &program->okno();
        auto* zegarOkna = kontrolka<QLabel>("Lblczas");
        QVERIFY(zegarOkna->text().endsWith(QStringLiteral("M")));
        QVERIFY(QFontMetrics(zegarOkna->font()).horizontalAdvance(zegarOkna->text()) <=
                zegarOkna->contentsRect().width());
    }

    void stopKeepsWhatTheScreenShows() {
        nacisnij(10.0f);
        nacisnij(12.5f);
        zegar.dodaj({14.0f});
        program->tykanie().tyknij();
        const QString suma = tekst("Lblsum");
        kliknij("Command2");
        // A tick after the stop must leave the elapsed time alone, though it still refreshes the
        // clock.
        program->tykanie().tyknij();
        QCOMPARE(tekst("Lblsum"), suma);
        QCOMPARE(tekst("Lblinterval"), QStringLiteral("2.5"));
        QCOMPARE(lista(), oczekiwanaLista());
        QVERIFY(!tekst("Lblczas").isEmpty());

        // A new run: the old split stays until the next one, the elapsed time restarts.
        nacisnij(20.0f);
        QCOMPARE(tekst("Lblinterval"), QStringLiteral("2.5"));
        zegar.dodaj({20.0f});
        program->tykanie().tyknij();
        // The elapsed time counts from the new start at 20.0, not from the first one at 10.0.
        QCOMPARE(tekst("Lblsum"), QStringLiteral("0.0"));
        // A start after a stop does get a row, with an interval of 0.0; only the first start of
        // all has none.
        QCOMPARE(lista(), QStringLiteral("  1:  0:00:12.50   - 2.5\n"
                                         "  2:  0:00:20.00   - 0.0"));
    }

    void clearEmptiesLabelsAndList() {
        nacisnij(10.0f);
        nacisnij(11.0f);
        kliknij("Command4");
        QVERIFY(tekst("Lblinterval").isEmpty());
        QVERIFY(tekst("Lblsum").isEmpty());
        QVERIFY(lista().isEmpty());
        QVERIFY(!tekst("Lblczas").isEmpty());
        nacisnij(30.0f);
        nacisnij(31.0f);
        // After clearing, the press at 30 is a first start again and has no row, and the numbering
        // restarts at 1.
        QCOMPARE(lista(), QStringLiteral("  1:  0:00:31.00   - 1.0"));
    }

    // Typing turns the list into an editor of its text, at the cursor's row;
    // Ctrl+Z and Ctrl+Y there take the typing back and do it again, the
    // window's other shortcuts still act over the editor's own keys, and the
    // next change of the records takes the typed text away.
    void typedTextIsLostAtTheNextChange() {
        okno->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(okno));
        for (const float t : {10.0f, 11.0f, 13.0f}) {
            nacisnij(t);
        }
        const QString przed = oczekiwanaLista();
        auto* text1 = kontrolka<ui::ListaZapisow>("Text1");
        text1->setFocus();
        text1->ustawKursor(0);
        // The keys are sent to the list itself, which opens its editor on the first one and passes
        // the rest on.
        QTest::keyClicks(text1, QStringLiteral("notatka"));
        // QWidget::hasFocus() also answers for a focus proxy, so the list still counts as focused
        // while its editor has the keyboard.
        QVERIFY(text1->edytor() && text1->edytor()->hasFocus() && text1->hasFocus());
        // The typing lands at the end of the cursor's row; the rows below it stay as they were.
        QCOMPARE(lista(), przed.section(u'\n', 0, 0) + QStringLiteral("notatka\n") +
                              przed.section(u'\n', 1));
        QCOMPARE(text1->wierszKursora(), 0);
        const QString wpisane = lista();
        // One Ctrl+Z takes back all seven letters.
        QTest::keyClick(text1->edytor(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(program->przebieg().pomiar().IloscCzasow(), 3); // the typing undone, not the split
        QCOMPARE(lista(), przed);
        for (const auto& ponow :
             {QKeyCombination(Qt::ControlModifier, Qt::Key_Y),
              QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z)}) {
            QTest::keyClick(text1->edytor(), ponow.key(), ponow.keyboardModifiers());
            QCOMPARE(lista(), wpisane);
            // Undone again, so that the second redo shortcut starts from the same state as the
            // first.
            QTest::keyClick(text1->edytor(), Qt::Key_Z, Qt::ControlModifier);
        }
        QCOMPARE(program->przebieg().pomiar().IloscCzasow(), 3);
        // In a text editor this key would delete a word. Here the window's shortcut wins and
        // removes the record at the cursor's row.
        QTest::keyClick(text1->edytor(), Qt::Key_Delete, Qt::ControlModifier); // the window's
        QCOMPARE(program->przebieg().pomiar().IloscCzasow(), 2);
        QCOMPARE(lista(), oczekiwanaLista());
        // The change of the records closes the editor, and the focus returns to the list rather
        // than being lost.
        QVERIFY(!text1->edytor() && text1->hasFocus());
        nacisnij(14.0f);
        QTest::keyClicks(text1, QStringLiteral("x"));
        QVERIFY(lista().section(u'\n', 0, 0).endsWith(u'x')); // at the cursor's row
        nacisnij(15.0f);
        QCOMPARE(lista(), oczekiwanaLista());
        QTest::keyClicks(text1, QStringLiteral("x"));
        kliknij("Command4");
        QVERIFY(lista().isEmpty());
    }

    void listAlwaysHoldsTheWholeRecordText() {
        for (int i = 0; i < 40; ++i) {
            nacisnij(float(1000 + 3 * i));
            // Compared after each press, so a row added to the text already there has to give the
            // same as writing the whole list anew.
            QCOMPARE(lista(), oczekiwanaLista());
            if (i == 20) {
                OpcjeZapisu bezCzasu;
                bezCzasu.CzyPodawacCzas = false;
                program->dzialania().ustawOpcje(bezCzasu); // shows from the next press on
                // The old rows still show their times just after the option is changed. The
                // comparison at the next press, with the new options, then requires the earlier
                // rows to be rewritten too.
                QVERIFY(lista().contains(QStringLiteral(".00   - ")));
            }
        }
        auto* pasek = kontrolka<ui::ListaZapisow>("Text1")->verticalScrollBar();
        QVERIFY(pasek->maximum() > 0);
        // The list has followed the newest row down to the end.
        QCOMPARE(pasek->value(), pasek->maximum());
    }

    void aPressOnAFullStoreIsRefused() {
        float t = 0.0f;
        program.reset();
        program = std::make_unique<Program>(testy::rosnacy(t, 0.5f), testy::ustawieniaKropka());
        okno = &program->okno();
        // Fills the store to its limit of 32767, the largest value of the 16-bit count.
        for (int i = 0; i < Pomiar::NajwiekszaIloscCzasow; ++i) {
            program->dzialania().nacisnij(std::nullopt);
        }
        const QString przed = lista();
        // Set up before the press: the message waits for an answer, and the answer object must be
        // there to record its text and close it.
        const auto odpowiedz = testy::odpowiedzNaKomunikat();
        program->dzialania().nacisnij(std::nullopt);
        QCOMPARE(odpowiedz->tekst,
                 QStringLiteral(u"Osiągnięto największą liczbę zapisów (32767) - zapis pominięto"));
        QCOMPARE(odpowiedz->tytul, QStringLiteral("czasomer"));
        QVERIFY(!odpowiedz->ikona);
        QCOMPARE(odpowiedz->przyciski, 1);
        // The refused press changes neither the count nor, below, a single character of the list.
        QCOMPARE(program->przebieg().pomiar().IloscCzasow(), Pomiar::NajwiekszaIloscCzasow);
        QCOMPARE(lista(), przed);
        QCOMPARE(lista(), oczekiwanaLista());
    }

    void exitHidesEveryWindowFromAnywhereInTheWindow() {
        // A second top-level window that the program knows nothing of; leaving has to hide it as
        // well.
        QWidget inne;
        inne.show();
        kontrolka<ui::ListaZapisow>("Text1")->setFocus();
        // In a text field Ctrl+X would cut. Sent to the list, it must still reach the window's
        // exit shortcut.
        QTest::keyClick(kontrolka<ui::ListaZapisow>("Text1"), Qt::Key_X, Qt::ControlModifier);
        QVERIFY(!okno->isVisible());
        QVERIFY(!inne.isVisible());
    }
};

// Supplies main(), with a QApplication that runs the private slots above. The moc output is
// included after it because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(Form1Test)
#include "form1_test.moc"
