#include "lista_zapisow.h"

#include "core/lista.h"
#include "platform/pasek_przewijania.h"
#include "platform/platforma.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>

namespace czasomer::ui {

ListaZapisow::ListaZapisow(QWidget* rodzic) : QAbstractScrollArea(rodzic) {
    static const bool zarejestrowana =
        (QAccessible::installFactory(dostepDo<ListaZapisow, DostepnaLista>), true);
    (void)zarejestrowana;
    pasek_ = PasekPrzewijania::dlaListy(*this);
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setCursor(Qt::IBeamCursor);
    ustawZakres();
}

ListaZapisow::~ListaZapisow() = default;

// --- What the list shows ---------------------------------------------------

void ListaZapisow::pokaz(const ModelPrzebiegu& model, const ZmianaZapisow& zmiana) {
    const Pomiar& pomiar = model.pomiar();
    const OpcjeZapisu& opcje = model.opcje();
    // The text as a screen reader last had it; the rows are read from the
    // store, which has changed already.
    const bool dostep = QAccessible::isActive();
    const QString przed = !dostep                       ? QString()
                          : edytor_                     ? edytor_->toPlainText()
                          : wersjaPoczatkow_ == wersja_ ? tekstDostepu_
                                                        : QString();
    zakonczEdycje(); // what was typed goes with the next change
    const int bylo = ilosc_;
    // The rows before the first changed one stay where only later rows changed.
    const bool wszystko = zmiana.nowe || zmiana.od < 1 || pomiar_ != &pomiar || !(opcje_ == opcje);
    pomiar_ = &pomiar;
    opcje_ = opcje;
    u_ = model.ustawienia();
    ilosc_ = std::max(0, pomiar.IloscCzasow() - 1);
    const int od = wszystko ? 0 : std::min(zmiana.od - 1, std::min(bylo, ilosc_));
    // Rows changed in place, each on as many lines as before (a number given,
    // a note of the same length): those rows alone are drawn again.
    const int doWiersza = std::min(ilosc_, zmiana.od - 1 + zmiana.ile);
    const bool wMiejscu = !wszystko && !zmiana.dopisane && zmiana.ile > 0 && ilosc_ == bylo &&
                          tyleSamoLinii(od, doWiersza);
    if (!wMiejscu) {
        zapomnijOd(od);
    }
    kursor_ = zmiana.nowe ? -1 : std::min(kursor_, ilosc_ - 1);
    if (kotwica_ >= ilosc_ || kursor_ < 0) {
        kotwica_ = -1;
    }
    {
        PasekPrzewijania::Naraz naraz(*pasek_);
        if (!wMiejscu) {
            ustawZakres();
        }
        pasek_->setValue(pasek_->maximum());
    }
    if (wMiejscu) {
        przemalujWiersze(od, doWiersza);
    } else {
        przemalujOd(od);
    }

    if (const QString po = dostep ? tekstZPoczatkami() : QString(); po != przed) {
        const int poczatek = od == 0 ? 0 : poczatekWiersza(od) - (od == bylo ? 1 : 0);
        if (zmiana.dopisane && od == bylo) {
            QAccessibleTextInsertEvent wstawienie(this, poczatek, po.mid(poczatek));
            QAccessible::updateAccessibility(&wstawienie);
        } else {
            QAccessibleTextUpdateEvent zmianaTekstu(this, poczatek, przed.mid(poczatek),
                                                    po.mid(poczatek));
            QAccessible::updateAccessibility(&zmianaTekstu);
        }
    }
}

QString ListaZapisow::wiersz(int r) const {
    if (pomiar_ == nullptr || r < 0 || r >= ilosc_) {
        return {};
    }
    return zUtf8(strWierszZapisu(*pomiar_, opcje_, u_, r + 1));
}

QString ListaZapisow::tekst() const {
    if (edytor_) {
        return edytor_->toPlainText();
    }
    if (pomiar_ == nullptr) {
        return {};
    }
    QString t = zUtf8(strCzasyZebrane(*pomiar_, opcje_, u_, 0, "\n", true));
    t.chop(1); // no line end after the last row
    return t;
}

const QString& ListaZapisow::tekstZPoczatkami() const {
    if (wersjaPoczatkow_ != wersja_ || edytor_) {
        tekstDostepu_ = tekst();
        poczatki_.assign(1, 0);
        for (int i = 0; i < tekstDostepu_.size(); ++i) {
            if (tekstDostepu_[i] == u'\n') {
                poczatki_.push_back(i + 1);
            }
        }
        poczatki_.push_back(int(tekstDostepu_.size()) + 1);
        wersjaPoczatkow_ = edytor_ ? -1 : wersja_;
    }
    return tekstDostepu_;
}

int ListaZapisow::poczatekWiersza(int r) const {
    tekstZPoczatkami();
    return poczatki_[std::size_t(std::clamp(r, 0, int(poczatki_.size()) - 1))];
}

int ListaZapisow::wierszZnaku(int znak) const {
    tekstZPoczatkami();
    const auto za = std::upper_bound(poczatki_.begin(), poczatki_.end(), znak);
    return std::clamp(int(za - poczatki_.begin()) - 1, 0, std::max(0, iloscWierszy() - 1));
}

int ListaZapisow::iloscWierszy() const {
    return edytor_ ? edytor_->document()->blockCount() : ilosc_;
}

// --- Rows and lines --------------------------------------------------------

int ListaZapisow::wysokoscLinii() const {
    return std::max(1, fontMetrics().height());
}

int ListaZapisow::szerokoscTekstu() const {
    return std::max(1, viewport()->width() - 2 * Margines);
}

int ListaZapisow::liniiWidac() const {
    return std::max(1, (viewport()->height() - Margines) / wysokoscLinii());
}

void ListaZapisow::uloz(QTextLayout& uklad, int r) const {
    uklad.setText(wiersz(r));
    uklad.setFont(font());
    QTextOption opcja;
    opcja.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    uklad.setTextOption(opcja);
    uklad.setCacheEnabled(true);
    const int wysokosc = wysokoscLinii();
    int y = 0;
    uklad.beginLayout();
    for (QTextLine linia = uklad.createLine(); linia.isValid(); linia = uklad.createLine()) {
        linia.setLineWidth(szerokoscTekstu());
        linia.setPosition(QPointF(0, y));
        y += wysokosc;
    }
    uklad.endLayout();
}

int ListaZapisow::zapamietaj(int r, int linii) {
    const int n = std::clamp(linii, 1, 255);
    linie_.ustaw(r, n);
    return n;
}

// The layout of the row laid out last is kept: a new row is laid out to
// find its lines and then drawn.
const QTextLayout& ListaZapisow::ulozony(int r) {
    if (!ostatniUklad_ || ostatniWiersz_ != r || wersjaUkladu_ != wersja_) {
        ostatniUklad_ = std::make_unique<QTextLayout>();
        uloz(*ostatniUklad_, r);
        ostatniWiersz_ = r;
        wersjaUkladu_ = wersja_;
    }
    return *ostatniUklad_;
}

int ListaZapisow::linie(int r) {
    if (const int n = linie_.linie(r); n != 0) {
        return n;
    }
    return zapamietaj(r, ulozony(r).lineCount());
}

int ListaZapisow::wierszW(QPoint punkt) const {
    if (ilosc_ == 0) {
        return -1;
    }
    const int y = punkt.y() - Margines;
    const int linia = verticalScrollBar()->value() + (y < 0 ? -1 : y / wysokoscLinii());
    return std::clamp(linie_.wierszNaLinii(std::max(0, linia)).first, 0, ilosc_ - 1);
}

QRect ListaZapisow::prostokatWiersza(int r) const {
    const int wysokosc = wysokoscLinii();
    const int y = Margines + (linie_.liniaWiersza(r) - verticalScrollBar()->value()) * wysokosc;
    const int n = r >= 0 && r < ilosc_ ? std::max(1, linie_.linie(r)) : 1;
    return {0, y, viewport()->width(), n * wysokosc};
}

bool ListaZapisow::tyleSamoLinii(int od, int doWiersza) {
    ++wersja_; // the row laid out last may be one of them
    for (int r = od; r < doWiersza; ++r) {
        const int bylo = linie_.linie(r); // 0: not laid out, taken for one
        if (bylo != 0 && ulozony(r).lineCount() != bylo) {
            return false;
        }
    }
    return true;
}

void ListaZapisow::zapomnijOd(int r) {
    linie_.zmienIlosc(ilosc_, r);
    ++wersja_;
}

// The rows at the end are laid out, so that the last one shows whole when
// the list is scrolled to its end.
void ListaZapisow::ustawZakres() {
    const int widac = liniiWidac();
    for (int r = ilosc_ - 1, l = 0; r >= 0 && l < widac; --r) {
        l += linie(r);
    }
    QScrollBar* pasek = verticalScrollBar();
    const int bylo = pasek->value();
    {
        // The scroll bar always shows, so a new range has nothing to lay out:
        // the relayout that the scroll area asks for at every range signal,
        // through the event loop, would come with every row. A resize lays it
        // out all the same.
        const QSignalBlocker bezSygnalow(pasek);
        pasek->setPageStep(widac);
        pasek->setSingleStep(1);
        pasek->setRange(0, std::max(0, linie_.razem() - widac));
    }
    // A shorter range moved the view up without a word: drawn afresh.
    if (pasek->value() != bylo) {
        viewport()->update();
    }
}

void ListaZapisow::pokazWiersz(int r) {
    const int pierwsza = linie_.liniaWiersza(r);
    const int n = linie(r);
    QScrollBar* pasek = verticalScrollBar();
    if (pierwsza < pasek->value()) {
        pasek->setValue(pierwsza);
    } else if (pierwsza + n > pasek->value() + liniiWidac()) {
        pasek->setValue(pierwsza + n - liniiWidac());
    }
}

// Repaints the rows from row od on and the empty space below them.
void ListaZapisow::przemalujOd(int od) {
    const int gora = std::max(0, prostokatWiersza(od).top());
    if (gora < viewport()->height()) {
        viewport()->update(0, gora, viewport()->width(), viewport()->height() - gora);
    }
}

// Repaints rows [od, doWiersza) where they are in sight.
void ListaZapisow::przemalujWiersze(int od, int doWiersza) {
    for (int r = od; r < doWiersza; ++r) {
        if (const QRect p = prostokatWiersza(r); p.intersects(viewport()->rect())) {
            viewport()->update(p);
        }
    }
}

void ListaZapisow::scrollContentsBy(int, int dy) {
    viewport()->scroll(0, dy * wysokoscLinii());
}

void ListaZapisow::ramkaFokusu(QPainter& p, const QRect& prostokat, bool wybrany) const {
    QStyleOptionFocusRect ramka;
    ramka.initFrom(this);
    ramka.rect = prostokat;
    ramka.backgroundColor = palette().color(wybrany ? QPalette::Highlight : QPalette::Base);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &ramka, &p, this);
}

