#pragma once
// The vendor command packet as the firmware sees it: 64 bytes, report ID 4,
// checksum over bytes 3..63 in bytes 1-2, command, length, offset, status and
// payload.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace pinecrest::sim {

inline constexpr size_t kPacketSize = 64;
inline constexpr uint8_t kCommandReportId = 0x04;
inline constexpr size_t kPayloadOffset = 8;
inline constexpr size_t kMaxPayload = kPacketSize - kPayloadOffset;  // 56

namespace packet_byte {
inline constexpr size_t kReportId = 0;
inline constexpr size_t kChecksumLow = 1;
inline constexpr size_t kChecksumHigh = 2;
inline constexpr size_t kCommand = 3;
inline constexpr size_t kLength = 4;
inline constexpr size_t kOffsetLow = 5;
inline constexpr size_t kOffsetHigh = 6;
inline constexpr size_t kStatus = 7;
}  // namespace packet_byte

namespace command {
inline constexpr uint8_t kBeginConfig = 0x01;
inline constexpr uint8_t kEndConfig = 0x02;
inline constexpr uint8_t kReadDeviceInfo = 0x03;
inline constexpr uint8_t kReadParams = 0x05;
inline constexpr uint8_t kWriteParams = 0x06;
inline constexpr uint8_t kReadKeyTable = 0x07;
inline constexpr uint8_t kWriteKeyTable = 0x09;
inline constexpr uint8_t kWriteLightMask = 0x0B;
inline constexpr uint8_t kStreamKeyColours = 0x12;
inline constexpr uint8_t kWriteMacroData = 0x15;
inline constexpr uint8_t kWriteRecoilData = 0x17;
inline constexpr uint8_t kReadPowerStatus = 0x1A;
inline constexpr uint8_t kReadKeyAttributes = 0x1B;
inline constexpr uint8_t kHostLightControl = 0x1C;
inline constexpr uint8_t kWriteKeyTable2 = 0x27;
inline constexpr uint8_t kQueryLink = 0xAA;
}  // namespace command

namespace status {
inline constexpr uint8_t kOk = 0x01;     // anything but 0xFF/0xFE means success
inline constexpr uint8_t kError = 0xFF;  // refused: bad checksum, range or command
inline constexpr uint8_t kBusy = 0xFE;
}  // namespace status

// A receiver answers every command with this in byte 3 while its device is out of reach.
inline constexpr uint8_t kOutOfReach = 0xAA;
// QueryLink byte 8 when the device is reachable.
inline constexpr uint8_t kLinkReachable = 0xFF;

using Packet = std::array<uint8_t, kPacketSize>;

inline uint16_t PacketChecksum(std::span<const uint8_t> packet) {
    uint32_t sum = 0;
    for (size_t i = packet_byte::kCommand; i < packet.size() && i < kPacketSize; ++i) sum += packet[i];
    return static_cast<uint16_t>(sum & 0xFFFF);
}

inline void StoreChecksum(Packet& p) {
    const uint16_t sum = PacketChecksum(p);
    p[packet_byte::kChecksumLow] = static_cast<uint8_t>(sum & 0xFF);
    p[packet_byte::kChecksumHigh] = static_cast<uint8_t>(sum >> 8);
}

inline uint16_t PacketOffset(std::span<const uint8_t> p) {
    return static_cast<uint16_t>(p[packet_byte::kOffsetLow] | (p[packet_byte::kOffsetHigh] << 8));
}

}  // namespace pinecrest::sim
