#include "lista_zapisow.h"

#include "core/lista.h"
#include "platform/pasek_przewijania.h"
#include "platform/platforma.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>

namespace czasomer::ui {

ListaZapisow::ListaZapisow(QWidget* rodzic) : QPlainTextEdit(rodzic) {
    setVerticalScrollBar(new PasekPrzewijania(Qt::Vertical, this));
    // The list is rebuilt by the program; an undo history of it would only grow.
    setUndoRedoEnabled(false);
    connect(this, &QPlainTextEdit::textChanged, this,
            [this] { zmienionaRecznie_ = zmienionaRecznie_ || !zmianaProgramu_; });
}

bool ListaZapisow::event(QEvent* zdarzenie) {
    if (zdarzenie->type() == QEvent::ShortcutOverride) {
        const auto* k = static_cast<QKeyEvent*>(zdarzenie);
        const QKeyCombination kombinacja = k->keyCombination();
        if (k->matches(QKeySequence::Undo) || k->matches(QKeySequence::Redo) ||
            kombinacja == (Qt::CTRL | Qt::Key_Y) ||
            kombinacja == (Qt::CTRL | Qt::SHIFT | Qt::Key_Z) ||
            kombinacja == (Qt::CTRL | Qt::Key_Delete)) {
            zdarzenie->ignore(); // left to the window's shortcuts
            return true;
        }
    }
    return QPlainTextEdit::event(zdarzenie);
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
    // The rows shown stay where only later rows changed.
    const bool zostaja = zmiana.rodzaj != R::Zastapione && !zmienionaRecznie_ &&
                         pokazaneOpcje_ == opcje && zmiana.od >= 1;
    zmien([&] {
        const std::int32_t od = zostaja ? zmiana.od : 0;
        const std::string wiersze = strCzasyZebrane(pomiar, opcje, u, od, "\n", true);
        QString tekst = zUtf8(wiersze);
        tekst.chop(1);
        if (!zostaja) {
            setPlainText(tekst);
            verticalScrollBar()->setValue(verticalScrollBar()->maximum());
            return;
        }
        if (zmiana.rodzaj == R::Zmienione) {
            usunOd(od);
        }
        if (!wiersze.empty()) {
            dopisz(tekst, od);
        } else {
            verticalScrollBar()->setValue(verticalScrollBar()->maximum());
        }
    });
    pokazaneOpcje_ = opcje;
}

// Removes the rows of record `od` (row od - 1) and after.
void ListaZapisow::usunOd(int od) {
    const QTextBlock wiersz = document()->findBlockByNumber(od - 1);
    if (!wiersz.isValid()) {
        return;
    }
    QTextCursor kursor(document());
    // With the line end before it, so that no empty line is left at the end.
    kursor.setPosition(std::max(0, wiersz.position() - 1));
    kursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    kursor.removeSelectedText();
}

// Each row is a line (a block) of the box, with no empty line after the last.
// The box on its own would lay out the cursor's line twice for its x position
// and repaint the row before the new ones as well, a third of a press's cost:
// the rows go in as one edit (where no cursor's x is worked out) while the
// layout's own repaint stays silent, and only the new rows are repainted.
void ListaZapisow::dopisz(const QString& wiersze, int od) {
    auto* uklad = document()->documentLayout();
    {
        const QSignalBlocker cisza(uklad);
        QTextCursor kursor(document());
        kursor.beginEditBlock();
        kursor.movePosition(QTextCursor::End);
        // Rows 1 to od - 1 are shown already.
        kursor.insertText(od > 1 && !document()->isEmpty() ? u'\n' + wiersze : wiersze);
        kursor.endEditBlock();
    }
    // The scroll bars follow the document's new height.
    emit uklad->documentSizeChanged(uklad->documentSize());
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    const QTextBlock pierwszy = document()->findBlockByNumber(od - 1);
    const int gora =
        static_cast<int>(blockBoundingGeometry(pierwszy).translated(contentOffset()).top());
    viewport()->update(0, gora, viewport()->width(), viewport()->height() - gora);
}

} // namespace czasomer::ui
