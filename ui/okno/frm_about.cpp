#include "frm_about.h"

#include "ikona.h"
#include "platform/platforma.h"
#include "platform/twipsy.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

namespace czasomer::ui {

FrmAbout::FrmAbout(QWidget* rodzic) : QWidget(rodzic) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("O Czasomerze"));
    // No control box: no window menu and no close button. A tool window stays
    // out of the taskbar.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFont(czcionkaOkna(8));
    // Not centred: the client area stands at a fixed place on the screen.
    setGeometry(QRect(punkt(2340, 1935), rozmiar(4545, 2580)));
    setFixedSize(size());

    auto* picIcon = etykietaOdLewej(this, "picIcon", QString(), prostokat(240, 240, 540, 540));
    picIcon->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    picIcon->setLineWidth(2);
    picIcon->setPixmap(ikonaOProgramie());
    picIcon->setAlignment(Qt::AlignCenter);
    picIcon->setFixedSize(32 + 2 * 2, 32 + 2 * 2);

    lblTitle_ = etykietaOdLewej(this, "lblTitle", QStringLiteral("Czasomer"),
                                prostokat(1050, 240, 765, 360));
    lblTitle_->setFont(czcionkaOkna(12));
    lblVersion_ = etykietaOdLewej(this, "lblVersion", QStringLiteral("Wersja 1.1.1"),
                                  prostokat(1050, 600, 1245, 225));
    etykietaOdLewej(this, "Label2", QStringLiteral("16 VII 2004"), prostokat(3480, 600, 975, 225));
    auto* opis = etykietaOdLewej(this, "lblDescription",
                                 QStringLiteral("programowanie: Kwadrans, S. Minutowski"),
                                 prostokat(240, 1125, 3885, 330));
    opis->setFont(czcionkaOkna(9.75));
    // Plain text: clicking it does nothing.
    etykietaOdLewej(this, "Label1", QStringLiteral("www.kwadrans.example"),
                    prostokat(240, 1680, 2295, 255));

    cmdOK_ =
        utworz<QPushButton>(this, "cmdOK", QStringLiteral("OK"), prostokat(1485, 2145, 1260, 345));
    cmdOK_->setAutoDefault(true);
    connect(cmdOK_, &QPushButton::clicked, this, &FrmAbout::cmdOK_Click);

    Form_Load();
    cmdOK_->setFocus();
}

void FrmAbout::Form_Load() {
    lblVersion_->setText(QStringLiteral("Wersja ") + wersjaProgramu());
    lblTitle_->setText(tytulProgramu());
    // The title's font is wider here than the layout's width allows for: let it show whole.
    lblTitle_->resize(std::max(lblTitle_->width(), lblTitle_->sizeHint().width()),
                      lblTitle_->height());
}

void FrmAbout::cmdOK_Click() {
    close();
}

void FrmAbout::keyPressEvent(QKeyEvent* zdarzenie) {
    // "OK" is both the default and the cancel button.
    switch (zdarzenie->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        cmdOK_Click();
        return;
    default:
        QWidget::keyPressEvent(zdarzenie);
    }
}

void FrmAbout::paintEvent(QPaintEvent*) {
    // The etched separator above the button: a white line two pixels wide with a
    // grey one over its upper row.
    QPainter p(this);
    const QPoint od = punkt(120, 2040);
    const QPoint doKonca = punkt(4080, 2040);
    p.fillRect(QRect(od, QPoint(doKonca.x(), od.y() + 1)), Qt::white);
    p.fillRect(QRect(od, QPoint(doKonca.x(), od.y())), QColor(128, 128, 128));
}

} // namespace czasomer::ui
