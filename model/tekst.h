#pragma once

#include <QString>

#include <string>

namespace czasomer::ui {

// The program's texts are UTF-8 in the run and QString at Qt's side.
inline QString zUtf8(const std::string& s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

} // namespace czasomer::ui
