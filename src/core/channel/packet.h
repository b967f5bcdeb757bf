#pragma once
// Building request packets and judging replies. Everything works on a caller's
// fixed 64-byte buffer so the hot paths (colour stream, chunked transfers)
// never touch the heap.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/channel/command_codes.h"

namespace pinecrest::channel {

using Packet = std::array<uint8_t, kPacketSize>;

// Sum of bytes 3..63 as unsigned values, low 16 bits.
uint16_t PacketChecksum(const Packet& packet);

// Zeroes `packet` and fills it as a request: report ID, command, length, offset
// (little-endian), status 0, the payload from byte 8 and the checksum. The
// payload is cut to 56 bytes; `length` is written as given because read
// requests ask for bytes they do not carry.
void BuildRequest(Packet& packet, Command command, uint8_t length, uint16_t offset,
                  std::span<const uint8_t> payload = {});

// Turns an exchange result and its reply into the operation's result: a result
// other than 1 passes through, otherwise the status byte decides.
int CheckReply(int exchangeResult, const Packet& reply);

}  // namespace pinecrest::channel
