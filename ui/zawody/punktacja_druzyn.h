#pragma once

#include "core/lista_startowa.h"

#include <optional>

class QWidget;

namespace czasomer::ui {

// "Punktacja drużyn": the rule (by places or by time), the scorers and the
// displacers of each team, and the column that names the teams, asked over
// `rodzic` for the start list `lista`; nullopt when cancelled.
std::optional<ZasadyDruzyn> zapytajOPunktacje(QWidget* rodzic, const ListaStartowa& lista);

} // namespace czasomer::ui
