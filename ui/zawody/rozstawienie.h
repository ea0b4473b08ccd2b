#pragma once

#include "core/start.h"

#include <optional>

class QWidget;

namespace czasomer::ui {

// "Rozstaw starty": the first start, the interval, the gap between
// categories and the order (as listed, by category, drawn at random from a
// seed that is shown, and can be typed again to repeat a draw), asked over
// `rodzic`; nullopt when cancelled. A text that is no start is told, and the
// dialog stays.
std::optional<Rozstawienie> zapytajORozstawienie(QWidget* rodzic);

} // namespace czasomer::ui
