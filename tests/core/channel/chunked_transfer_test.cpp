/*
 * Checks how the command channel splits multi-packet reads and writes into chunks. Each test
 * drives a channel method against the fake wired device or receiver, turns the recorded packets
 * into (length, offset) pairs with ChunksOf, and compares them with the expected layout. The chunk
 * size follows the connection type: 56 bytes for type 1 and 24 for type 2. The fake's default echo
 * fills reply byte 8 + i with the low byte of offset + i, which lets the read tests check where
 * each chunk landed.
 */
#include <gtest/gtest.h>

#include <array>
#include <numeric>
#include <vector>

#include "channel_fixture.h"

namespace pinecrest::channel::testing {
namespace {

using hid::IoStatus;

// One packet's payload length and start offset, read back from a written request; defaulted
// equality lets a whole layout be compared in one EXPECT_EQ.
struct Chunk {
    unsigned length;
    unsigned offset;
    bool operator==(const Chunk&) const = default;
};

// Besides collecting the layout, checks that every packet carries the expected command and that
// bytes 1 and 2, low byte first, hold PacketChecksum of the packet, so a layout matches only if
// each packet is also well formed.
std::vector<Chunk> ChunksOf(const std::vector<Packet>& writes, uint8_t command) {
    std::vector<Chunk> chunks;
    for (const auto& w : writes) {
        EXPECT_EQ(CommandOf(w), command);
        EXPECT_EQ(PacketChecksum(w), w[1] | (w[2] << 8));
        chunks.push_back({LengthOf(w), OffsetOf(w)});
    }
    return chunks;
}

// Lets gtest print a Chunk as "{length @ offset}" when a layout comparison fails.
void PrintTo(const Chunk& c, std::ostream* os) { *os << "{" << c.length << " @ " << c.offset << "}"; }

TEST_F(ChannelTest, DeviceInfoIsOnePacketWiredAndTwoWireless) {
    struct Case {
        int type;
        std::vector<Chunk> chunks;
    };
    // Type 1 reads the info in one 34-byte packet; type 2 needs 24 bytes at offset 0 and the
    // remaining 10 at offset 24.
    const Case cases[] = {{1, {{34, 0}}}, {2, {{24, 0}, {10, 24}}}};
    ASSERT_TRUE(channel.OpenInterface(false, FakeHidBackend::kWiredPath));
    ASSERT_TRUE(channel.OpenInterface(true, FakeHidBackend::kWirelessPath));
    channel.SetOpen(true);
    for (const auto& c : cases) {
        channel.SetConnectionType(c.type);
        // Type 2 traffic goes to the receiver and type 1 traffic to the wired device.
        FakeHidDevice& device = c.type == 2 ? receiver : wired;
        std::array<uint8_t, kDeviceInfoSize> info{};
        EXPECT_EQ(channel.ReadDeviceInfo(info), 1);
        // Each device serves just one case, so its whole write history is that case's layout.
        EXPECT_EQ(ChunksOf(device.Writes(), 0x03), c.chunks) << "type " << c.type;
        // The fake answers byte 8 + i with offset + i, so a correctly placed
        // copy gives info[i] == i.
        for (size_t i = 0; i < info.size(); ++i) EXPECT_EQ(info[i], i) << "type " << c.type;
    }
}

TEST_F(ChannelTest, KeyTableOf378BytesWiredIsSevenPackets) {
    OpenWired();
    ASSERT_TRUE(channel.SetKeyTableSize(378));
    std::vector<uint8_t> table(378);
    // Values start at 7 so that a payload copied from the wrong offset differs from the table
    // entry it is checked against.
    std::iota(table.begin(), table.end(), uint8_t{7});
    EXPECT_EQ(channel.WriteKeyTable(table, 0), 1);
    const auto writes = wired.Writes();
    // 378 bytes in 56-byte chunks: six full packets cover 336 bytes, and the last packet carries
    // the remaining 42 at offset 336.
    const std::vector<Chunk> expected = {{56, 0}, {56, 56}, {56, 112}, {56, 168}, {56, 224}, {56, 280}, {42, 336}};
    EXPECT_EQ(ChunksOf(writes, 0x09), expected);
    for (size_t p = 0; p < writes.size(); ++p) {
        // Payload bytes, starting at byte 8, must come from the table at the chunk's own offset.
        for (size_t i = 0; i < expected[p].length; ++i) ASSERT_EQ(writes[p][8 + i], table[expected[p].offset + i]);
        // Past the payload, the rest of the 64-byte packet must be zero padding.
        for (size_t i = 8 + expected[p].length; i < 64; ++i) ASSERT_EQ(writes[p][i], 0);
    }
}

TEST_F(ChannelTest, KeyTableWritesForAnotherProfileSendNothing) {
    OpenWired();
    std::vector<uint8_t> table(512);
    // Only profile 0 is written; profiles 1, 2 and -1 return -201, and the empty write list shows
    // the device was never touched.
    EXPECT_EQ(channel.WriteKeyTable(table, 1), -201);
    EXPECT_EQ(channel.WriteKeyTable2(table, 2), -201);
    EXPECT_EQ(channel.WriteKeyTable2(table, -1), -201);
    EXPECT_TRUE(wired.Writes().empty());
    // WriteKeyTable2 uses its own command, 0x27, not the 0x09 of WriteKeyTable.
    EXPECT_EQ(channel.WriteKeyTable2(table, 0), 1);
    EXPECT_EQ(CommandOf(wired.Writes().front()), 0x27);
}

TEST_F(ChannelTest, TransferLayouts) {
    struct Case {
        const char* name;
        int type;
        std::function<int(CCommandChannel&)> run;
        uint8_t command;
        std::vector<Chunk> chunks;
    };
    // Static so the capture-less lambdas in the table can use it; 512 bytes covers the largest
    // transfer below.
    static std::vector<uint8_t> buffer(512);
    // Worked layouts: 34 bytes from base 66 at 24 per packet give 24 at 66 and 10 at 90. A key
    // table of 378 means 126 attribute bytes; 512 means 170 (512 / 3 rounded down), which at 24
    // per packet is seven full chunks plus 2 bytes at 168. Recoil data keeps 56-byte chunks on the
    // receiver. 112 bytes end without an empty third packet. Zero bytes send no packet but still
    // return 1.
    const Case cases[] = {
        {"params read at a base offset", 2, [](CCommandChannel& c) { return c.ReadParams(std::span(buffer).first(34), 66); },
         0x05, {{24, 66}, {10, 90}}},
        {"params write at a base offset", 1, [](CCommandChannel& c) { return c.WriteParams(std::span(buffer).first(71), 256); },
         0x06, {{56, 256}, {15, 312}}},
        {"key table read follows the key-table size", 1, [](CCommandChannel& c) {
             c.SetKeyTableSize(120);
             return c.ReadKeyTable(buffer);
         }, 0x07, {{56, 0}, {56, 56}, {8, 112}}},
        {"key attributes are a third of the key table", 1, [](CCommandChannel& c) {
             c.SetKeyTableSize(378);
             return c.ReadKeyAttributes(buffer);
         }, 0x1B, {{56, 0}, {56, 56}, {14, 112}}},
        {"key attributes round down", 2, [](CCommandChannel& c) {
             c.SetKeyTableSize(512);
             return c.ReadKeyAttributes(buffer);
         }, 0x1B, {{24, 0}, {24, 24}, {24, 48}, {24, 72}, {24, 96}, {24, 120}, {24, 144}, {2, 168}}},
        {"macro data", 2, [](CCommandChannel& c) { return c.WriteMacroData(std::span(buffer).first(50)); },
         0x15, {{24, 0}, {24, 24}, {2, 48}}},
        {"recoil data uses 56 even wireless", 2, [](CCommandChannel& c) { return c.WriteRecoilData(std::span(buffer).first(120)); },
         0x17, {{56, 0}, {56, 56}, {8, 112}}},
        {"exact multiple of the chunk", 1, [](CCommandChannel& c) { return c.WriteMacroData(std::span(buffer).first(112)); },
         0x15, {{56, 0}, {56, 56}}},
        {"empty transfer sends nothing", 1, [](CCommandChannel& c) { return c.WriteMacroData({}); }, 0x15, {}},
    };
    ASSERT_TRUE(channel.OpenInterface(false, FakeHidBackend::kWiredPath));
    ASSERT_TRUE(channel.OpenInterface(true, FakeHidBackend::kWirelessPath));
    channel.SetOpen(true);
    for (const auto& c : cases) {
        channel.SetConnectionType(c.type);
        FakeHidDevice& device = c.type == 2 ? receiver : wired;
        // The devices keep every write across cases, so the count taken before the call is cut off
        // below, leaving only this case's packets.
        const size_t before = device.Writes().size();
        EXPECT_EQ(c.run(channel), 1) << c.name;
        auto writes = device.Writes();
        writes.erase(writes.begin(), writes.begin() + static_cast<long>(before));
        EXPECT_EQ(ChunksOf(writes, c.command), c.chunks) << c.name;
    }
}

TEST_F(ChannelTest, ReadsPlaceEachChunkAtItsPosition) {
    OpenWired();
    ASSERT_TRUE(channel.SetKeyTableSize(378));
    // Filled with 0xEE so that a write past the 378-byte table would show at index 378.
    std::vector<uint8_t> table(400, 0xEE);
    EXPECT_EQ(channel.ReadKeyTable(table), 1);
    // The fake answers each chunk with offset + i, so table[i] equals the low byte of i only if
    // every chunk lands at its own offset; e.g. i = 300 reads back 44.
    for (size_t i = 0; i < 378; ++i) ASSERT_EQ(table[i], static_cast<uint8_t>(i)) << i;
    EXPECT_EQ(table[378], 0xEE);  // nothing written past the table
}

TEST_F(ChannelTest, ChunkSizeIsReadAfreshForEveryPacket) {
    ASSERT_TRUE(channel.OpenInterface(false, FakeHidBackend::kWiredPath));
    ASSERT_TRUE(channel.OpenInterface(true, FakeHidBackend::kWirelessPath));
    channel.SetOpen(true);
    channel.SetConnectionType(2);
    // The connection type changes after the first packet left.
    receiver.SetWriteHook([this](const Packet&) { channel.SetConnectionType(1); });
    std::vector<uint8_t> data(100);
    EXPECT_EQ(channel.WriteMacroData(data), 1);
    // 100 bytes: one 24-byte packet at 0 on the receiver, then 56 at 24 and the remaining 20 at 80
    // on the wired device. This shows the channel looks up chunk size and interface for every
    // packet rather than once per transfer.
    EXPECT_EQ(ChunksOf(receiver.Writes(), 0x15), (std::vector<Chunk>{{24, 0}}));
    EXPECT_EQ(ChunksOf(wired.Writes(), 0x15), (std::vector<Chunk>{{56, 24}, {20, 80}}));
}

TEST_F(ChannelTest, FirstFailingPacketEndsTheTransfer) {
    OpenWired();
    std::vector<uint8_t> data(200);
    Packet second;
    BuildRequest(second, Command::WriteMacroData, 56, 56);
    // Scripted reads are served before the automatic echoes, so these two replies answer the first
    // and second packet in turn; the first has the same command and status 0, and passes.
    wired.QueueRead({IoStatus::Ok, EchoReply(second, 0)});  // first packet answered
    wired.QueueRead({IoStatus::Ok, EchoReply(second, 0xFF)});
    // Status 0xFF on the second packet gives -102, and neither the third nor the fourth packet of
    // the 200-byte transfer is sent.
    EXPECT_EQ(channel.WriteMacroData(data), -102);
    EXPECT_EQ(wired.Writes().size(), 2u);

    std::array<uint8_t, kDeviceInfoSize> info{};
    ASSERT_TRUE(channel.OpenInterface(true, FakeHidBackend::kWirelessPath));
    channel.SetConnectionType(2);  // two packets of 24 and 10
    // Queued write statuses are used one per write: the first packet goes out and the second write
    // fails, ending the read with -1. A failed write is not recorded, so only one write remains.
    receiver.QueueWriteStatus(IoStatus::Ok);
    receiver.QueueWriteStatus(IoStatus::Failed);
    EXPECT_EQ(channel.ReadDeviceInfo(info), -1);
    EXPECT_EQ(receiver.Writes().size(), 1u);
}

TEST_F(ChannelTest, BuffersTooSmallOrBeyondTheOffsetRangeAreRefused) {
    OpenWired();
    ASSERT_TRUE(channel.SetKeyTableSize(378));
    std::vector<uint8_t> small(377);
    // Both calls need the whole 378-byte table and return 0 for 377 bytes.
    EXPECT_EQ(channel.ReadKeyTable(small), 0);
    EXPECT_EQ(channel.WriteKeyTable(small, 0), 0);
    std::vector<uint8_t> few(125);
    // Attributes need a third of 378, which is 126 bytes, so 125 is refused.
    EXPECT_EQ(channel.ReadKeyAttributes(few), 0);
    std::vector<uint8_t> block(34);
    // 0xFFF0 is 65520; 34 bytes would end at 65554, past the 65536 limit of a 16-bit offset, so
    // both calls are refused before any packet is sent.
    EXPECT_EQ(channel.WriteParams(block, 0xFFF0), 0);
    EXPECT_EQ(channel.ReadParams(block, 0xFFF0), 0);
    EXPECT_TRUE(wired.Writes().empty());
    // Ending exactly at the top of the range is fine.
    EXPECT_EQ(channel.ReadParams(std::span(block).first(16), 0xFFF0), 1);
}

}  // namespace
}  // namespace pinecrest::channel::testing
