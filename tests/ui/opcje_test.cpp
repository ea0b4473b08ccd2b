/*
 * Drives the options dialog from outside, with key and mouse events sent to a running program, and
 * reads the result back from program->przebieg().opcje(). A fresh Program on a scripted clock is
 * built before each test and dropped after it. A test opens the dialog with Ctrl+J from the main
 * window, changes boxes or tabs, and leaves by a button, a key or the close box. Checks cover
 * layout, which page's flags get written, keyboard travel, the dialog's lifetime, and when changed
 * flags show in the list and in the saved file.
 */
#include "okno/form1.h"
#include "okno/frm_options.h"
#include "okno/lista_zapisow.h"
#include "program/program.h"
#include "wspolne.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QScreen>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

using namespace czasomer;
using czasomer::Program;
using czasomer::testy::ZegarSkryptowy;
using czasomer::ui::Form1;
using czasomer::ui::FrmOptions;

class OpcjeTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Program> program;
    // Borrowed from program: valid from init() until cleanup() resets it.
    Form1* okno = nullptr;
    ZegarSkryptowy zegar;

    // The main window is activated first, because after an earlier call the dialog may be the
    // active one. The key goes to the window handle, so it passes through Qt's shortcut handling
    // as a real key press does. When the dialog is already open the same one comes back. The
    // result is null when no such window turns up.
    FrmOptions* otworz() {
        okno->activateWindow();
        (void)QTest::qWaitForWindowActive(okno);
        QTest::keyClick(okno->windowHandle(), Qt::Key_J, Qt::ControlModifier);
        auto* d = testy::oknoNazwane<FrmOptions>("frmOptions");
        if (d) {
            (void)QTest::qWaitForWindowActive(d);
        }
        return d;
    }
    static QCheckBox* pole(FrmOptions* d, const char* nazwa) {
        return d->findChild<QCheckBox*>(QLatin1String(nazwa));
    }
    static QTabBar* zakladki(FrmOptions* d) {
        return d->findChild<QTabBar*>(QStringLiteral("tbsOptionsTabs"));
    }
    // Pages count from 0 here, while wybierzZakladke counts tabs from 1, so tab 2 shows page 1.
    static QWidget* strona(FrmOptions* d, int i) {
        return d->findChild<QWidget*>(QStringLiteral("picOptions") + QString::number(i));
    }
    // A check box answers clicks on its mark and its text, not on the blank rest of its rectangle,
    // so the click goes near the left edge instead of the centre. The point (8, 8) also fits the
    // lowest boxes, which are 17 high.
    static void kliknij(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(8, 8)); }
    static void kliknijPrzycisk(FrmOptions* d, const char* nazwa) {
        QTest::mouseClick(d->findChild<QPushButton*>(QLatin1String(nazwa)), Qt::LeftButton);
    }
    // Takes the tab's number from 1: index 2 clicks the middle of tabRect(1).
    static void wybierzZakladke(FrmOptions* d, int index) {
        QTabBar* t = zakladki(d);
        QTest::mouseClick(t, Qt::LeftButton, {}, t->tabRect(index - 1).center());
    }
    // A closed dialog may be hidden or already deleted. The QPointer turns null on deletion, so
    // both cases read as closed and isVisible() is never called on a dead object.
    static bool otwarte(const QPointer<FrmOptions>& d) { return d && d->isVisible(); }
    // Uses the whole screen, not the area left free by panels, and the dialog's size without its
    // frame. For a 270 by 270 dialog on a 1920 by 1080 screen this gives (825, 405).
    QPoint srodekEkranu(QWidget* d) const {
        const QRect e = d->screen()->geometry();
        return {(e.width() - d->width()) / 2, (e.height() - d->height()) / 2};
    }
    // The time has to be in the script before the press, since the program reads its clock through
    // the source it got in init().
    void nacisnij(float t) {
        zegar.nacisniecie(t, t);
        program->dzialania().nacisnij(std::nullopt);
    }
    // Rows come as one string joined by line feeds, so two empty rows read as a single line feed.
    QString lista() { return okno->findChild<ui::ListaZapisow*>(QStringLiteral("Text1"))->tekst(); }

