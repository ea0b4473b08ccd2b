/*
 * Asks for the start times in a modal form and hands them back as one Rozstawienie. Unlike a plain
 * accept, OK runs a handler that parses each text first and closes the dialog only when all of
 * them can be read. The result is filled in that handler, while the fields are there to read, and
 * returned after exec().
 */
#include "rozstawienie.h"

#include "platform/platforma.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>

namespace czasomer::ui {

namespace {

// Adds a labelled text field; the layout gives it to the dialog, which deletes it, so the pointer
// is good only while the dialog lives.
QLineEdit* pole(QFormLayout* uklad, const QString& etykieta, const QString& tekst,
                const char* nazwa) {
    auto* p = new QLineEdit(tekst);
    p->setObjectName(QLatin1String(nazwa));
    uklad->addRow(etykieta, p);
    return p;
}

} // namespace

std::optional<Rozstawienie> zapytajORozstawienie(QWidget* rodzic) {
    QDialog okno(rodzic);
    okno.setObjectName(QStringLiteral("RozstawStarty"));
    okno.setWindowTitle(QStringLiteral("Rozstaw starty"));
    auto* uklad = new QFormLayout(&okno);
    QLineEdit* pierwszy = pole(uklad, QStringLiteral("&Pierwszy start (po starcie biegu):"),
                               QStringLiteral("0:00"), "PierwszyStart");
    QLineEdit* odstep = pole(uklad, QStringLiteral(u"&Odstęp:"), QStringLiteral("0:30"), "Odstep");
    QLineEdit* przerwa = pole(uklad, QStringLiteral(u"P&rzerwa między kategoriami:"),
                              QStringLiteral("0:00"), "Przerwa");
    auto* kolejnosc = new QComboBox;
    kolejnosc->setObjectName(QStringLiteral("Kolejnosc"));
    // The order of these items is a contract: the index is cast to Rozstawienie::Kolejnosc below,
    // and pokazPola counts on 1 being by category and 2 being drawn.
    kolejnosc->addItems({QStringLiteral("jak na liście"), QStringLiteral("według kategorii"),
                         QStringLiteral("losowo")});
    uklad->addRow(QStringLiteral(u"&Kolejność:"), kolejnosc);
    // A seed of its own each time, shown: typed again, it draws the same order.
    QLineEdit* ziarno =
        pole(uklad, QStringLiteral("&Ziarno losowania:"),
             QString::number(QRandomGenerator::global()->bounded(1, 1000000)), "Ziarno");
    const auto pokazPola = [=] {
        przerwa->setEnabled(kolejnosc->currentIndex() == 1);
        ziarno->setEnabled(kolejnosc->currentIndex() == 2);
    };
    QObject::connect(kolejnosc, &QComboBox::currentIndexChanged, &okno, pokazPola);
    // The combo box chose its first item before the connection was made, so the gap and the seed
    // are disabled here by hand.
    pokazPola();
    auto* przyciski = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    uklad->addRow(przyciski);
    QObject::connect(przyciski, &QDialogButtonBox::rejected, &okno, &QDialog::reject);
    Rozstawienie r;
    // Captured by reference, which holds because exec() returns before any of these locals goes.
    QObject::connect(przyciski, &QDialogButtonBox::accepted, &okno, [&] {
        const auto czas = [](const QLineEdit* p) {
            return czytajStart(p->text().toStdString(), RodzajStartu::PoStarcie);
        };
        bool liczba = false;
        // Blank, negative or non-numeric text, or a number beyond 64 bits, leaves liczba false;
        // spaces around the number do no harm.
        const quint64 z = ziarno->text().trimmed().toULongLong(&liczba);
        const auto a = czas(pierwszy), b = czas(odstep), c = czas(przerwa);
        if (!a || !b || !c || !liczba) {
            komunikat(&okno, QStringLiteral(u"Czasy wpisz jako minuty i sekundy (np. 0:30) albo "
                                            u"godziny, minuty i sekundy (np. 1:00:00), a ziarno "
                                            u"jako liczbę."));
            return;
        }
        // Filled by position, and the three times share one type, so swapping two of them would
        // still compile.
        r = {*a, *b, *c, Rozstawienie::Kolejnosc(kolejnosc->currentIndex()), z};
        okno.accept();
    });
    if (okno.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return r;
}

} // namespace czasomer::ui
