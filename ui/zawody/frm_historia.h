#pragma once

#include <QWidget>

#include <cstdint>
#include <vector>

class QLabel;
class QPushButton;
class QTableWidget;

namespace czasomer::ui {

class Dzialania;
class ModelPrzebiegu;

// "Historia": the events kept in the history, the newest first (date, name,
// how many competitors); one's results opened; one deleted, asked first, and
// the latest deleted put back while the program runs.
class FrmHistoria : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(FrmHistoria)

public:
    FrmHistoria(const ModelPrzebiegu& model, Dzialania& dzialania, QWidget* rodzic = nullptr);

    QTableWidget* tabela() const { return tabela_; }
    // The results of the event chosen, in a window of their own.
    QWidget* otworzWyniki();
    void usunWybrane();
    void przywroc();
    // The events read again.
    void odswiez();

private:
    std::int64_t wybrane() const;

    const ModelPrzebiegu& model_;
    Dzialania& dzialania_;
    QTableWidget* tabela_ = nullptr;
    QLabel* stan_ = nullptr;
    QPushButton* otworz_ = nullptr;
    QPushButton* usun_ = nullptr;
    QPushButton* przywroc_ = nullptr;
    std::vector<std::int64_t> id_; // by row
};

} // namespace czasomer::ui
