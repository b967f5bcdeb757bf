#pragma once
// Hot-plug notifications for hidraw nodes from udev, so detection rescans only
// when something changed.
#include <memory>

#include "core/hid/hid_backend.h"

struct udev;
struct udev_monitor;

namespace pinecrest::hid {

class UdevChangeMonitor final : public IHidChangeMonitor {
public:
    // Null when no monitor can be set up (no netlink access, for example).
    static std::unique_ptr<UdevChangeMonitor> Create();
    ~UdevChangeMonitor() override;

    // Events that arrive while nobody waits stay queued on the netlink socket
    // and are reported by the next call.
    bool WaitForChange(std::stop_token stop, std::chrono::milliseconds timeout) override;

private:
    UdevChangeMonitor() = default;

    udev* udev_ = nullptr;
    udev_monitor* monitor_ = nullptr;
    int monitorFd_ = -1;
    int wakeFd_ = -1;
};

}  // namespace pinecrest::hid
