#pragma once

#include "core/opcje.h"
#include "core/pomiar.h"
#include "core/ustawienia.h"
#include "model/model_przebiegu.h"
#include "okno/linie_wierszy.h"

#include <QAbstractScrollArea>
#include <QPlainTextEdit>
#include <QPointer>

#include <cstdint>
#include <memory>
#include <vector>

class QMenu;
class QTextLayout;

namespace czasomer::ui {

class DostepnaLista;
class PasekPrzewijania;

// The record list box. It draws only the rows in sight, each made from its
// record when drawn, so that a press or a change of every record costs what
// the rows on the screen cost, not what the whole store does. A row wraps at
// the box's width; rows are chosen whole (click, Shift, Ctrl+A) and copied
// with Ctrl+C. Typing into the list turns it into an editor of its whole text,
// which the next change of the records replaces.
class ListaZapisow : public QAbstractScrollArea {
    Q_OBJECT
    Q_DISABLE_COPY(ListaZapisow)

public:
    explicit ListaZapisow(QWidget* rodzic = nullptr);
    ~ListaZapisow() override;

    // Shows the store after `zmiana`, scrolled to the end. New columns show
    // only with the next change of the records. The model's store is read
    // whenever a row is drawn: it outlives the list.
    void pokaz(const ModelPrzebiegu& model, const ZmianaZapisow& zmiana);

    // What the box holds: its rows joined by line ends, or the text typed.
    QString tekst() const;
    int iloscWierszy() const;
    // Row r shows record r + 1: the first start press is not listed.
    QString wiersz(int r) const;
    // The row at the cursor (in the text being typed, its line), -1 while
    // the list has none.
    int wierszKursora() const;
    void ustawKursor(int r, bool rozszerz = false);
    // The rows chosen, as a range [od, do]; od > do when none is.
    std::pair<int, int> zaznaczenie() const;
    // Where row r is in the viewport, whether in sight or not.
    QRect prostokatWiersza(int r) const;
    // The editor of the text typed, while the user types.
    QPlainTextEdit* edytor() const { return edytor_; }
    void kopiuj() const;
    // The list's own menu: copy, choose all.
    QMenu* menuKontekstowe();
    void zaznaczWszystko();

protected:
    bool eventFilter(QObject* obiekt, QEvent* zdarzenie) override;
    void paintEvent(QPaintEvent* zdarzenie) override;
    void resizeEvent(QResizeEvent* zdarzenie) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* zdarzenie) override;
    void inputMethodEvent(QInputMethodEvent* zdarzenie) override;
    void mousePressEvent(QMouseEvent* zdarzenie) override;
    void mouseMoveEvent(QMouseEvent* zdarzenie) override;
    void mouseReleaseEvent(QMouseEvent* zdarzenie) override;
    void contextMenuEvent(QContextMenuEvent* zdarzenie) override;
    void focusInEvent(QFocusEvent* zdarzenie) override;
    void focusOutEvent(QFocusEvent* zdarzenie) override;
    void changeEvent(QEvent* zdarzenie) override;

private:
    static constexpr int Margines = 4;

    // The focus frame, round a row or, with no cursor's row, round the rows' place.
    void ramkaFokusu(QPainter& p, const QRect& prostokat, bool wybrany) const;
    int wysokoscLinii() const;
    int szerokoscTekstu() const;
    int liniiWidac() const;
    void uloz(QTextLayout& uklad, int r) const;
    const QTextLayout& ulozony(int r);
    // Lines of row r, laid out once and then remembered.
    int linie(int r);
    int zapamietaj(int r, int linii);
    int wierszW(QPoint punkt) const;
    // Whether rows [od, doWiersza), laid out anew, take the lines they took.
    bool tyleSamoLinii(int od, int doWiersza);
    void zapomnijOd(int r);
    void ustawZakres();
    void pokazWiersz(int r);
    void przemalujWiersze(int od, int doWiersza);
    void przemalujOd(int od);
    void zacznijEdycje();
    void zakonczEdycje();
    // The text and where each row starts in it, worked out once for each
    // change; where row r starts, and the row of character `znak`.
    const QString& tekstZPoczatkami() const;
    int poczatekWiersza(int r) const;
    int wierszZnaku(int znak) const;

    PasekPrzewijania* pasek_ = nullptr;
    const Pomiar* pomiar_ = nullptr;
    OpcjeZapisu opcje_;
    UstawieniaRegionalne u_;
    int ilosc_ = 0;
    LinieWierszy linie_;
    std::unique_ptr<QTextLayout> ostatniUklad_;
    int ostatniWiersz_ = -1;
    int wersjaUkladu_ = -1;
    int kursor_ = -1;
    int kotwica_ = -1;
    bool ciagniecie_ = false;
    QPointer<QPlainTextEdit> edytor_;
    // Changes with the text; the start of each row is worked out once for it.
    int wersja_ = 0;
    mutable int wersjaPoczatkow_ = -1;
    mutable QString tekstDostepu_;
    mutable std::vector<int> poczatki_;
    friend class DostepnaLista;
};

} // namespace czasomer::ui
