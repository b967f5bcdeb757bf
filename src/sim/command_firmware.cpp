/*
 * Simulates a device's command processor. OnOutputReport filters incoming reports, Answer checks
 * the checksum and echoes the header, and Execute dispatches on the command byte to bounds-checked
 * reads and writes of byte memories sized from the traits and the information block. Every command
 * and every test accessor takes the one mutex, so the transport thread and the tests see
 * consistent state. Counters record traffic per command, bad checksums, started colour frames and
 * writes sent outside a configuration bracket.
 */
#include "sim/command_firmware.h"

#include <algorithm>
#include <cstring>

namespace pinecrest::sim {

namespace {

// These six commands change memory and count toward writesOutsideConfig_. The colour stream is
// deliberately not one of them.
bool IsWriteCommand(uint8_t command) {
    switch (command) {
        case command::kWriteParams:
        case command::kWriteKeyTable:
        case command::kWriteKeyTable2:
        case command::kWriteLightMask:
        case command::kWriteMacroData:
        case command::kWriteRecoilData:
            return true;
        default:
            return false;
    }
}

}  // namespace

// Memory sizes are fixed here. A later SetInfoByte changes only the information block; it never
// resizes the key, attribute or macro memories.
CommandFirmware::CommandFirmware(FirmwareTraits traits) : traits_(std::move(traits)) {
    info_ = traits_.infoBlock;
    parameters_.assign(traits_.parameterBytes, 0);
    // Parameter memory is zero-filled first, then the factory bytes are copied into its start; a
    // longer factory image is truncated to parameterBytes.
    std::copy_n(traits_.factoryParameters.begin(), std::min(traits_.factoryParameters.size(), parameters_.size()),
                parameters_.begin());
    // The first parameter byte doubles as the starting active profile.
    activeProfile_ = parameters_.empty() ? 0 : parameters_[0];
    const size_t slots = info_[info_byte::kKeySlots];
    // Each key slot takes 3 bytes, and the slot count comes from the information block, so 40
    // slots give a 120-byte table.
    keyTable_.assign(3 * slots, 0);
    std::copy_n(traits_.factoryKeyTable.begin(), std::min(traits_.factoryKeyTable.size(), keyTable_.size()),
                keyTable_.begin());
    // The second key table starts as a copy of the first, then is written only by its own command.
    keyTable2_ = keyTable_;
    keyAttributes_.assign(slots, 0);
    std::copy_n(traits_.factoryKeyAttributes.begin(),
                std::min(traits_.factoryKeyAttributes.size(), keyAttributes_.size()), keyAttributes_.begin());
    // Capacity is in units of 128 bytes, so an information byte of 4 gives 512 bytes of macro
    // memory.
    macro_.assign(size_t{info_[info_byte::kMacroCapacity]} * 128, 0);
    recoil_.assign(traits_.recoilBytes, 0);
    lightMask_.assign(traits_.lightMaskBytes, 0);
    colour_.assign(traits_.colourBytes, 0);
    power_ = traits_.powerStatus;
}

void CommandFirmware::OnOutputReport(unsigned collection, std::span<const uint8_t> report, IReportSink& sink) {
    // A packet on another collection, an empty report or a wrong report id gets no reply at all.
    if (collection != traits_.commandCollection || report.empty() || report[0] != kCommandReportId) return;
    const Packet reply = Answer(report);
    sink.EmitInput(traits_.commandCollection, reply);
}

Packet CommandFirmware::Answer(std::span<const uint8_t> request) {
    Packet in{};
    // Copying into a zeroed fixed-size packet reads a short request as zero-padded and truncates a
    // long one, so the field reads below stay within bounds.
    std::copy_n(request.begin(), std::min(request.size(), in.size()), in.begin());
    Packet out{};
    out[packet_byte::kReportId] = kCommandReportId;
    out[packet_byte::kCommand] = in[packet_byte::kCommand];
    out[packet_byte::kLength] = in[packet_byte::kLength];
    out[packet_byte::kOffsetLow] = in[packet_byte::kOffsetLow];
    out[packet_byte::kOffsetHigh] = in[packet_byte::kOffsetHigh];
    {
        std::lock_guard lock(mutex_);
        const uint16_t sum = PacketChecksum(in);
        const bool checksumOk = in[packet_byte::kChecksumLow] == (sum & 0xFF) &&
                                in[packet_byte::kChecksumHigh] == (sum >> 8);
        // A bad checksum skips execution and is not counted in commandCounts_, so per-command
        // counts include only packets that passed the check.
        if (!checksumOk) {
            ++badChecksums_;
            out[packet_byte::kStatus] = status::kError;
        } else {
            const uint8_t cmd = in[packet_byte::kCommand];
            // Unknown commands are counted too, even though Execute answers them with an error.
            ++commandCounts_[cmd];
            out[packet_byte::kStatus] =
                Execute(cmd, in[packet_byte::kLength], PacketOffset(in),
                        std::span<const uint8_t>(in).subspan(kPayloadOffset),
                        std::span<uint8_t>(out).subspan(kPayloadOffset));
        }
    }
    // The checksum is computed after the status and payload are filled in, so it covers the whole
    // reply.
    StoreChecksum(out);
    return out;
}

uint8_t CommandFirmware::ReadRegion(const std::vector<uint8_t>& region, uint8_t length, uint16_t offset,
                                    std::span<uint8_t> data) {
    // Adding in size_t keeps offset + length from wrapping. Example: a 1024-byte region with
    // offset 1000 and length 30 reaches 1030 and fails. On failure the reply payload stays zero.
    if (length > kMaxPayload || size_t{offset} + length > region.size()) return status::kError;
    std::copy_n(region.begin() + offset, length, data.begin());
    return status::kOk;
}

uint8_t CommandFirmware::WriteRegion(std::vector<uint8_t>& region, uint8_t length, uint16_t offset,
                                     std::span<const uint8_t> payload) {
    if (length > kMaxPayload || size_t{offset} + length > region.size()) return status::kError;
    std::copy_n(payload.begin(), length, region.begin() + offset);
    return status::kOk;
}

// Offset 0 always starts a block. With a stride of 128 and 8 profiles, offsets 128 through 896
// also qualify, but 1024 does not, because 1024 / 128 = 8. A zero stride is skipped, so the
// default traits recognise only offset 0.
bool CommandFirmware::IsBlockStart(uint16_t offset) const {
    if (offset == 0) return true;
    for (uint16_t stride : traits_.blockStrides) {
        if (stride != 0 && offset % stride == 0 && offset / stride < traits_.profileCount) return true;
    }
    return false;
}

uint8_t CommandFirmware::ReadParameters(uint8_t length, uint16_t offset, std::span<uint8_t> data) {
    const uint8_t result = ReadRegion(parameters_, length, offset, data);
    // The first byte is overwritten with the live active profile, which can differ from the stored
    // byte after SetActiveProfile.
    if (result == status::kOk && length > 0 && IsBlockStart(offset)) data[0] = activeProfile_;
    return result;
}

uint8_t CommandFirmware::WriteParameters(uint8_t length, uint16_t offset, std::span<const uint8_t> payload) {
    const bool setsProfile = length > 0 && IsBlockStart(offset);
    // A profile the device does not have is refused as a whole, so a bad block
    // never half-lands.
    if (setsProfile && payload[0] >= traits_.profileCount) return status::kError;
    const uint8_t result = WriteRegion(parameters_, length, offset, payload);
    // The active profile changes only when the whole write landed.
    if (result == status::kOk && setsProfile) activeProfile_ = payload[0];
    return result;
}

uint8_t CommandFirmware::Execute(uint8_t cmd, uint8_t length, uint16_t offset, std::span<const uint8_t> payload,
                                 std::span<uint8_t> data) {
    // The count is taken before dispatch, so a write that fails its bounds check still counts as
    // outside the bracket.
    if (IsWriteCommand(cmd) && !inConfig_) ++writesOutsideConfig_;
    switch (cmd) {
        case command::kBeginConfig:
            // The bracket is a single flag, not a depth: a second begin does nothing, and one end
            // closes it.
            inConfig_ = true;
            return status::kOk;
        case command::kEndConfig:
            inConfig_ = false;
            return status::kOk;
        case command::kReadDeviceInfo: {
            if (length > kMaxPayload || size_t{offset} + length > info_.size()) return status::kError;
            std::copy_n(info_.begin() + offset, length, data.begin());
            return status::kOk;
        }
        case command::kReadParams:
            return ReadParameters(length, offset, data);
        case command::kWriteParams:
            return WriteParameters(length, offset, payload);
        case command::kReadKeyTable:
            return ReadRegion(keyTable_, length, offset, data);
        case command::kWriteKeyTable:
            return WriteRegion(keyTable_, length, offset, payload);
        case command::kWriteKeyTable2:
            return WriteRegion(keyTable2_, length, offset, payload);
        case command::kReadKeyAttributes:
            return ReadRegion(keyAttributes_, length, offset, data);
        case command::kWriteLightMask:
            return WriteRegion(lightMask_, length, offset, payload);
        case command::kStreamKeyColours: {
            const uint8_t result = WriteRegion(colour_, length, offset, payload);
            // A chunk at offset 0 marks the start of a new frame, so frames are counted only when
            // that chunk landed.
            if (result == status::kOk && offset == 0) ++colourFrames_;
            return result;
        }
        case command::kWriteMacroData:
            return WriteRegion(macro_, length, offset, payload);
        case command::kWriteRecoilData:
            return WriteRegion(recoil_, length, offset, payload);
        case command::kReadPowerStatus: {
            // The offset field carries a selector; only block 0 exists.
            if (offset != 0 || length > power_.size()) return status::kError;
            std::copy_n(power_.begin(), length, data.begin());
            return status::kOk;
        }
        case command::kHostLightControl:
            // Host control changes no state; it only reports whether the device has host lighting.
            return traits_.lightMaskBytes == 0 ? status::kError : status::kOk;
        case command::kQueryLink:
            // The reachable flag is written into the first payload byte regardless of the
            // requested length.
            data[0] = kLinkReachable;
            return status::kOk;
        default:
            return status::kError;
    }
}

std::array<uint8_t, kInfoBlockSize> CommandFirmware::InfoBlock() const {
    std::lock_guard lock(mutex_);
    return info_;
}

// An out-of-range index is ignored.
void CommandFirmware::SetInfoByte(size_t index, uint8_t value) {
    std::lock_guard lock(mutex_);
    if (index < info_.size()) info_[index] = value;
}

std::vector<uint8_t> CommandFirmware::Parameters() const {
    std::lock_guard lock(mutex_);
    return parameters_;
}

void CommandFirmware::SetParameters(size_t offset, std::span<const uint8_t> bytes) {
    std::lock_guard lock(mutex_);
    // Bytes that would fall past the end of parameter memory are dropped without an error.
    for (size_t i = 0; i < bytes.size() && offset + i < parameters_.size(); ++i) parameters_[offset + i] = bytes[i];
}

uint8_t CommandFirmware::ActiveProfile() const {
    std::lock_guard lock(mutex_);
    return activeProfile_;
}

void CommandFirmware::SetActiveProfile(uint8_t profile) {
    std::lock_guard lock(mutex_);
    activeProfile_ = profile;
}

std::vector<uint8_t> CommandFirmware::KeyTable() const {
    std::lock_guard lock(mutex_);
    return keyTable_;
}

void CommandFirmware::SetKeyTable(std::span<const uint8_t> table) {
    std::lock_guard lock(mutex_);
    // Replaces the key table wholesale and may change its size; the second key table is left as it
    // was.
    keyTable_.assign(table.begin(), table.end());
}

std::vector<uint8_t> CommandFirmware::KeyTable2() const {
    std::lock_guard lock(mutex_);
    return keyTable2_;
}

std::vector<uint8_t> CommandFirmware::KeyAttributes() const {
    std::lock_guard lock(mutex_);
    return keyAttributes_;
}

std::vector<uint8_t> CommandFirmware::MacroMemory() const {
    std::lock_guard lock(mutex_);
    return macro_;
}

std::vector<uint8_t> CommandFirmware::RecoilMemory() const {
    std::lock_guard lock(mutex_);
    return recoil_;
}

std::vector<uint8_t> CommandFirmware::LightMask() const {
    std::lock_guard lock(mutex_);
    return lightMask_;
}

std::vector<uint8_t> CommandFirmware::ColourFrame() const {
    std::lock_guard lock(mutex_);
    return colour_;
}

uint32_t CommandFirmware::ColourFrameCount() const {
    std::lock_guard lock(mutex_);
    return colourFrames_;
}

std::array<uint8_t, kPowerStatusSize> CommandFirmware::PowerStatus() const {
    std::lock_guard lock(mutex_);
    return power_;
}

void CommandFirmware::SetPowerStatus(const std::array<uint8_t, kPowerStatusSize>& status) {
    std::lock_guard lock(mutex_);
    power_ = status;
}

bool CommandFirmware::InConfig() const {
    std::lock_guard lock(mutex_);
    return inConfig_;
}

uint32_t CommandFirmware::CommandCount(uint8_t command) const {
    std::lock_guard lock(mutex_);
    // Indexing with a uint8_t always stays inside the 256 counters.
    return commandCounts_[command];
}

uint32_t CommandFirmware::BadChecksumCount() const {
    std::lock_guard lock(mutex_);
    return badChecksums_;
}

uint32_t CommandFirmware::WritesOutsideConfig() const {
    std::lock_guard lock(mutex_);
    return writesOutsideConfig_;
}

}  // namespace pinecrest::sim
