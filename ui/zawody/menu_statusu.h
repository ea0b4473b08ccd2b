#pragma once

#include "core/lista_startowa.h"

#include <QPoint>
#include <QString>

#include <functional>
#include <vector>

class QWidget;

namespace czasomer::ui {

// The statuses' context menu of a competitor's row, in the results and in
// the start list, their status ticked; `ustaw` gets the one chosen. Further
// items, when given, follow a separator.
struct PozycjaMenu {
    QString tekst;
    std::function<void()> wykonaj;
};
void menuStatusu(QWidget* nad, const QPoint& gdzie, Status obecny,
                 const std::function<void(Status)>& ustaw,
                 const std::vector<PozycjaMenu>& dalsze = {});

} // namespace czasomer::ui
