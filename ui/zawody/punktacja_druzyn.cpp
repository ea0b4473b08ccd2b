/*
 * Builds a modal form filled from the rules the list holds now, runs it, and reads its fields back
 * into a new ZasadyDruzyn once it is accepted. The list is only read, so a caller that wants the
 * new rules kept must store them itself. Cancelling gives nullopt, which is distinct from
 * accepting the old values unchanged.
 */
#include "punktacja_druzyn.h"

#include "core/druzyny.h"
#include "model/tekst.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QRadioButton>
#include <QSpinBox>

namespace czasomer::ui {

std::optional<ZasadyDruzyn> zapytajOPunktacje(QWidget* rodzic, const ListaStartowa& lista) {
    const ZasadyDruzyn& przed = lista.zasadyDruzyn();
    QDialog okno(rodzic);
    okno.setObjectName(QStringLiteral("PunktacjaDruzyn"));
    okno.setWindowTitle(QStringLiteral(u"Punktacja drużyn"));
    auto* uklad = new QFormLayout(&okno);
    auto* miejsca = new QRadioButton(QStringLiteral(u"według &miejsc (mniej punktów – lepiej)"));
    auto* czas = new QRadioButton(QStringLiteral(u"według &czasu (suma czasów)"));
    (przed.rodzaj == ZasadyDruzyn::Rodzaj::Czas ? czas : miejsca)->setChecked(true);
    // Adding the rows makes both buttons children of the dialog, and radio buttons with one parent
    // exclude each other. That is why testing the time button alone settles the rule at the end.
    uklad->addRow(QStringLiteral("Zasada:"), miejsca);
    uklad->addRow(QString(), czas);
    auto* punktujacych = new QSpinBox;
    punktujacych->setObjectName(QStringLiteral("Punktujacych"));
    // The range goes before the value, as a spin box clamps a value to the range it has at that
    // moment.
    punktujacych->setRange(1, int(ZasadyDruzyn::NajwiecejBiegaczy));
    punktujacych->setValue(int(przed.punktujacych));
    uklad->addRow(QStringLiteral(u"&Punktujących z drużyny:"), punktujacych);
    auto* wypierajacych = new QSpinBox;
    wypierajacych->setObjectName(QStringLiteral("Wypierajacych"));
    wypierajacych->setRange(0, int(ZasadyDruzyn::NajwiecejBiegaczy));
    wypierajacych->setValue(int(przed.wypierajacych));
    wypierajacych->setToolTip(QStringLiteral(u"Zawodnicy drużyny po punktujących, którzy zajmują "
                                             u"miejsca, ale nie zdobywają punktów."));
    uklad->addRow(QStringLiteral(u"&Wypierających (bez punktów):"), wypierajacych);
    QObject::connect(miejsca, &QRadioButton::toggled, wypierajacych, &QWidget::setEnabled);
    // The signal tells only later changes, so the first state is set by hand. Disabled, the box
    // keeps its number, which is returned under the time rule too.
    wypierajacych->setEnabled(miejsca->isChecked());
    // The further columns; the first a name finds stands first.
    auto* kolumna = new QComboBox;
    kolumna->setObjectName(QStringLiteral("KolumnaDruzyn"));
    for (const std::string& k : lista.dodatkoweKolumny()) {
        kolumna->addItem(zUtf8(k));
    }
    // The index serves the combo box as it is, because the items were added in the order of
    // dodatkoweKolumny(). Without a match the first column stays chosen.
    if (const auto k = kolumnaDruzyny(lista)) {
        kolumna->setCurrentIndex(int(*k));
    }
    uklad->addRow(QStringLiteral(u"&Drużyna z kolumny:"), kolumna);
    auto* przyciski = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QObject::connect(przyciski, &QDialogButtonBox::accepted, &okno, &QDialog::accept);
    QObject::connect(przyciski, &QDialogButtonBox::rejected, &okno, &QDialog::reject);
    uklad->addRow(przyciski);
    if (okno.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    ZasadyDruzyn z;
    z.rodzaj = czas->isChecked() ? ZasadyDruzyn::Rodzaj::Czas : ZasadyDruzyn::Rodzaj::Miejsca;
    z.punktujacych = std::uint32_t(punktujacych->value());
    z.wypierajacych = std::uint32_t(wypierajacych->value());
    z.kolumna = kolumna->currentText().toStdString();
    return z;
}

} // namespace czasomer::ui
