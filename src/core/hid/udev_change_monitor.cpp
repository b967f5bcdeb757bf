/*
 * Blocks a caller until a hidraw device is added or removed, the time-out passes or a stop is
 * requested. Create sets up a udev context, a netlink monitor filtered to the hidraw subsystem and
 * an eventfd. WaitForChange polls the monitor socket and the eventfd together; a stop callback
 * writes to the eventfd so that a stop request ends a poll already in progress. Create must
 * succeed before WaitForChange is called, since the object is only reachable through it.
 */
#include "core/hid/udev_change_monitor.h"

#include <libudev.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

namespace pinecrest::hid {
namespace {

// Without a running udev daemon no "udev" events are ever sent; the kernel's
// own events still tell that a node came or went.
const char* EventSource() {
    std::error_code ec;
    // The error_code overload keeps exists from throwing; on any error it returns false, so the
    // kernel source is chosen.
    return std::filesystem::exists("/run/udev/control", ec) ? "udev" : "kernel";
}

}  // namespace

std::unique_ptr<UdevChangeMonitor> UdevChangeMonitor::Create() {
    std::unique_ptr<UdevChangeMonitor> m(new UdevChangeMonitor());
    m->udev_ = udev_new();
    // Returning null destroys `m`, and the destructor releases only the members already set.
    if (!m->udev_) return nullptr;
    m->monitor_ = udev_monitor_new_from_netlink(m->udev_, EventSource());
    if (!m->monitor_) return nullptr;
    if (udev_monitor_filter_add_match_subsystem_devtype(m->monitor_, "hidraw", nullptr) < 0 ||
        udev_monitor_enable_receiving(m->monitor_) < 0)
        return nullptr;
    m->monitorFd_ = udev_monitor_get_fd(m->monitor_);
    // Non-blocking, so the drain read in WaitForChange returns at once when no wake-up is pending.
    m->wakeFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m->monitorFd_ < 0 || m->wakeFd_ < 0) return nullptr;
    return m;
}

UdevChangeMonitor::~UdevChangeMonitor() {
    if (wakeFd_ >= 0) ::close(wakeFd_);
    if (monitor_) udev_monitor_unref(monitor_);
    if (udev_) udev_unref(udev_);
}

bool UdevChangeMonitor::WaitForChange(std::stop_token stop, std::chrono::milliseconds timeout) {
    uint64_t drained = 0;
    [[maybe_unused]] ssize_t ignored = ::read(wakeFd_, &drained, sizeof drained);  // a stale wake-up
    // The callback is deregistered when this call returns; if stop was already requested it runs
    // at once, and the loop's first check returns false.
    std::stop_callback wake(stop, [this] {
        const uint64_t one = 1;
        [[maybe_unused]] ssize_t r = ::write(wakeFd_, &one, sizeof one);
    });
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (stop.stop_requested()) return false;
        // The remaining time is recomputed on each pass, so EINTR retries and empty drains do not
        // stretch the total wait; a passed deadline clamps to 0 and poll returns at once.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd fds[2] = {{monitorFd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
        const int r = ::poll(fds, 2, int(std::clamp<int64_t>(left.count(), 0, 1 << 30)));
        if (r < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // The wake-up is checked before the device event, so a stop wins when both arrive
        // together.
        if (fds[1].revents) return false;
        if (r == 0) return false;
        if (!(fds[0].revents & POLLIN)) {
            // The monitor socket failed; sleep out the time-out rather than spin.
            pollfd wakeOnly{wakeFd_, POLLIN, 0};
            const auto rest = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            ::poll(&wakeOnly, 1, int(std::clamp<int64_t>(rest.count(), 0, 1 << 30)));
            return false;
        }
        {
            // Drain everything queued: one rescan covers them all.
            bool any = false;
            while (udev_device* dev = udev_monitor_receive_device(monitor_)) {
                udev_device_unref(dev);
                any = true;
            }
            // A readable socket can still yield no device; the loop then polls again for the time
            // that is left.
            if (any) return true;
        }
    }
}

}  // namespace pinecrest::hid
