#include "ikona.h"

#include <QPainter>
#include <QPixmap>

#include <cmath>

namespace czasomer::ui {

namespace {

QPixmap przezroczysty(int bok) {
    QPixmap obraz(bok, bok);
    obraz.fill(Qt::transparent);
    return obraz;
}

// `ile` marks round a dial, from the radius r inwards by dlugosc(i).
template <class Dlugosc>
void kreski(QPainter& p, QPointF srodek, double r, int ile, Dlugosc dlugosc) {
    for (int i = 0; i < ile; ++i) {
        const double kat = i * 2 * M_PI / ile;
        const QPointF kierunek(std::sin(kat), -std::cos(kat));
        p.drawLine(srodek + r * kierunek, srodek + (r - dlugosc(i)) * kierunek);
    }
}

QPixmap tarcza(int bok) {
    QPixmap obraz = przezroczysty(bok);
    QPainter p(&obraz);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(bok / 64.0, bok / 64.0);
    // Face and rim.
    p.setPen(QPen(QColor(70, 70, 70), 4));
    p.setBrush(QColor(255, 248, 232));
    p.drawEllipse(QPointF(32, 32), 28, 28);
    // Twelve hour marks.
    p.setPen(QPen(QColor(70, 70, 70), 2.5, Qt::SolidLine, Qt::RoundCap));
    kreski(p, QPointF(32, 32), 22, 12, [](int i) { return i % 3 == 0 ? 6.0 : 3.0; });
    // Hands at ten past ten, and a red second hand.
    p.setPen(QPen(QColor(40, 40, 40), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(32, 32), QPointF(21, 25));
    p.setPen(QPen(QColor(40, 40, 40), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(32, 32), QPointF(47, 19));
    p.setPen(QPen(QColor(200, 40, 30), 1.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(32, 38), QPointF(32, 11));
    p.setBrush(QColor(200, 40, 30));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(32, 32), 2.5, 2.5);
    return obraz;
}

} // namespace

QPixmap ikonaOProgramie() {
    QPixmap obraz = przezroczysty(32);
    QPainter p(&obraz);
    p.setRenderHint(QPainter::Antialiasing);
    // Crown and button on top, then the case and a single hand.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 90, 90));
    p.drawRect(QRectF(13.5, 1, 5, 3));
    p.drawRect(QRectF(15, 3.5, 2, 3));
    p.setPen(QPen(QColor(60, 60, 60), 2));
    p.setBrush(QColor(255, 224, 192));
    p.drawEllipse(QPointF(16, 19), 12, 12);
    p.setPen(QPen(QColor(60, 60, 60), 1.5, Qt::SolidLine, Qt::RoundCap));
    kreski(p, QPointF(16, 19), 9, 4, [](int) { return 2.0; });
    p.setPen(QPen(QColor(200, 40, 30), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(16, 19), QPointF(21, 13));
    return obraz;
}

QIcon ikonaZegara() {
    QIcon ikona;
    // Small sizes only: every size goes to the window system with each window.
    for (const int bok : {16, 24, 32, 48}) {
        ikona.addPixmap(tarcza(bok));
    }
    return ikona;
}

} // namespace czasomer::ui
