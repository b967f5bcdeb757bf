#pragma once
// The device's consumer-control interface, through which it reports changes by
// itself: one HID record for the cabled form and one for the form behind a
// receiver, each with its open flag and its own lock. It only reads.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "core/hid/hid_backend.h"
#include "core/hid/hid_interface.h"

namespace pinecrest::devices {

enum class NotificationLink { Cabled, Wireless };

class NotificationChannel {
public:
    explicit NotificationChannel(std::shared_ptr<hid::IHidBackend> backend);

    // Closes the record, then opens `path` (read and write, shared). Sets the
    // open flag on success.
    bool Open(NotificationLink link, const std::string& path);
    // Clears the flag and closes the record; a read waiting on it returns.
    void Close(NotificationLink link);
    // Wakes a waiting read without clearing the open flag.
    void Cancel(NotificationLink link);
    bool IsOpen(NotificationLink link) const { return Slot(link).open.load(); }

    // Waits for one report (timeoutMs < 0: forever) and returns its code (the
    // first usage of the first input entry; 0 for a report that carries none,
    // such as the empty report after a key press). Nothing on time-out,
    // cancellation or failure.
    std::optional<uint16_t> ReadCode(NotificationLink link, int timeoutMs);

private:
    struct Record {
        explicit Record(std::shared_ptr<hid::IHidBackend> backend) : hid(std::move(backend)) {}
        hid::CHidInterface hid;
        std::mutex lock;  // open and close; reads go without it
        std::atomic<bool> open{false};
        uint8_t buffer[256]{};  // touched only by the one reading thread
    };
    Record& Slot(NotificationLink link) { return link == NotificationLink::Wireless ? wireless_ : cabled_; }
    const Record& Slot(NotificationLink link) const {
        return link == NotificationLink::Wireless ? wireless_ : cabled_;
    }

    Record cabled_;
    Record wireless_;
};

}  // namespace pinecrest::devices
