#pragma once

#include "core/ustawienia.h"
#include "historia/baza_historii.h"

#include <QWidget>

#include <vector>

class QPainter;
class QTableWidget;

namespace czasomer::ui {

// The times of a competitor's events as a small chart: each time a point,
// by date from left to right, the faster higher, joined by a line; the
// events without a time left out.
class WykresPostepow : public QWidget {
    Q_OBJECT

public:
    explicit WykresPostepow(std::vector<historia::WpisZawodnika> wpisy, QWidget* rodzic = nullptr);
    // The points drawn, in the widget's coordinates.
    std::vector<QPointF> punkty() const { return punkty(wpisy_, QRectF(rect())); }
    // The same in any rectangle, and the chart drawn there (a page of a PDF too).
    static std::vector<QPointF> punkty(const std::vector<historia::WpisZawodnika>& wpisy,
                                       const QRectF& gdzie);
    static void rysuj(QPainter& p, const QRectF& gdzie,
                      const std::vector<historia::WpisZawodnika>& wpisy, const QPalette& paleta);
    QSize sizeHint() const override { return {420, 160}; }

protected:
    void paintEvent(QPaintEvent* zdarzenie) override;

private:
    std::vector<historia::WpisZawodnika> wpisy_;
};

// A progress card, a page of "Karty postępów (PDF)": the competitor's name
// and category, every event of theirs (date, name, time, place), and the
// chart of their times.
void rysujKartePostepow(QPainter& p, const QRectF& strona, const QString& nazwisko,
                        const QString& kategoria, const std::vector<historia::WpisZawodnika>& wpisy,
                        const UstawieniaRegionalne& u);

// "Historia zawodnika": every event of one competitor's (date, name, time,
// place) and the chart of their times.
class FrmZawodnika : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(FrmZawodnika)

public:
    FrmZawodnika(const QString& nazwisko, std::vector<historia::WpisZawodnika> wpisy,
                 const UstawieniaRegionalne& u, QWidget* rodzic = nullptr);

    QTableWidget* tabela() const { return tabela_; }
    WykresPostepow* wykres() const { return wykres_; }

private:
    QTableWidget* tabela_ = nullptr;
    WykresPostepow* wykres_ = nullptr;
};

} // namespace czasomer::ui
