#pragma once

#include "core/opcje.h"
#include "core/pomiar.h"
#include "core/ustawienia.h"
#include "przebieg/przebieg.h"

#include <QPlainTextEdit>

namespace czasomer::ui {

// The record list box: follows the changes of the run, appending the rows of
// new records and rebuilding the list when more than that changed, when the
// columns are not those it shows or when the user typed into it.
class ListaZapisow : public QPlainTextEdit {
    Q_OBJECT
    Q_DISABLE_COPY(ListaZapisow)

public:
    explicit ListaZapisow(QWidget* rodzic = nullptr);

    // Shows the store after `zmiana`, scrolled to the end. New columns show
    // only with the next change of the records.
    void pokaz(const Pomiar& pomiar, const OpcjeZapisu& opcje, const UstawieniaRegionalne& u,
               const Zmiana& zmiana);

protected:
    // Ctrl+Z, Ctrl+Y and Ctrl+Delete act on the records, also from the list:
    // its own typing is not worth an undo of its own.
    bool event(QEvent* zdarzenie) override;

private:
    // Changes the text as the program, not as the user typing.
    template <class Akcja> void zmien(Akcja&& akcja);
    // Appends the rows from record `od` on to those shown.
    void dopisz(const QString& wiersze, int od);
    void usunOd(int od);

    OpcjeZapisu pokazaneOpcje_;
    bool zmienionaRecznie_ = false;
    bool zmianaProgramu_ = false;
};

} // namespace czasomer::ui
