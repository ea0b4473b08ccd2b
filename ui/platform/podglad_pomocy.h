#pragma once

#include <QWidget>

class QTextBrowser;

namespace czasomer::ui {

// The program's help viewer: one window that shows a help document by its path.
class PodgladPomocy : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY(PodgladPomocy)

public:
    explicit PodgladPomocy(QWidget* rodzic = nullptr);

    // Opens the file at its start, unless the viewer already shows that file:
    // then nothing changes. A file that cannot be read is reported in the viewer.
    void pokaz(const QString& plik);
    const QString& plik() const { return plik_; }
    QTextBrowser* przegladarka() const { return przegladarka_; }

private:
    QTextBrowser* przegladarka_ = nullptr;
    QString plik_;
};

} // namespace czasomer::ui
