#pragma once

#include "core/wyswietlacz.h"
#include "core/zegar.h"
#include "model_przebiegu.h"

#include <QWidget>

#include <optional>
#include <vector>

namespace czasomer::ui {

// "Duży wyświetlacz": the elapsed time as large as the window allows, below
// it the latest split with its differences from the split before and from
// the mean, and a target time's countdown. The digits dim while the run is
// stopped. Every way to press "Start / Zapis" works in it: Space, Enter,
// Alt+S, a click anywhere (each click of a double click too). F11 or the
// context menu toggles full screen; Esc leaves full screen, then closes.
class FrmDuzy : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(FrmDuzy)

public:
    explicit FrmDuzy(const ModelPrzebiegu& model, QWidget* rodzic = nullptr);

    // What it shows, as text.
    QString czas() const;
    QString zapis() const { return zapis_; }
    QString roznice() const { return roznice_; }
    const StanCelu& cel() const { return pokazanyCel_; }
    bool trwa() const { return model_.trwa(); }
    QColor tlo() const;
    QColor kolorCyfr() const;
    QColor kolorTekstu() const;
    // The texts a screen reader gets: set at each change of the records and
    // at a stop, not at every tick.
    QString nazwaDostepna() const;
    QString wartoscDostepna() const { return wartoscDostepna_; }

signals:
    void nacisniety(std::optional<czasomer::ZnacznikZdarzenia> znacznik);
    // "Czas docelowy…" from its own menu.
    void celWybierany();

protected:
    void paintEvent(QPaintEvent* zdarzenie) override;
    void resizeEvent(QResizeEvent* zdarzenie) override;
    void keyPressEvent(QKeyEvent* zdarzenie) override;
    // Also the second click of a double click (QWidget's own double-click
    // handler passes it here): two finishers clicked in quick succession are
    // two splits.
    void mousePressEvent(QMouseEvent* zdarzenie) override;
    void contextMenuEvent(QContextMenuEvent* zdarzenie) override;
    void changeEvent(QEvent* zdarzenie) override;

private:
    struct Uklad {
        QRect czas, zapis, roznice, cel;
        int wielkoscCzasu = 0;
        int wielkoscOpisu = 0; // what the height allows each line below the time
        // Each line's longest text in a long run, the size at which it fits
        // (at most wielkoscOpisu), and the size the line has: that one, or
        // less for a text longer still.
        struct Linia {
            QString najdluzszy;
            int wielkoscNajdluzszego = 0;
            int wielkosc = 0;
        };
        Linia liniaZapisu, liniaRoznic, liniaCelu;
        // The time's font and the width of its widest digit, at that size.
        QFont czcionkaCzasu;
        qreal cyfra = 0;
    };
    // Follows the records and the run's state; the elapsed time, a repaint
    // only when the tenth shown changes; the target.
    void pokazZapisy();
    void pokazCzas();
    void pokazCel();
    void ulozPonownie();
    // The lines' sizes for the texts shown now: measured only for a text
    // longer than its line's longest.
    void dopasujOpisy();
    void pelnyEkran();
    void ogloszDostepne();
    std::vector<QRectF> komorki(const QString& tekst) const;
    void rysujCzas(class QPainter& p, const QString& tekst, const QRect& obszar) const;

    const ModelPrzebiegu& model_;
    const UstawieniaRegionalne& ustawienia_;
    // What the window shows now, kept to repaint only what a change alters.
    QString pokazanyCzas_;
    StanCelu pokazanyCel_;
    QString zapis_;
    QString roznice_;
    QString wartoscDostepna_;
    QString nazwaDostepna_;
    Uklad uklad_;
};

} // namespace czasomer::ui
