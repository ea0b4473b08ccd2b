#pragma once

#include <string>

namespace czasomer::ui {

class Form1;

// At the start: the journals in `folder` of runs that have ended, the newest
// first. One whose every record is in a file is removed; for each with
// records no save holds, the user is asked whether to put them back (the
// default, while no other run has been put back), to decline them (the
// journal is kept aside as "odrzucony-…") or, once another run is back, to
// be asked again at the next start. One that cannot be read, or that was
// damaged, is kept aside as "dziennik-…" with a message. Then the journal of
// this run is opened and given to the window; where that cannot be done, the
// user is told once. A signal that ends the program meanwhile leaves every
// journal as it was.
void uruchomDziennik(Form1& okno, const std::string& folder);

} // namespace czasomer::ui
