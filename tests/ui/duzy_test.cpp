#include "ekran/frm_duzy.h"
#include "okno/form1.h"
#include "platform/platforma.h"
#include "program/program.h"
#include "wspolne.h"

#include <QAccessible>
#include <QInputDialog>
#include <QMenu>
#include <QTest>
#include <qpa/qwindowsysteminterface.h>

#include <cmath>

using namespace czasomer;
using czasomer::Program;
using czasomer::testy::ZegarSkryptowy;
using czasomer::ui::Form1;
using czasomer::ui::FrmDuzy;

class DuzyTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Program> program;
    Form1* okno = nullptr;
    ZegarSkryptowy zegar;

    // A press of "Start / Zapis" handled when both clocks read t.
    void nacisnij(double t) {
        zegar.odczyt(t, t);
        program->dzialania().nacisnij(std::nullopt);
    }
    // A tick of the main window when both clocks read t.
    void tyknij(double t) {
        zegar.odczyt(t, t);
        program->tykanie().tyknij();
    }
    FrmDuzy* otworz() {
        okno->activateWindow();
        if (!QTest::qWaitForWindowActive(okno)) {
            return nullptr;
        }
        QTest::keyClick(okno->windowHandle(), Qt::Key_F11);
        auto* d = testy::oknoNazwane<FrmDuzy>("FrmDuzy");
        if (d) {
            d->activateWindow();
            if (!QTest::qWaitForWindowActive(d)) {
                return nullptr;
            }
        }
        return d;
    }
    void ustawCel(const QString& tekst) {
        QTimer::singleShot(0, this, [tekst] {
            auto* d = testy::oknoNazwane<QInputDialog>("CzasDocelowy");
            QVERIFY(d);
            d->setTextValue(tekst);
            d->accept();
        });
        program->dzialania().czasDocelowy->trigger();
    }

