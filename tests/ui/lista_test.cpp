#include "core/lista.h"
#include "okno/linie_wierszy.h"
#include "okno/lista_zapisow.h"
#include "przebieg/przebieg.h"
#include "wspolne.h"

#include <QAccessible>
#include <QClipboard>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <memory>
#include <random>

using namespace czasomer;
using czasomer::ui::LinieWierszy;
using czasomer::ui::ListaZapisow;

namespace {

// What the screen reader is told.
struct Ogloszenie {
    QAccessible::Event rodzaj;
    int gdzie = -1;
    QString tekst;
};
std::vector<Ogloszenie>* ogloszenia = nullptr;

void zapiszOgloszenie(QAccessibleEvent* e) {
    if (ogloszenia == nullptr) {
        return;
    }
    Ogloszenie o{e->type(), -1, {}};
    if (e->type() == QAccessible::TextInserted) {
        const auto* w = static_cast<QAccessibleTextInsertEvent*>(e);
        o.gdzie = w->changePosition();
        o.tekst = w->textInserted();
    } else if (e->type() == QAccessible::TextUpdated) {
        const auto* z = static_cast<QAccessibleTextUpdateEvent*>(e);
        o.gdzie = z->changePosition();
        o.tekst = z->textInserted();
    } else if (e->type() == QAccessible::TextCaretMoved) {
        o.gdzie = static_cast<QAccessibleTextCursorEvent*>(e)->cursorPosition();
    }
    ogloszenia->push_back(o);
}

} // namespace

class ListaTest : public QObject {
    Q_OBJECT

    float t = 1000.0f;
    std::unique_ptr<Przebieg> przebieg;
    std::unique_ptr<ui::ModelPrzebiegu> model;
    std::unique_ptr<ListaZapisow> lista;

    QString oczekiwanyTekst() const {
        QString tekst = QString::fromStdString(strCzasyZebrane(
            przebieg->pomiar(), przebieg->opcje(), przebieg->ustawienia(), 0, "\n", true));
        tekst.chop(1);
        return tekst;
    }
    // What the list shows is what it shows drawn whole, afresh.
    bool jakCaly() const {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        return testy::naEkranie(lista->viewport()) == testy::narysowanyCaly(lista->viewport());
    }
    int wysokoscLinii() const { return lista->fontMetrics().height(); }
    void klawisz(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(lista.get(), k, m);
    }

private slots:
    void init() {
        przebieg = std::make_unique<Przebieg>(testy::rosnacy(t, 1.5f), testy::ustawieniaKropka());
        lista = std::make_unique<ListaZapisow>();
        lista->resize(145, 155);
        model = std::make_unique<ui::ModelPrzebiegu>(*przebieg);
        connect(model.get(), &ui::ModelPrzebiegu::zapisy, lista.get(),
                [this](const ui::ZmianaZapisow& z) { lista->pokaz(*model, z); });
        lista->show();
        QVERIFY(QTest::qWaitForWindowExposed(lista.get()));
    }
    void cleanup() {
        lista.reset();
        model.reset();
        przebieg.reset();
    }

    // Every sum against one counted row by row, through appends, rows laid
    // out in any order, and rows forgotten from anywhere.
    void theLinesOfTheRowsAddUpAsCountedOneByOne() {
        std::mt19937 los(7);
        LinieWierszy linie;
        std::vector<int> wzor; // 0: not laid out
        const auto sprawdz = [&](int krok) {
            int l = 0;
            for (int r = 0; r < int(wzor.size()); ++r) {
                QCOMPARE(linie.liniaWiersza(r), l);
                const int n = std::max(1, wzor[std::size_t(r)]);
                for (int w = 0; w < n; ++w) {
                    const auto [wiersz, linia] = linie.wierszNaLinii(l + w);
                    QVERIFY2(wiersz == r && linia == w,
                             qPrintable(QStringLiteral("step %1, line %2: row %3/%4, not %5/%6")
                                            .arg(krok)
                                            .arg(l + w)
                                            .arg(wiersz)
                                            .arg(linia)
                                            .arg(r)
                                            .arg(w)));
                }
                l += n;
            }
            QCOMPARE(linie.razem(), l);
        };
        for (int krok = 0; krok < 400; ++krok) {
            const int n = int(wzor.size());
            switch (los() % 4) {
            case 0: { // rows appended
                const int nowe = int(los() % 40);
                wzor.resize(std::size_t(n + nowe), 0);
                linie.zmienIlosc(n + nowe, n);
                break;
            }
            case 1: { // rows from one on forgotten, the count changed
                const int od = n == 0 ? 0 : int(los() % std::uint32_t(n));
                const int nowe = std::max(0, n + int(los() % 21) - 10);
                wzor.resize(std::size_t(std::min(od, nowe)));
                wzor.resize(std::size_t(nowe), 0);
                linie.zmienIlosc(nowe, od);
                break;
            }
            default: // rows laid out, some of one line, some of many
                for (int i = 0; i < 8 && n > 0; ++i) {
                    const int r = int(los() % std::uint32_t(n));
                    const int ile = los() % 3 == 0 ? 1 + int(los() % 5) : 1;
                    wzor[std::size_t(r)] = ile;
                    linie.ustaw(r, ile);
                }
            }
            sprawdz(krok);
            if (QTest::currentTestFailed()) {
                return;
            }
        }
    }

