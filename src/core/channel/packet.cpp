/*
 * Builds 64-byte request packets in place and turns an exchange result plus the reply's status
 * byte into a channel result; BuildRequest calls PacketChecksum only after every other byte is
 * set, so the sum covers the header and payload.
 */
#include "core/channel/packet.h"

#include <algorithm>

namespace pinecrest::channel {

uint16_t PacketChecksum(const Packet& packet) {
    uint32_t sum = 0;
    // Bytes 0 to 2 (report ID and both checksum bytes) are outside the sum, so storing the
    // checksum does not change it; 61 bytes of at most 255 add up to 15555, so the mask never
    // drops bits.
    for (size_t i = kCommandByte; i < kPacketSize; ++i) sum += packet[i];
    return static_cast<uint16_t>(sum & 0xFFFFu);
}

void BuildRequest(Packet& packet, Command command, uint8_t length, uint16_t offset,
                  std::span<const uint8_t> payload) {
    packet.fill(0);
    packet[0] = kReportId;
    packet[kCommandByte] = static_cast<uint8_t>(command);
    packet[kLengthByte] = length;
    packet[kOffsetLowByte] = static_cast<uint8_t>(offset & 0xFF);
    packet[kOffsetHighByte] = static_cast<uint8_t>(offset >> 8);
    packet[kStatusByte] = 0;
    const size_t used = std::min(payload.size(), kMaxPayload);
    std::copy_n(payload.begin(), used, packet.begin() + kPayloadOffset);
    const uint16_t sum = PacketChecksum(packet);
    packet[kChecksumLowByte] = static_cast<uint8_t>(sum & 0xFF);
    packet[kChecksumHighByte] = static_cast<uint8_t>(sum >> 8);
}

int CheckReply(int exchangeResult, const Packet& reply) {
    if (exchangeResult != kResultOk) return exchangeResult;
    switch (reply[kStatusByte]) {
        case kStatusRejected: return kResultStatusRejected;
        case kStatusNotReady: return kResultStatusNotReady;
        default: return kResultOk;
    }
}

}  // namespace pinecrest::channel
