#pragma once
// The command processor shared by every family's firmware: it answers the
// 64-byte vendor command packets from its memories (information block,
// parameter memory, key tables, macro and recoil memory, lighting buffers) and
// keeps what the host wrote so tests can read it back. A family differs only in
// its traits (sizes, factory contents). Thread-safe: the transport calls it from
// the writing thread while tests inspect it from theirs.
#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

#include "sim/command_packet.h"
#include "sim/firmware.h"

namespace pinecrest::sim {

inline constexpr size_t kInfoBlockSize = 34;
inline constexpr size_t kPowerStatusSize = 6;

namespace info_byte {
inline constexpr size_t kKeySlots = 5;
inline constexpr size_t kMacroCapacity = 6;  // units of 128 bytes
inline constexpr size_t kLinkState = 7;
}  // namespace info_byte

inline constexpr uint8_t kLinkStateConnected = 0x34;

struct FirmwareTraits {
    unsigned commandCollection = 4;  // top-level collection that carries the packets
    std::array<uint8_t, kInfoBlockSize> infoBlock{};
    // Parameter memory. The first byte of a transfer that starts at p x stride
    // (p < profileCount, for any of the strides) is the active profile.
    size_t parameterBytes = 1024;
    uint8_t profileCount = 8;
    std::array<uint16_t, 2> blockStrides{};
    std::vector<uint8_t> factoryParameters;  // initial content (shorter: zero-filled)
    std::vector<uint8_t> factoryKeyTable;    // 3 bytes per slot
    std::vector<uint8_t> factoryKeyAttributes;
    size_t recoilBytes = 0;     // 0: the device has no recoil memory
    size_t lightMaskBytes = 0;  // 0: no host lighting (mask, stream, host control)
    size_t colourBytes = 0;
    std::array<uint8_t, kPowerStatusSize> powerStatus{};
};

class CommandFirmware : public IFirmware {
public:
    explicit CommandFirmware(FirmwareTraits traits);

    void OnOutputReport(unsigned collection, std::span<const uint8_t> report, IReportSink& sink) override;

    // Builds the reply to one command packet (exposed for transports that answer
    // without a sink, and for the receiver).
    Packet Answer(std::span<const uint8_t> request);

    unsigned CommandCollection() const { return traits_.commandCollection; }

    // --- state for tests (copies, taken under the lock) ---
    std::array<uint8_t, kInfoBlockSize> InfoBlock() const;
    void SetInfoByte(size_t index, uint8_t value);
    std::vector<uint8_t> Parameters() const;
    void SetParameters(size_t offset, std::span<const uint8_t> bytes);
    uint8_t ActiveProfile() const;
    void SetActiveProfile(uint8_t profile);
    std::vector<uint8_t> KeyTable() const;
    void SetKeyTable(std::span<const uint8_t> table);
    std::vector<uint8_t> KeyTable2() const;
    std::vector<uint8_t> KeyAttributes() const;
    std::vector<uint8_t> MacroMemory() const;
    std::vector<uint8_t> RecoilMemory() const;
    std::vector<uint8_t> LightMask() const;
    // The colour stream buffer as last written, and how many frames began
    // (a chunk at offset 0 begins a frame).
    std::vector<uint8_t> ColourFrame() const;
    uint32_t ColourFrameCount() const;
    std::array<uint8_t, kPowerStatusSize> PowerStatus() const;
    void SetPowerStatus(const std::array<uint8_t, kPowerStatusSize>& status);
    bool InConfig() const;
    uint32_t CommandCount(uint8_t command) const;
    uint32_t BadChecksumCount() const;
    // Writes that arrived outside a BeginConfig/EndConfig bracket.
    uint32_t WritesOutsideConfig() const;

protected:
    mutable std::mutex mutex_;

private:
    uint8_t Execute(uint8_t command, uint8_t length, uint16_t offset, std::span<const uint8_t> payload,
                    std::span<uint8_t> data);
    static uint8_t ReadRegion(const std::vector<uint8_t>& region, uint8_t length, uint16_t offset,
                              std::span<uint8_t> data);
    static uint8_t WriteRegion(std::vector<uint8_t>& region, uint8_t length, uint16_t offset,
                               std::span<const uint8_t> payload);
    bool IsBlockStart(uint16_t offset) const;
    uint8_t ReadParameters(uint8_t length, uint16_t offset, std::span<uint8_t> data);
    uint8_t WriteParameters(uint8_t length, uint16_t offset, std::span<const uint8_t> payload);

    FirmwareTraits traits_;
    std::array<uint8_t, kInfoBlockSize> info_{};
    std::vector<uint8_t> parameters_;
    uint8_t activeProfile_ = 0;
    std::vector<uint8_t> keyTable_, keyTable2_, keyAttributes_;
    std::vector<uint8_t> macro_, recoil_, lightMask_, colour_;
    uint32_t colourFrames_ = 0;
    std::array<uint8_t, kPowerStatusSize> power_{};
    bool inConfig_ = false;
    std::array<uint32_t, 256> commandCounts_{};
    uint32_t badChecksums_ = 0;
    uint32_t writesOutsideConfig_ = 0;
};

}  // namespace pinecrest::sim
