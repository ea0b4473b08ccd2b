#include "tabela_wierszy.h"

#include "platform/pasek_przewijania.h"
#include "platform/platforma.h"

#include <QAbstractItemModel>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QGlyphRun>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QTextLayout>
#include <QToolTip>

#include <algorithm>

namespace czasomer::ui {

namespace {

constexpr int Margines = 4; // of a cell's text

// What a screen reader has of the table: a list whose value is the row
// chosen, or else the newest, read out as it changes.
class DostepnaTabela : public QAccessibleWidget {
public:
    explicit DostepnaTabela(TabelaWierszy* tabela) : QAccessibleWidget(tabela, QAccessible::List) {}
    QString text(QAccessible::Text rodzaj) const override {
        if (rodzaj == QAccessible::Value) {
            const auto* t = static_cast<const TabelaWierszy*>(widget());
            const int wierszy = t->model() ? t->model()->rowCount() : 0;
            return t->tekstWiersza(t->wybrany() >= 0 ? t->wybrany() : wierszy - 1);
        }
        return QAccessibleWidget::text(rodzaj);
    }
};

} // namespace

TabelaWierszy::TabelaWierszy(QWidget* rodzic) : QAbstractScrollArea(rodzic) {
    static const bool zarejestrowana =
        (QAccessible::installFactory(dostepDo<TabelaWierszy, DostepnaTabela>), true);
    (void)zarejestrowana;
    pasek_ = PasekPrzewijania::dlaListy(*this);
    naglowek_ = new QHeaderView(Qt::Horizontal, this);
    naglowek_->setSectionsClickable(false);
    naglowek_->setHighlightSections(false);
    wysokosc_ = fontMetrics().height() + 6;
    przygotujCyfry();
    connect(naglowek_, &QHeaderView::sectionResized, viewport(), qOverload<>(&QWidget::update));
}

void TabelaWierszy::ustawModel(QAbstractItemModel* model) {
    model_ = model;
    naglowek_->setModel(model);
    connect(model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int od, int doWiersza) { wstawione(od, doWiersza); });
    connect(model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& od, const QModelIndex& doIndeksu) {
                zmienione(od.row(), doIndeksu.row(), od.column(), doIndeksu.column());
            });
    connect(model, &QAbstractItemModel::modelReset, this, &TabelaWierszy::odNowa);
    connect(model, &QAbstractItemModel::layoutChanged, this, &TabelaWierszy::odNowa);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &TabelaWierszy::odNowa);
    odNowa();
}

int TabelaWierszy::wierszy() const {
    return model_ ? model_->rowCount() : 0;
}

int TabelaWierszy::widocznych() const {
    return std::max(1, viewport()->height() / wysokosc_);
}

void TabelaWierszy::ustawZakres() {
    const bool naKoncu = sledzKoniec_ && pasek_->value() >= pasek_->maximum();
    PasekPrzewijania::Naraz naraz(*pasek_);
    pasek_->setRange(0, std::max(0, wierszy() - widocznych()));
    pasek_->setPageStep(widocznych());
    if (naKoncu) {
        pasek_->setValue(pasek_->maximum());
    }
}

QRect TabelaWierszy::prostokatWiersza(int r) const {
    return {0, (r - pasek_->value()) * wysokosc_, viewport()->width(), wysokosc_};
}

QString TabelaWierszy::tekstWiersza(int r) const {
    if (!model_ || r < 0 || r >= wierszy()) {
        return {};
    }
    QStringList komorki;
    for (int k = 0; k < model_->columnCount(); ++k) {
        const QString tekst = model_->index(r, k).data().toString();
        if (!tekst.isEmpty()) {
            komorki << model_->headerData(k, Qt::Horizontal).toString() + QStringLiteral(": ") +
                           tekst;
        }
    }
    return komorki.join(QStringLiteral(", "));
}

void TabelaWierszy::przemaluj(int r) {
    const QRect p = prostokatWiersza(r);
    if (p.intersects(viewport()->rect())) {
        viewport()->update(p);
    }
}

// Rows appended: at the end in sight, the rows scroll up and only the new
// ones are drawn; elsewhere, the rows in sight stay where they are.
void TabelaWierszy::wstawione(int od, int doWiersza) {
    if (wybrany_ >= od) {
        wybrany_ += doWiersza - od + 1;
    }
    ustawZakres();
    // Scrolled, the strip that came in sight is drawn, which need not be the
    // whole of a row: the new rows are drawn whole besides.
    for (int r = od; r <= doWiersza; ++r) {
        przemaluj(r);
    }
    if (wybrany_ < 0) {
        powiedz(wierszy() - 1);
    }
}