void ListaZapisow::paintEvent(QPaintEvent* zdarzenie) {
    QPainter p(viewport());
    const QRect obszar = zdarzenie->rect();
    const int wysokosc = wysokoscLinii();
    const int szerokosc = viewport()->width();
    const auto [od, doWiersza] = zaznaczenie();
    // The margin above the first row scrolls away with the rows: the row
    // above the first line in sight may show at the top.
    const int wartosc = verticalScrollBar()->value();
    int r = linie_.wierszNaLinii(std::max(0, wartosc - 1)).first;
    int y = Margines + (linie_.liniaWiersza(r) - wartosc) * wysokosc;
    bool zawiniete = false;
    for (; r < ilosc_ && y <= obszar.bottom(); ++r) {
        int n = linie_.linie(r);
        if (n == 0) {
            n = linie(r);
            zawiniete = zawiniete || n > 1;
        }
        const QRect prostokat(0, y, szerokosc, n * wysokosc);
        if (prostokat.intersects(obszar)) {
            const QTextLayout& uklad = ulozony(r);
            const bool wybrany = r >= od && r <= doWiersza;
            if (wybrany) {
                p.fillRect(prostokat, palette().brush(QPalette::Highlight));
            }
            p.setPen(palette().color(wybrany ? QPalette::HighlightedText : QPalette::Text));
            uklad.draw(&p, QPointF(Margines, y));
            if (r == kursor_ && hasFocus()) {
                ramkaFokusu(p, prostokat.adjusted(1, 0, -1, 0), wybrany);
            }
        }
        y += n * wysokosc;
    }
    // No cursor's row yet (an empty list, too): the frame goes round the rows' place.
    if ((kursor_ < 0 || ilosc_ == 0) && hasFocus()) {
        ramkaFokusu(p, viewport()->rect().adjusted(1, 1, -1, -1), false);
    }
    if (zawiniete) {
        // A row found to take more than one line moves the rows below it.
        QMetaObject::invokeMethod(
            this,
            [this] {
                ustawZakres();
                viewport()->update();
            },
            Qt::QueuedConnection);
    }
}

