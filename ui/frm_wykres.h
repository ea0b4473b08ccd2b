#pragma once

#include "core/pomiar.h"
#include "core/statystyka.h"
#include "core/ustawienia.h"
#include "przebieg/przebieg.h"

#include <QWidget>

class QScrollBar;

namespace czasomer::ui {

// "Wykres międzyczasów": one bar per split, the newest at the right, the mean
// as a line, the fastest and the slowest split marked, and below them the
// count, the fastest, the slowest, the mean, the median and the standard
// deviation. It follows every press while it is open; only the bars in view
// are drawn, in the colours of the desktop's palette.
class FrmWykres : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(FrmWykres)

public:
    explicit FrmWykres(UstawieniaRegionalne ustawienia, QWidget* rodzic = nullptr);

    // Follows a change of the run's store.
    void pokaz(const Pomiar& pomiar, const Zmiana& zmiana);
    const StatystykaMiedzyczasow& statystyka() const { return statystyka_; }

protected:
    void resizeEvent(QResizeEvent* zdarzenie) override;

private:
    class Pole;
    class Os;
    class Podsumowanie;
    void ustawZakres();
    void rysujOdNowa();

    UstawieniaRegionalne ustawienia_;
    StatystykaMiedzyczasow statystyka_;
    Pole* pole_ = nullptr;
    Os* os_ = nullptr;
    QScrollBar* przewijanie_ = nullptr;
    Podsumowanie* podsumowanie_ = nullptr;
};

} // namespace czasomer::ui
