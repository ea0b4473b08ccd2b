#pragma once

#include <QString>

#include <string_view>

namespace czasomer::ui {

// The program's texts are UTF-8 in the run and QString at Qt's side.
inline QString zUtf8(std::string_view s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

} // namespace czasomer::ui
