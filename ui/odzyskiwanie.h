#pragma once

#include "przebieg/plan_odzyskiwania.h"
#include "przebieg/przebieg.h"

class QWidget;

namespace czasomer::ui {

// At the start, once the main window is on the screen: the plan for the
// journals of runs that have ended (planOdzyskiwania) carried out. Those with
// nothing to keep are removed; one that cannot be read, or damaged with
// nothing to restore, is kept aside as "dziennik-…" with a message; for each
// with records no save holds, the newest first, the user is asked whether to
// put them back (the default, while no other run has been put back), to
// decline them (the journal is kept aside as "odrzucony-…") or, once another
// run is back, to be asked again at the next start. Then the journal of this
// run is opened and given to the run; where that cannot be done, the user
// is told once. A signal that ends the program meanwhile leaves every journal
// as it was.
// The messages and questions show over `okno`.
void uruchomDziennik(Przebieg& przebieg, QWidget& okno, PlanOdzyskiwania plan);

} // namespace czasomer::ui