void TabelaWierszy::powiedz(int r) {
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent zmiana(this, tekstWiersza(r));
        QAccessible::updateAccessibility(&zmiana);
    }
}

// The cells of rows [od, doWiersza] and of the columns [kolumna, doKolumny]
// that are in sight drawn again.
void TabelaWierszy::zmienione(int od, int doWiersza, int kolumna, int doKolumny) {
    const int pierwszy = std::max(od, pasek_->value());
    const int ostatni = std::min(doWiersza, pasek_->value() + widocznych());
    if (pierwszy > ostatni) {
        return;
    }
    QRect obszar = prostokatWiersza(pierwszy).united(prostokatWiersza(ostatni));
    if (model_ && (kolumna > 0 || doKolumny < model_->columnCount() - 1)) {
        const int lewa = naglowek_->sectionViewportPosition(kolumna);
        const int prawa =
            naglowek_->sectionViewportPosition(doKolumny) + naglowek_->sectionSize(doKolumny);
        obszar.setLeft(lewa);
        obszar.setRight(prawa - 1);
    }
    viewport()->update(obszar);
}

void TabelaWierszy::przesun(int z, int na) {
    if (z == na || z < 0 || na < 0 || z >= wierszy() || na >= wierszy()) {
        return;
    }
    // The rows between keep their pixels, one row further up or down; the
    // strip they leave is drawn by the scroll, the moved row here.
    const int w = z < na ? -1 : 1;
    // Scrolled within the rows from z to na, which hold where they go.
    const QRect obszar =
        prostokatWiersza(z).united(prostokatWiersza(na)).intersected(viewport()->rect());
    if (!obszar.isEmpty()) {
        viewport()->scroll(0, w * wysokosc_, obszar);
    }
    przemaluj(na);
    // The chosen row's colour stays with its row, not with the pixels.
    if (wybrany_ >= std::min(z, na) && wybrany_ <= std::max(z, na)) {
        przemaluj(wybrany_);
        przemaluj(wybrany_ + w);
    }
}

void TabelaWierszy::odNowa() {
    wybrany_ = -1;
    ustawZakres();
    pasek_->setValue(sledzKoniec_ ? pasek_->maximum() : 0);
    viewport()->update();
}

void TabelaWierszy::ustawSledzenieKonca(bool sledz) {
    sledzKoniec_ = sledz;
}

int TabelaWierszy::wierszPod(const QPoint& punkt) const {
    const int r = pasek_->value() + punkt.y() / wysokosc_;
    return punkt.y() >= 0 && r < wierszy() ? r : -1;
}

void TabelaWierszy::wybierz(int r) {
    r = r < 0 || wierszy() == 0 ? -1 : std::min(r, wierszy() - 1);
    if (r == wybrany_) {
        return;
    }
    przemaluj(wybrany_);
    wybrany_ = r;
    if (r >= 0) {
        if (r < pasek_->value()) {
            pasek_->setValue(r);
        } else if (r >= pasek_->value() + widocznych()) {
            pasek_->setValue(r - widocznych() + 1);
        }
        przemaluj(r);
    }
    powiedz(r);
    emit wybrano(r);
}

void TabelaWierszy::doKonca() {
    wybierz(-1);
    pasek_->setValue(pasek_->maximum());
}

// A cell's whole text where the column cuts it: the model's tooltip, or
// else the text itself.
bool TabelaWierszy::viewportEvent(QEvent* zdarzenie) {
    if (zdarzenie->type() != QEvent::ToolTip || !model_) {
        return QAbstractScrollArea::viewportEvent(zdarzenie);
    }
    const QPoint punkt = static_cast<QHelpEvent*>(zdarzenie)->pos();
    const int r = wierszPod(punkt);
    const int k = naglowek_->logicalIndexAt(punkt.x());
    const QModelIndex indeks = model_->index(r, k);
    const QString tekst = indeks.data().toString();
    QString podpowiedz = indeks.data(Qt::ToolTipRole).toString();
    if (podpowiedz.isEmpty() &&
        fontMetrics().horizontalAdvance(tekst) > naglowek_->sectionSize(k) - 2 * Margines) {
        podpowiedz = tekst;
    }
    if (r < 0 || k < 0 || podpowiedz.isEmpty()) {
        QToolTip::hideText();
        zdarzenie->ignore();
    } else {
        QToolTip::showText(static_cast<QHelpEvent*>(zdarzenie)->globalPos(), podpowiedz,
                           viewport());
    }
    return true;
}