void ListaZapisow::resizeEvent(QResizeEvent* zdarzenie) {
    QAbstractScrollArea::resizeEvent(zdarzenie);
    zapomnijOd(0);
    ustawZakres();
    if (edytor_) {
        edytor_->setGeometry(rect());
    }
}

void ListaZapisow::changeEvent(QEvent* zdarzenie) {
    QAbstractScrollArea::changeEvent(zdarzenie);
    if (zdarzenie->type() == QEvent::FontChange) {
        zapomnijOd(0);
        ustawZakres();
        viewport()->update();
        if (edytor_) {
            edytor_->setFont(font());
        }
    }
}

// --- The cursor and the rows chosen ----------------------------------------

int ListaZapisow::wierszKursora() const {
    return edytor_ ? edytor_->textCursor().blockNumber() : kursor_;
}

std::pair<int, int> ListaZapisow::zaznaczenie() const {
    if (kotwica_ < 0 || kursor_ < 0) {
        return {1, 0};
    }
    return {std::min(kotwica_, kursor_), std::max(kotwica_, kursor_)};
}

void ListaZapisow::ustawKursor(int r, bool rozszerz) {
    if (ilosc_ == 0) {
        return;
    }
    r = std::clamp(r, 0, ilosc_ - 1);
    if (!rozszerz) {
        kotwica_ = -1;
    } else if (kotwica_ < 0) {
        kotwica_ = kursor_ >= 0 ? kursor_ : r;
    }
    kursor_ = r;
    pokazWiersz(r);
    viewport()->update();
    if (QAccessible::isActive()) {
        QAccessibleTextCursorEvent ruch(this, poczatekWiersza(r));
        QAccessible::updateAccessibility(&ruch);
    }
}

