#pragma once

#include "model/tekst.h"

#include "core/ustawienia.h"

#include <QAccessible>
#include <QApplication>
#include <QColor>
#include <QCoreApplication>
#include <QFont>
#include <QLabel>
#include <QLocale>
#include <QMargins>
#include <QMessageBox>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QString>
#include <QWidget>

#include <functional>

namespace czasomer::ui {

inline QString tytulProgramu() {
    return QStringLiteral("czasomer");
}

// The version, as the build gives it ("1.2.4").
inline QString wersjaProgramu() {
    return QStringLiteral(CZASOMER_WERSJA);
}

// The windows' fonts, asked for by name and falling back to the sans-serif
// fonts a Linux desktop has: MS Sans Serif for the windows and their labels,
// Arial for the timing buttons.
QFont czcionkaOkna(qreal punkty, bool pogrubiona = false);
QFont czcionkaArial(qreal punkty, bool pogrubiona = false);
// `czcionka` laid out glyph by glyph, unshaped: the program's figures (digits,
// separators, Polish letters of their own) need no shaping, and a text that
// changes at every press costs much less to lay out and draw without it.
QFont bezKsztaltowania(QFont czcionka);

// A modal message with an OK button only and no icon; the caption is the
// program title unless one is given. Returns when the user closes it.
void komunikat(QWidget* rodzic, const QString& tekst, const QString& tytul = QString());
// A message that waits for nobody: shown over `okno` without taking the
// focus from it (the presses go on into it), closed by its OK or by the
// program; gone for good once closed. With `naChwile`, it closes itself after
// a few seconds.
QMessageBox* uwaga(QWidget& okno, const QString& nazwa, QMessageBox::Icon ikona,
                   const QString& tekst, bool naChwile = false);

// The folder of the program's executable, with no trailing separator except "/".
QString folderProgramu();

// The save folder a run starts with: the program's folder where a file can be
// made in it, else (an installed copy, a folder name that is not valid in the
// file-name encoding) the user's home folder. Never empty.
QString folderZapisuNaStart();

// The help document: beside the program (a build tree), else where an
// installation puts it (share/czasomer beside bin); the first path when neither exists.
QString sciezkaPomocy();

// The regional settings of the user's locale as the texts need them: separators,
// and the long time format without its time-zone part.
UstawieniaRegionalne ustawieniaRegionalne(const QLocale& locale = QLocale::system());

// Loads Qt's own Polish texts (qtbase_pl.qm from Qt's translations folder)
// into the application, whatever the locale, since the whole program speaks
// Polish. False, and the program works on in Qt's English, when the file is missing.
bool zaladujPolskieTekstyQt(QCoreApplication& aplikacja);

// Ends the program at once: every window closes, nothing is asked.
void natychmiastowyKoniec();

// WCAG contrast ratio of two colours, from 1 to 21.
double kontrast(const QColor& a, const QColor& b);
// `kolor` where it stands out from `tlo` by at least `najmniej` (WCAG's 3:1
// for what is not text); otherwise the least mix of it with `ku` (a colour
// that stands out, such as the palette's text) that does.
QColor wyrazny(const QColor& kolor, const QColor& tlo, const QColor& ku, double najmniej = 3.0);
// Black or white, whichever reads better on `tlo`.
QColor tekstNa(const QColor& tlo);
// The big readout's warning: the target's last minute, a start's last seconds.
inline const QColor Bursztyn(255, 193, 7);

// A label whose text stands at its top left, as the windows' labels do.
QLabel* etykietaOdLewej(QWidget* rodzic, const char* nazwa, const QString& tekst, QRect miejsce);

// A control with its object name, caption and place in its parent.
template <class Kontrolka>
Kontrolka* utworz(QWidget* rodzic, const char* nazwa, const QString& napis, QRect miejsce) {
    auto* k = new Kontrolka(napis, rodzic);
    k->setObjectName(QLatin1String(nazwa));
    k->setGeometry(miejsce);
    return k;
}

// Moves `okno` as little as it takes to lie whole, frame and all, within
// the free area of the screen that holds `glowne` (its own screen without
// one); a window not yet on the screen is taken with the frame the window
// manager gave the last one (ramkaOkien).
void wEkranie(QWidget& okno, const QWidget* glowne);
// The frame the window manager last put round a window of the program; none
// before the first.
QMargins ramkaOkien();
// Watches every window of the program as it first comes on the screen: its
// frame, known from then on, is remembered, and a window whose frame reaches
// off its screen (the window manager's frame added to where it was placed)
// is moved to lie whole on it. Installed once, on the application.
void pilnujOkienWEkranie(QApplication& aplikacja);
// Puts `okno` in the middle of its screen by its outer size: the frame the
// window manager gave the last window stands in for its own until it is on
// the screen, and then it is centred again by its own frame.
void naSrodkuEkranu(QWidget& okno);
// Puts `okno`, not yet shown, over the middle of `glowne`, within its screen.
void nadOknem(QWidget& okno, const QWidget& glowne);

// A factory of Qt's accessibility for the widgets of class Widzet: each gets
// a Dostep, made from the widget.
template <class Widzet, class Dostep>
QAccessibleInterface* dostepDo(const QString& klasa, QObject* obiekt) {
    if (klasa == QLatin1String(Widzet::staticMetaObject.className()) && obiekt != nullptr &&
        obiekt->isWidgetType()) {
        return new Dostep(static_cast<Widzet*>(obiekt));
    }
    return nullptr;
}

} // namespace czasomer::ui
