#pragma once

#include "przebieg/przebieg.h"

#include <QMessageBox>
#include <QObject>
#include <QPointer>

#include <deque>

namespace czasomer::ui {

// What the main window tells the user of the run besides its labels: each
// save's result, one message after another in the order they were asked
// for; a journal that cannot be written, at once, without taking the focus,
// and gone when writing works again; a global shortcut that could not be
// taken; a press refused on a full store.
class Komunikaty : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(Komunikaty)

public:
    // Listens to the run's save and journal wake-ups until it is destroyed.
    Komunikaty(Przebieg& przebieg, QWidget& okno);
    ~Komunikaty() override;

    void pokazWynikiZapisow();
    void pokazStanDziennika();
    // Once, at the start: the global shortcut could not be taken (`opis` says why).
    void powiedzOSkrocie(const QString& opis);
    void powiedzOPominieciu();

private:
    Przebieg& przebieg_;
    QWidget& okno_;
    std::deque<WykonanyZapis> doPokazania_;
    bool pokazujeWyniki_ = false;
    QPointer<QMessageBox> ostrzezenieDziennika_;
    bool ostrzezono_ = false;
};

} // namespace czasomer::ui
