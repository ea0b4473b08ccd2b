/*
 * Shows the stored events in a table and lets one be opened, deleted or put back. odswiez reads
 * the list again and sets the table, the ids, the message and the buttons together, once at the
 * start and then on each rekordyZmienione. id_ runs parallel to the table's rows, which is how
 * wybrane turns the current row into the event that opening and deleting work on. What came of an
 * action is told in the label under the table.
 */
#include "frm_historia.h"

#include "dzialania.h"
#include "historia/historia.h"
#include "platform/platforma.h"

#include "core/wyswietlacz.h"
#include "model/model_przebiegu.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace czasomer::ui {

namespace {

QTableWidget* nowaTabela(QWidget* rodzic, const QStringList& naglowki) {
    auto* t = new QTableWidget(0, int(naglowki.size()), rodzic);
    t->setHorizontalHeaderLabels(naglowki);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->verticalHeader()->hide();
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}

QString nazwaZawodow(const std::string& nazwa) {
    return nazwa.empty() ? QStringLiteral("(bez nazwy)") : QString::fromStdString(nazwa);
}

// setItem hands the new item to the table and deletes the one it replaces, so a refresh can write
// over filled rows. Row r must exist already; both callers set the row count first.
void wiersz(QTableWidget* t, int r, const QStringList& pola) {
    for (int k = 0; k < pola.size(); ++k) {
        t->setItem(r, k, new QTableWidgetItem(pola[k]));
    }
}

} // namespace

FrmHistoria::FrmHistoria(const ModelPrzebiegu& model, Dzialania& dzialania, QWidget* rodzic)
    : QWidget(rodzic), model_(model), dzialania_(dzialania) {
    setObjectName(QStringLiteral("FrmHistoria"));
    setWindowTitle(QStringLiteral("Historia"));
    resize(560, 420);
    auto* uklad = new QVBoxLayout(this);
    tabela_ = nowaTabela(
        this, {QStringLiteral("Data"), QStringLiteral("Zawody"), QStringLiteral(u"Zawodników")});
    tabela_->setObjectName(QStringLiteral("Zawody"));
    uklad->addWidget(tabela_);
    stan_ = new QLabel(this);
    stan_->setObjectName(QStringLiteral("StanHistorii"));
    stan_->setWordWrap(true);
    uklad->addWidget(stan_);
    auto* dol = new QHBoxLayout;
    otworz_ = new QPushButton(QStringLiteral("&Otwórz wyniki"), this);
    usun_ = new QPushButton(QStringLiteral(u"&Usuń…"), this);
    przywroc_ = new QPushButton(QStringLiteral(u"&Cofnij usunięcie"), this);
    auto* zamknij = new QPushButton(QStringLiteral("&Zamknij"), this);
    for (QPushButton* b : {otworz_, usun_, przywroc_}) {
        dol->addWidget(b);
    }
    dol->addStretch();
    dol->addWidget(zamknij);
    uklad->addLayout(dol);
    connect(otworz_, &QPushButton::clicked, this, &FrmHistoria::otworzWyniki);
    connect(tabela_, &QTableWidget::cellDoubleClicked, this, &FrmHistoria::otworzWyniki);
    connect(usun_, &QPushButton::clicked, this, &FrmHistoria::usunWybrane);
    connect(przywroc_, &QPushButton::clicked, this, &FrmHistoria::przywroc);
    connect(zamknij, &QPushButton::clicked, this, &QWidget::close);
    connect(&dzialania_.historia(), &historia::Historia::rekordyZmienione, this,
            &FrmHistoria::odswiez);
    odswiez();
}

void FrmHistoria::odswiez() {
    QString blad;
    const std::vector<historia::Pozycja> lista = dzialania_.historia().lista(blad);
    tabela_->setRowCount(int(lista.size()));
    id_.clear();
    for (std::size_t r = 0; r < lista.size(); ++r) {
        const historia::Pozycja& p = lista[r];
        wiersz(
            tabela_, int(r),
            {QString::fromStdString(p.data), nazwaZawodow(p.nazwa), QString::number(p.zawodnikow)});
        id_.push_back(p.id);
    }
    // Only when nothing is chosen, as on the first filling. Later the choice stays with the row's
    // number and not with the event: whatever now stands in that row is chosen.
    if (!lista.empty() && tabela_->currentRow() < 0) {
        tabela_->selectRow(0);
    }
    // An error goes before the hint about an empty history, as a failed read may leave the list
    // empty too. With events and no error the label is cleared.
    stan_->setText(!blad.isEmpty() ? blad
                   : lista.empty() ? QStringLiteral(u"W historii nie ma jeszcze zawodów: zapisuje "
                                                    u"je „Zawody → Zapisz do historii” (Ctrl+H).")
                                   : QString());
    otworz_->setEnabled(!lista.empty());
    usun_->setEnabled(!lista.empty());
    przywroc_->setEnabled(dzialania_.historia().saUsuniete());
}

