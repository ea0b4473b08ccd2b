#pragma once

#include <QIcon>

namespace czasomer::ui {

// The program's clock-face icon, drawn so that it is sharp at every size.
QIcon ikonaZegara();

} // namespace czasomer::ui
