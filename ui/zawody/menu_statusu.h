#pragma once

#include "core/lista_startowa.h"

#include <QPoint>

#include <functional>

class QWidget;

namespace czasomer::ui {

// The statuses' context menu of a competitor's row, in the results and in
// the start list, their status ticked; `ustaw` gets the one chosen.
void menuStatusu(QWidget* nad, const QPoint& gdzie, Status obecny,
                 const std::function<void(Status)>& ustaw);

} // namespace czasomer::ui
