#pragma once
// The traffic log: a title line and the 64 packet bytes as two rows of 32 in
// lower-case hex, grouped in fours (three blanks between the first four groups,
// two between the last four). Formatting writes into fixed buffers.
#include <array>
#include <cstddef>
#include <string_view>

#include "core/channel/packet.h"

namespace pinecrest::channel {

inline constexpr std::string_view kDebugCategory = "channel";
inline constexpr std::string_view kRequestTitle = "命令";
inline constexpr std::string_view kReplyTitle = "返回";
inline constexpr std::string_view kDroppedColoursLine = "放弃灯光数据";

inline constexpr size_t kLogRowBytes = 32;
// 32 × 2 hex digits, 24 single blanks inside the groups, 3 × 3 + 4 × 2 between them.
inline constexpr size_t kLogRowLength = 105;

struct PacketLogRows {
    std::array<char, kLogRowLength> rows[2];
    std::string_view Row(size_t i) const { return {rows[i].data(), rows[i].size()}; }
};

void FormatPacketRows(const Packet& packet, PacketLogRows& out);

// Writes the title and both rows to the "channel" debug category; does nothing
// unless that category is enabled.
void LogPacket(std::string_view title, const Packet& packet);

}  // namespace pinecrest::channel
