#include "lista_zapisow.h"

#include "core/lista.h"
#include "platform/pasek_przewijania.h"
#include "platform/platforma.h"

#include <QScrollBar>
#include <QTextCursor>

namespace czasomer::ui {

ListaZapisow::ListaZapisow(QWidget* rodzic) : QPlainTextEdit(rodzic) {
    setVerticalScrollBar(new PasekPrzewijania(Qt::Vertical, this));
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
    // Each row is a line (a block) of the box, with no empty line after the
    // last: so a row appended at the end repaints that row alone, where a
    // trailing line end would have the box repaint everything it shows.
    zmien([&] {
        const std::int32_t od = tylkoNowe ? zmiana.od : 0;
        const std::string wiersze = strCzasyZebrane(pomiar, opcje, u, od, "\n");
        QString tekst = zUtf8(wiersze);
        tekst.chop(1);
        if (!tylkoNowe) {
            setPlainText(tekst);
        } else if (!wiersze.empty()) {
            // Rows 1 to od - 1 are shown already.
            QTextCursor kursor(document());
            kursor.movePosition(QTextCursor::End);
            kursor.insertText(od > 1 ? u'\n' + tekst : tekst);
        }
    });
    pokazaneOpcje_ = opcje;
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

} // namespace czasomer::ui
