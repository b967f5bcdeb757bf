#pragma once
// The device-facing facts of the command channel in one place: command codes,
// result codes, packet geometry and the time-outs of each exchange kind.
#include <cstddef>
#include <cstdint>

namespace pinecrest::channel {

inline constexpr size_t kPacketSize = 64;
inline constexpr size_t kPayloadOffset = 8;
inline constexpr size_t kMaxPayload = kPacketSize - kPayloadOffset;  // 56
inline constexpr uint8_t kReportId = 0x04;

// Byte positions inside a request or reply.
inline constexpr size_t kChecksumLowByte = 1;
inline constexpr size_t kChecksumHighByte = 2;
inline constexpr size_t kCommandByte = 3;
inline constexpr size_t kLengthByte = 4;
inline constexpr size_t kOffsetLowByte = 5;
inline constexpr size_t kOffsetHighByte = 6;
inline constexpr size_t kStatusByte = 7;

// Reply status values that mean failure; every other value is success.
inline constexpr uint8_t kStatusRejected = 0xFF;
inline constexpr uint8_t kStatusNotReady = 0xFE;
// A wireless receiver that cannot reach its device answers any command with this
// value in the command byte.
inline constexpr uint8_t kReceiverOutOfReach = 0xAA;
// QueryLink's reply byte 8 when the device behind the receiver is reachable.
inline constexpr uint8_t kLinkOnline = 0xFF;

inline constexpr size_t kDeviceInfoSize = 34;
inline constexpr uint16_t kMaxKeyTableSize = 512;
inline constexpr uint8_t kWiredChunkSize = 56;
inline constexpr uint8_t kWirelessChunkSize = 24;
inline constexpr uint8_t kRecoilChunkSize = 56;

enum class Command : uint8_t {
    BeginConfig = 0x01,
    EndConfig = 0x02,
    ReadDeviceInfo = 0x03,
    ReadParams = 0x05,
    WriteParams = 0x06,
    ReadKeyTable = 0x07,
    WriteKeyTable = 0x09,
    WriteLightMask = 0x0B,
    StreamKeyColours = 0x12,
    WriteMacroData = 0x15,
    WriteRecoilData = 0x17,
    ReadPowerStatus = 0x1A,
    ReadKeyAttributes = 0x1B,
    HostLightControl = 0x1C,
    WriteKeyTable2 = 0x27,
    QueryLink = 0xAA,
};

// Results of every channel operation.
inline constexpr int kResultOk = 1;
inline constexpr int kResultNoReply = 0;  // also: channel not open, nothing done
inline constexpr int kResultWriteFailed = -1;
inline constexpr int kResultOutOfReach = -101;
inline constexpr int kResultStatusRejected = -102;
inline constexpr int kResultStatusNotReady = -103;
inline constexpr int kResultWrongProfile = -201;

// Time-outs in milliseconds, for the write and for each read of one exchange.
struct ExchangeTimeouts {
    int wiredMs;
    int wirelessMs;
};
inline constexpr ExchangeTimeouts kCommandTimeouts{1000, 5000};
inline constexpr ExchangeTimeouts kQuietTimeouts{1000, 500};

// A reply read that can be stopped waits in slices of this length, so a stop
// request is seen within it.
inline constexpr int kStopPollSliceMs = 5;

// EndConfig gives the device this long to settle before the packet goes out.
inline constexpr int kEndConfigPauseMs = 10;

}  // namespace pinecrest::channel
