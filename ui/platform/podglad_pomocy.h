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
    // Places the viewer beside a window (right of it, or left where the screen
    // has no room there), top edges level.
    void obok(const QRect& okno);
    QTextBrowser* przegladarka() const { return przegladarka_; }

protected:
    void keyPressEvent(QKeyEvent* zdarzenie) override;

private:
    QTextBrowser* przegladarka_ = nullptr;
    QString plik_;
};

} // namespace czasomer::ui
