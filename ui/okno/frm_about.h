#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace czasomer::ui {

// The about box: the program's title and version, a date, the credits and the
// maker's address. It has no window menu; "OK", Enter and Esc close it.
class FrmAbout : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(FrmAbout)

public:
    explicit FrmAbout(QWidget* rodzic = nullptr);

    void cmdOK_Click();

protected:
    void keyPressEvent(QKeyEvent* zdarzenie) override;
    void paintEvent(QPaintEvent* zdarzenie) override;

private:
    void Form_Load();

    QLabel* lblTitle_ = nullptr;
    QLabel* lblVersion_ = nullptr;
    QPushButton* cmdOK_ = nullptr;
};

} // namespace czasomer::ui
