#pragma once

#include <string>

namespace czasomer {

// The reason of a failed system call as the user reads it, in Polish: the
// common ones in a sentence of their own, the rest as a Polish sentence with
// the system's own text after it.
std::string powodPoPolsku(int kod);

} // namespace czasomer
