#include "core/channel/packet_log.h"

#include "core/platform/debug_log.h"

namespace pinecrest::channel {
namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

// Blanks after byte i of a row (i = 0..30): one inside a group of four, three
// between the first four groups, two between the last four.
constexpr size_t BlanksAfter(size_t i) {
    if ((i + 1) % 4 != 0) return 1;
    return (i + 1) <= 12 ? 3 : 2;
}

void FormatRow(const uint8_t* bytes, std::array<char, kLogRowLength>& row) {
    size_t pos = 0;
    for (size_t i = 0; i < kLogRowBytes; ++i) {
        row[pos++] = kHexDigits[bytes[i] >> 4];
        row[pos++] = kHexDigits[bytes[i] & 0x0F];
        if (i + 1 == kLogRowBytes) break;
        for (size_t b = BlanksAfter(i); b > 0; --b) row[pos++] = ' ';
    }
}

}  // namespace

void FormatPacketRows(const Packet& packet, PacketLogRows& out) {
    FormatRow(packet.data(), out.rows[0]);
    FormatRow(packet.data() + kLogRowBytes, out.rows[1]);
}

void LogPacket(std::string_view title, const Packet& packet) {
    if (!DebugEnabled(kDebugCategory)) return;
    PacketLogRows rows;
    FormatPacketRows(packet, rows);
    DebugWrite(kDebugCategory, title);
    DebugWrite(kDebugCategory, rows.Row(0));
    DebugWrite(kDebugCategory, rows.Row(1));
}

}  // namespace pinecrest::channel
