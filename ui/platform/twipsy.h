#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace czasomer::ui {

// Window geometry is laid out in twips, 1/1440 inch: 15 twips make one logical
// pixel. Qt's high-DPI scaling takes logical pixels on from there.
constexpr int piksele(int twipsy) {
    return (twipsy >= 0 ? twipsy + 7 : twipsy - 7) / 15;
}

constexpr QRect prostokat(int lewo, int gora, int szerokosc, int wysokosc) {
    return {piksele(lewo), piksele(gora), piksele(szerokosc), piksele(wysokosc)};
}

constexpr QSize rozmiar(int szerokosc, int wysokosc) {
    return {piksele(szerokosc), piksele(wysokosc)};
}

constexpr QPoint punkt(int x, int y) {
    return {piksele(x), piksele(y)};
}

} // namespace czasomer::ui