void ListaZapisow::zaznaczWszystko() {
    if (ilosc_ > 0) {
        kotwica_ = 0;
        kursor_ = ilosc_ - 1;
        viewport()->update();
    }
}

// The rows chosen, or the row at the cursor when none is.
void ListaZapisow::kopiuj() const {
    auto [od, doWiersza] = zaznaczenie();
    if (od > doWiersza) {
        od = doWiersza = kursor_;
    }
    if (od < 0) {
        return;
    }
    QString t;
    for (int r = od; r <= doWiersza; ++r) {
        t += wiersz(r);
        t += u'\n';
    }
    QApplication::clipboard()->setText(t);
}

void ListaZapisow::focusInEvent(QFocusEvent* zdarzenie) {
    QAbstractScrollArea::focusInEvent(zdarzenie);
    viewport()->update();
}

void ListaZapisow::focusOutEvent(QFocusEvent* zdarzenie) {
    QAbstractScrollArea::focusOutEvent(zdarzenie);
    viewport()->update();
}

void ListaZapisow::mousePressEvent(QMouseEvent* zdarzenie) {
    const int r = wierszW(zdarzenie->position().toPoint());
    if (r < 0) {
        return;
    }
    const auto [od, doWiersza] = zaznaczenie();
    if (zdarzenie->button() == Qt::LeftButton) {
        ustawKursor(r, zdarzenie->modifiers() & Qt::ShiftModifier);
        ciagniecie_ = true;
    } else if (zdarzenie->button() == Qt::RightButton && (r < od || r > doWiersza)) {
        ustawKursor(r);
    }
}