    // A row with a long note wraps; the rows below it move down, the list at
    // its end shows the last row whole, a click on any line of a row chooses
    // it, and every change draws what a drawing of the whole list does.
    void wrappedRowsScrollClickAndDrawAsTheWholeListDoes() {
        const QString dlugi = QStringLiteral("numer startowy 17, Anna Kowalska z klubu Sokół");
        for (int i = 0; i < 30; ++i) {
            przebieg->nacisnij();
            if (i % 7 == 3) {
                przebieg->opisz(i, dlugi.toStdString());
            }
            QVERIFY2(jakCaly(), qPrintable(QString::number(i)));
        }
        QCOMPARE(lista->tekst(), oczekiwanyTekst());
        const int h = wysokoscLinii();
        const int zawiniety = 3 - 1; // row 2 shows record 3, the first with a note
        QVERIFY(lista->prostokatWiersza(zawiniety).height() >= 2 * h);
        const QRect ostatni = lista->prostokatWiersza(lista->iloscWierszy() - 1);
        QVERIFY2(ostatni.bottom() < lista->viewport()->height(), "the last row shows whole");
        QVERIFY(ostatni.bottom() + h >= lista->viewport()->height());

        przebieg->usun(1); // every row moves up and is numbered anew
        QVERIFY(jakCaly());
        QCOMPARE(lista->tekst(), oczekiwanyTekst());
        przebieg->opisz(przebieg->pomiar().IloscCzasow() - 1, dlugi.toStdString());
        QVERIFY(jakCaly());
        QVERIFY(lista->prostokatWiersza(lista->iloscWierszy() - 1).bottom() <
                lista->viewport()->height());

        lista->verticalScrollBar()->setValue(0);
        QVERIFY(jakCaly());
        QCOMPARE(lista->prostokatWiersza(0).top(), 4);
        const QRect wiersz = lista->prostokatWiersza(zawiniety - 1); // record 3 is row 1 now
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {},
                          QPoint(20, wiersz.bottom() - h / 2)); // its last line
        QCOMPARE(lista->wierszKursora(), zawiniety - 1);
        QVERIFY(lista->hasFocus());
        QVERIFY(jakCaly());

