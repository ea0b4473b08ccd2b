/*
 * Presents one competitor's past events as rows and as a chart, in a window of its own or on a
 * page of a PDF. Both forms take their cells from pola and their chart from WykresPostepow::rysuj,
 * which places its points with the static punkty, so screen and paper agree. The entries are
 * handed over once and not refreshed: the window fills its table from them and then moves them
 * into the chart.
 */
#include "frm_zawodnik.h"

#include "core/historia.h"
#include "model/tekst.h"

#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace czasomer::ui {

WykresPostepow::WykresPostepow(std::vector<historia::WpisZawodnika> wpisy, QWidget* rodzic)
    : QWidget(rodzic), wpisy_(std::move(wpisy)) {
    setObjectName(QStringLiteral("WykresPostepow"));
    setAccessibleName(QStringLiteral(u"Wykres czasów zawodnika"));
    setMinimumHeight(120);
}

// Points stand at even steps in the order of the entries, whatever time lies between the events.
// In a rectangle of 420 by 160 the times 600, 630 and 620 have x at 16, 210 and 404, and y at 12,
// 148 and about 103: the fastest touches the top of the inner field, the slowest its bottom.
std::vector<QPointF> WykresPostepow::punkty(const std::vector<historia::WpisZawodnika>& wpisy,
                                            const QRectF& gdzie) {
    std::vector<std::int64_t> czasy;
    for (const auto& w : wpisy) {
        if (w.dziesiate) {
            czasy.push_back(*w.dziesiate);
        }
    }
    std::vector<QPointF> p;
    // Must come before the smallest and largest are taken: an empty vector has neither to point
    // to.
    if (czasy.empty()) {
        return p;
    }
    const auto [najmniej, najwiecej] = std::minmax_element(czasy.begin(), czasy.end());
    // At least 1, so equal times or a single one do not divide by zero; they all lie at the top.
    const double rozpietosc = std::max<double>(1.0, double(*najwiecej - *najmniej));
    const QRectF pole = gdzie.adjusted(16, 12, -16, -12);
    for (std::size_t i = 0; i < czasy.size(); ++i) {
        // A single time goes in the middle; the other formula would divide by zero.
        const double x = czasy.size() == 1
                             ? pole.center().x()
                             : pole.left() + pole.width() * double(i) / double(czasy.size() - 1);
        // The faster higher.
        const double y = pole.top() + pole.height() * double(czasy[i] - *najmniej) / rozpietosc;
        p.emplace_back(x, y);
    }
    return p;
}

void WykresPostepow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    rysuj(p, QRectF(rect()), wpisy_, palette());
}

void WykresPostepow::rysuj(QPainter& p, const QRectF& gdzie,
                           const std::vector<historia::WpisZawodnika>& wpisy,
                           const QPalette& paleta) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(gdzie, paleta.base());
    // The class name is needed: the local variable hides the function of the same name from its
    // own declaration on.
    const std::vector<QPointF> punkty = WykresPostepow::punkty(wpisy, gdzie);
    if (punkty.empty()) {
        p.setPen(paleta.color(QPalette::Text));
        p.drawText(gdzie, Qt::AlignCenter, QStringLiteral("Brak czasów"));
        p.restore();
        return;
    }
    QPainterPath linia(punkty.front());
    for (std::size_t i = 1; i < punkty.size(); ++i) {
        linia.lineTo(punkty[i]);
    }
    // The dot's radius grows with the chart: 4 at a height of 160, but about 26 at 1050 on a
    // printed page, where 4 would hardly be seen. The line is half as thick.
    const double kropka = std::max(4.0, gdzie.height() / 40);
    p.setPen(QPen(paleta.color(QPalette::Highlight), kropka / 2));
    p.drawPath(linia);
    // Set only after the line is drawn, as drawPath would fill the shape with it.
    p.setBrush(paleta.color(QPalette::Highlight));
    for (const QPointF& punkt : punkty) {
        p.drawEllipse(punkt, kropka, kropka);
    }
    p.restore();
}

