#pragma once
// Faults a simulated device can be told to show on its command channel.
#include <cstdint>
#include <optional>

namespace pinecrest::sim {

struct SimFaults {
    // Packet faults. They hit command packets counted from the moment the faults
    // were set: packets [firstPacket, firstPacket + packetCount) (packetCount
    // < 0: all later ones), and only packets of `onlyCommand` when it is set.
    bool noReply = false;                // the packet is swallowed
    int replyDelayMs = 0;                // the reply arrives this much later
    std::optional<uint8_t> replyStatus = std::nullopt;  // forced into byte 7 (0xFF, 0xFE)
    bool wrongEcho = false;              // byte 3 of the reply no longer matches
    bool writeFails = false;             // the write itself fails (Failed); nothing reaches the device
    bool writeTimesOut = false;          // the write hangs for its time-out (TimedOut); nothing arrives
    uint32_t firstPacket = 0;
    int packetCount = -1;
    std::optional<uint8_t> onlyCommand = std::nullopt;

    // The device accepts this many more command packets (all answered); the
    // next write finds it unplugged. < 0: never.
    int unplugAfterPackets = -1;
};

}  // namespace pinecrest::sim