std::int64_t FrmHistoria::wybrane() const {
    const int r = tabela_->currentRow();
    // -1 stands for no choice; the callers take a negative id as none.
    return r >= 0 && r < int(id_.size()) ? id_[std::size_t(r)] : -1;
}

QWidget* FrmHistoria::otworzWyniki() {
    QString blad;
    const auto z = wybrane() < 0 ? std::nullopt : dzialania_.historia().wczytaj(wybrane(), blad);
    if (!z) {
        // With nothing chosen blad is still empty, so the label is just cleared.
        stan_->setText(blad);
        return nullptr;
    }
    // The window is a child of this one and deletes itself when closed, so the caller must neither
    // delete the returned pointer nor use it after that.
    auto* okno = new QWidget(this, Qt::Window);
    okno->setAttribute(Qt::WA_DeleteOnClose);
    okno->setObjectName(QStringLiteral("WynikiZHistorii"));
    okno->setWindowTitle(QStringLiteral("Wyniki: %1, %2")
                             .arg(nazwaZawodow(z->nazwa), QString::fromStdString(z->data)));
    auto* uklad = new QVBoxLayout(okno);
    QTableWidget* t = nowaTabela(okno, {QStringLiteral("Miejsce"), QStringLiteral("Nr"),
                                        QStringLiteral(u"Nazwisko i imię"),
                                        QStringLiteral("Kategoria"), QStringLiteral("Czas")});
    // By place; those without one after, as the results list them.
    std::vector<historia::Zawody::Wynik> wyniki = z->wyniki;
    // Places 0, 2 and 1 become the pairs (true, 0), (false, 2) and (false, 1), which gives the
    // order 1, 2, 0; equal places keep their stored order.
    std::stable_sort(wyniki.begin(), wyniki.end(), [](const auto& a, const auto& b) {
        return std::pair(a.miejsce == 0, a.miejsce) < std::pair(b.miejsce == 0, b.miejsce);
    });
    t->setRowCount(int(wyniki.size()));
    const UstawieniaRegionalne& u = model_.ustawienia();
    for (std::size_t r = 0; r < wyniki.size(); ++r) {
        const historia::Zawody::Wynik& w = wyniki[r];
        // A time is shown wherever one is stored, even beside a status. Without a time the status
        // takes the column, and "bez czasu" where that is empty too.
        wiersz(t, int(r),
               {w.miejsce ? QString::number(w.miejsce) : QString(), QString::number(w.numer),
                QString::fromStdString(w.nazwisko), QString::fromStdString(w.kategoria),
                w.czasNs           ? QString::fromStdString(strCzasZawodnika(*w.czasNs, u))
                : w.status.empty() ? QStringLiteral("bez czasu")
                                   : QString::fromStdString(w.status)});
    }
    uklad->addWidget(t);
    okno->resize(520, 400);
    okno->show();
    return okno;
}

void FrmHistoria::usunWybrane() {
    const int r = tabela_->currentRow();
    // The check for a choice comes first, so the cells of row r are read only when the row exists.
    // Both texts go into one arg call, so a "%2" inside the event's name stays as it is.
    if (wybrane() < 0 ||
        QMessageBox::question(this, tytulProgramu(),
                              QStringLiteral(u"Usunąć z historii zawody %1 z %2?")
                                  .arg(tabela_->item(r, 1)->text(), tabela_->item(r, 0)->text())) !=
            QMessageBox::Yes) {
        return;
    }
    stan_->setText(dzialania_.usunZHistorii(wybrane()).tekst);
    przywroc_->setEnabled(dzialania_.historia().saUsuniete());
}

void FrmHistoria::przywroc() {
    // Held until the action is over: if it makes odswiez run, that rewrites the label, and this
    // text has to come after it.
    const QString tekst = dzialania_.przywrocDoHistorii().tekst;
    stan_->setText(tekst);
}

} // namespace czasomer::ui
