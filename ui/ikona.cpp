#include "ikona.h"

#include <QPainter>
#include <QPixmap>

#include <cmath>

namespace czasomer::ui {

namespace {

QPixmap tarcza(int bok) {
    QPixmap obraz(bok, bok);
    obraz.fill(Qt::transparent);
    QPainter p(&obraz);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(bok / 64.0, bok / 64.0);
    // Face and rim.
    p.setPen(QPen(QColor(70, 70, 70), 4));
    p.setBrush(QColor(255, 248, 232));
    p.drawEllipse(QPointF(32, 32), 28, 28);
    // Twelve hour marks.
    p.setPen(QPen(QColor(70, 70, 70), 2.5, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 12; ++i) {
        const double kat = i * M_PI / 6;
        const double dlugosc = i % 3 == 0 ? 6 : 3;
        p.drawLine(
            QPointF(32 + 22 * std::sin(kat), 32 - 22 * std::cos(kat)),
            QPointF(32 + (22 - dlugosc) * std::sin(kat), 32 - (22 - dlugosc) * std::cos(kat)));
    }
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
    QPixmap obraz(32, 32);
    obraz.fill(Qt::transparent);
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
    for (int i = 0; i < 4; ++i) {
        const double kat = i * M_PI / 2;
        p.drawLine(QPointF(16 + 9 * std::sin(kat), 19 - 9 * std::cos(kat)),
                   QPointF(16 + 7 * std::sin(kat), 19 - 7 * std::cos(kat)));
    }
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
