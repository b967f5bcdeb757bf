/*
 * Opens one top-level collection of a hidraw node and performs time-limited, cancellable report
 * I/O on it. Open checks that the node still belongs to the path's device, reads the descriptor
 * through the file, and passes it to Adopt. Adopt parses the descriptor, builds the report-ID
 * filter for the chosen collection and creates the eventfd. Read and Write both wait through
 * WaitFor, which polls the node together with that eventfd, so Cancel from another thread ends any
 * wait. The free functions read sysfs text, descriptors and release numbers without opening the
 * device.
 */
#include "core/hid/hidraw_connection.h"

#include <fcntl.h>
#include <linux/hidraw.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/platform/debug_log.h"

namespace pinecrest::hid {
namespace {

constexpr size_t kMaxRawReport = 16384;  // the kernel's largest HID report buffer

void Trace(const std::string& line) {
    if (DebugEnabled("hid")) DebugWrite("hid", line);
}

bool ReadDescriptorFromFd(int fd, std::vector<uint8_t>& descriptor) {
    int size = 0;
    // The size is checked before HIDIOCGRDESC because the kernel struct holds a fixed array of
    // HID_MAX_DESCRIPTOR_SIZE bytes; that large struct is allocated on the heap.
    if (ioctl(fd, HIDIOCGRDESCSIZE, &size) < 0 || size <= 0 || size > HID_MAX_DESCRIPTOR_SIZE) return false;
    auto rd = std::make_unique<hidraw_report_descriptor>();
    rd->size = uint32_t(size);
    if (ioctl(fd, HIDIOCGRDESC, rd.get()) < 0) return false;
    descriptor.assign(rd->value, rd->value + size);
    return true;
}

int RemainingMs(int timeoutMs, std::chrono::steady_clock::time_point deadline) {
    // A negative time-out gives -1, which poll takes as waiting without limit.
    if (timeoutMs < 0) return -1;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // Once the deadline has passed this is 0, so poll only checks readiness; the cap of 1 << 30 ms
    // keeps the value within int.
    return left.count() <= 0 ? 0 : int(std::min<int64_t>(left.count(), 1 << 30));
}

}  // namespace

std::string ReadSysfsText(const std::string& path) {
    std::ifstream in(path);
    if (!in) return {};
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool ReadDescriptorFromSysfs(const std::string& nodeName, std::vector<uint8_t>& descriptor) {
    std::ifstream in("/sys/class/hidraw/" + nodeName + "/device/report_descriptor", std::ios::binary);
    if (!in) return false;
    descriptor.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // An empty or oversized file counts as unreadable, matching the size range
    // ReadDescriptorFromFd accepts.
    return !descriptor.empty() && descriptor.size() <= HID_MAX_DESCRIPTOR_SIZE;
}

uint16_t ReleaseNumberOf(const std::string& nodeName) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // canonical follows the sysfs symlink to the real device directory, so that parent_path climbs
    // the device tree rather than /sys/class.
    fs::path dir = fs::canonical("/sys/class/hidraw/" + nodeName + "/device", ec);
    if (ec) return 0;
    // HID device → USB interface → USB device, which carries bcdDevice.
    for (int up = 0; up < 4 && dir.has_parent_path(); ++up, dir = dir.parent_path()) {
        const std::string text = ReadSysfsText((dir / "bcdDevice").string());
        // bcdDevice is hex text: "0102\n" gives 0x0102, as strtoul stops at the newline.
        if (!text.empty()) return uint16_t(std::strtoul(text.c_str(), nullptr, 16));
    }
    return 0;
}

std::unique_ptr<HidrawConnection> HidrawConnection::Open(const HidPathParts& path, const OpenMode& mode) {
    // hidraw has no sharing modes; `exclusive` cannot be honoured and is not
    // needed by anything that opens collections here.
    int flags = O_RDONLY;
    // Write alone opens O_WRONLY, read and write O_RDWR, and anything else read-only. O_NONBLOCK
    // keeps read and write from blocking; all waiting goes through poll, where Cancel can
    // interrupt it.
    if (mode.write) flags = mode.read ? O_RDWR : O_WRONLY;
    const int fd = ::open(path.node.c_str(), flags | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        Trace("open " + path.node + ": " + std::strerror(errno));
        return nullptr;
    }
    hidraw_devinfo info{};
    // Node numbers are reused, so the device behind the node must still carry the path's vendor
    // and product IDs.
    if (ioctl(fd, HIDIOCGRAWINFO, &info) < 0 || uint16_t(info.vendor) != path.vendorId ||
        uint16_t(info.product) != path.productId) {
        Trace(path.node + " no longer belongs to the device of its path");
        ::close(fd);
        return nullptr;
    }
    std::vector<uint8_t> descriptor;
    if (!ReadDescriptorFromFd(fd, descriptor)) {
        Trace(path.node + ": report descriptor unavailable");
        ::close(fd);
        return nullptr;
    }
    // The release number comes from sysfs, not the open file, and is 0 when no bcdDevice is found.
    const HidAttributes attributes{uint16_t(info.vendor), uint16_t(info.product), ReleaseNumberOf(NodeName(path.node))};
    // A path without "&col" names the node's only collection, numbered 1.
    return Adopt(fd, std::move(descriptor), path.collection == 0 ? 1 : path.collection, attributes);
}

std::unique_ptr<HidrawConnection> HidrawConnection::Adopt(int fd, std::vector<uint8_t> descriptor, unsigned collection,
                                                          const HidAttributes& attributes) {
    std::unique_ptr<HidrawConnection> c(new HidrawConnection());
    c->fd_ = fd;  // closed by the destructor on every failure below
    c->descriptor_ = std::move(descriptor);
    const ParsedDescriptor parsed = ParseReportDescriptor(c->descriptor_);
    c->collection_ = collection;
    // Collections are 1-based: with three parsed collections only 1 to 3 are accepted.
    if (collection == 0 || collection > parsed.collections.size()) return nullptr;
    c->filter_ = ReportIdFilter(parsed, collection);
    c->cancelFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (c->cancelFd_ < 0) return nullptr;
    c->attributes_ = attributes;
    // Sized once, so that every Read can take a whole raw report before filtering it.
    c->readBuffer_.resize(kMaxRawReport);
    return c;
}

HidrawConnection::~HidrawConnection() {
    if (fd_ >= 0) ::close(fd_);
    if (cancelFd_ >= 0) ::close(cancelFd_);
}

IoStatus HidrawConnection::WaitFor(short events, int timeoutMs, std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        if (cancelled_.load()) return IoStatus::Cancelled;
        // The eventfd is watched beside the node, so that Cancel from another thread ends the poll
        // at once.
        pollfd fds[2] = {{fd_, events, 0}, {cancelFd_, POLLIN, 0}};
        const int waitMs = RemainingMs(timeoutMs, deadline);
        // The deadline is fixed by the caller, so a retry after EINTR waits only for the time
        // left.
        const int r = ::poll(fds, 2, waitMs);
        if (r < 0) {
            if (errno == EINTR) continue;
            return IoStatus::Failed;
        }
        // Cancellation is checked before the time-out and readiness, so a cancel that arrives
        // together with data still reports Cancelled.
        if (fds[1].revents) return IoStatus::Cancelled;
        if (r == 0) return IoStatus::TimedOut;
        if (fds[0].revents & events) return IoStatus::Ok;
        return IoStatus::Failed;  // POLLERR / POLLHUP: the device went away
    }
}

