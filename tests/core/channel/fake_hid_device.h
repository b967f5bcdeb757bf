#pragma once
// A scripted stand-in for one device's vendor interface. By default it answers
// every request like a well-behaved device (command echoed, status 0, payload
// byte i = low byte of offset + i); tests queue their own replies, write
// failures or held reads to steer exactly the case they examine.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "core/channel/packet.h"
#include "core/hid/hid_backend.h"

namespace pinecrest::channel::testing {

struct ScriptedRead {
    hid::IoStatus status = hid::IoStatus::Ok;
    Packet bytes{};
};

// Reply bytes helpers.
Packet EchoReply(const Packet& request, uint8_t status = 0);
Packet ReplyWith(uint8_t command, uint8_t status, uint8_t byte8 = 0);

class FakeHidDevice {
public:
    // ---- Script ----
    void QueueRead(ScriptedRead read);
    void QueueWriteStatus(hid::IoStatus status);
    // While held, reads wait until released or their connection is cancelled.
    void HoldReads(bool hold);
    // Replaces the automatic reply to each written request.
    void SetResponder(std::function<Packet(const Packet&)> responder);
    // Called (outside the fake's lock) after each successful write.
    void SetWriteHook(std::function<void(const Packet&)> hook);

    // ---- Observation ----
    std::vector<Packet> Writes() const;
    int ReadCount() const;
    std::vector<int> WriteTimeouts() const;
    std::vector<int> ReadTimeouts() const;
    // Waits (real time, bounded) until `n` reads are held.
    bool WaitForHeldReads(int n);

    // ---- Used by the connection ----
    hid::IoStatus Write(std::span<const uint8_t> report, size_t& written, int timeoutMs, const bool& cancelled);
    hid::IoStatus Read(std::span<uint8_t> buffer, size_t& got, int timeoutMs, const bool& cancelled);
    void Cancel(bool& cancelled);

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<ScriptedRead> scripted_;
    std::deque<Packet> pending_;  // automatic replies, in request order
    std::deque<hid::IoStatus> writeStatus_;
    std::function<Packet(const Packet&)> responder_;
    std::function<void(const Packet&)> writeHook_;
    std::vector<Packet> writes_;
    std::vector<int> writeTimeouts_;
    std::vector<int> readTimeouts_;
    int reads_ = 0;
    int heldReads_ = 0;
    bool hold_ = false;
};

class FakeHidBackend final : public hid::IHidBackend {
public:
    static constexpr const char* kWiredPath = "fake#vid_379a&pid_0909&mi_01&col04#wired";
    static constexpr const char* kWirelessPath = "fake#vid_379a&pid_0919&mi_01&col04#receiver";

    // The device behind `path`, created on first use.
    FakeHidDevice& Device(const std::string& path);
    void FailOpen(const std::string& path) { failOpen_.push_back(path); }

    bool Enumerate(std::vector<std::string>& paths) override;
    std::unique_ptr<hid::IHidConnection> Open(const std::string& path, const hid::OpenMode& mode) override;
    bool Probe(const std::string& path) override;
    hid::IHidChangeMonitor* ChangeMonitor() override { return nullptr; }

private:
    std::mutex mutex_;
    std::map<std::string, std::shared_ptr<FakeHidDevice>> devices_;
    std::vector<std::string> failOpen_;
};

}  // namespace pinecrest::channel::testing