private slots:
    void init() {
        zegar = ZegarSkryptowy();
        zegar.odczyt(45296.5, 0.0);
        program = std::make_unique<Program>(zegar.zrodlo(), testy::ustawieniaKropka());
        okno = &program->okno();
        okno->show();
        QVERIFY(QTest::qWaitForWindowActive(okno));
    }
    void cleanup() { program.reset(); }

    void itOpensWithF11AndFollowsTheRun() {
        FrmDuzy* d = otworz();
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), QStringLiteral(u"Duży wyświetlacz"));
        QCOMPARE(d->czas(), QStringLiteral("00:00.0"));
        QVERIFY(!d->trwa());
        nacisnij(100.0);
        QVERIFY(d->trwa());
        tyknij(161.24);
        QCOMPARE(d->czas(), QStringLiteral("01:01.2"));
        QVERIFY(d->zapis().isEmpty()); // a start is no split
        nacisnij(161.5);
        nacisnij(164.5);
        QCOMPARE(d->zapis(), QStringLiteral("Zapis 2: 3.0 s"));
        // Splits of 61.5 s and 3 s: 58.5 s shorter than the one before, 29.25 s under the mean.
        QCOMPARE(d->roznice(), QStringLiteral(u"\u221258.5 s od poprzedniego   \u221229.3 s od "
                                              u"średniej"));
        tyknij(3700.0);
        QCOMPARE(d->czas(), QStringLiteral("1:00:00.0"));
        program->dzialania().zatrzymaj();
        QVERIFY(!d->trwa());
        QVERIFY(d->kolorCyfr() != d->kolorTekstu()); // dimmed
        QVERIFY(ui::kontrast(d->kolorCyfr(), d->tlo()) >= 4.5);
        QCOMPARE(d->czas(), QStringLiteral("1:00:00.0")); // as the last tick left it
        program->dzialania().wyczysc();
        QCOMPARE(d->czas(), QStringLiteral("00:00.0"));
        QVERIFY(d->zapis().isEmpty() && d->roznice().isEmpty());
        // Closed and opened again mid-run, it shows the elapsed time at once.
        nacisnij(5000.0);
        tyknij(5012.3);
        d->close();
        QCoreApplication::processEvents();
        d = otworz();
        QVERIFY(d);
        QCOMPARE(d->czas(), QStringLiteral("00:12.3"));
    }

    // Space, Enter, Alt+S and a click, each at the moment of its event; a key
    // held down is one press.
    void everyWayToPressWorksInItAtItsMoment() {
        FrmDuzy* d = otworz();
        QVERIFY(d);
        zegar.odczyt(36000.5, 100.5); // every press handled at 100.5 s
        QWindow* w = d->windowHandle();
        const auto klawisz = [&](Qt::Key k, Qt::KeyboardModifiers m, double t, bool powtorka) {
            for (const auto typ : {QEvent::KeyPress, QEvent::KeyRelease}) {
                QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(
                    w, testy::znacznik(t).ms, typ, k, m,
                    k == Qt::Key_Space ? QStringLiteral(" ") : QString(), powtorka);
            }
        };
        klawisz(Qt::Key_Space, Qt::NoModifier, 100.0, false);
        klawisz(Qt::Key_Space, Qt::NoModifier, 100.05, true); // held down: no press
        klawisz(Qt::Key_Return, Qt::NoModifier, 100.1, false);
        klawisz(Qt::Key_Enter, Qt::KeypadModifier, 100.15, false);
        klawisz(Qt::Key_S, Qt::AltModifier, 100.3, false);
        const QPointF srodek = QRectF(d->rect()).center();
        for (const auto typ : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::SynchronousDelivery>(
                w, testy::znacznik(100.45).ms, srodek, d->mapToGlobal(srodek),
                typ == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::LeftButton,
                typ);
        }
        const Pomiar& p = program->przebieg().pomiar();
        QCOMPARE(p.IloscCzasow(), 5);
        QCOMPARE(p.Czasy()[0], float(36000.0));
        const float interwaly[] = {0.1f, 0.05f, 0.15f, 0.15f};
        for (int i = 1; i < 5; ++i) {
            QVERIFY2(qAbs(p.Interwaly()[std::size_t(i)] - interwaly[i - 1]) < 1e-4f,
                     qPrintable(QString::number(i)));
        }
    }

    void theTargetCountsDownAndTurnsAmberThenRed_data() {
        QTest::addColumn<QPalette>("paleta");
        for (const auto& [nazwa, paleta] : testy::palety()) {
            QTest::newRow(qPrintable(nazwa)) << paleta;
        }
    }
    void theTargetCountsDownAndTurnsAmberThenRed() {
        QFETCH(QPalette, paleta);
        const QPalette przed = QApplication::palette();
        QApplication::setPalette(paleta);
        const auto przywroc = qScopeGuard([&] { QApplication::setPalette(przed); });
        FrmDuzy* d = otworz();
        QVERIFY(d);
        ustawCel(QStringLiteral("5:00"));
        QCOMPARE(program->przebieg().czasDocelowy(), std::optional<std::int32_t>(300));
        nacisnij(1000.0);
        using R = StanCelu::Rodzaj;
        struct {
            double t;
            R rodzaj;
            const char* tekst;
        } const kroki[] = {
            {1000.0, R::Przed, "Zostało 5:00"},
            {1239.9, R::Przed, "Zostało 1:01"},
            {1255.0, R::Koncowka, "Zostało 0:45"},
            {1312.4, R::Po, "Po czasie +0:12"},
        };
        QSet<QRgb> tla;
        for (const auto& k : kroki) {
            tyknij(k.t);
            QCOMPARE(d->cel().rodzaj, k.rodzaj);
            QCOMPARE(QString::fromStdString(d->cel().tekst), QString::fromUtf8(k.tekst));
            QVERIFY2(ui::kontrast(d->kolorTekstu(), d->tlo()) >= 4.5, k.tekst);
            QVERIFY2(ui::kontrast(d->kolorCyfr(), d->tlo()) >= 4.5, k.tekst);
            tla.insert(d->tlo().rgb());
        }
        QCOMPARE(tla.size(), 3); // the palette's, amber, red
        QCOMPARE(d->tlo(), QColor(183, 28, 28));
        testy::zapiszObraz(d, QStringLiteral("duzy-po-czasie-") +
                                  QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-'));
        program->dzialania().zatrzymaj(); // stopped past the target: dimmed digits still read
        QVERIFY(ui::kontrast(d->kolorCyfr(), d->tlo()) >= 4.5);
        ustawCel(QString()); // no target: none of it
        QCOMPARE(d->cel().rodzaj, R::Brak);
        QCOMPARE(d->tlo(), d->palette().color(QPalette::Window));
    }

    // A target that is no time is told, and the dialog comes back with the
    // text typed, to be mended or cancelled (the old target then stays).
    void aTargetThatIsNoTimeIsToldAndTheDialogComesBackWithIt_data() {
        QTest::addColumn<QString>("poprawiony");
        QTest::addColumn<int>("cel");
        QTest::newRow("mended") << QStringLiteral("5:00") << 300;
        QTest::newRow("cancelled") << QString() << 90;
    }
    void aTargetThatIsNoTimeIsToldAndTheDialogComesBackWithIt() {
        QFETCH(QString, poprawiony);
        QFETCH(int, cel);
        ustawCel(QStringLiteral("1:30"));
        const auto odpowiedz = testy::odpowiedzNaKomunikat();
        auto ponownie = std::make_shared<QString>();
        testy::gdyOtwarte<QInputDialog>([ponownie, odpowiedz, poprawiony](QInputDialog* d) {
            if (odpowiedz->ile == 0) {
                return false; // the first dialog, answered by ustawCel
            }
            *ponownie = d->textValue();
            if (poprawiony.isEmpty()) {
                d->reject();
            } else {
                d->setTextValue(poprawiony);
                d->accept();
            }
            return true;
        });
        ustawCel(QStringLiteral("5 minut"));
        QVERIFY(odpowiedz->tekst.contains(QStringLiteral(u"„5 minut”")));
        QCOMPARE(*ponownie, QStringLiteral("5 minut"));
        QCOMPARE(program->przebieg().czasDocelowy(), std::optional<std::int32_t>(cel));
    }

    // At most one repaint a shown tenth while timed, none while stopped.
    void itRepaintsOnlyWhenTheTenthShownChanges() {
        FrmDuzy* d = otworz();
        QVERIFY(d);
        testy::Malowania licznik;
        nacisnij(10.0);
        QCoreApplication::processEvents();
        d->installEventFilter(&licznik);
        for (int i = 1; i <= 40; ++i) {
            tyknij(10.0 + 0.01 * i); // 0.4 s in ticks of 10 ms
            QCoreApplication::processEvents();
        }
        QVERIFY2(licznik.ile <= 4 && licznik.ile >= 3, qPrintable(QString::number(licznik.ile)));
        // Only the digits that changed were drawn, and the screen shows what a
        // drawing of the whole window does.
        for (const double t : {10.47, 10.93, 19.99, 70.01, 3610.0}) {
            tyknij(t);
            QCoreApplication::processEvents();
            QCOMPARE(testy::naEkranie(d), testy::narysowanyCaly(d));
        }
        program->dzialania().zatrzymaj();
        QCoreApplication::processEvents();
        licznik.ile = 0;
        for (int i = 1; i <= 20; ++i) {
            tyknij(20.0 + i);
            QCoreApplication::processEvents();
        }
        QCOMPARE(licznik.ile, 0);
    }

    // On a projector's screen a tenth changes a few per cent of the pixels,
    // and a press the characters of the split that differ: only those are
    // drawn and sent, and the screen shows what a drawing of the whole does.
    void onALargeScreenOnlyThePixelsThatChangeAreDrawn() {
        FrmDuzy* d = otworz();
        QVERIFY(d);
        d->resize(1920, 1080);
        nacisnij(10.0);
        tyknij(10.05);
        QCoreApplication::processEvents();
        testy::Malowania licznik;
        d->installEventFilter(&licznik);
        const auto pole = [](const QRegion& r) {
            qint64 p = 0;
            for (const QRect& x : r) {
                p += qint64(x.width()) * x.height();
            }
            return p;
        };
        const qint64 calosc = qint64(d->width()) * d->height();
        // The window's own timer may tick inside the events processed: the
        // repaint it asks for is done before the screen is read.
        const auto narysowane = [] {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        };
        for (const double t : {10.15, 10.25, 10.35, 10.95, 11.05}) {
            licznik.obszar = QRegion();
            tyknij(t);
            narysowane();
            QVERIFY2(pole(licznik.obszar) < calosc / 20, qPrintable(QString::number(t)));
            QCOMPARE(testy::naEkranie(d), testy::narysowanyCaly(d));
        }
        for (const double t : {12.0, 13.5, 14.7, 14.8, 21.0}) {
            licznik.obszar = QRegion();
            nacisnij(t);
            tyknij(t); // as the window's own timer would, now rather than at any moment
            narysowane();
            QVERIFY2(pole(licznik.obszar) < calosc / 5, qPrintable(QString::number(t)));
            QCOMPARE(testy::naEkranie(d), testy::narysowanyCaly(d));
        }
    }

    // Full screen is F11's (and the context menu's): a double click is two
    // clicks, two presses, as two finishers clicked in quick succession are.
    void f11TogglesFullScreenADoubleClickIsTwoPressesAndEscLeavesThenCloses() {
        FrmDuzy* d = otworz();
        QVERIFY(d);
        QTest::keyClick(d, Qt::Key_F11);
        QVERIFY(d->isFullScreen());
        QTest::keyClick(d, Qt::Key_Escape);
        QVERIFY(!d->isFullScreen());
        QVERIFY(d->isVisible());
        QTest::mouseClick(d, Qt::LeftButton); // a double click: a click, then the double click
        QTest::mouseDClick(d, Qt::LeftButton);
        QVERIFY(!d->isFullScreen());
        QCOMPARE(program->przebieg().pomiar().IloscCzasow(), 2);
        QTest::keyClick(d, Qt::Key_F11);
        QVERIFY(d->isFullScreen());
        QTest::keyClick(d, Qt::Key_F11);
        QVERIFY(!d->isFullScreen());
        const QPointer<FrmDuzy> slad(d);
        QTest::keyClick(d, Qt::Key_Escape);
        QCoreApplication::processEvents();
        QVERIFY(!slad || !slad->isVisible());
    }

    // The name and the value a screen reader reads change with the records,
    // not with the ticks.
    void aScreenReaderGetsTheTimeAndTheSplitAtEachChange() {
        FrmDuzy* d = otworz();
        QVERIFY(d);
        QAccessibleInterface* dostep = QAccessible::queryAccessibleInterface(d);
        QVERIFY(dostep);
        QCOMPARE(dostep->role(), QAccessible::Clock);
        nacisnij(10.0);
        tyknij(12.0);
        tyknij(13.0);
        nacisnij(13.5);
        QCOMPARE(dostep->text(QAccessible::Name), QStringLiteral("Czas 00:03.0"));
        QCOMPARE(dostep->text(QAccessible::Value), QStringLiteral("pomiar trwa, Zapis 1: 3.5 s"));
        tyknij(15.0);
        QCOMPARE(dostep->text(QAccessible::Name), QStringLiteral("Czas 00:03.0"));
        program->dzialania().zatrzymaj();
        QCOMPARE(dostep->text(QAccessible::Name), QStringLiteral("Czas 00:05.0"));
        QVERIFY(dostep->text(QAccessible::Value).startsWith(QStringLiteral("pomiar zatrzymany")));
    }

    // A new window opens on the main window's screen and whole within it,
    // wherever the main window stands.
    void itOpensWithinTheMainWindowsScreen() {
        const QRect ekran = okno->screen()->availableGeometry();
        okno->move(ekran.right() - 100, ekran.bottom() - 80); // mostly off the screen
        FrmDuzy* d = otworz();
        QVERIFY(d);
        QCOMPARE(d->screen(), okno->screen());
        QVERIFY2(ekran.contains(d->frameGeometry()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(d->frameGeometry().x())
                                .arg(d->frameGeometry().y())
                                .arg(d->frameGeometry().width())
                                .arg(d->frameGeometry().height())));
    }

    // A projector plugged in beside the laptop's screen: the readout goes
    // full screen on the one chosen, from its own menu or the main window's,
    // and comes back to the main window's screen when it is unplugged.
    void itGoesFullScreenOnTheScreenChosenAndComesBackWhenItIsUnplugged() {
        auto* projektor = new testy::EkranTestowy(
            QRect(QPoint(okno->screen()->geometry().right() + 1, 0), QSize(1280, 720)),
            QStringLiteral("HDMI-1"));
        QWindowSystemInterface::handleScreenAdded(projektor);
        QCOMPARE(QGuiApplication::screens().size(), 2);
        QScreen* drugi = QGuiApplication::screens().at(1);

        // The main window's menu lists both, by number, name and size.
        QMenu* ekrany = program->dzialania().ekrany->menu();
        QVERIFY(ekrany);
        emit ekrany->aboutToShow();
        QCOMPARE(ekrany->actions().size(), 2);
        QCOMPARE(ekrany->actions().at(1)->text(), QStringLiteral(u"&2: HDMI-1, 1280×720"));
        ekrany->actions().at(1)->trigger();
        FrmDuzy* d = nullptr;
        QTRY_VERIFY((d = testy::oknoNazwane<FrmDuzy>("FrmDuzy")) != nullptr);
        QTRY_VERIFY(d->isFullScreen());
        QCOMPARE(d->screen(), drugi);
        QTRY_COMPARE(d->geometry(), drugi->geometry());

        // Its own menu ticks the screen it is on.
        QMenu menu;
        ui::menuEkranow(menu, d->screen(), [](QScreen*) {});
        QVERIFY(!menu.actions().at(0)->isChecked());
        QVERIFY(menu.actions().at(1)->isChecked());

        // Unplugged: back beside the main window, a window again.
        QWindowSystemInterface::handleScreenRemoved(projektor);
        QTRY_COMPARE(d->screen(), okno->screen());
        QTRY_VERIFY(!d->isFullScreen());
        QVERIFY(okno->screen()->availableGeometry().contains(d->geometry()));

        // And back on the first screen from its own menu, full screen again.
        d->pokazNaEkranie(okno->screen());
        QTRY_VERIFY(d->isFullScreen());
        QCOMPARE(d->screen(), okno->screen());
    }

    // Every line whole at any size, in both locales, with the longest texts
    // it shows: hours past 24, both differences with signs, far past the
    // target. Nothing but the background touches the window's edges.
    void everyTextFitsWholeAtEverySize_data() {
        QTest::addColumn<bool>("polskie");
        QTest::newRow("en") << false;
        QTest::newRow("pl") << true;
    }
    void everyTextFitsWholeAtEverySize() {
        QFETCH(bool, polskie);
        program = std::make_unique<Program>(zegar.zrodlo(), polskie ? testy::ustawieniaPolskie()
                                                                    : testy::ustawieniaKropka());
        okno = &program->okno();
        okno->show();
        QVERIFY(QTest::qWaitForWindowActive(okno));
        FrmDuzy* d = otworz();
        QVERIFY(d);
        ustawCel(QStringLiteral("1:00"));
        const auto nacisnijO = [&](double t) {
            zegar.odczyt(std::fmod(t, 86400.0), t);
            program->dzialania().nacisnij(std::nullopt);
        };
        nacisnijO(10.0);
        nacisnijO(30.5);
        nacisnijO(100'000.0); // a split of 27 h: far above the mean and the one before
        zegar.odczyt(std::fmod(150'000.0, 86400.0), 150'000.0);
        program->tykanie().tyknij(); // 41 h in, far past the target
        QVERIFY2(d->cel().tekst.size() > 15, d->cel().tekst.c_str());
        for (const QSize rozmiar : {QSize(480, 270), QSize(800, 450), QSize(1024, 768),
                                    QSize(1280, 1024), QSize(1920, 1080)}) {
            d->resize(rozmiar);
            QCoreApplication::processEvents();
            const QImage obraz = d->grab().toImage();
            QCOMPARE(obraz.size(), rozmiar * obraz.devicePixelRatio());
            const QRgb tlo = d->tlo().rgb();
            const auto czyste = [&](QRect pas) {
                for (int y = pas.top(); y <= pas.bottom(); ++y) {
                    for (int x = pas.left(); x <= pas.right(); ++x) {
                        if (obraz.pixel(x, y) != tlo) {
                            return false;
                        }
                    }
                }
                return true;
            };
            const int w = obraz.width(), h = obraz.height();
            const QString gdzie =
                QStringLiteral("%1x%2").arg(rozmiar.width()).arg(rozmiar.height());
            QVERIFY2(czyste(QRect(0, 0, 2, h)) && czyste(QRect(w - 2, 0, 2, h)),
                     qPrintable(gdzie + QStringLiteral(": a text reaches a side")));
            QVERIFY2(czyste(QRect(0, h - 2, w, 2)),
                     qPrintable(gdzie + QStringLiteral(": a text reaches the bottom")));
            testy::zapiszObraz(d, QStringLiteral("duzy-%1-%2")
                                      .arg(rozmiar.width())
                                      .arg(QString::fromLatin1(QTest::currentDataTag())));
        }
    }
};

QTEST_MAIN(DuzyTest)
#include "duzy_test.moc"
