#pragma once
// A 2.4 GHz receiver in front of a device's firmware. While the device is in
// reach it passes packets through; otherwise it answers every command with the
// out-of-reach code in byte 3. It answers the link query itself.
#include <atomic>
#include <memory>

#include "sim/command_firmware.h"

namespace pinecrest::sim {

class ReceiverFirmware final : public IFirmware {
public:
    explicit ReceiverFirmware(std::shared_ptr<CommandFirmware> device) : device_(std::move(device)) {}

    void OnOutputReport(unsigned collection, std::span<const uint8_t> report, IReportSink& sink) override;

    void SetReachable(bool reachable) { reachable_.store(reachable); }
    bool Reachable() const { return reachable_.load(); }
    const std::shared_ptr<CommandFirmware>& Device() const { return device_; }

private:
    std::shared_ptr<CommandFirmware> device_;
    std::atomic<bool> reachable_{true};
};

}  // namespace pinecrest::sim
