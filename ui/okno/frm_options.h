#pragma once

#include "core/opcje.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QFrame;
class QPushButton;
class QTabBar;

namespace czasomer::ui {

struct OpisStrony;

// Chooses the columns of the window list (first tab) and of the times file
// (second tab). Applying gives the options with the selected tab's three flags
// taken from the dialog and the others as they came.
class FrmOptions : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(FrmOptions)

public:
    explicit FrmOptions(const OpcjeZapisu& opcje, QWidget* rodzic = nullptr);

    // The key-down handler's codes: the key, and the mask of the modifiers held.
    static constexpr int KlawiszTab = 9;
    static constexpr int ZmianaShift = 1;
    static constexpr int ZmianaCtrl = 2;
    static constexpr int ZmianaAlt = 4;

    void tbsOptions_Click();
    void Form_KeyDown(int kodKlawisza, int zmiana);
    void cmdApply_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

signals:
    void zastosowano(const czasomer::OpcjeZapisu& opcje);

protected:
    bool eventFilter(QObject* obiekt, QEvent* zdarzenie) override;
    void closeEvent(QCloseEvent* zdarzenie) override;

private:
    void Form_Load();
    int wybranaZakladka() const; // 1-based, like the tab strip's Index

    void zbudujZakladki();
    void zbudujStrony();
    std::array<QCheckBox*, 3> zbudujStrone(std::size_t i, const OpisStrony& opis);
    void zbudujPrzyciski();

    OpcjeZapisu opcje_;
    QFrame* tbsOptions_ = nullptr;
    QTabBar* zakladki_ = nullptr;
    std::array<QWidget*, 2> picOptions_{};
    // One for each flag, in the order of FlagiOpcji: the first page's three, then the second's.
    std::array<QCheckBox*, FlagiOpcji.size()> pola_{};
    QPushButton* cmdOk_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
    QPushButton* cmdApply_ = nullptr;
};

} // namespace czasomer::ui
