#pragma once

#include "model/model_przebiegu.h"
#include "model/odliczanie.h"

#include <QElapsedTimer>
#include <QWidget>

namespace czasomer::ui {

// The big readout as the start line ("Tryb startu"): who starts next, with
// their number, in large type; the countdown to their start below; who comes
// after them; and a line for what a late start recorded, or the start
// planned. Amber through the last five seconds, green through the start's.
// It takes no input: the readout under it takes every key and click.
class WidokStartu : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(WidokStartu)

public:
    // How long a message stays in its line.
    static constexpr int KomunikatMs = 6000;

    WidokStartu(const ModelPrzebiegu& model, const Odliczanie& odliczanie, QWidget* rodzic);

    void pokazKomunikat(const QString& tekst);

    // What it shows, as text.
    QString starter() const { return starter_; }
    QString odliczanie() const { return odliczanieTekst_; }
    QString potem() const { return potem_; }
    QString informacja() const;
    QColor tlo() const;

protected:
    void paintEvent(QPaintEvent* zdarzenie) override;

private:
    void pokaz();
    QString tekstZawodnika(std::optional<std::size_t> i) const;

    const ModelPrzebiegu& model_;
    const Odliczanie& odliczanie_;
    QString starter_;
    QString odliczanieTekst_;
    QString potem_;
    QString planowany_;
    QString komunikat_;
    QElapsedTimer odKomunikatu_;
};

} // namespace czasomer::ui