namespace {

// In the order of the cells pola returns; their number is also the number of columns in the
// window's table.
const QStringList Naglowki = {QStringLiteral("Data"), QStringLiteral("Zawody"),
                              QStringLiteral("Czas"), QStringLiteral("Miejsce")};
const QString BezZawodow = QStringLiteral(u"W historii nie ma jeszcze zawodów tego zawodnika.");

// A row of the competitor's events as the table and the card show it.
QStringList pola(const historia::WpisZawodnika& w, const UstawieniaRegionalne& u) {
    const QString czas = w.dziesiate        ? zUtf8(tekstRekordu(w.dziesiate, u))
                         : w.status.empty() ? QStringLiteral("bez czasu")
                                            : zUtf8(w.status);
    return {zUtf8(w.data), w.nazwa.empty() ? QStringLiteral("(bez nazwy)") : zUtf8(w.nazwa), czas,
            w.miejsce ? QString::number(w.miejsce) : QString()};
}

} // namespace

void rysujKartePostepow(QPainter& p, const QRectF& strona, const QString& nazwisko,
                        const QString& kategoria, const std::vector<historia::WpisZawodnika>& wpisy,
                        const UstawieniaRegionalne& u) {
    // The painter keeps its font from one card to the next, so size and weight are set outright
    // for the title here and for the text below.
    QFont tytul = p.font();
    tytul.setPointSizeF(16);
    tytul.setBold(true);
    p.setFont(tytul);
    // Measured for the painter's device, as 16 points are about 67 units high at 300 dots per inch
    // and far fewer on a screen.
    const double linia = QFontMetricsF(tytul, p.device()).height();
    p.drawText(QRectF(strona.left(), strona.top(), strona.width(), linia), Qt::AlignLeft,
               QStringLiteral(u"Karta postępów: ") + nazwisko);
    QFont tekst = p.font();
    tekst.setPointSizeF(10);
    tekst.setBold(false);
    p.setFont(tekst);
    const double wiersz = QFontMetricsF(tekst, p.device()).height() * 1.3;
    double y = strona.top() + linia * 1.5;
    if (!kategoria.isEmpty()) {
        p.drawText(QPointF(strona.left(), y), QStringLiteral("Kategoria: ") + kategoria);
        y += wiersz;
    }
    // Where each column starts, as a part of the page's width: on 2125 units at 0, 425, 1381 and
    // 1806. rzad stops at the end of a shorter list, so the single sentence for an empty history
    // can go through it too.
    const double kolumny[] = {0, 0.2, 0.65, 0.85};
    const auto rzad = [&](const QStringList& t) {
        for (int k = 0; k < t.size() && k < 4; ++k) {
            p.drawText(QPointF(strona.left() + strona.width() * kolumny[k], y), t[k]);
        }
        y += wiersz;
    };
    y += wiersz;
    rzad(Naglowki);
    for (const historia::WpisZawodnika& w : wpisy) {
        rzad(pola(w, u));
    }
    if (wpisy.empty()) {
        rzad({BezZawodow});
    }
    y += wiersz;
    // Fixed colours for white paper, whatever palette the program has on screen.
    QPalette druk;
    druk.setColor(QPalette::Base, Qt::white);
    druk.setColor(QPalette::Text, Qt::black);
    druk.setColor(QPalette::Highlight, QColor(0, 90, 170));
    WykresPostepow::rysuj(p, QRectF(strona.left(), y, strona.width(), strona.height() / 3), wpisy,
                          druk);
}

// Qt::Window makes it a window of its own though it has a parent; closing it deletes it, together
// with the table and the chart.
FrmZawodnika::FrmZawodnika(const QString& nazwisko, std::vector<historia::WpisZawodnika> wpisy,
                           const UstawieniaRegionalne& u, QWidget* rodzic)
    : QWidget(rodzic, Qt::Window) {
    setObjectName(QStringLiteral("FrmZawodnika"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Historia zawodnika: ") + nazwisko);
    auto* uklad = new QVBoxLayout(this);
    tabela_ = new QTableWidget(int(wpisy.size()), int(Naglowki.size()), this);
    tabela_->setHorizontalHeaderLabels(Naglowki);
    tabela_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabela_->verticalHeader()->hide();
    tabela_->horizontalHeader()->setStretchLastSection(true);
    for (std::size_t r = 0; r < wpisy.size(); ++r) {
        const QStringList t = pola(wpisy[r], u);
        for (int k = 0; k < t.size(); ++k) {
            tabela_->setItem(int(r), k, new QTableWidgetItem(t[k]));
        }
    }
    uklad->addWidget(tabela_);
    if (wpisy.empty()) {
        uklad->addWidget(new QLabel(BezZawodow, this));
    }
    // The entries are moved away here, so this has to follow the table's filling and the check for
    // an empty history.
    wykres_ = new WykresPostepow(std::move(wpisy), this);
    uklad->addWidget(wykres_);
    resize(480, 420);
}

} // namespace czasomer::ui
