/*
 * Shows and steers the sharing held by a siec::Udostepnianie object and draws the QR codes of its
 * links. The widgets call that object directly; its two signals lead back to pokazStan, which sets
 * the check boxes, the status line and the list of links again from it. The list's current row is
 * the choice the rest hangs on: the viewers' link, the helpers' link and both codes follow from
 * it, through wybranyLink and linkPomocnika to pokazKod. The widgets must all be built before
 * pokazStan first runs.
 */
#include "frm_siec.h"

#include "siec/udostepnianie.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLibrary>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <qrencode.h>

#include <memory>

namespace czasomer::ui {

namespace {

// libqrencode, opened at the first QR code drawn: a program that never shares
// does not map it.
struct Qrencode {
    decltype(&QRcode_encodeString) koduj = nullptr;
    decltype(&QRcode_free) zwolnij = nullptr;
};

// The static is filled on the first call and kept for the whole run, a failure too: a library not
// found then is not looked for again. The pointers outlive the local QLibrary, since its
// destructor does not unload the library.
const Qrencode& qrencode() {
    static const Qrencode funkcje = [] {
        QLibrary biblioteka(QStringLiteral("qrencode"), 4);
        Qrencode f;
        f.koduj = reinterpret_cast<decltype(&QRcode_encodeString)>(
            biblioteka.resolve("QRcode_encodeString"));
        f.zwolnij = reinterpret_cast<decltype(&QRcode_free)>(biblioteka.resolve("QRcode_free"));
        // Both functions or neither, so that a test of koduj alone also vouches for zwolnij.
        return f.koduj && f.zwolnij ? f : Qrencode{};
    }();
    return funkcje;
}

} // namespace

// The image's side is the code's width and the quiet zone on both sides, times the module: a code
// 21 modules wide at 5 pixels gives (21 + 2 * 4) * 5 = 145. The null image also comes back when
// libqrencode could not be opened.
QImage kodQr(const QString& tekst, int modul) {
    const Qrencode& q = qrencode();
    if (!q.koduj) {
        return {};
    }
    const QByteArray bajty = tekst.toUtf8();
    // Version 0 lets the library take the smallest size that fits, and the last 1 keeps the case
    // of letters, which a link needs. The pointer frees the code on every way out and leaves a
    // null result alone.
    const std::unique_ptr<QRcode, void (*)(QRcode*)> kod(
        q.koduj(bajty.constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1), q.zwolnij);
    if (!kod) {
        return {};
    }
    constexpr int Cisza = 4;
    const int bok = (kod->width + 2 * Cisza) * modul;
    QImage obraz(bok, bok, QImage::Format_RGB32);
    obraz.fill(Qt::white);
    QPainter p(&obraz);
    for (int y = 0; y < kod->width; ++y) {
        for (int x = 0; x < kod->width; ++x) {
            // One byte a module, row after row with no padding; the lowest bit alone tells black,
            // the others say what part of the code the module belongs to.
            if (kod->data[y * kod->width + x] & 1) {
                // Shifted by the quiet zone: with 5 pixels a module, module (0, 0) is drawn at
                // (20, 20).
                p.fillRect((x + Cisza) * modul, (y + Cisza) * modul, modul, modul, Qt::black);
            }
        }
    }
    return obraz;
}

// Keeps a reference to the sharing object, which must therefore outlive the window.
FrmSiec::FrmSiec(siec::Udostepnianie& udostepnianie, QWidget* rodzic)
    : QWidget(rodzic), udostepnianie_(udostepnianie) {
    setObjectName(QStringLiteral("FrmSiec"));
    setWindowTitle(QStringLiteral(u"Udostępnij w sieci"));
    setWindowFlags(Qt::Tool);

    auto* uklad = new QVBoxLayout(this);
    auto* ostrzezenie = new QLabel(
        QStringLiteral(u"Duży wyświetlacz na telefonach i innych ekranach w tej samej sieci. "
                       u"Każdy w sieci, kto ma link, widzi czasy i wyniki: podawaj go tylko "
                       u"tym, którzy mają je widzieć. „Nowy klucz” unieważnia dawne linki."),
        this);
    ostrzezenie->setWordWrap(true);
    uklad->addWidget(ostrzezenie);
    uklad->addLayout(zbudujWlaczanie());
    stan_ = new QLabel(this);
    stan_->setObjectName(QStringLiteral("StanSieci"));
    stan_->setWordWrap(true);
    uklad->addWidget(stan_);
    // No link is in the list yet, so pokazKod, connected in here, is not called before the
    // helpers' labels it writes to exist.
    uklad->addLayout(zbudujLinki());
    uklad->addLayout(zbudujPrzyciski());
    uklad->addWidget(zbudujPomocnikow());
    connect(&udostepnianie_, &siec::Udostepnianie::zmienione, this, &FrmSiec::pokazStan);
    connect(&udostepnianie_, &siec::Udostepnianie::polaczeniaZmienione, this, &FrmSiec::pokazStan);
    // Nothing has been signalled yet: this call gives the widgets their first contents.
    pokazStan();
}

// "Udostępniaj" and the port, each switching the sharing as it changes.
QLayout* FrmSiec::zbudujWlaczanie() {
    auto* gora = new QHBoxLayout;
    wlaczone_ = new QCheckBox(QStringLiteral(u"&Udostępniaj"), this);
    wlaczone_->setObjectName(QStringLiteral("Udostepniaj"));
    gora->addWidget(wlaczone_);
    gora->addStretch();
    auto* etykietaPortu = new QLabel(QStringLiteral("&Port:"), this);
    port_ = new QSpinBox(this);
    port_->setObjectName(QStringLiteral("Port"));
    port_->setRange(1, 65535);
    port_->setValue(udostepnianie_.port());
    etykietaPortu->setBuddy(port_);
    gora->addWidget(etykietaPortu);
    gora->addWidget(port_);
    // The signal toggled also comes from setChecked in code, which is why pokazStan blocks it
    // while it mirrors the state.
    connect(wlaczone_, &QCheckBox::toggled, this, [this](bool tak) {
        if (tak) {
            udostepnianie_.wlacz(quint16(port_->value()));
        } else {
            udostepnianie_.wylacz();
        }
    });
    // Fires on Enter or when the field loses focus, not at each digit: typing 8080 does not
    // restart the sharing on 8, 80 and 808.
    connect(port_, &QSpinBox::editingFinished, this, [this] {
        // While sharing is off nothing happens here; the number waits in the field until the box
        // is checked. The cast below loses nothing, as the range ends at 65535.
        if (udostepnianie_.wlaczone() && port_->value() != udostepnianie_.port()) {
            udostepnianie_.wlacz(quint16(port_->value()));
        } else if (udostepnianie_.wlaczone() && !udostepnianie_.blad().isEmpty()) {
            udostepnianie_.wlacz(quint16(port_->value())); // tried again
        }
    });
    return gora;
}

// The links, and the QR code of the one chosen.
QLayout* FrmSiec::zbudujLinki() {
    auto* srodek = new QHBoxLayout;
    linki_ = new QListWidget(this);
    linki_->setObjectName(QStringLiteral("Linki"));
    linki_->setAccessibleName(QStringLiteral("Adresy"));
    // The least width is measured from a sample link in the window's font, so it suits larger
    // fonts as well.
    linki_->setMinimumWidth(fontMetrics().horizontalAdvance(
        QStringLiteral("http://[0000:0000:0000:0000]:65535/0123456789abcdef0123456789abcdef/")));
    srodek->addWidget(linki_, 1);
    kod_ = new QLabel(this);
    kod_->setObjectName(QStringLiteral("KodQr"));
    kod_->setAccessibleName(QStringLiteral(u"Kod QR wybranego adresu"));
    kod_->setAlignment(Qt::AlignCenter);
    srodek->addWidget(kod_);
    // Comes not just from the user: pokazStan changes the current row when it refills the list, so
    // pokazKod has to cope with no row chosen.
    connect(linki_, &QListWidget::currentRowChanged, this, &FrmSiec::pokazKod);
    return srodek;
}

QLayout* FrmSiec::zbudujPrzyciski() {
    auto* dol = new QHBoxLayout;
    kopiuj_ = new QPushButton(QStringLiteral("&Kopiuj adres"), this);
    kopiuj_->setObjectName(QStringLiteral("KopiujAdres"));
    nowyKlucz_ = new QPushButton(QStringLiteral("&Nowy klucz"), this);
    nowyKlucz_->setObjectName(QStringLiteral("NowyKlucz"));
    auto* zamknij = new QPushButton(QStringLiteral("&Zamknij"), this);
    dol->addWidget(kopiuj_);
    dol->addWidget(nowyKlucz_);
    dol->addStretch();
    dol->addWidget(zamknij);
    connect(kopiuj_, &QPushButton::clicked, this, [this] {
        // Sharing can work and still give no link to choose; the clipboard then keeps what it
        // held.
        if (!wybranyLink().isEmpty()) {
            QGuiApplication::clipboard()->setText(wybranyLink());
        }
    });
    // Nothing is redrawn here: the links with the new key appear when the object signals a change
    // and pokazStan reads them again.
    connect(nowyKlucz_, &QPushButton::clicked, &udostepnianie_, &siec::Udostepnianie::nowyKlucz);
    connect(zamknij, &QPushButton::clicked, this, &QWidget::close);
    return dol;
}

// "Pomocnicy": phones that record, each under the helpers' own key.
QWidget* FrmSiec::zbudujPomocnikow() {
    auto* ramka = new QGroupBox(QStringLiteral("Pomocnicy"), this);
    auto* uklad = new QVBoxLayout(ramka);
    pomocnicy_ = new QCheckBox(QStringLiteral(u"Pomocnicy &mogą zapisywać"), ramka);
    pomocnicy_->setObjectName(QStringLiteral("Pomocnicy"));
    uklad->addWidget(pomocnicy_);
    auto* opis = new QLabel(
        QStringLiteral(u"Telefon z tym linkiem jest przyciskiem „Zapis”, polem numeru i startem "
                       u"fal. Każdy, kto ma ten link, może zapisywać czasy: podawaj go tylko "
                       u"pomocnikom. „Nowy klucz pomocnika” od razu zatrzymuje ich strony."),
        ramka);
    opis->setWordWrap(true);
    uklad->addWidget(opis);
    auto* srodek = new QHBoxLayout;
    linkPomocnika_ = new QLabel(ramka);
    linkPomocnika_->setObjectName(QStringLiteral("LinkPomocnika"));
    linkPomocnika_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    linkPomocnika_->setWordWrap(true);
    srodek->addWidget(linkPomocnika_, 1);
    kodPomocnika_ = new QLabel(ramka);
    kodPomocnika_->setObjectName(QStringLiteral("KodQrPomocnika"));
    kodPomocnika_->setAccessibleName(QStringLiteral(u"Kod QR adresu pomocnika"));
    kodPomocnika_->setAlignment(Qt::AlignCenter);
    srodek->addWidget(kodPomocnika_);
    uklad->addLayout(srodek);
    auto* dol = new QHBoxLayout;
    kopiujPomocnika_ = new QPushButton(QStringLiteral("Kopiuj &adres"), ramka);
    kopiujPomocnika_->setObjectName(QStringLiteral("KopiujAdresPomocnika"));
    kopiujPomocnika_->setAccessibleName(QStringLiteral("Kopiuj adres pomocnika"));
    auto* nowy = new QPushButton(QStringLiteral("No&wy klucz pomocnika"), ramka);
    nowy->setObjectName(QStringLiteral("NowyKluczPomocnika"));
    dol->addWidget(kopiujPomocnika_);
    dol->addWidget(nowy);
    dol->addStretch();
    uklad->addLayout(dol);
    connect(pomocnicy_, &QCheckBox::toggled, &udostepnianie_,
            &siec::Udostepnianie::ustawPomocnikow);
    connect(kopiujPomocnika_, &QPushButton::clicked, this, [this] {
        if (!linkPomocnika().isEmpty()) {
            QGuiApplication::clipboard()->setText(linkPomocnika());
        }
    });
    connect(nowy, &QPushButton::clicked, &udostepnianie_, &siec::Udostepnianie::nowyKluczPomocnika);
    return ramka;
}

// Puts the helpers' key in place of the viewers' key in the chosen link, so both links lead to the
// same address and port.
QString FrmSiec::linkPomocnika() const {
    const QString link = wybranyLink();
    if (link.isEmpty() || !udostepnianie_.pomocnicy()) {
        return {};
    }
    // Split at the slashes, fields 0 to 2 are "http:", an empty one and "host:8080"; the viewers'
    // key is field 3 and is left behind.
    return link.section(u'/', 0, 2) + u'/' + udostepnianie_.kluczPomocnika() + u'/';
}

// The item's text is the link itself, so the list must hold links unadorned. Empty when no row is
// current.
QString FrmSiec::wybranyLink() const {
    const QListWidgetItem* w = linki_->currentItem();
    return w ? w->text() : QString();
}

// May run at any change, even one that this window caused: it reads everything from the object and
// must not call back into it.
void FrmSiec::pokazStan() {
    const bool wl = udostepnianie_.wlaczone();
    {
        // Without the blocker, setChecked would emit toggled and switch the sharing on or off a
        // second time.
        const QSignalBlocker bez(wlaczone_);
        wlaczone_->setChecked(wl);
    }
    {
        const QSignalBlocker bez(pomocnicy_);
        pomocnicy_->setChecked(udostepnianie_.pomocnicy());
    }
    // Sharing may be switched on and yet have failed; links are then withheld as if it were off,
    // but the status gives the error.
    const bool dziala = wl && udostepnianie_.blad().isEmpty();
    if (!wl) {
        stan_->setText(QStringLiteral(u"Udostępnianie jest wyłączone."));
    } else if (!dziala) {
        stan_->setText(QStringLiteral(u"Nie udostępniono: ") + udostepnianie_.blad());
    } else {
        const int n = udostepnianie_.polaczen();
        stan_->setText(QStringLiteral(u"Udostępniane na porcie %1. Połączeń: %2.")
                           .arg(udostepnianie_.port())
                           .arg(n));
    }
    // Read before clear(), which takes the current item away. Comparing addresses without keys
    // keeps the user's choice after a new key.
    const QString byl = wybranyLink().section(u'/', 0, 2); // the address, whatever the key
    const int wiersz = linki_->currentRow();
    linki_->clear();
    if (dziala) {
        linki_->addItems(udostepnianie_.linki());
        // Row 0 stands when the address chosen before is no longer offered.
        int nowy = 0;
        for (int i = 0; i < linki_->count(); ++i) {
            if (linki_->item(i)->text().section(u'/', 0, 2) == byl) {
                nowy = i;
            }
        }
        // With nothing chosen before, the row was -1 and the first link is taken.
        linki_->setCurrentRow(byl.isEmpty() ? std::max(0, wiersz) : nowy);
    }
    kopiuj_->setEnabled(dziala);
    nowyKlucz_->setEnabled(true);
    // Called outright, as an empty list that stays empty signals no change of row, and the codes
    // and the helpers' link must be set all the same.
    pokazKod();
}

void FrmSiec::pokazKod() {
    const auto pokaz = [](QLabel* gdzie, const QString& link) {
        if (link.isEmpty()) {
            gdzie->clear();
            gdzie->setText(QStringLiteral(u"—"));
        } else {
            // A null image leaves the label blank; the link can still be copied.
            gdzie->setPixmap(QPixmap::fromImage(kodQr(link, 5)));
        }
    };
    pokaz(kod_, wybranyLink());
    const QString pomocnika = linkPomocnika();
    pokaz(kodPomocnika_, pomocnika);
    linkPomocnika_->setText(pomocnika.isEmpty() ? QStringLiteral(u"—") : pomocnika);
    kopiujPomocnika_->setEnabled(!pomocnika.isEmpty());
}

// A plain QWidget, unlike a QDialog, does not close on Esc by itself.
void FrmSiec::keyPressEvent(QKeyEvent* zdarzenie) {
    if (zdarzenie->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(zdarzenie);
}

} // namespace czasomer::ui
