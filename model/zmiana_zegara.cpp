#include "zmiana_zegara.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <limits>
#include <sys/timerfd.h>
#include <unistd.h>

namespace czasomer::ui {

ZmianaZegara::ZmianaZegara(QObject* rodzic) : QObject(rodzic) {
    fd_ = timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd_ < 0) {
        return; // the labels still follow the clock at their next change
    }
    uzbroj();
    powiadamiacz_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    connect(powiadamiacz_, &QSocketNotifier::activated, this, &ZmianaZegara::odczytaj);
}

ZmianaZegara::~ZmianaZegara() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

void ZmianaZegara::uzbroj() {
    // An absolute expiry that never comes; a change of the clock cancels it.
    itimerspec czas{};
    czas.it_value.tv_sec = std::numeric_limits<std::time_t>::max() / 2;
    timerfd_settime(fd_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &czas, nullptr);
}

void ZmianaZegara::odczytaj() {
    std::uint64_t ile = 0;
    if (::read(fd_, &ile, sizeof ile) < 0 && errno == ECANCELED) {
        uzbroj();
        emit zmieniony();
    }
}

} // namespace czasomer::ui