namespace {

// What times, numbers and times behind are written with: one glyph each,
// side by side.
constexpr char16_t ZnakiCyfr[] = u"0123456789:,.+\u2212";

} // namespace

void TabelaWierszy::przygotujCyfry() {
    cyfry_ = QRawFont::fromFont(font());
    const QString znaki = QString::fromUtf16(ZnakiCyfr);
    glifyCyfr_ = cyfry_.glyphIndexesForString(znaki);
    przesunieciaCyfr_ = cyfry_.advancesForGlyphIndexes(glifyCyfr_);
    // Only when every character has its own glyph.
    if (glifyCyfr_.size() != znaki.size() || glifyCyfr_.contains(0)) {
        glifyCyfr_.clear();
    }
}

// A cell of a time or a number, its glyphs put side by side, as laying its
// text out would put them; false for any other text, or one too wide.
bool TabelaWierszy::rysujCyfry(QPainter& p, const QRect& komorka, const QString& tekst,
                               bool doPrawej) const {
    if (glifyCyfr_.isEmpty() || tekst.size() > 24) {
        return false;
    }
    const QString znaki = QString::fromUtf16(ZnakiCyfr);
    QList<quint32> glify;
    QList<QPointF> miejsca;
    glify.reserve(tekst.size());
    miejsca.reserve(tekst.size());
    qreal x = 0;
    for (const QChar c : tekst) {
        const qsizetype k = znaki.indexOf(c);
        if (k < 0) {
            return false;
        }
        glify.push_back(glifyCyfr_[k]);
        miejsca.push_back(QPointF(x, 0));
        x += przesunieciaCyfr_[k].x();
    }
    if (x > komorka.width()) {
        return false;
    }
    QGlyphRun znakiWiersza;
    znakiWiersza.setRawFont(cyfry_);
    znakiWiersza.setGlyphIndexes(glify);
    znakiWiersza.setPositions(miejsca);
    const QFontMetrics m = fontMetrics();
    const qreal linia = komorka.top() + (komorka.height() - m.height()) / 2.0 + m.ascent();
    p.drawGlyphRun(QPointF(doPrawej ? komorka.right() + 1 - x : komorka.left(), linia),
                   znakiWiersza);
    return true;
}

// A cell's text on one line, laid out once; cut with an ellipsis only when
// it is wider than the cell.
void TabelaWierszy::rysujKomorke(QPainter& p, const QRect& komorka, const QString& tekst,
                                 bool doPrawej) const {
    if (tekst.isEmpty() || rysujCyfry(p, komorka, tekst, doPrawej)) {
        return;
    }
    // The texts that come again ("— bez numeru —", the categories, the
    // warnings) are laid out once.
    auto it = uklady_.find(tekst);
    if (it == uklady_.end()) {
        if (uklady_.size() >= NajwiecejUkladow) {
            uklady_.clear();
        }
        auto nowy = std::make_shared<QTextLayout>(tekst, font());
        // Kept shaped: without it each draw would shape the text again.
        nowy->setCacheEnabled(true);
        nowy->beginLayout();
        nowy->createLine().setLineWidth(1e6);
        nowy->endLayout();
        it = uklady_.insert(tekst, std::move(nowy));
    }
    const QTextLayout& uklad = **it;
    const QTextLine linia = uklad.lineAt(0);
    if (linia.naturalTextWidth() > komorka.width()) {
        p.drawText(komorka, Qt::AlignLeft | Qt::AlignVCenter,
                   fontMetrics().elidedText(tekst, Qt::ElideRight, komorka.width()));
        return;
    }
    const qreal y = komorka.top() + (komorka.height() - linia.height()) / 2;
    uklad.draw(
        &p, QPointF(doPrawej ? komorka.right() + 1 - linia.naturalTextWidth() : komorka.left(), y));
}

