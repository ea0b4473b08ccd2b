#include "lista_zapisow.h"

#include "core/lista.h"
#include "platform/platforma.h"

#include <QScrollBar>
#include <QTextCursor>

namespace czasomer::ui {

ListaZapisow::ListaZapisow(QWidget* rodzic) : QPlainTextEdit(rodzic) {
    // The list is rebuilt by the program; an undo history of it would only grow.
    setUndoRedoEnabled(false);
    connect(this, &QPlainTextEdit::textChanged, this,
            [this] { zmienionaRecznie_ = zmienionaRecznie_ || !zmianaProgramu_; });
}

template <class Akcja> void ListaZapisow::zmien(Akcja&& akcja) {
    zmianaProgramu_ = true;
    akcja();
    zmianaProgramu_ = false;
    zmienionaRecznie_ = false;
}

void ListaZapisow::pokaz(const Pomiar& pomiar, const OpcjeZapisu& opcje,
                         const UstawieniaRegionalne& u, const Zmiana& zmiana) {
    using R = Zmiana::Rodzaj;
    if (zmiana.rodzaj != R::Dopisane && zmiana.rodzaj != R::Zmienione &&
        zmiana.rodzaj != R::Zastapione) {
        return;
    }
    const bool tylkoNowe =
        zmiana.rodzaj == R::Dopisane && !zmienionaRecznie_ && pokazaneOpcje_ == opcje;
    zmien([&] {
        if (tylkoNowe) {
            const std::string wiersze = strCzasyZebrane(pomiar, opcje, u, zmiana.od, "\n");
            if (!wiersze.empty()) {
                QTextCursor kursor(document());
                kursor.movePosition(QTextCursor::End);
                kursor.insertText(zUtf8(wiersze));
            }
        } else {
            setPlainText(zUtf8(strCzasyZebrane(pomiar, opcje, u, 0, "\n")));
        }
    });
    pokazaneOpcje_ = opcje;
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

} // namespace czasomer::ui
