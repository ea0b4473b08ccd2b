#pragma once

#include <string>

namespace czasomer::ui {

class Form1;

// At the start: the journals in `folder` of runs that have ended. One whose
// every record is in a file is removed; for one with records no save holds,
// the user is asked whether to put them back (the default) or keep the
// journal aside as a dated file. Then the journal of this run is opened and
// given to the window; where that cannot be done, the user is told once.
void uruchomDziennik(Form1& okno, const std::string& folder);

} // namespace czasomer::ui