void TabelaWierszy::paintEvent(QPaintEvent* zdarzenie) {
    if (!model_) {
        return;
    }
    QPainter p(viewport());
    const QRect obszar = zdarzenie->rect();
    const int pierwszy = pasek_->value() + std::max(0, obszar.top()) / wysokosc_;
    const int ostatni = std::min(wierszy() - 1, pasek_->value() + obszar.bottom() / wysokosc_);
    for (int r = pierwszy; r <= ostatni; ++r) {
        const QRect wiersz = prostokatWiersza(r);
        const bool wybrany = r == wybrany_;
        const QVariant tlo = model_->index(r, 0).data(Qt::BackgroundRole);
        if (wybrany) {
            p.fillRect(wiersz, palette().brush(QPalette::Highlight));
        } else if (tlo.isValid()) {
            p.fillRect(wiersz, tlo.value<QColor>());
        }
        const QVariant pioro = model_->index(r, 0).data(Qt::ForegroundRole);
        p.setPen(wybrany           ? palette().color(QPalette::HighlightedText)
                 : pioro.isValid() ? pioro.value<QColor>()
                                   : palette().color(QPalette::Text));
        for (int k = 0; k < model_->columnCount(); ++k) {
            const QRect komorka(naglowek_->sectionViewportPosition(k) + Margines, wiersz.top(),
                                naglowek_->sectionSize(k) - 2 * Margines, wysokosc_);
            // Only the cells the region to draw holds: the places and the time
            // behind of rows that moved are two strips far apart.
            if (!zdarzenie->region().intersects(komorka.adjusted(-Margines, 0, Margines, 0))) {
                continue;
            }
            const QModelIndex indeks = model_->index(r, k);
            rysujKomorke(p, komorka, indeks.data().toString(),
                         indeks.data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight);
        }
        if (wybrany && hasFocus()) {
            QStyleOptionFocusRect ramka;
            ramka.initFrom(this);
            ramka.rect = wiersz.adjusted(1, 0, -1, 0);
            ramka.backgroundColor = palette().color(QPalette::Highlight);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &ramka, &p, this);
        }
    }
}

void TabelaWierszy::resizeEvent(QResizeEvent* zdarzenie) {
    QAbstractScrollArea::resizeEvent(zdarzenie);
    const int wysokoscNaglowka = naglowek_->sizeHint().height();
    setViewportMargins(0, wysokoscNaglowka, 0, 0);
    const QRect v = viewport()->geometry();
    naglowek_->setGeometry(v.left(), v.top() - wysokoscNaglowka, v.width(), wysokoscNaglowka);
    ustawZakres();
}

void TabelaWierszy::scrollContentsBy(int, int dy) {
    viewport()->scroll(0, dy * wysokosc_);
}

void TabelaWierszy::keyPressEvent(QKeyEvent* zdarzenie) {
    const int r = wybrany_ >= 0 ? wybrany_ : wierszy();
    switch (zdarzenie->key()) {
    case Qt::Key_Up:
        wybierz(std::max(0, r - 1));
        break;
    case Qt::Key_Down:
        wybierz(wybrany_ < 0 ? wierszy() - 1 : r + 1);
        break;
    case Qt::Key_PageUp:
        wybierz(std::max(0, r - widocznych()));
        break;
    case Qt::Key_PageDown:
        wybierz(r + widocznych());
        break;
    case Qt::Key_Home:
        wybierz(0);
        break;
    case Qt::Key_End:
        wybierz(wierszy() - 1);
        break;
    default:
        QAbstractScrollArea::keyPressEvent(zdarzenie);
    }
}

void TabelaWierszy::mousePressEvent(QMouseEvent* zdarzenie) {
    wybierz(wierszPod(zdarzenie->position().toPoint()));
}

void TabelaWierszy::focusInEvent(QFocusEvent* zdarzenie) {
    QAbstractScrollArea::focusInEvent(zdarzenie);
    przemaluj(wybrany_);
}

void TabelaWierszy::focusOutEvent(QFocusEvent* zdarzenie) {
    QAbstractScrollArea::focusOutEvent(zdarzenie);
    przemaluj(wybrany_);
}

void TabelaWierszy::changeEvent(QEvent* zdarzenie) {
    QAbstractScrollArea::changeEvent(zdarzenie);
    if (zdarzenie->type() == QEvent::FontChange) {
        wysokosc_ = fontMetrics().height() + 6;
        przygotujCyfry();
        uklady_.clear();
        ustawZakres();
        viewport()->update();
    }
}

} // namespace czasomer::ui
