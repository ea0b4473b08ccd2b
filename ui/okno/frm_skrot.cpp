/*
 * Edits the global shortcut live: each change goes to the SkrotGlobalny object at once, and the
 * dialog remembers what to put back. Typing in the field reaches nagrano, which sets the
 * combination; eventFilter watches the field's focus, suspending a working shortcut while it
 * records and restoring it if nothing was typed. Two memories serve this, poprzedni_ for the whole
 * dialog and przedNagraniem_ for one recording. The flag zatwierdzony_ ends both kinds of
 * restoring, and closeEvent settles which shortcut stays.
 */
#include "frm_skrot.h"

#include "platform/platforma.h"
#include "platform/skrot_globalny.h"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>

namespace czasomer::ui {

namespace {

// The field tells its sequence only once it stops waiting for more keys; a
// shortcut is one combination, taken as soon as it is typed.
class PoleKombinacji : public QKeySequenceEdit {
public:
    PoleKombinacji(const QKeySequence& kombinacja, QWidget* rodzic,
                   std::function<void(const QKeySequence&)> nagrano)
        : QKeySequenceEdit(kombinacja, rodzic), nagrano_(std::move(nagrano)) {}

protected:
    // The base class goes first, so that keySequence() already holds the key just pressed. The
    // callback comes for a lone modifier too, and nagrano has to sort that out.
    void keyPressEvent(QKeyEvent* zdarzenie) override {
        QKeySequenceEdit::keyPressEvent(zdarzenie);
        nagrano_(keySequence());
    }

private:
    std::function<void(const QKeySequence&)> nagrano_;
};

} // namespace

// poprzedni_ is taken before the dialog can change anything; closeEvent puts it back.
FrmSkrot::FrmSkrot(SkrotGlobalny& skrot, QWidget* rodzic)
    : QWidget(rodzic), skrot_(skrot), poprzedni_(skrot.kombinacja()) {
    setObjectName(QStringLiteral("frmSkrot"));
    setWindowTitle(QStringLiteral(u"Skrót globalny"));
    setWindowFlags(Qt::Tool);

    auto* uklad = new QVBoxLayout(this);
    auto* opis = new QLabel(
        QStringLiteral(u"Ta kombinacja klawiszy naciska „Start / Zapis”, gdy aktywne jest "
                       u"dowolne okno.\nKliknij pole i naciśnij nową kombinację:"),
        this);
    uklad->addWidget(opis);
    kombinacja_ = new PoleKombinacji(skrot_.kombinacja(), this,
                                     [this](const QKeySequence& k) { nagrano(k); });
    kombinacja_->setObjectName(QStringLiteral("Kombinacja"));
    kombinacja_->setAccessibleName(QStringLiteral(u"Kombinacja klawiszy"));
    opis->setBuddy(kombinacja_);
    uklad->addWidget(kombinacja_);
    stan_ = new QLabel(this);
    stan_->setObjectName(QStringLiteral("Stan"));
    stan_->setWordWrap(true);
    stan_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    uklad->addWidget(stan_);

    auto* przyciski = new QDialogButtonBox(this);
    cmdOK_ = przyciski->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    cmdOK_->setDefault(true);
    QPushButton* brak = przyciski->addButton(QStringLiteral("&Brak"), QDialogButtonBox::ResetRole);
    brak->setObjectName(QStringLiteral("cmdBrak"));
    QPushButton* anuluj =
        przyciski->addButton(QStringLiteral("Anuluj"), QDialogButtonBox::RejectRole);
    anuluj->setObjectName(QStringLiteral("cmdAnuluj"));
    uklad->addWidget(przyciski);
    connect(cmdOK_, &QPushButton::clicked, this, &FrmSkrot::cmdOK_Click);
    connect(brak, &QPushButton::clicked, this, &FrmSkrot::cmdBrak_Click);
    connect(anuluj, &QPushButton::clicked, this, &FrmSkrot::cmdAnuluj_Click);
    connect(&skrot_, &SkrotGlobalny::stanZmieniony, this, &FrmSkrot::pokazStan);
    // While the field records, the combination held so far does not press.
    kombinacja_->installEventFilter(this);

    pokazStan();
    // Focus starts on the button, since focus in the field would begin a recording and suspend the
    // shortcut as soon as the window opens.
    cmdOK_->setFocus();
}

void FrmSkrot::nagrano(const QKeySequence& sekwencja) {
    const QKeySequence pierwsza = pierwszaKombinacja(sekwencja);
    // A working shortcut was emptied when the recording began, so typing the same combination
    // again differs from it here and is set anew.
    if (pierwsza.isEmpty() || pierwsza == skrot_.kombinacja()) {
        return; // a modifier alone, the field emptied, or taken already
    }
    if (pierwsza != sekwencja) {
        const QSignalBlocker cisza(kombinacja_);
        kombinacja_->setKeySequence(pierwsza);
    }
    // One combination is all a shortcut is: taken at once, and the field done.
    cmdOK_->setFocus();
    // Moving the focus sends FocusOut to the field, but eventFilter finds it filled and does not
    // bring przedNagraniem_ back.
    skrot_.ustaw(pierwsza);
    pokazStan();
}

void FrmSkrot::pokazStan() {
    stan_->setText(skrot_.stan() == SkrotGlobalny::Stan::Dziala
                       ? QStringLiteral(u"Skrót %1 działa.").arg(tekstSkrotu(skrot_.kombinacja()))
                       : skrot_.opisStanu());
}

// Switches off without confirming: zatwierdzony_ stays false, so "Anuluj" still restores the
// shortcut found at the start.
void FrmSkrot::cmdBrak_Click() {
    const QSignalBlocker cisza(kombinacja_);
    kombinacja_->clear();
    skrot_.ustaw(QKeySequence());
    pokazStan();
}

void FrmSkrot::cmdOK_Click() {
    // Set before close(), or closeEvent would undo the new shortcut. What is stored is the
    // object's combination, not the field's text; a failed write is told and the window closes
    // anyway.
    zatwierdzony_ = true;
    if (!zapiszSkrot(skrot_.kombinacja())) {
        komunikat(this, QStringLiteral(u"Nie udało się zapisać ustawienia w pliku %1.\n"
                                       u"Skrót działa do końca tej pracy programu.")
                            .arg(plikUstawien()));
    }
    close();
}

void FrmSkrot::cmdAnuluj_Click() {
    // The restoring is left to closeEvent, so that Esc and the close box take the same way.
    close();
}

bool FrmSkrot::eventFilter(QObject* obiekt, QEvent* zdarzenie) {
    if (obiekt == kombinacja_) {
        if (zdarzenie->type() == QEvent::FocusIn) {
            // Recording: the field starts afresh, and while it records, the
            // combination held so far does not press.
            przedNagraniem_ = skrot_.kombinacja();
            const QSignalBlocker cisza(kombinacja_);
            kombinacja_->clear();
            // A shortcut that does not work has nothing to suspend and keeps its combination.
            if (skrot_.stan() == SkrotGlobalny::Stan::Dziala) {
                skrot_.ustaw(QKeySequence());
            }
            // Written last, as a state change signalled by ustaw would run pokazStan and cover the
            // prompt.
            stan_->setText(QStringLiteral(u"Naciśnij nową kombinację klawiszy."));
        } else if (zdarzenie->type() == QEvent::FocusOut && !zatwierdzony_ &&
                   kombinacja_->keySequence().isEmpty()) {
            // Left without a new combination: the one before, again.
            const QSignalBlocker cisza(kombinacja_);
            kombinacja_->setKeySequence(przedNagraniem_);
            // Differs only if the recording suspended it; otherwise it is not set a second time.
            if (skrot_.kombinacja() != przedNagraniem_) {
                skrot_.ustaw(przedNagraniem_);
            }
            pokazStan();
        }
    }
    return QWidget::eventFilter(obiekt, zdarzenie);
}

void FrmSkrot::keyPressEvent(QKeyEvent* zdarzenie) {
    switch (zdarzenie->key()) {
    case Qt::Key_Escape:
        cmdAnuluj_Click();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter presses the button in focus, so on "Anuluj" it cancels rather than confirms.
        if (auto* przycisk = qobject_cast<QPushButton*>(focusWidget())) {
            przycisk->click();
        } else {
            cmdOK_Click();
        }
        return;
    default:
        QWidget::keyPressEvent(zdarzenie);
    }
}

void FrmSkrot::closeEvent(QCloseEvent* zdarzenie) {
    // Also covers closing in mid-recording, when the object's combination may be empty.
    if (!zatwierdzony_ && skrot_.kombinacja() != poprzedni_) {
        skrot_.ustaw(poprzedni_);
    }
    // Stops the FocusOut that closing may cause from restoring again. Say A was found, B recorded
    // and the field entered once more: przedNagraniem_ is B, and without the flag it would replace
    // the A just put back.
    zatwierdzony_ = true;
    QWidget::closeEvent(zdarzenie);
}

} // namespace czasomer::ui
