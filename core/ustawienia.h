#pragma once

#include <string>

namespace czasomer {

// The user's regional settings as the texts need them. All strings are UTF-8.
// The time format uses the tokens h, hh, H, HH, m, mm, s, ss, AP, ap, A, a and
// quoted literals ('...', with '' for a quote); h and hh count to 12 when the
// format has an AM/PM marker. Any other character stands for itself.
struct UstawieniaRegionalne {
    std::string separatorDziesietny{"."};
    std::string separatorTysiecy{","};
    std::string formatCzasu{"HH:mm:ss"};
    std::string znacznikAm{"AM"};
    std::string znacznikPm{"PM"};
};

} // namespace czasomer
