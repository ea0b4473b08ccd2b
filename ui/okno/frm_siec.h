#pragma once

#include <QImage>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLayout;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace czasomer::siec {
class Udostepnianie;
}

namespace czasomer::ui {

// "Udostępnij w sieci": sharing switched on and off, its port, each address
// of the machine as a full link with the key, a QR code of the link chosen,
// "Kopiuj adres" and "Nowy klucz"; and "Pomocnicy": whether helpers may
// record, the helper's link at the address chosen with its own QR code,
// "Kopiuj adres" and "Nowy klucz pomocnika".
class FrmSiec : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(FrmSiec)

public:
    explicit FrmSiec(siec::Udostepnianie& udostepnianie, QWidget* rodzic = nullptr);

    // The link the QR code shows; the helper's at the same address (empty
    // while helpers may not record).
    QString wybranyLink() const;
    QString linkPomocnika() const;

protected:
    void keyPressEvent(QKeyEvent* zdarzenie) override;

private:
    QLayout* zbudujWlaczanie();
    QLayout* zbudujLinki();
    QLayout* zbudujPrzyciski();
    QWidget* zbudujPomocnikow();
    void pokazStan();
    void pokazKod();

    siec::Udostepnianie& udostepnianie_;
    QCheckBox* wlaczone_ = nullptr;
    QSpinBox* port_ = nullptr;
    QLabel* stan_ = nullptr;
    QListWidget* linki_ = nullptr;
    QLabel* kod_ = nullptr;
    QPushButton* kopiuj_ = nullptr;
    QPushButton* nowyKlucz_ = nullptr;
    QCheckBox* pomocnicy_ = nullptr;
    QLabel* linkPomocnika_ = nullptr;
    QLabel* kodPomocnika_ = nullptr;
    QPushButton* kopiujPomocnika_ = nullptr;
};

// A QR code of `tekst` (error correction M), `modul` pixels a module, with
// the quiet zone of four modules around it; a null image when it does not fit.
QImage kodQr(const QString& tekst, int modul);

} // namespace czasomer::ui
