/*
 * Shared pieces for channel tests: readers for the command, length and offset bytes of a captured
 * Packet, a CapturedLog that gathers debug lines, and ChannelTest, which wires a CCommandChannel
 * to a FakeHidBackend holding a wired and a wireless fake device and opens either one.
 */
#pragma once
// A channel wired to the scripted fake device, plus small readers for the
// fields of a captured request.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/channel/command_channel.h"
#include "core/platform/debug_log.h"
#include "fake_hid_device.h"

namespace pinecrest::channel::testing {

inline uint8_t CommandOf(const Packet& p) { return p[kCommandByte]; }
inline uint8_t LengthOf(const Packet& p) { return p[kLengthByte]; }
// The offset is little-endian: low byte 0x34 and high byte 0x12 give 0x1234.
inline unsigned OffsetOf(const Packet& p) { return p[kOffsetLowByte] | (p[kOffsetHighByte] << 8); }

// Collects the "channel" debug lines while it lives.
class CapturedLog {
public:
    CapturedLog() {
        // Replaces the process-wide debug sink; lines of other categories are dropped, and the
        // destructor installs an empty sink.
        SetDebugSink([this](std::string_view category, std::string_view line) {
            if (category != "channel") return;
            std::lock_guard lock(mutex_);
            lines_.emplace_back(line);
        });
    }
    ~CapturedLog() { SetDebugSink({}); }
    std::vector<std::string> Lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

class ChannelTest : public ::testing::Test {
protected:
    void OpenWired() {
        ASSERT_TRUE(channel.OpenInterface(false, FakeHidBackend::kWiredPath));
        channel.SetOpen(true);
        channel.SetConnectionType(1);
    }
    void OpenWireless() {
        ASSERT_TRUE(channel.OpenInterface(true, FakeHidBackend::kWirelessPath));
        channel.SetOpen(true);
        channel.SetConnectionType(2);
    }

    // Members initialise in declaration order, so the backend exists before the device references
    // and the channel that use it.
    std::shared_ptr<FakeHidBackend> backend = std::make_shared<FakeHidBackend>();
    FakeHidDevice& wired = backend->Device(FakeHidBackend::kWiredPath);
    FakeHidDevice& receiver = backend->Device(FakeHidBackend::kWirelessPath);
    CCommandChannel channel{backend};
};

}  // namespace pinecrest::channel::testing