IoStatus HidrawConnection::Read(std::span<uint8_t> buffer, size_t& bytesRead, int timeoutMs) {
    bytesRead = 0;
    // Negative time-outs are clamped to 0 here only to build a deadline; RemainingMs ignores the
    // deadline in that case.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    for (;;) {
        const IoStatus ready = WaitFor(POLLIN, timeoutMs, deadline);
        if (ready != IoStatus::Ok) return ready;
        const ssize_t n = ::read(fd_, readBuffer_.data(), readBuffer_.size());
        if (n < 0) {
            // EAGAIN after a ready poll means nothing was there to read, so the loop waits again
            // against the same deadline.
            if (errno == EAGAIN || errno == EINTR) continue;
            Trace(std::string("read: ") + std::strerror(errno));
            return IoStatus::Failed;
        }
        if (n == 0) return IoStatus::Failed;  // end of file: the node is gone
        size_t delivered = 0;
        // The filter copies a report into the caller's buffer only when it belongs to this
        // collection. Skipped reports do not extend the deadline, so the whole call stays within
        // timeoutMs.
        switch (filter_.Deliver(std::span<const uint8_t>(readBuffer_.data(), size_t(n)), buffer, delivered)) {
            case FilterResult::Delivered: bytesRead = delivered; return IoStatus::Ok;
            case FilterResult::TooSmall: Trace("read: buffer smaller than the report"); return IoStatus::Failed;
            case FilterResult::Skipped: break;  // another collection's report: keep waiting
        }
    }
}

IoStatus HidrawConnection::Write(std::span<const uint8_t> report, size_t& bytesWritten, int timeoutMs) {
    bytesWritten = 0;
    if (cancelled_.load()) return IoStatus::Cancelled;
    // The first byte is the report ID, and the filter refuses an ID that this collection does not
    // own.
    if (report.empty() || !filter_.AcceptsOutput(report[0])) return IoStatus::Failed;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    for (;;) {
        const IoStatus ready = WaitFor(POLLOUT, timeoutMs, deadline);
        if (ready != IoStatus::Ok) return ready;
        const ssize_t n = ::write(fd_, report.data(), report.size());
        if (n >= 0) {
            bytesWritten = size_t(n);
            return IoStatus::Ok;
        }
        if (errno == EINTR) continue;
        if (errno == EAGAIN) {
            // The node said writable but the transfer queue is full: back off
            // briefly, still bounded by the time-out and woken by Cancel.
            if (timeoutMs >= 0 && RemainingMs(timeoutMs, deadline) == 0) return IoStatus::TimedOut;
            pollfd cancel{cancelFd_, POLLIN, 0};
            // A 1 ms poll on the eventfd alone serves as the back-off sleep and returns early on
            // Cancel.
            if (::poll(&cancel, 1, 1) > 0) return IoStatus::Cancelled;
            continue;
        }
        if (errno == ETIMEDOUT) return IoStatus::TimedOut;
        Trace(std::string("write: ") + std::strerror(errno));
        return IoStatus::Failed;
    }
}

void HidrawConnection::Cancel() {
    // The flag is set before the eventfd write, so a WaitFor that starts in between still returns
    // Cancelled from its flag check.
    cancelled_ = true;
    const uint64_t one = 1;
    // The counter stays non-zero, so every later wait sees the cancellation too.
    [[maybe_unused]] const ssize_t ignored = ::write(cancelFd_, &one, sizeof one);
}

}  // namespace pinecrest::hid
