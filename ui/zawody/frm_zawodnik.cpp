#include "frm_zawodnik.h"

#include "core/wyswietlacz.h"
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

std::vector<QPointF> WykresPostepow::punkty() const {
    std::vector<std::int64_t> czasy;
    for (const auto& w : wpisy_) {
        if (w.dziesiate) {
            czasy.push_back(*w.dziesiate);
        }
    }
    std::vector<QPointF> p;
    if (czasy.empty()) {
        return p;
    }
    const auto [najmniej, najwiecej] = std::minmax_element(czasy.begin(), czasy.end());
    const double rozpietosc = std::max<double>(1.0, double(*najwiecej - *najmniej));
    const QRectF pole = QRectF(rect()).adjusted(16, 12, -16, -12);
    for (std::size_t i = 0; i < czasy.size(); ++i) {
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
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), palette().base());
    const std::vector<QPointF> punkty = this->punkty();
    if (punkty.empty()) {
        p.setPen(palette().color(QPalette::Text));
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("Brak czasów"));
        return;
    }
    QPainterPath linia(punkty.front());
    for (std::size_t i = 1; i < punkty.size(); ++i) {
        linia.lineTo(punkty[i]);
    }
    p.setPen(QPen(palette().color(QPalette::Highlight), 2));
    p.drawPath(linia);
    p.setBrush(palette().color(QPalette::Highlight));
    for (const QPointF& punkt : punkty) {
        p.drawEllipse(punkt, 4, 4);
    }
}

FrmZawodnika::FrmZawodnika(const QString& nazwisko, std::vector<historia::WpisZawodnika> wpisy,
                           const UstawieniaRegionalne& u, QWidget* rodzic)
    : QWidget(rodzic, Qt::Window) {
    setObjectName(QStringLiteral("FrmZawodnika"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Historia zawodnika: ") + nazwisko);
    auto* uklad = new QVBoxLayout(this);
    tabela_ = new QTableWidget(int(wpisy.size()), 4, this);
    tabela_->setHorizontalHeaderLabels({QStringLiteral("Data"), QStringLiteral("Zawody"),
                                        QStringLiteral("Czas"), QStringLiteral("Miejsce")});
    tabela_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabela_->verticalHeader()->hide();
    tabela_->horizontalHeader()->setStretchLastSection(true);
    for (std::size_t r = 0; r < wpisy.size(); ++r) {
        const historia::WpisZawodnika& w = wpisy[r];
        const QString czas = w.dziesiate ? zUtf8(strCzasZawodnika(*w.dziesiate * 100'000'000, u))
                             : w.status.empty() ? QStringLiteral("bez czasu")
                                                : zUtf8(w.status);
        const QStringList pola{zUtf8(w.data),
                               w.nazwa.empty() ? QStringLiteral("(bez nazwy)") : zUtf8(w.nazwa),
                               czas, w.miejsce ? QString::number(w.miejsce) : QString()};
        for (int k = 0; k < pola.size(); ++k) {
            tabela_->setItem(int(r), k, new QTableWidgetItem(pola[k]));
        }
    }
    uklad->addWidget(tabela_);
    if (wpisy.empty()) {
        uklad->addWidget(new QLabel(QStringLiteral(u"W historii nie ma jeszcze zawodów tego "
                                                   u"zawodnika."),
                                    this));
    }
    wykres_ = new WykresPostepow(std::move(wpisy), this);
    uklad->addWidget(wykres_);
    resize(480, 420);
}

} // namespace czasomer::ui