void ListaZapisow::mouseReleaseEvent(QMouseEvent*) {
    ciagniecie_ = false;
}

void ListaZapisow::mouseMoveEvent(QMouseEvent* zdarzenie) {
    if (ciagniecie_ && (zdarzenie->buttons() & Qt::LeftButton)) {
        const int r = wierszW(zdarzenie->position().toPoint());
        if (r >= 0 && r != kursor_) {
            ustawKursor(r, true);
        }
    } else {
        ciagniecie_ = false;
    }
}

QMenu* ListaZapisow::menuKontekstowe() {
    auto* menu = new QMenu(this);
    QAction* kopiowanie = menu->addAction(QStringLiteral("S&kopiuj"), this, &ListaZapisow::kopiuj);
    kopiowanie->setShortcut(QKeySequence::Copy);
    kopiowanie->setEnabled(kursor_ >= 0);
    QAction* wszystkie =
        menu->addAction(QStringLiteral("Zaznacz &wszystko"), this, &ListaZapisow::zaznaczWszystko);
    wszystkie->setShortcut(QKeySequence::SelectAll);
    wszystkie->setEnabled(ilosc_ > 0);
    return menu;
}

void ListaZapisow::contextMenuEvent(QContextMenuEvent* zdarzenie) {
    QMenu* menu = menuKontekstowe();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(zdarzenie->globalPos());
}

// --- Keys ------------------------------------------------------------------

namespace {

// A key that changes text: the list becomes an editor of its text for it.
bool pisze(const QKeyEvent& klawisz) {
    if (klawisz.matches(QKeySequence::Paste)) {
        return true;
    }
    if (klawisz.modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) {
        return false;
    }
    switch (klawisz.key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return true;
    default:
        return !klawisz.text().isEmpty() && klawisz.text().front().isPrint();
    }
}

} // namespace

void ListaZapisow::keyPressEvent(QKeyEvent* zdarzenie) {
    if (zdarzenie->matches(QKeySequence::Copy)) {
        kopiuj();
        return;
    }
    if (zdarzenie->matches(QKeySequence::SelectAll)) {
        zaznaczWszystko();
        return;
    }
    if (pisze(*zdarzenie)) {
        zacznijEdycje();
        QCoreApplication::sendEvent(edytor_, zdarzenie);
        return;
    }
    const bool rozszerz = zdarzenie->modifiers() & Qt::ShiftModifier;
    const int ostatni = ilosc_ - 1;
    // Without a cursor yet, a move starts at the latest row.
    const auto odKursora = [&](int krok) { return kursor_ < 0 ? ostatni : kursor_ + krok; };
    int cel = 0;
    switch (zdarzenie->key()) {
    case Qt::Key_Up:
        cel = odKursora(-1);
        break;
    case Qt::Key_Down:
        cel = odKursora(1);
        break;
    case Qt::Key_PageUp:
        cel = odKursora(-liniiWidac());
        break;
    case Qt::Key_PageDown:
        cel = odKursora(liniiWidac());
        break;
    case Qt::Key_Home:
        cel = 0;
        break;
    case Qt::Key_End:
        cel = ostatni;
        break;
    default:
        QAbstractScrollArea::keyPressEvent(zdarzenie);
        return;
    }
    if (ilosc_ > 0) {
        ustawKursor(cel, rozszerz);
    }
}

