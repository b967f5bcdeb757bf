/*
 * Wakes the owning thread from any thread and coalesces repeated wakes. On Linux, Give adds 1 to
 * an eventfd counter, and the notifier calls Take on this object's thread; Take reads and resets
 * the counter, so several Gives cause one onNotice. Without an eventfd, Give posts a queued Take
 * only while pending_ is false.
 */
#include "ui/kit/wake_notice.h"

#include <cstdint>

#include <QSocketNotifier>

#if defined(__linux__)
#include <sys/eventfd.h>
#include <unistd.h>
#endif

namespace pinecrest::ui {

CWakeNotice::CWakeNotice(std::function<void()> onNotice, QObject* parent)
    : QObject(parent), onNotice_(std::move(onNotice)) {
#if defined(__linux__)
    // Non-blocking, so Take's read fails instead of waiting on an empty counter. If eventfd fails,
    // fd_ stays negative and Give uses the queued call.
    fd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (fd_ >= 0) {
        notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, [this] { Take(); });
    }
#endif
}

CWakeNotice::~CWakeNotice() {
    delete notifier_;  // before its descriptor closes
#if defined(__linux__)
    if (fd_ >= 0) ::close(fd_);
#endif
}

void CWakeNotice::Give() {
#if defined(__linux__)
    if (fd_ >= 0) {
        const uint64_t one = 1;
        // A full counter (never, in practice) still wakes the reader.
        [[maybe_unused]] const auto written = ::write(fd_, &one, sizeof one);
        return;
    }
#endif
    if (pending_.exchange(true)) return;
    QMetaObject::invokeMethod(this, [this] { Take(); }, Qt::QueuedConnection);
}

void CWakeNotice::Take() {
#if defined(__linux__)
    if (fd_ >= 0) {
        uint64_t given = 0;
        // One read returns the whole counter and resets it to zero, so a single Take answers every
        // earlier Give. A failed read makes no call.
        if (::read(fd_, &given, sizeof given) != static_cast<ssize_t>(sizeof given)) return;
    }
#endif
    // Cleared before the callback, so a Give made during onNotice posts a new Take and is not
    // lost.
    pending_.store(false);
    if (onNotice_) onNotice_();
}

}  // namespace pinecrest::ui
