/*
 * Builds a context menu from a fixed table of statuses plus the caller's own items, and blocks
 * until the user has chosen or closed it.
 */
#include "menu_statusu.h"

#include <QAction>
#include <QMenu>

namespace czasomer::ui {

namespace {

constexpr std::pair<Status, const char16_t*> Statusy[] = {
    {Status::NieUkonczyl, u"Nie &ukończono"},
    {Status::Zdyskwalifikowany, u"&Dyskwalifikacja"},
    {Status::NieWystartowal, u"Nie &wystartowano"},
    {Status::Brak, u"&Bez statusu"},
};

} // namespace

void menuStatusu(QWidget* nad, const QPoint& gdzie, Status obecny,
                 const std::function<void(Status)>& ustaw, const std::vector<PozycjaMenu>& dalsze) {
    QMenu menu(nad);
    for (const auto& [status, tekst] : Statusy) {
        QAction* a = menu.addAction(QString::fromUtf16(tekst));
        a->setCheckable(true);
        a->setChecked(obecny == status);
        // Holding `ustaw` by reference works because exec() below returns only once a choice has
        // been delivered; a menu shown without blocking would need a copy. setChecked() emits
        // toggled, not triggered, so ticking sets nothing.
        QObject::connect(a, &QAction::triggered, nad, [&ustaw, s = status] { ustaw(s); });
    }
    if (!dalsze.empty()) {
        menu.addSeparator();
    }
    for (const PozycjaMenu& p : dalsze) {
        QObject::connect(menu.addAction(p.tekst), &QAction::triggered, nad, p.wykonaj);
    }
    menu.exec(nad->mapToGlobal(gdzie));
}

} // namespace czasomer::ui
