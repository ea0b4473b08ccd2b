#pragma once

#include <QObject>

class QSocketNotifier;

namespace czasomer::ui {

// Tells when the system's wall clock is set (by the user, by NTP stepping it),
// through a timerfd that the kernel cancels at every such change.
class ZmianaZegara : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(ZmianaZegara)

public:
    explicit ZmianaZegara(QObject* rodzic = nullptr);
    ~ZmianaZegara() override;

signals:
    void zmieniony();

private:
    void uzbroj();
    void odczytaj();

    int fd_ = -1;
    QSocketNotifier* powiadamiacz_ = nullptr;
};

} // namespace czasomer::ui