void ListaZapisow::inputMethodEvent(QInputMethodEvent* zdarzenie) {
    if (zdarzenie->commitString().isEmpty() && zdarzenie->preeditString().isEmpty()) {
        return;
    }
    zacznijEdycje();
    QCoreApplication::sendEvent(edytor_, zdarzenie);
}

// --- Typing ----------------------------------------------------------------

// The whole text goes into an editor over the list, its cursor at the end of
// the row at the list's cursor, showing the rows the list showed.
void ListaZapisow::zacznijEdycje() {
    if (edytor_) {
        return;
    }
    auto* e = new QPlainTextEdit(this);
    e->setObjectName(QStringLiteral("Text1Edytor"));
    e->setAccessibleName(accessibleName());
    e->setFont(font());
    e->setFrameShape(frameShape());
    e->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    e->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    e->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    e->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    e->setTabChangesFocus(true);
    e->setUndoRedoEnabled(false); // the list's text is no typing to take back
    e->setPlainText(tekst());
    e->setUndoRedoEnabled(true);
    QTextCursor kursor(e->document()->findBlockByNumber(std::max(0, kursor_)));
    kursor.movePosition(kursor_ < 0 ? QTextCursor::End : QTextCursor::EndOfBlock);
    e->setTextCursor(kursor);
    e->setGeometry(rect());
    e->installEventFilter(this);
    edytor_ = e;
    const int pierwsza = verticalScrollBar()->value();
    e->show();
    e->verticalScrollBar()->setValue(pierwsza);
    e->ensureCursorVisible();
    const bool fokus = hasFocus();
    setFocusProxy(e);
    if (fokus) {
        e->setFocus();
    }
}

void ListaZapisow::zakonczEdycje() {
    if (!edytor_) {
        return;
    }
    QPlainTextEdit* e = edytor_;
    edytor_ = nullptr;
    const bool fokus = e->hasFocus();
    setFocusProxy(nullptr);
    if (fokus) {
        setFocus();
    }
    e->removeEventFilter(this);
    e->hide();
    e->deleteLater();
    ++wersja_;
}

namespace {

// Ctrl+Z, and Ctrl+Y or Ctrl+Shift+Z, as the editor's undo and redo take them.
enum class Cofanie { Brak, Cofnij, Ponow };

Cofanie cofanie(const QKeyEvent& klawisz) {
    const QKeyCombination k = klawisz.keyCombination();
    if (k == QKeyCombination(Qt::ControlModifier, Qt::Key_Z)) {
        return Cofanie::Cofnij;
    }
    if (k == QKeyCombination(Qt::ControlModifier, Qt::Key_Y) ||
        k == QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z)) {
        return Cofanie::Ponow;
    }
    return Cofanie::Brak;
}

} // namespace

