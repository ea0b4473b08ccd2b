#pragma once

#include <QKeySequence>
#include <QWidget>

class QKeySequenceEdit;
class QLabel;
class QPushButton;

namespace czasomer::ui {

class SkrotGlobalny;

// "Skrót globalny": records the next key combination and takes it at once,
// saying whether it works; "Brak" switches the shortcut off. "OK" keeps what
// is shown and stores it for the next runs; "Anuluj", Esc and the close box
// put back the shortcut the dialog found.
class FrmSkrot : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(FrmSkrot)

public:
    explicit FrmSkrot(SkrotGlobalny& skrot, QWidget* rodzic = nullptr);

    void cmdOK_Click();
    void cmdAnuluj_Click();
    void cmdBrak_Click();

protected:
    bool eventFilter(QObject* obiekt, QEvent* zdarzenie) override;
    void keyPressEvent(QKeyEvent* zdarzenie) override;
    void closeEvent(QCloseEvent* zdarzenie) override;

private:
    void nagrano(const QKeySequence& sekwencja);
    void pokazStan();

    SkrotGlobalny& skrot_;
    QKeySequence poprzedni_;
    QKeySequence przedNagraniem_; // the shortcut when the field began to record
    bool zatwierdzony_ = false;
    QKeySequenceEdit* kombinacja_ = nullptr;
    QLabel* stan_ = nullptr;
    QPushButton* cmdOK_ = nullptr;
};

} // namespace czasomer::ui
