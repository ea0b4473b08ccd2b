#pragma once

#include <QAbstractScrollArea>
#include <QHash>
#include <QList>
#include <QTextLayout>

#include <QRawFont>
#include <memory>

class QAbstractItemModel;
class QHeaderView;
class QPainter;

namespace czasomer::ui {

class PasekPrzewijania;

// A table of rows of one height under a header: the finish's records, the
// newest at the bottom, and the results. It follows its model row by row: a
// row appended while the end is in sight scrolls the rows in sight up by its
// height and draws that row alone, a row changed is drawn again alone, so
// that a press costs the same at the 20th record as at the 5,000th. A cell
// is drawn as its model aligns it, left or right. One row is chosen at a
// time (a click, the arrows, Page Up and Down, Home, End).
class TabelaWierszy : public QAbstractScrollArea {
    Q_OBJECT
    Q_DISABLE_COPY(TabelaWierszy)

public:
    explicit TabelaWierszy(QWidget* rodzic = nullptr);

    // The model is the caller's and outlives the table.
    void ustawModel(QAbstractItemModel* model);
    QAbstractItemModel* model() const { return model_; }
    QHeaderView* naglowek() const { return naglowek_; }

    // The row chosen, -1 for none.
    int wybrany() const { return wybrany_; }
    // Chooses row r (-1: none) and brings it in sight.
    void wybierz(int r);
    // No row chosen, and the last in sight.
    void doKonca();
    // Where row r is in the viewport, whether in sight or not.
    QRect prostokatWiersza(int r) const;
    // Row z's content moved to row na, the rows between one row nearer z:
    // their pixels are moved, not drawn again, and row na is drawn. The
    // model tells the cells that changed besides with dataChanged.
    void przesun(int z, int na);
    // The row at a point of the viewport; -1 for none.
    int wierszPod(const QPoint& punkt) const;
    // Whether the end stays in sight when scrolled to it (the default), and
    // a new model shows its end; else its beginning.
    void ustawSledzenieKonca(bool sledz);
    int wysokoscWiersza() const { return wysokosc_; }
    // The row's cells joined, as a screen reader has it.
    QString tekstWiersza(int r) const;

signals:
    // The row chosen changed (-1: none).
    void wybrano(int r);

protected:
    bool viewportEvent(QEvent* zdarzenie) override;
    void paintEvent(QPaintEvent* zdarzenie) override;
    void resizeEvent(QResizeEvent* zdarzenie) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* zdarzenie) override;
    void mousePressEvent(QMouseEvent* zdarzenie) override;
    void focusInEvent(QFocusEvent* zdarzenie) override;
    void focusOutEvent(QFocusEvent* zdarzenie) override;
    void changeEvent(QEvent* zdarzenie) override;

private:
    int wierszy() const;
    int widocznych() const;
    // The scroll bar's range for the rows; the end stays in sight if it was.
    void ustawZakres();
    void wstawione(int od, int doWiersza);
    void zmienione(int od, int doWiersza, int kolumna, int doKolumny);
    void odNowa();
    void przemaluj(int r);
    // Tells a screen reader the table's value: row r's text.
    void powiedz(int r);
    void rysujKomorke(QPainter& p, const QRect& komorka, const QString& tekst, bool doPrawej) const;

    QAbstractItemModel* model_ = nullptr;
    QHeaderView* naglowek_ = nullptr;
    PasekPrzewijania* pasek_ = nullptr;
    int wysokosc_ = 0;
    // The glyphs of the characters of times and numbers, and their advances:
    // such a cell is drawn without laying its text out.
    void przygotujCyfry();
    bool rysujCyfry(QPainter& p, const QRect& komorka, const QString& tekst, bool doPrawej) const;
    QRawFont cyfry_;
    QList<quint32> glifyCyfr_;
    QList<QPointF> przesunieciaCyfr_;
    // Cells' texts laid out, by their text; emptied when full or the font changes.
    static constexpr qsizetype NajwiecejUkladow = 512;
    mutable QHash<QString, std::shared_ptr<QTextLayout>> uklady_;
    int wybrany_ = -1;
    bool sledzKoniec_ = true;
};

} // namespace czasomer::ui
