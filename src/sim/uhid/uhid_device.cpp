/*
 * Wraps one /dev/uhid file as one kernel HID device: Create opens the file and writes a
 * UHID_CREATE2 event, SendInput writes UHID_INPUT2 events, and HandleEvent reads one kernel event
 * per call, forwarding output reports and refusing get/set report requests. The created_ flag
 * records whether the kernel device exists, so Destroy sends UHID_DESTROY at most once and the
 * destructor can call it unconditionally before closing the file. Every write goes through
 * WriteEvent, which counts only a complete write as success.
 */
#include "sim/uhid/uhid_device.h"

#include <fcntl.h>
#include <linux/uhid.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace pinecrest::sim::uhid {
namespace {

// The fields are packed, so they are passed by address and size.
void CopyText(void* field, size_t size, const std::string& text) {
    // Truncates to leave room for the terminator: a 200-character text in a 128-byte field keeps
    // 127 characters and byte 127 becomes 0; `size` must be at least 1.
    const size_t n = std::min(text.size(), size - 1);
    std::memcpy(field, text.data(), n);
    static_cast<char*>(field)[n] = 0;
}

}  // namespace

std::unique_ptr<UhidDevice> UhidDevice::Create(const UhidIdentity& identity, std::string& error, const char* node) {
    // Checked before opening, so a bad descriptor leaves no file open; the upper bound also keeps
    // the later uint16_t cast of the size exact.
    if (identity.descriptor.empty() || identity.descriptor.size() > HID_MAX_DESCRIPTOR_SIZE) {
        error = "report descriptor size out of range";
        return nullptr;
    }
    std::unique_ptr<UhidDevice> d(new UhidDevice());
    d->identity_ = identity;
    // Non-blocking, so HandleEvent's read returns EAGAIN instead of stalling the caller's poll
    // loop when nothing is pending.
    d->fd_ = ::open(node, O_RDWR | O_CLOEXEC | O_NONBLOCK);
    if (d->fd_ < 0) {
        error = std::string("cannot open ") + node + ": " + std::strerror(errno);
        return nullptr;
    }
    // The event is about 4.4 KB; keep it off the stack of callers' threads.
    auto ev = std::make_unique<uhid_event>();
    std::memset(ev.get(), 0, sizeof *ev);
    ev->type = UHID_CREATE2;
    CopyText(ev->u.create2.name, sizeof ev->u.create2.name, identity.name);
    CopyText(ev->u.create2.phys, sizeof ev->u.create2.phys, identity.phys);
    CopyText(ev->u.create2.uniq, sizeof ev->u.create2.uniq, identity.uniq);
    ev->u.create2.rd_size = uint16_t(identity.descriptor.size());
    ev->u.create2.bus = identity.bus;
    ev->u.create2.vendor = identity.vendorId;
    ev->u.create2.product = identity.productId;
    ev->u.create2.version = identity.version;
    std::memcpy(ev->u.create2.rd_data, identity.descriptor.data(), identity.descriptor.size());
    // On failure d is freed here; created_ is still false, so its destructor only closes the file
    // and sends no UHID_DESTROY.
    if (!d->WriteEvent(ev.get(), sizeof *ev)) {
        error = std::string("UHID_CREATE2 refused: ") + std::strerror(errno);
        return nullptr;
    }
    d->created_ = true;
    return d;
}

UhidDevice::~UhidDevice() {
    Destroy();
    if (fd_ >= 0) ::close(fd_);
}

void UhidDevice::Destroy() {
    if (!created_) return;
    created_ = false;
    uhid_event ev{};
    ev.type = UHID_DESTROY;
    WriteEvent(&ev, sizeof ev);
}

bool UhidDevice::WriteEvent(const void* event, size_t size) {
    for (;;) {
        const ssize_t n = ::write(fd_, event, size);
        if (n == ssize_t(size)) return true;
        if (n < 0 && errno == EINTR) continue;
        // A short write sets no errno, so EIO is stored for callers that report strerror(errno).
        if (n >= 0) errno = EIO;
        return false;
    }
}

bool UhidDevice::SendInput(std::span<const uint8_t> report) {
    if (!created_ || report.empty() || report.size() > UHID_DATA_MAX) return false;
    uhid_event ev{};
    ev.type = UHID_INPUT2;
    ev.u.input2.size = uint16_t(report.size());
    std::memcpy(ev.u.input2.data, report.data(), report.size());
    // Only the used part of the event needs to reach the kernel.
    const size_t size = offsetof(uhid_event, u.input2.data) + report.size();
    if (!WriteEvent(&ev, size)) return false;
    ++inputs_;
    return true;
}

bool UhidDevice::HandleEvent(const std::function<void(std::span<const uint8_t>)>& onOutput) {
    uhid_event ev{};
    const ssize_t n = ::read(fd_, &ev, sizeof ev);
    // Nothing pending or an interrupted read is not a failure; only other read errors or end of
    // file mark the device unusable.
    if (n < 0) return errno == EAGAIN || errno == EINTR;
    if (n == 0) return false;
    switch (ev.type) {
        case UHID_OUTPUT:
            // Feature and other report types, and sizes outside 1..UHID_DATA_MAX, are read and
            // dropped without being counted.
            if (ev.u.output.rtype == UHID_OUTPUT_REPORT && ev.u.output.size > 0 && ev.u.output.size <= UHID_DATA_MAX) {
                ++outputs_;
                onOutput(std::span<const uint8_t>(ev.u.output.data, ev.u.output.size));
            }
            return true;
        case UHID_GET_REPORT: {
            uhid_event reply{};
            reply.type = UHID_GET_REPORT_REPLY;
            // The request id is echoed so the kernel can match the refusal to its pending request.
            reply.u.get_report_reply.id = ev.u.get_report.id;
            reply.u.get_report_reply.err = EIO;
            return WriteEvent(&reply, sizeof reply);
        }
        case UHID_SET_REPORT: {
            uhid_event reply{};
            reply.type = UHID_SET_REPORT_REPLY;
            reply.u.set_report_reply.id = ev.u.set_report.id;
            reply.u.set_report_reply.err = EIO;
            return WriteEvent(&reply, sizeof reply);
        }
        default:  // start, stop, open, close: nothing to do
            return true;
    }
}

}  // namespace pinecrest::sim::uhid
