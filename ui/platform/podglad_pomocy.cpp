/*
 * Shows one HTML help document in a text browser that fills the window. The caller gives the path
 * to pokaz, which loads the file or puts an error page in its place, and obok sizes and moves the
 * viewer next to another window. The remembered path links successive calls of pokaz, so that
 * showing the same document again keeps the reader's place.
 */
#include "podglad_pomocy.h"

#include "platforma.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace czasomer::ui {

PodgladPomocy::PodgladPomocy(QWidget* rodzic) : QWidget(rodzic) {
    setObjectName(QStringLiteral("PodgladPomocy"));
    setWindowTitle(QStringLiteral("Czasomer - pomoc"));
    resize(640, 560);
    przegladarka_ = new QTextBrowser(this);
    przegladarka_->setObjectName(QStringLiteral("TrescPomocy"));
    przegladarka_->setOpenExternalLinks(true);
    auto* uklad = new QVBoxLayout(this);
    uklad->setContentsMargins(0, 0, 0, 0);
    uklad->addWidget(przegladarka_);
}

void PodgladPomocy::obok(const QRect& okno) {
    const QScreen* ekran = QGuiApplication::screenAt(okno.center());
    const QRect miejsce = ekran ? ekran->availableGeometry() : QRect(okno.topLeft(), size());
    constexpr int Odstep = 8;
    constexpr int Najwezszy = 400; // narrower than this, the help rather covers the window
    // Measured with the frame the window manager will put round it.
    const QMargins r = ramkaOkien();
    // Widths and heights below include the frame, since move places the frame; resize takes the
    // bare window, so the margins come off again there.
    const int ramkaX = r.left() + r.right();
    const int szerokosc = width() + ramkaX;
    const int wysokosc = std::min(height() + r.top() + r.bottom(), miejsce.height());
    // QRect::right() is the last column inside, hence the + 1. On a screen 0 to 1919 with the
    // window at 600 to 1399, the right side has 1920 - 1408 = 512 and the left 600 - 8 = 592. A
    // frameless viewer 640 wide fits neither, so it becomes 592 wide at x = 0.
    const int zPrawej = miejsce.right() + 1 - (okno.right() + 1 + Odstep);
    const int zLewej = okno.left() - Odstep - miejsce.left();
    int x = okno.right() + 1 + Odstep;
    int szer = szerokosc;
    if (zPrawej < szerokosc) {
        if (zLewej >= szerokosc) {
            x = okno.left() - Odstep - szerokosc;
        } else if (std::max(zPrawej, zLewej) >= Najwezszy) {
            // Beside the window, as wide as the room on its roomier side.
            szer = std::max(zPrawej, zLewej);
            x = zPrawej >= zLewej ? x : okno.left() - Odstep - szer;
        }
    }
    resize(szer - ramkaX, wysokosc - r.top() - r.bottom());
    // Where it fits on neither side, it covers part of the main window rather
    // than reach off the screen.
    x = std::clamp(x, miejsce.left(), std::max(miejsce.left(), miejsce.right() + 1 - szer));
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires.
    const int y = std::clamp(okno.top(), miejsce.top(),
                             std::max(miejsce.top(), miejsce.bottom() + 1 - wysokosc));
    move(x, y); // the frame's top left
}

void PodgladPomocy::keyPressEvent(QKeyEvent* zdarzenie) {
    if (zdarzenie->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(zdarzenie);
}

void PodgladPomocy::pokaz(const QString& plik) {
    if (plik == plik_) {
        return;
    }
    plik_ = plik;
    QFile dokument(plik);
    if (dokument.open(QIODevice::ReadOnly)) {
        // setHtml gets only text, so relative images and links need the document's folder to be
        // found.
        przegladarka_->setSearchPaths({QFileInfo(plik).absolutePath()});
        przegladarka_->setHtml(QString::fromUtf8(dokument.readAll()));
    } else {
        przegladarka_->setHtml(
            QStringLiteral(u"<h3>Nie można otworzyć pliku pomocy</h3><p>%1</p><p>%2</p>")
                .arg(plik.toHtmlEscaped(), dokument.exists()
                                               ? dokument.errorString().toHtmlEscaped()
                                               : QStringLiteral("Plik nie istnieje.")));
    }
    przegladarka_->moveCursor(QTextCursor::Start);
    przegladarka_->ensureCursorVisible();
}

} // namespace czasomer::ui