private slots:
    void init() {
        // One test object serves all the tests, so times scripted by an earlier one are cleared
        // here, before the new Program takes its source from the clock.
        zegar = ZegarSkryptowy();
        program = std::make_unique<Program>(zegar.zrodlo(), testy::ustawieniaKropka());
        okno = &program->okno();
        okno->show();
        QVERIFY(QTest::qWaitForWindowActive(okno));
    }
    // Members die in reverse order of declaration, which would destroy zegar before program.
    // Resetting here lets the Program go while its clock still exists.
    void cleanup() { program.reset(); }

    void opensWithTheLayoutAndTheFlags() {
        // One flag is turned off before the dialog opens. With defaults alone, a dialog that
        // ticked all its boxes without reading the options would pass too.
        OpcjeZapisu bezCzasu;
        bezCzasu.CzyZapisywacCzas = false;
        program->dzialania().ustawOpcje(bezCzasu);
        FrmOptions* d = otworz();
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), QStringLiteral("Opcje"));
        QCOMPARE(d->size(), QSize(270, 270));
        // Equal limits mean that the user cannot resize the dialog.
        QCOMPARE(d->minimumSize(), d->maximumSize());
        QVERIFY(
            !(d->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QVERIFY(d->windowFlags() & Qt::WindowCloseButtonHint);
        QCOMPARE(d->windowType(), Qt::Tool);
        // With no parent, the dialog is not closed by Qt's ownership when the main window goes;
        // exitClosesAnOpenDialogWithTheWindow checks that case.
        QVERIFY(!d->parentWidget());
        QVERIFY(!d->isModal());
        QCOMPARE(d->pos(), srodekEkranu(d));
        // The tests that press Enter or Tab right after opening count on the focus starting here.
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("cmdCancel"));

        QTabBar* t = zakladki(d);
        QCOMPARE(t->count(), 2);
        QCOMPARE(t->currentIndex(), 0);
        QCOMPARE(t->tabText(0), QStringLiteral("Zapis w oknie"));
        QCOMPARE(t->tabText(1), QStringLiteral("Zapis do pliku"));
        QCOMPARE(t->tabData(0).toString(), QStringLiteral("Group1"));
        QCOMPARE(t->tabData(1).toString(), QStringLiteral("Group2"));
        QCOMPARE(t->tabToolTip(0), QStringLiteral("Opcje zapisu danych w oknie czasomera"));
        QCOMPARE(t->tabToolTip(1), QStringLiteral("Opcje zapisu do pliku"));
        // Just the page on show is enabled, which also keeps the other page's boxes out of the Tab
        // order.
        QVERIFY(strona(d, 0)->isEnabled());
        QVERIFY(!strona(d, 1)->isEnabled());

        for (const char* p : {"ChkCzyPodawacNumer", "ChkCzyPodawacCzas", "ChkCzyPodawacMiedzyczas",
                              "ChkCzyZapisywacNumer", "ChkCzyZapisywacMiedzyczas"}) {
            QVERIFY2(pole(d, p)->isChecked(), p);
        }
        QVERIFY(!pole(d, "ChkCzyZapisywacCzas")->isChecked());
        testy::zapiszObraz(d, QStringLiteral("frmOptions"));
        // The tab is changed between the two pictures so that both pages get one.
        wybierzZakladke(d, 2);
        testy::zapiszObraz(d, QStringLiteral("frmOptions-2"));
    }

    void controlsHaveTheirPlaceAndCaption_data() {
        QTest::addColumn<QRect>("prostokat");
        QTest::addColumn<QString>("napis");
        // The row's name is also the object name that the test looks up. Rectangles are relative
        // to the parent widget, so those of the check boxes count from their frame or page, not
        // from the dialog. The caption may be left out for widgets that have none.
        const auto wiersz = [](const char* nazwa, QRect prostokat, const QString& napis = {}) {
            QTest::newRow(nazwa) << prostokat << napis;
        };
        wiersz("tbsOptions", {7, 8, 257, 219});
        wiersz("picOptions0", {14, 32, 243, 188});
        // The page that is not selected is not hidden but parked far to the left, at x -1333; on
        // selection it moves to x 14.
        wiersz("picOptions1", {-1333, 32, 243, 191});
        wiersz("fraSample1", {6, 8, 233, 175}, QStringLiteral(u"Opcje wyświetlania czasów"));
        wiersz("fraSample2", {7, 4, 233, 175}, QStringLiteral("Opcje zapisu do pliku"));
        wiersz("Label2", {8, 24, 185, 17}, QStringLiteral(u"Wyświetlaj na liście zapisów w oknie"));
        wiersz("Label1", {16, 24, 89, 17}, QStringLiteral("Zapisuj do pliku"));
        wiersz("ChkCzyPodawacNumer", {16, 48, 113, 25}, QStringLiteral("Numer kolejny"));
        wiersz("ChkCzyPodawacCzas", {16, 73, 129, 25}, QStringLiteral("Czas zapisu"));
        wiersz("ChkCzyPodawacMiedzyczas", {16, 98, 121, 25}, QStringLiteral(u"Międzyczasy"));
        wiersz("ChkCzyZapisywacNumer", {24, 47, 113, 25}, QStringLiteral("Numer kolejny"));
        wiersz("ChkCzyZapisywacCzas", {24, 77, 65, 17}, QStringLiteral("Czas"));
        wiersz("ChkCzyZapisywacMiedzyczas", {24, 100, 105, 17}, QStringLiteral(u"Międzyczas"));
        wiersz("CmdOk", {8, 240, 73, 25}, QStringLiteral("Ok"));
        wiersz("cmdCancel", {88, 240, 73, 25}, QStringLiteral("Anuluj"));
        wiersz("cmdApply", {168, 240, 73, 25}, QStringLiteral("Zastosuj"));
    }
    void controlsHaveTheirPlaceAndCaption() {
        QFETCH(QRect, prostokat);
        QFETCH(QString, napis);
        FrmOptions* d = otworz();
        auto* w = d->findChild<QWidget*>(QLatin1String(QTest::currentDataTag()));
        QVERIFY(w);
        QCOMPARE(w->geometry(), prostokat);
        // QAbstractButton covers both the check boxes and the push buttons. A widget of none of
        // the three kinds is checked for its place alone.
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            QCOMPARE(b->text(), napis);
        } else if (auto* l = qobject_cast<QLabel*>(w)) {
            QCOMPARE(l->text(), napis);
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            QCOMPARE(g->title(), napis);
        }
    }

    // Apply writes the first page and leaves the dialog open; Ok then writes the second page and
    // closes it. The flag stored by Apply must survive the Ok, so the expected options are the
    // defaults with one flag off from each page.
    void applyWritesOnlyTheSelectedTabsFlags() {
        FrmOptions* d = otworz();
        kliknij(pole(d, "ChkCzyPodawacNumer"));
        kliknijPrzycisk(d, "cmdApply");
        QVERIFY(!program->przebieg().opcje().CzyPodawacNumerKolejny);
        QVERIFY(d->isVisible());
        wybierzZakladke(d, 2);
        kliknij(pole(d, "ChkCzyZapisywacCzas"));
        // The dialog may be deleted as it closes, so from here on it is watched through a QPointer
        // and d is not used again after the click.
        QPointer<FrmOptions> wsk(d);
        kliknijPrzycisk(d, "CmdOk");
        QVERIFY(!otwarte(wsk));
        OpcjeZapisu oczekiwane;
        oczekiwane.CzyPodawacNumerKolejny = false;
        oczekiwane.CzyZapisywacCzas = false;
        QVERIFY(program->przebieg().opcje() == oczekiwane);
    }

    // The box is cleared on the first page, but Ok is pressed with the second on show. Ok writes
    // the selected page's flags, so the change is dropped and the options still equal the
    // defaults.
    void changesOnTheOtherTabAreLostWithoutApply() {
        FrmOptions* d = otworz();
        kliknij(pole(d, "ChkCzyPodawacCzas"));
        wybierzZakladke(d, 2);
        kliknijPrzycisk(d, "CmdOk");
        QVERIFY(program->przebieg().opcje() == OpcjeZapisu{});
    }

    // Esc works like Ok here, not like Cancel: the cleared box reaches the options before the
    // dialog goes.
    void escAppliesAndCloses() {
        QPointer<FrmOptions> d = otworz();
        kliknij(pole(d, "ChkCzyPodawacMiedzyczas"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!otwarte(d));
        QVERIFY(!program->przebieg().opcje().CzyPodawacMiedzyczas);
    }

    // Enter acts on the focused button, which is Cancel after opening, so the cleared box is not
    // written.
    void enterAtOpenPressesCancel() {
        QPointer<FrmOptions> d = otworz();
        pole(d, "ChkCzyPodawacNumer")->setChecked(false); // the focus stays on "Anuluj"
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(!otwarte(d));
        QVERIFY(program->przebieg().opcje() == OpcjeZapisu{});
    }

    // Enter in a check box must neither close the dialog nor write the flags. The focus is moved
    // off Cancel first, because there Enter would press that button.
    void thereIsNoDefaultButton() {
        QPointer<FrmOptions> d = otworz();
        QCheckBox* numer = pole(d, "ChkCzyPodawacNumer");
        numer->setFocus();
        numer->setChecked(false);
        QTest::keyClick(numer, Qt::Key_Return);
        QVERIFY(otwarte(d));
        QVERIFY(program->przebieg().opcje() == OpcjeZapisu{});
    }

    void theCloseBoxClosesLikeCancel() {
        QPointer<FrmOptions> d = otworz();
        pole(d, "ChkCzyPodawacNumer")->setChecked(false);
        // close() returns false when a window refuses to close, so this also proves that nothing
        // holds the dialog back.
        QVERIFY(d->close());
        QVERIFY(!otwarte(d));
        QVERIFY(program->przebieg().opcje() == OpcjeZapisu{});
    }

    // Ctrl+Tab takes the index from 0 to 1 and, wrapping round, back to 0, while the pages swap
    // the places x 14 and x -1333. With two tabs a step backwards from 0 would land on 1, so an
    // index that stays 0 proves that Ctrl+Shift+Tab is ignored.
    void ctrlTabCyclesTheTabsAndCtrlShiftTabDoesNothing() {
        FrmOptions* d = otworz();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(zakladki(d)->currentIndex(), 1);
        QCOMPARE(strona(d, 1)->x(), 14);
        QVERIFY(strona(d, 1)->isEnabled());
        QCOMPARE(strona(d, 0)->x(), -1333);
        QVERIFY(!strona(d, 0)->isEnabled());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(zakladki(d)->currentIndex(), 0);
        QCOMPARE(strona(d, 0)->x(), 14);
        // Qt reports Tab with Shift held as Key_Backtab, not as Key_Tab.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab,
                        Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(zakladki(d)->currentIndex(), 0);
        // An extra Alt makes it another key combination, which must not switch tabs either.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab,
                        Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(zakladki(d)->currentIndex(), 0);
    }

    // Ctrl+Tab from every control that can hold the focus on either tab,
    // delivered as the window system does (a shortcut override first).
    void ctrlTabSwitchesTheTabFromEveryControl_data() {
        QTest::addColumn<int>("zakladka");
        QTest::addColumn<QString>("kontrolka");
        // These four lie outside the pages and can be reached with either tab selected. With the
        // three boxes of a page they make seven rows for a tab, fourteen in all.
        const char* wspolne[] = {"cmdCancel", "cmdApply", "tbsOptionsTabs", "CmdOk"};
        const std::pair<int, std::array<const char*, 3>> strony[] = {
            {1, {"ChkCzyPodawacNumer", "ChkCzyPodawacCzas", "ChkCzyPodawacMiedzyczas"}},
            {2, {"ChkCzyZapisywacNumer", "ChkCzyZapisywacCzas", "ChkCzyZapisywacMiedzyczas"}}};
        for (const auto& [zakladka, pola] : strony) {
            for (const char* k : wspolne) {
                QTest::addRow("tab %d, %s", zakladka, k) << zakladka << QString::fromLatin1(k);
            }
            for (const char* k : pola) {
                QTest::addRow("tab %d, %s", zakladka, k) << zakladka << QString::fromLatin1(k);
            }
        }
    }
    void ctrlTabSwitchesTheTabFromEveryControl() {
        QFETCH(int, zakladka);
        QFETCH(QString, kontrolka);
        FrmOptions* d = otworz();
        QVERIFY(d);
        // The second page's boxes are disabled until their tab is chosen, and a disabled widget
        // cannot take the focus.
        if (zakladka == 2) {
            wybierzZakladke(d, 2);
        }
        auto* w = d->findChild<QWidget*>(kontrolka);
        QVERIFY(w);
        w->setFocus(Qt::TabFocusReason);
        // In a window that is not active yet the focus arrives only once it is activated, hence
        // the wait.
        QTRY_COMPARE(QApplication::focusWidget(), w);
        QTest::keyClick(d->windowHandle(), Qt::Key_Tab, Qt::ControlModifier);
        // 3 - zakladka swaps 1 and 2. From tab 1 the index must become 1, so 1 + 1 = 3 - 1. In the
        // same way 2 - zakladka is the page just shown and zakladka - 1 the page just left, both
        // counted from 0.
        QCOMPARE(zakladki(d)->currentIndex() + 1, 3 - zakladka);
        QVERIFY(strona(d, 2 - zakladka)->isEnabled());
        QVERIFY(!strona(d, zakladka - 1)->isEnabled());
        QVERIFY(QApplication::focusWidget()); // the focus is not lost with its page
        // Sent without touching the focus, so the way back is tried from wherever the first switch
        // left it.
        QTest::keyClick(d->windowHandle(), Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(zakladki(d)->currentIndex() + 1, zakladka);
    }

    // Starts on Cancel and ends there after seven steps, so the whole circle is walked. The second
    // page's boxes are disabled and must not turn up in it.
    void tabMovesThroughTheVisiblePageOnly() {
        otworz();
        const char* kolejnosc[] = {
            "cmdApply",          "tbsOptionsTabs",          "ChkCzyPodawacNumer",
            "ChkCzyPodawacCzas", "ChkCzyPodawacMiedzyczas", "CmdOk",
            "cmdCancel"};
        for (const char* nastepny : kolejnosc) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), QLatin1String(nastepny));
        }
    }

    // Choosing the options again with the dialog open must bring back the same object with its
    // place, its tab and its unsaved change, not build or reset one.
    void choosingOptionsAgainRaisesTheSameDialogAsItWas() {
        FrmOptions* d = otworz();
        kliknij(pole(d, "ChkCzyPodawacNumer"));
        wybierzZakladke(d, 2);
        d->move(10, 10);
        QCOMPARE(otworz(), d);
        QCOMPARE(d->pos(), QPoint(10, 10));
        QCOMPARE(zakladki(d)->currentIndex(), 1);
        QVERIFY(!pole(d, "ChkCzyPodawacNumer")->isChecked());
        // topLevelWidgets() lists hidden windows too, so a second dialog left over out of sight
        // would be counted.
        int ile = 0;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            ile += w->objectName() == QStringLiteral("frmOptions") ? 1 : 0;
        }
        QCOMPARE(ile, 1);
    }

    void afterCancelTheDialogIsBuiltAfresh() {
        FrmOptions* d = otworz();
        kliknij(pole(d, "ChkCzyPodawacNumer"));
        wybierzZakladke(d, 2);
        d->move(10, 10);
        kliknijPrzycisk(d, "cmdCancel");
        // The old dialog may be deleted only after control returns to the event loop. Without the
        // wait, the next otworz() could find the one on its way out.
        QTRY_VERIFY(!testy::oknoNazwane<FrmOptions>("frmOptions"));
        FrmOptions* nowe = otworz();
        QVERIFY(nowe);
        // The box is ticked again because Cancel wrote nothing, and the new dialog reads the
        // stored options.
        QVERIFY(pole(nowe, "ChkCzyPodawacNumer")->isChecked());
        QCOMPARE(zakladki(nowe)->currentIndex(), 0);
        QCOMPARE(nowe->pos(), srodekEkranu(nowe));
    }

    void flagsReachTheListAtTheNextPressAndTheFileAtTheNextSave() {
        QTemporaryDir folder;
        // The folder is chosen up front, so that the save below puts czasy.txt where the test
        // looks for it.
        testy::wybierzFolder(folder.path(), [this] { program->dzialania().folder->trigger(); });
        nacisnij(10.0f);
        nacisnij(11.0f);
        FrmOptions* d = otworz();
        for (const char* p :
             {"ChkCzyPodawacNumer", "ChkCzyPodawacCzas", "ChkCzyPodawacMiedzyczas"}) {
            kliknij(pole(d, p));
        }
        kliknijPrzycisk(d, "cmdApply");
        // Apply leaves rows already shown as they are. The press at 10 has no row of its own here;
        // the row is for 11, with 1.0 since the press before.
        QCOMPARE(lista(), QStringLiteral("  1:  0:00:11.00   - 1.0"));
        // This press redraws the list with the new flags. Number, time and interval are all off,
        // so the rows for 11 and 13 are both blank.
        nacisnij(13.0f);
        QCOMPARE(lista(), QStringLiteral("\n")); // two empty rows
        nacisnij(14.0f);
        QCOMPARE(lista(), QStringLiteral("\n\n")); // and a third, appended

        wybierzZakladke(d, 2);
        kliknij(pole(d, "ChkCzyZapisywacNumer"));
        kliknij(pole(d, "ChkCzyZapisywacMiedzyczas"));
        kliknijPrzycisk(d, "CmdOk");
        // The answer is prepared before the save, because the message box comes up while the save
        // runs.
        const auto odpowiedz = testy::odpowiedzNaKomunikat();
        program->dzialania().zapiszPlik();
        QVERIFY(testy::czekajNaKomunikat(odpowiedz));
        QVERIFY(odpowiedz->tekst.startsWith(QStringLiteral("Czasy zapisano")));
        QFile plik(folder.path() + QStringLiteral("/czasy.txt"));
        QVERIFY(plik.open(QIODevice::ReadOnly));
        // Compared as raw bytes, so the one-byte Polish letter and the CR LF line ends count too.
        // Number and interval are blank but the header keeps their titles. All four presses are in
        // the file, with the one at 10 that the list leaves out, and the times stay although the
        // list's own time flag is off.
        QCOMPARE(plik.readAll(), QByteArray("num           czas          interwa\xB3\r\n"
                                            "              0:00:10.00    \r\n"
                                            "              0:00:11.00    \r\n"
                                            "              0:00:13.00    \r\n"
                                            "              0:00:14.00    \r\n"));
    }

    void exitClosesAnOpenDialogWithTheWindow() {
        QPointer<FrmOptions> d = otworz();
        // Opening the dialog made it the active window, so the main window must be active again
        // before it gets Ctrl+X.
        okno->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(okno));
        QTest::keyClick(okno->windowHandle(), Qt::Key_X, Qt::ControlModifier);
        QVERIFY(!okno->isVisible());
        QVERIFY(!otwarte(d));
    }
};

// The class with Q_OBJECT is defined in this source file, not in a header, so its moc output has
// to be included after it.
QTEST_MAIN(OpcjeTest)
#include "opcje_test.moc"
