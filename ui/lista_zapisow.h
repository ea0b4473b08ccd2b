#pragma once

#include "core/opcje.h"
#include "core/pomiar.h"
#include "core/ustawienia.h"

#include <QPlainTextEdit>

#include <cstdint>

namespace czasomer::ui {

// The record list box: shows the list text of the store and knows what it
// shows, so that a press appends one row instead of rebuilding the list. It
// is rebuilt whole after the columns changed or the user typed into it.
class ListaZapisow : public QPlainTextEdit {
    Q_OBJECT
    Q_DISABLE_COPY(ListaZapisow)

public:
    explicit ListaZapisow(QWidget* rodzic = nullptr);

    // Shows every record of the store with the given columns, scrolled to the end.
    void pokaz(const Pomiar& pomiar, const OpcjeZapisu& opcje, const UstawieniaRegionalne& u);
    void wyczysc();

private:
    // Changes the text as the program, not as the user typing.
    template <class Zmiana> void zmien(Zmiana&& zmiana);

    std::int32_t pokazaneRekordy_ = 0;
    OpcjeZapisu pokazaneOpcje_;
    bool zmienionaRecznie_ = false;
    bool zmianaProgramu_ = false;
};

} // namespace czasomer::ui
