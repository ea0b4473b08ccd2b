#pragma once

#include "model/model_przebiegu.h"

#include <QWidget>

#include <cstddef>
#include <utility>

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
    explicit FrmWykres(const ModelPrzebiegu& model, QWidget* rodzic = nullptr);

protected:
    void resizeEvent(QResizeEvent* zdarzenie) override;

private:
    class Pole;
    class Os;
    class Podsumowanie;
    // What the bars showed after the latest change: a split appended that
    // changes none of it but the count and the mean only adds its bar.
    struct Narysowane {
        std::pair<std::size_t, std::size_t> znaczone;
        double krok = 0;
        double gora = 0;
        int dol = 0;
        int miejsce = 0;
        int ySredniej = 0;
    };
    // Follows a change of the records.
    void pokaz(const ZmianaZapisow& zmiana);
    void pokazPodsumowanie();
    void ustawZakres();
    void rysujOdNowa();
    Narysowane narysowane() const;

    const ModelPrzebiegu& model_;
    Narysowane narysowane_;
    Pole* pole_ = nullptr;
    Os* os_ = nullptr;
    QScrollBar* przewijanie_ = nullptr;
    Podsumowanie* podsumowanie_ = nullptr;
};

} // namespace czasomer::ui
