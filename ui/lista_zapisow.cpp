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

template <class Zmiana> void ListaZapisow::zmien(Zmiana&& zmiana) {
    zmianaProgramu_ = true;
    zmiana();
    zmianaProgramu_ = false;
    zmienionaRecznie_ = false;
}

void ListaZapisow::pokaz(const Pomiar& pomiar, const OpcjeZapisu& opcje,
                         const UstawieniaRegionalne& u) {
    const std::int32_t ilosc = pomiar.IloscCzasow();
    const bool tylkoNowy =
        !zmienionaRecznie_ && pokazaneOpcje_ == opcje && pokazaneRekordy_ == ilosc - 1;
    zmien([&] {
        if (tylkoNowy) {
            const std::string wiersz = strCzasyZebrane(pomiar, opcje, u, ilosc - 1, "\n");
            if (!wiersz.empty()) {
                QTextCursor kursor(document());
                kursor.movePosition(QTextCursor::End);
                kursor.insertText(zUtf8(wiersz));
            }
        } else {
            setPlainText(zUtf8(strCzasyZebrane(pomiar, opcje, u, 0, "\n")));
        }
    });
    pokazaneRekordy_ = ilosc;
    pokazaneOpcje_ = opcje;
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void ListaZapisow::wyczysc() {
    zmien([this] { clear(); });
    pokazaneRekordy_ = 0;
}

} // namespace czasomer::ui