        lista->resize(260, 155); // wider: the rows are laid out anew
        QVERIFY(jakCaly());
        QCOMPARE(lista->prostokatWiersza(0).height(), h);
        przebieg->wyczysc();
        QVERIFY(jakCaly());
        QCOMPARE(lista->iloscWierszy(), 0);
        QCOMPARE(lista->wierszKursora(), -1);
    }

    // A row changed in place on as many lines as before is drawn alone, one
    // out of sight not at all; a row that now wraps moves the rows below it.
    void aRowChangedInPlaceIsDrawnAloneUnlessItsLinesChange() {
        for (int i = 0; i < 20; ++i) {
            przebieg->nacisnij();
        }
        testy::Malowanie malowanie(lista->viewport());
        const auto narysowane = [&](auto zmiana) { return malowanie.po(zmiana); };
        const int r = lista->iloscWierszy() - 2; // in sight: row r is record r + 1
        const QRect wiersz = lista->prostokatWiersza(r);
        QCOMPARE(narysowane([&] { przebieg->numeruj(r + 1, 17); }), wiersz);
        QCOMPARE(narysowane([&] { przebieg->opisz(r + 1, "a"); }), wiersz);
        QCOMPARE(narysowane([&] { przebieg->numeruj(2, 5); }), QRect()); // out of sight
        QVERIFY(jakCaly());
        const QRect zawiniety = narysowane(
            [&] { przebieg->opisz(r + 1, "numer startowy 17, Anna Kowalska z klubu Sokół"); });
        QVERIFY(zawiniety.height() > wiersz.height());
        QVERIFY(jakCaly());
        QCOMPARE(lista->tekst(), oczekiwanyTekst());
    }

    // A row appended changes the scroll bar's range and nothing else: no
    // relayout of the scroll area is put in the event loop for it, and the
    // list shows every row all the same.
    void aPressPutsNoRelayoutInTheEventLoop() {
        struct Wywolania : QObject {
            int ile = 0;
            bool eventFilter(QObject*, QEvent* e) override {
                ile += e->type() == QEvent::MetaCall || e->type() == QEvent::LayoutRequest;
                return false;
            }
        } wywolania;
        przebieg->nacisnij();
        QCoreApplication::processEvents();
        lista->installEventFilter(&wywolania);
        for (int i = 0; i < 40; ++i) {
            przebieg->nacisnij();
            QCoreApplication::processEvents();
        }
        lista->removeEventFilter(&wywolania);
        QCOMPARE(wywolania.ile, 0);
        QCOMPARE(lista->verticalScrollBar()->value(), lista->verticalScrollBar()->maximum());
        QVERIFY(lista->verticalScrollBar()->maximum() > 0);
        QVERIFY(jakCaly());
    }

    void rowsAreChosenWithKeysAndTheMouseAndCopiedWhole() {
        for (int i = 0; i < 12; ++i) {
            przebieg->nacisnij();
        }
        lista->setFocus();
        const auto wiersze = [&](int od, int doWiersza) {
            QString skopiowane;
            for (int r = od; r <= doWiersza; ++r) {
                skopiowane += lista->wiersz(r) + u'\n';
            }
            return skopiowane;
        };
        QCOMPARE(lista->wierszKursora(), -1);
        klawisz(Qt::Key_Up); // no cursor yet: the latest row
        QCOMPARE(lista->wierszKursora(), 10);
        klawisz(Qt::Key_Home);
        QCOMPARE(lista->wierszKursora(), 0);
        QCOMPARE(lista->verticalScrollBar()->value(), 0);
        klawisz(Qt::Key_Down, Qt::ShiftModifier);
        klawisz(Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(lista->zaznaczenie(), std::make_pair(0, 2));
        klawisz(Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), wiersze(0, 2));
        QVERIFY(jakCaly());

        klawisz(Qt::Key_PageDown); // the rows chosen go with a move without Shift
        QVERIFY(lista->wierszKursora() > 2);
        QCOMPARE(lista->zaznaczenie().first > lista->zaznaczenie().second, true);
        klawisz(Qt::Key_End);
        QCOMPARE(lista->wierszKursora(), 10);
        klawisz(Qt::Key_C, Qt::ControlModifier); // nothing chosen: the cursor's row
        QCOMPARE(QApplication::clipboard()->text(), wiersze(10, 10));
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                          lista->prostokatWiersza(9).center());
        QCOMPARE(lista->zaznaczenie(), std::make_pair(9, 10));
        klawisz(Qt::Key_A, Qt::ControlModifier);
        klawisz(Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), wiersze(0, 10));
        QCOMPARE(QApplication::clipboard()->text(), oczekiwanyTekst() + u'\n');
        QVERIFY(!lista->edytor()); // choosing and copying type nothing
    }

    // Empty, the list still shows that it has the keyboard, and its context
    // menu is there with its items greyed.
    void anEmptyListShowsItsFocusAndItsMenu() {
        const QImage bezFokusu = testy::naEkranie(lista->viewport());
        lista->setFocus(Qt::TabFocusReason);
        QVERIFY(QTest::qWaitFor([&] { return lista->hasFocus(); }));
        // The style frames a focus that the keyboard moved, as Tab does.
        lista->setAttribute(Qt::WA_KeyboardFocusChange);
        lista->viewport()->update();
        QVERIFY(QTest::qWaitFor([&] { return testy::naEkranie(lista->viewport()) != bezFokusu; }));
        QContextMenuEvent prawy(QContextMenuEvent::Mouse, QPoint(20, 20),
                                lista->viewport()->mapToGlobal(QPoint(20, 20)));
        QCoreApplication::sendEvent(lista->viewport(), &prawy);
        auto* menu = lista->findChild<QMenu*>();
        QVERIFY(menu && QTest::qWaitFor([menu] { return menu->isVisible(); }));
        QStringList pozycje;
        for (QAction* a : menu->actions()) {
            pozycje << a->text() + (a->isEnabled() ? QString() : QStringLiteral(" (szara)"));
        }
        QCOMPARE(pozycje, (QStringList{QStringLiteral("S&kopiuj (szara)"),
                                       QStringLiteral("Zaznacz &wszystko (szara)")}));
        menu->close();
    }

    // A screen reader reads the list as its text, hears each new row as text
    // inserted at the end, a change as the text from the first changed row,
    // and the cursor's moves as the start of its row.
    void aScreenReaderReadsTheRowsAndHearsEachChange() {
        std::vector<Ogloszenie> uslyszane;
        ogloszenia = &uslyszane;
        QAccessible::installUpdateHandler(zapiszOgloszenie);
        // As the desktop's accessibility bus does once a screen reader runs.
        QPlatformAccessibility* platforma =
            QGuiApplicationPrivate::platformIntegration()->accessibility();
        platforma->setActive(true);
        QVERIFY(QAccessible::isActive());
        const auto koniec = qScopeGuard([platforma] {
            platforma->setActive(false);
            QAccessible::installUpdateHandler(nullptr);
            ogloszenia = nullptr;
        });
        QAccessibleInterface* dostep = QAccessible::queryAccessibleInterface(lista.get());
        QVERIFY(dostep && dostep->textInterface());
        QCOMPARE(dostep->role(), QAccessible::EditableText);
        QAccessibleTextInterface* tekst = dostep->textInterface();

        przebieg->nacisnij(); // the start: no row
        przebieg->nacisnij();
        przebieg->nacisnij();
        const auto wstawione = [&] {
            std::vector<Ogloszenie> w;
            for (const Ogloszenie& o : uslyszane) {
                if (o.rodzaj == QAccessible::TextInserted) {
                    w.push_back(o);
                }
            }
            return w;
        };
        QCOMPARE(wstawione().size(), std::size_t(2));
        QCOMPARE(wstawione()[0].gdzie, 0);
        QCOMPARE(wstawione()[0].tekst, lista->wiersz(0));
        QCOMPARE(wstawione()[1].gdzie, int(lista->wiersz(0).size()));
        QCOMPARE(wstawione()[1].tekst, u'\n' + lista->wiersz(1));
        QCOMPARE(tekst->characterCount(), int(oczekiwanyTekst().size()));
        QCOMPARE(tekst->text(0, tekst->characterCount()), oczekiwanyTekst());

        przebieg->opisz(2, "nr 5");
        QCOMPARE(uslyszane.back().rodzaj, QAccessible::TextUpdated);
        QCOMPARE(uslyszane.back().gdzie, int(lista->wiersz(0).size()) + 1);
        QCOMPARE(uslyszane.back().tekst, lista->wiersz(1));
        QVERIFY(lista->wiersz(1).endsWith(QStringLiteral("  nr 5")));

        lista->ustawKursor(1);
        QCOMPARE(uslyszane.back().rodzaj, QAccessible::TextCaretMoved);
        QCOMPARE(uslyszane.back().gdzie, int(lista->wiersz(0).size()) + 1);
        QCOMPARE(tekst->cursorPosition(), uslyszane.back().gdzie);
        tekst->setSelection(0, 0, tekst->characterCount());
        QCOMPARE(lista->zaznaczenie(), std::make_pair(0, 1));
        int od = -1;
        int doZnaku = -1;
        tekst->selection(0, &od, &doZnaku);
        QCOMPARE(std::make_pair(od, doZnaku), std::make_pair(0, tekst->characterCount()));
    }
};

QTEST_MAIN(ListaTest)
#include "lista_test.moc"
