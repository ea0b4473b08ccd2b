#pragma once

#include <QString>

#include <functional>

class QPagedPaintDevice;
class QWidget;

namespace czasomer::ui {

// The printer: Qt's print dialog and the printer chosen in it, A4. It lives in
// the module "druk" (model/moduly.h), loaded when something is first printed.
// Asks over `rodzic` under the title `tytul`, and prints document `dokument`
// as `rysuj` draws it: the pages `rysuj` drew (0: it failed), -1 when the
// dialog was cancelled.
using FunkcjaDruku = int (*)(QWidget* rodzic, const QString& tytul, const QString& dokument,
                             const std::function<int(QPagedPaintDevice&)>& rysuj);
inline constexpr const char* NazwaFunkcjiDruku = "czasomerDrukuj";

} // namespace czasomer::ui