// In the editor, Ctrl+Z and Ctrl+Y take the typing back and do it again; the
// window's other shortcuts act over the editor's own keys (Ctrl+X and
// Ctrl+Delete there would otherwise cut or delete text).
bool ListaZapisow::eventFilter(QObject* obiekt, QEvent* zdarzenie) {
    const bool klawisz =
        zdarzenie->type() == QEvent::ShortcutOverride || zdarzenie->type() == QEvent::KeyPress;
    if (obiekt == edytor_ && klawisz) {
        if (const Cofanie c = cofanie(*static_cast<QKeyEvent*>(zdarzenie)); c != Cofanie::Brak) {
            // Taken from the window's shortcuts, then done here (the editor
            // knows Ctrl+Y as a redo only on some desktops).
            if (zdarzenie->type() == QEvent::KeyPress) {
                c == Cofanie::Cofnij ? edytor_->undo() : edytor_->redo();
            }
            zdarzenie->accept();
            return true;
        }
    }
    if (obiekt == edytor_ && zdarzenie->type() == QEvent::ShortcutOverride) {
        const QKeySequence sekwencja(static_cast<QKeyEvent*>(zdarzenie)->keyCombination());
        for (const QAction* akcja : window()->findChildren<QAction*>()) {
            if (akcja->isEnabled() && akcja->shortcuts().contains(sekwencja)) {
                zdarzenie->ignore();
                return true;
            }
        }
    }
    return QAbstractScrollArea::eventFilter(obiekt, zdarzenie);
}

// --- For a screen reader ---------------------------------------------------

// The list as text: its rows joined by line ends, the cursor at the start of
// its row, the rows chosen as one stretch.
class DostepnaLista : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit DostepnaLista(ListaZapisow* lista)
        : QAccessibleWidget(lista, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType rodzaj) override {
        if (rodzaj == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(rodzaj);
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.editable = true;
        s.multiLine = true;
        s.selectableText = true;
        return s;
    }

    QString text(QAccessible::Text rodzaj) const override {
        return rodzaj == QAccessible::Value ? lista()->tekst() : QAccessibleWidget::text(rodzaj);
    }

    void selection(int indeks, int* od, int* doZnaku) const override {
        *od = *doZnaku = 0;
        const auto [pierwszy, ostatni] = lista()->zaznaczenie();
        if (indeks == 0 && pierwszy <= ostatni) {
            *od = lista()->poczatekWiersza(pierwszy);
            *doZnaku = lista()->poczatekWiersza(ostatni + 1) - 1;
        }
    }
    int selectionCount() const override {
        const auto [pierwszy, ostatni] = lista()->zaznaczenie();
        return pierwszy <= ostatni ? 1 : 0;
    }
    void addSelection(int od, int doZnaku) override { setSelection(0, od, doZnaku); }
    void removeSelection(int) override { lista()->ustawKursor(lista()->wierszKursora()); }
    void setSelection(int, int od, int doZnaku) override {
        lista()->ustawKursor(lista()->wierszZnaku(od));
        lista()->ustawKursor(lista()->wierszZnaku(std::max(od, doZnaku - 1)), true);
    }
    int cursorPosition() const override {
        const int r = lista()->wierszKursora();
        return r < 0 ? 0 : lista()->poczatekWiersza(r);
    }
    void setCursorPosition(int znak) override { lista()->ustawKursor(lista()->wierszZnaku(znak)); }
    QString text(int od, int doZnaku) const override {
        return lista()->tekstZPoczatkami().mid(od, doZnaku < 0 ? -1 : doZnaku - od);
    }
    int characterCount() const override { return int(lista()->tekstZPoczatkami().size()); }
    QRect characterRect(int znak) const override {
        const QRect wiersz = lista()->prostokatWiersza(lista()->wierszZnaku(znak));
        return QRect(lista()->viewport()->mapToGlobal(wiersz.topLeft()), wiersz.size());
    }
    int offsetAtPoint(const QPoint& punkt) const override {
        const int r = lista()->wierszW(lista()->viewport()->mapFromGlobal(punkt));
        return r < 0 ? -1 : lista()->poczatekWiersza(r);
    }
    void scrollToSubstring(int od, int) override { lista()->pokazWiersz(lista()->wierszZnaku(od)); }
    QString attributes(int, int* od, int* doZnaku) const override {
        *od = 0;
        *doZnaku = characterCount();
        return {};
    }

private:
    ListaZapisow* lista() const { return static_cast<ListaZapisow*>(widget()); }
};

} // namespace czasomer::ui
