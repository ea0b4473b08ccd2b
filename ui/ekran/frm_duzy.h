#pragma once

#include "core/wyswietlacz.h"
#include "core/zegar.h"
#include "model/model_przebiegu.h"

#include <QPointer>
#include <QWidget>

#include <QHash>
#include <QImage>
#include <QRegion>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class QMenu;
class QScreen;
class QTimer;

namespace czasomer::ui {

class Odliczanie;
class WidokStartu;

// "Duży wyświetlacz": the elapsed time as large as the window allows, below
// it the latest split with its differences from the split before and from
// the mean, and a target time's countdown. The digits dim while the run is
// stopped. Every way to press "Start / Zapis" works in it: Space, Enter,
// Alt+S, a click anywhere (each click of a double click too). F11 or the
// context menu toggles full screen; Esc leaves full screen, then closes.
// "Tryb startu" makes it the start line (WidokStartu), where F8 is
// "Spóźniony start".
class FrmDuzy : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(FrmDuzy)

public:
    // `glowne`: the main window, whose screen it goes back to when its own
    // screen is unplugged.
    explicit FrmDuzy(const ModelPrzebiegu& model, QWidget* glowne = nullptr);

    // The sounds' choices, offered in its own menu as in the main window's.
    void ustawDzwieki(QList<QAction*> dzwieki) { dzwieki_ = std::move(dzwieki); }
    // "Tryb startu": the start line over the readout while `tryb` is checked.
    void ustawTrybStartu(QAction* tryb, const Odliczanie& odliczanie);
    // What a late start recorded, or why not, in the start line.
    void pokazKomunikatStartu(const QString& tekst);
    // A text in the differences' line for a few seconds ("Rekord życiowy! …").
    void pokazNaChwile(const QString& tekst);
    static constexpr int KomunikatMs = 5000;
    // The start line while it is shown; nullptr otherwise.
    const WidokStartu* widokStartu() const;
    // Full screen on that screen.
    void pokazNaEkranie(QScreen* ekran);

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
    // F8 in the start line: the late start of the competitor due.
    void spoznionyStart(std::optional<czasomer::ZnacznikZdarzenia> znacznik);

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
    // Each character drawn once at the size and colour shown, then copied:
    // Qt draws text above 64 pixels from its outlines, every time anew, and
    // a readout on a projector is all such text.
    class Glify {
    public:
        // `tekst` from `lewo` along its baseline; each character as wide as
        // its own advance, a digit as wide as `cyfra` when that is given.
        // Drawn where `obszar` lies alone.
        void rysuj(QPainter& p, const QRegion& obszar, QPointF lewo, const QString& tekst,
                   const QFont& f, QColor kolor, qreal dpr, qreal cyfra = 0);
        // Where each character's glyph stands; an empty rectangle for a space.
        std::vector<QRect> miejsca(QPointF lewo, const QString& tekst, const QFont& f, QColor kolor,
                                   qreal dpr, qreal cyfra = 0);
        // The same laid over an image whose top left corner stands at `poczatek`.
        void naloz(QImage& cel, QPoint poczatek, QPointF lewo, const QString& tekst, const QFont& f,
                   QColor kolor, qreal dpr, qreal cyfra = 0);
        static qreal szerokosc(const QString& tekst, const QFontMetricsF& m, qreal cyfra = 0);

    private:
        struct Glif {
            QImage obraz;
            QPointF przesuniecie; // of its top left corner from the baseline's point
        };
        const Glif& glif(QChar c, const QFont& f, QColor kolor, qreal dpr);
        template <class Co>
        void kazdy(QPointF lewo, const QString& tekst, const QFont& f, QColor kolor, qreal dpr,
                   qreal cyfra, Co&& co);
        QHash<QString, Glif> glify_;
    };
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
    // A line below the time: the split, the differences, the target.
    struct Linia {
        QRect gdzie;
        QString tekst;
        int wielkosc = 0;
        bool gruby = false;
    };
    std::array<Linia, 3> linie() const;
    QPointF poczatekLinii(const Linia& l, const QFont& f) const;
    void rysujLinie(QPainter& p, const QRegion& obszar, const Linia& l) const;
    QRect obszarNapisu(const QRect& gdzie, const QString& tekst, int wielkosc, bool gruby) const;
    QRectF polozenieNapisu(const QRect& gdzie, const QString& tekst, const QFont& f) const;
    // Only the pixels that differ between what was shown and what is are
    // drawn again: a line's, a digit's.
    void odswiezLinie(const Linia& przed, const Linia& teraz);
    void odswiezCyfry(const QString& przed, const QString& teraz);
    void pelnyEkran();
    void przeniesNa(QScreen* ekran);
    void ekranOdlaczony(QScreen* ekran);
    void ogloszDostepne();
    std::vector<QRectF> komorki(const QString& tekst) const;
    void rysujCzas(class QPainter& p, const QString& tekst, const QRegion& obszar) const;

    const ModelPrzebiegu& model_;
    QPointer<QWidget> glowne_;
    QList<QAction*> dzwieki_;
    QPointer<QAction> trybStartu_;
    WidokStartu* widokStartu_ = nullptr;
    const UstawieniaRegionalne& ustawienia_;
    // What the window shows now, kept to repaint only what a change alters.
    QString pokazanyCzas_;
    StanCelu pokazanyCel_;
    bool pokazanyTrwa_ = false;
    QString zapis_;
    QString roznice_;
    QString komunikat_; // shown in place of the differences while its timer runs
    QTimer* koniecKomunikatu_ = nullptr;
    QString wartoscDostepna_;
    QString nazwaDostepna_;
    Uklad uklad_;
    mutable Glify glify_;
    // The pixels that differ when a digit of the time changes, by its place
    // and the two digits: found once for the layout.
    QHash<QString, QRegion> roznicaCyfr_;
};

// "Pokaż na ekranie": every screen by its number, name and size, the one
// that `obecny` is on ticked; choosing one calls `wybrany` with it.
void menuEkranow(QMenu& menu, const QScreen* obecny, const std::function<void(QScreen*)>& wybrany);

} // namespace czasomer::ui
