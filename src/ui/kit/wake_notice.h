#pragma once
// A notice any thread can give the UI thread: `onNotice` runs there soon
// after. Giving it never blocks and allocates nothing, so a device's lighting
// thread can give it on a frame; notices given before the UI thread gets to
// them come as one.
//
// On Linux it is an eventfd the UI's event loop watches; elsewhere a queued
// call, posted only when none is pending.
#include <atomic>
#include <functional>

#include <QObject>

class QSocketNotifier;

namespace pinecrest::ui {

class CWakeNotice : public QObject {
public:
    explicit CWakeNotice(std::function<void()> onNotice, QObject* parent = nullptr);
    ~CWakeNotice() override;
    CWakeNotice(const CWakeNotice&) = delete;
    CWakeNotice& operator=(const CWakeNotice&) = delete;

    // Any thread.
    void Give();

private:
    void Take();

    std::function<void()> onNotice_;
    int fd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
    std::atomic<bool> pending_{false};  // without an eventfd
};

}  // namespace pinecrest::ui
