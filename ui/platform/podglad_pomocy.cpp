#include "podglad_pomocy.h"

#include <QFile>
#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace czasomer::ui {

PodgladPomocy::PodgladPomocy(QWidget* rodzic) : QWidget(rodzic) {
    setObjectName(QStringLiteral("PodgladPomocy"));
    setWindowTitle(QStringLiteral("Czasomer - pomoc"));
    resize(640, 560);
    przegladarka_ = new QTextBrowser(this);
    przegladarka_->setObjectName(QStringLiteral("TrescPomocy"));
    przegladarka_->setOpenExternalLinks(true);
    auto* uklad = new QVBoxLayout(this);
    uklad->setContentsMargins(0, 0, 0, 0);
    uklad->addWidget(przegladarka_);
}

void PodgladPomocy::pokaz(const QString& plik) {
    if (plik == plik_) {
        return;
    }
    plik_ = plik;
    QFile dokument(plik);
    if (dokument.open(QIODevice::ReadOnly)) {
        przegladarka_->setSearchPaths({QFileInfo(plik).absolutePath()});
        przegladarka_->setHtml(QString::fromUtf8(dokument.readAll()));
    } else {
        przegladarka_->setHtml(
            QStringLiteral(u"<h3>Nie można otworzyć pliku pomocy</h3><p>%1</p><p>%2</p>")
                .arg(plik.toHtmlEscaped(), dokument.exists()
                                               ? dokument.errorString().toHtmlEscaped()
                                               : QStringLiteral("Plik nie istnieje.")));
    }
    przegladarka_->moveCursor(QTextCursor::Start);
    przegladarka_->ensureCursorVisible();
}

} // namespace czasomer::ui
