#pragma once

#include <QMainWindow>

// The toolkit's floor: a plain Qt window with the main window's controls and a
// 40 ms timer that sets two labels, and nothing else.
class GoleOkno : public QMainWindow {
public:
    GoleOkno();
};
