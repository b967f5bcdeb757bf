// The firmware models as the host sees them: raw 64-byte packets over the bus.
#include <gtest/gtest.h>

#include <atomic>
#include <numeric>
#include <set>
#include <thread>

#include "core/keycodes/keyboard_layout_key_table.h"
#include "core/platform/clock.h"
#include "sim/keyboard_firmware.h"
#include "sim/mouse_firmware.h"
#include "sim/sim_hid_bus.h"
#include "sim_test_support.h"

namespace pinecrest::sim {
namespace {

using namespace std::chrono_literals;
using hid::IoStatus;
using test::Link;
using test::Request;

// Status byte at reply index 7: kOk when the firmware accepted the command, kRefused when it
// turned it down.
constexpr uint8_t kOk = 0x01;
constexpr uint8_t kRefused = 0xFF;

// Returns n bytes counting up from start and wrapping past 255, since the elements are uint8_t.
// For example, Iota(378, 7) ends at (7 + 377) mod 256 = 128. Distinct neighbouring bytes make a
// shifted or misplaced write show up as a mismatch.
std::vector<uint8_t> Iota(size_t n, uint8_t start) {
    std::vector<uint8_t> v(n);
    std::iota(v.begin(), v.end(), start);
    return v;
}

// Expected info-block bytes for one device family: keys at block index 5, macroUnits at 6 and link
// at 7.
struct InfoCase {
    SimDeviceKind kind;
    uint8_t keys, macroUnits, link;
};

TEST(FirmwareInfoBlock, EachFamilyReportsItsKeysMacroCapacityAndLink) {
    const InfoCase cases[] = {
        {SimDeviceKind::KeyboardWired, 126, 32, 0x34}, {SimDeviceKind::KeyboardReceiver, 126, 32, 0x34},
        {SimDeviceKind::MouseWired, 16, 16, 0x34},     {SimDeviceKind::MouseReceiver, 16, 16, 0x34},
        {SimDeviceKind::MousePad, 0, 0, 0x34},         {SimDeviceKind::Headset, 0, 0, 0x34},
    };
    // Each family gets a fresh bus, so nothing written or counted for one family can affect the
    // next.
    for (const auto& c : cases) {
        SimHidBus bus;
        const auto id = bus.Plug(c.kind);
        Link link = Link::Open(bus, bus.CommandPath(id));
        // Read as a wireless channel would: 24 bytes, then 10 at offset 24.
        const auto info = link.ReadChunked(0x03, 34, 24);
        // Indices here are into the reassembled 34-byte block, not into a raw packet, so there is
        // no 8-byte header offset.
        EXPECT_EQ(info[5], c.keys) << SimDeviceKindName(c.kind);
        EXPECT_EQ(info[6], c.macroUnits) << SimDeviceKindName(c.kind);
        EXPECT_EQ(info[7], c.link) << SimDeviceKindName(c.kind);
    }
}

TEST(FirmwareInfoBlock, MouseDescribesItsSensorAndDpiSliders) {
    SimHidBus bus;
    const auto id = bus.Plug(SimDeviceKind::MouseWired);
    Link link = Link::Open(bus, bus.CommandPath(id));
    // A single Exchange returns the raw 64-byte reply, whose payload starts at byte 8, hence the 8
    // + n indexing. A 34-byte read fits in one packet because 8 + 34 = 42 <= 64.
    const auto reply = link.Exchange(Request(0x03, 34, 0));
    // Little-endian 16-bit field at payload offsets 9 and 10, compared as the firmware defines it.
    EXPECT_EQ(reply[8 + 9] | (reply[8 + 10] << 8), 13093);
    EXPECT_EQ(reply[8 + 11], 100);  // DPI per slider step
    EXPECT_EQ(reply[8 + 12], 104);  // slider positions
    // Another little-endian 16-bit field, at payload offsets 14 and 15.
    EXPECT_EQ(reply[8 + 14] | (reply[8 + 15] << 8), 100);
}

// The info block is 34 bytes long. Offset 24 with length 24 would end at 48, and length 57 at
// offset 0 would end at 57, so both requests run past it.
TEST(FirmwareInfoBlock, ReadsPastTheBlockAreRefused) {
    SimHidBus bus;
    const auto id = bus.Plug(SimDeviceKind::KeyboardWired);
    Link link = Link::Open(bus, bus.CommandPath(id));
    EXPECT_EQ(link.Exchange(Request(0x03, 24, 24))[7], kRefused);
    EXPECT_EQ(link.Exchange(Request(0x03, 57, 0))[7], kRefused);
}

// Reply header layout: byte 0 is 0x04, bytes 1-2 are the checksum, byte 3 echoes the command, byte
// 4 is the length, bytes 5-6 are the little-endian offset and byte 7 is the status.
TEST(FirmwareReplies, EchoCommandLengthAndOffsetAndCarryAChecksum) {
    SimHidBus bus;
    const auto id = bus.Plug(SimDeviceKind::KeyboardWired);
    Link link = Link::Open(bus, bus.CommandPath(id));
    const auto reply = link.Exchange(Request(0x07, 56, 112));
    EXPECT_EQ(reply[0], 0x04);
    EXPECT_EQ(reply[3], 0x07);
    EXPECT_EQ(reply[4], 56);
    EXPECT_EQ(reply[5] | (reply[6] << 8), 112);
    EXPECT_EQ(reply[7], kOk);
    // The checksum is the sum of bytes 3..63 kept to 16 bits. For example, a sum of 70000 is
    // stored as 70000 & 0xFFFF = 4464.
    uint32_t sum = 0;
    for (size_t i = 3; i < 64; ++i) sum += reply[i];
    EXPECT_EQ(reply[1] | (reply[2] << 8), sum & 0xFFFF);
}

TEST(FirmwareReplies, BadChecksumAndUnknownCommandAreRefused) {
    SimHidBus bus;
    const auto id = bus.Plug(SimDeviceKind::KeyboardWired);
    Link link = Link::Open(bus, bus.CommandPath(id));
    // This request would set parameter byte 0, the profile byte, to 3. Flipping the low bit of
    // checksum byte 1 makes the sum mismatch, and the unchanged profile shows the packet was
    // dropped before being applied.
    auto bad = Request(0x06, 1, 0, {3});
    bad[1] ^= 1;
    EXPECT_EQ(link.Exchange(bad)[7], kRefused);
    EXPECT_EQ(bus.Firmware(id)->BadChecksumCount(), 1u);
    EXPECT_EQ(bus.Firmware(id)->ActiveProfile(), 0);  // nothing was applied
    // 0x44 is a command byte the firmware does not handle, sent with the default length and
    // offset.
    EXPECT_EQ(link.Exchange(Request(0x44))[7], kRefused);
}

// The table is 126 key slots times 3 bytes (type, code1, code2), which is 378 bytes.
TEST(FirmwareKeyTable, FactoryTableHoldsEveryLayoutKeyInScrambledSlots) {
    SimHidBus bus;
    const auto id = bus.Plug(SimDeviceKind::KeyboardWired);
    Link link = Link::Open(bus, bus.CommandPath(id));
    const auto table = link.ReadChunked(0x07, 378, 56);  // 6 x 56 + 42
    const auto& layout = keycodes::KeyboardLayoutKeyTable();
    std::set<size_t> positions;
    size_t identity = 0;
    // For every slot, this checks that slot-to-position and position-to-slot are inverses. It also
    // checks that the slot's triplet is the layout key at that position.
    for (size_t slot = 0; slot < 126; ++slot) {
        const size_t pos = KeyboardFactoryPositionOfSlot(slot);
        positions.insert(pos);
        EXPECT_EQ(KeyboardFactorySlotOfPosition(pos), slot);
        identity += pos == slot;
        EXPECT_EQ(table[3 * slot], layout[pos].type) << slot;
        EXPECT_EQ(table[3 * slot + 1], layout[pos].code1) << slot;
        EXPECT_EQ(table[3 * slot + 2], layout[pos].code2) << slot;
    }
    // Distinct positions 126 in number, with a maximum of 125, make the mapping a permutation of
    // 0..125. identity < 2 allows at most one fixed point, so the order really is shuffled.
    EXPECT_EQ(positions.size(), 126u);
    EXPECT_EQ(*positions.rbegin(), 125u);
    EXPECT_LT(identity, 2u);
    // A position one past the last key maps to kKeyboardSlots, used as the out-of-range result.
    EXPECT_EQ(KeyboardFactorySlotOfPosition(126), kKeyboardSlots);
    // One past the table is refused.
    EXPECT_EQ(link.Exchange(Request(0x07, 1, 378))[7], kRefused);
}

TEST(FirmwareKeyTable, WrittenTablesAndAttributesReadBack) {
    SimHidBus bus;
    const auto id = bus.Plug(SimDeviceKind::KeyboardWired);
    Link link = Link::Open(bus, bus.CommandPath(id));
    // Two different fills, so a write that landed in the wrong table would be caught.
    const auto table = Iota(378, 7);
    const auto second = Iota(378, 99);
    // 0x01 opens and 0x02 closes a configuration session. WritesOutsideConfig stays 0 only because
    // both writes happen in between.
    link.Exchange(Request(0x01));
    ASSERT_TRUE(link.WriteChunked(0x09, table, 24));
    // 0x27 fills a second key table that has no read command here, so it is checked through
    // KeyTable2. The chunk sizes differ (24 vs 56) to show offsets are honoured whatever the
    // chunking.
    ASSERT_TRUE(link.WriteChunked(0x27, second, 56));
    link.Exchange(Request(0x02));
    EXPECT_EQ(link.ReadChunked(0x07, 378, 24), table);
    EXPECT_EQ(bus.Firmware(id)->KeyTable2(), second);
    EXPECT_EQ(bus.Firmware(id)->WritesOutsideConfig(), 0u);
    // Reading 126 bytes through 0x1B, one per keyboard slot, must match the firmware's own key
    // attributes.
    EXPECT_EQ(link.ReadChunked(0x1B, 126, 56), bus.Firmware(id)->KeyAttributes());
}

TEST(FirmwareKeyTable, MouseButtonsSitInScrambledSlots) {
    SimHidBus bus;
    const auto id = bus.Plug(SimDeviceKind::MouseWired);
    Link link = Link::Open(bus, bus.CommandPath(id));
    // The mouse table is 16 buttons times 3 bytes, which is 48 bytes, read in two 24-byte chunks.
    const auto table = link.ReadChunked(0x07, 48, 24);
    // Each button's factory code triplet must sit in the slot that MouseFactorySlotOfButton gives,
    // not at the button's own index.
    for (size_t pos = 0; pos < kMouseButtons; ++pos) {
        const size_t slot = MouseFactorySlotOfButton(pos);
        EXPECT_EQ(table[3 * slot], kMouseFactoryButtonCodes[pos].type);
        EXPECT_EQ(table[3 * slot + 1], kMouseFactoryButtonCodes[pos].code1);
        EXPECT_EQ(table[3 * slot + 2], kMouseFactoryButtonCodes[pos].code2);
    }
}

// Where a family's settings block is written and read, how many bytes are written and read, the
// profile value placed in its first byte, and the chunk size.
struct ParamCase {
    SimDeviceKind kind;
    uint8_t profile;
    uint16_t writeOffset, readOffset;
    size_t writeBytes, readBytes;
    size_t chunk;
};

TEST(FirmwareParameters, SettingsBlockRoundTripSelectsTheActiveProfile) {
    const ParamCase cases[] = {
        {SimDeviceKind::KeyboardWired, 2, 66, 66, 34, 34, 24},
        {SimDeviceKind::MouseWired, 3, 384, 384, 71, 71, 56},
        {SimDeviceKind::MouseReceiver, 1, 128, 128, 71, 71, 24},
        {SimDeviceKind::MousePad, 1, 64, 64, 21, 21, 56},
        {SimDeviceKind::Headset, 2, 128, 128, 21, 21, 24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(SimDeviceKindName(c.kind)));
        SimHidBus bus;
        const auto id = bus.Plug(c.kind);
        Link link = Link::Open(bus, bus.CommandPath(id));
        auto block = Iota(c.writeBytes, 40);
        // The block's first byte carries the profile. After 0x02 the firmware reports it as active
        // wherever the block landed, and a one-byte read at the default offset returns it.
        block[0] = c.profile;
        link.Exchange(Request(0x01));
        ASSERT_TRUE(link.WriteChunked(0x06, block, c.chunk, c.writeOffset));
        link.Exchange(Request(0x02));
        EXPECT_EQ(bus.Firmware(id)->ActiveProfile(), c.profile);
        EXPECT_EQ(link.ReadChunked(0x05, 1, 56)[0], c.profile);
        const auto back = link.ReadChunked(0x05, c.readBytes, c.chunk, c.readOffset);
        // Only the first writeBytes bytes are compared, so readBytes may exceed what was written.
        EXPECT_EQ(std::vector<uint8_t>(back.begin(), back.begin() + c.writeBytes), block);
    }
}

TEST(FirmwareParameters, AProfileTheDeviceLacksIsRefusedWhole) {
    SimHidBus bus;
    const auto id = bus.Plug(SimDeviceKind::KeyboardWired);
    Link link = Link::Open(bus, bus.CommandPath(id));
    const auto before = bus.Firmware(id)->Parameters();
    auto block = Iota(24, 1);
    // Profile value 8 is out of range. The whole 24-byte block is refused, leaving every parameter
    // byte and the active profile untouched.
    block[0] = 8;  // eight profiles: 0..7
    EXPECT_EQ(link.Exchange(Request(0x06, 24, 33, block))[7], kRefused);
    EXPECT_EQ(bus.Firmware(id)->Parameters(), before);
    EXPECT_EQ(bus.Firmware(id)->ActiveProfile(), 0);
    // Past the end of parameter memory.
    EXPECT_EQ(link.Exchange(Request(0x05, 2, 1023))[7], kRefused);
}

TEST(FirmwareParameters, PadReadsAtThirtyThreeButWritesAtSixtyFour) {
    // One flat memory: the block written for profile 1 is not where profile 1 is read.
    SimHidBus bus;
    const auto id = bus.Plug(SimDeviceKind::MousePad);
    Link link = Link::Open(bus, bus.CommandPath(id));
    // This write is not bracketed by 0x01/0x02. The test depends only on where the data lands in
    // memory.
    auto block = std::vector<uint8_t>(21, 0x5A);
    block[0] = 1;
    ASSERT_TRUE(link.WriteChunked(0x06, block, 56, 64));
    // A 34-byte read from offset 33 covers offsets 33..66. So atRead[31] is offset 64 and
    // atRead[32] is offset 65.
    const auto atRead = link.ReadChunked(0x05, 34, 56, 33);
    EXPECT_EQ(atRead[0], 1);  // the active profile
    EXPECT_NE(atRead[1], 0x5A);
    EXPECT_EQ(atRead[31], 1);     // offset 64, the profile byte of the written block
    EXPECT_EQ(atRead[32], 0x5A);  // offset 65
}

// stored points at the CommandFirmware getter for the memory that command writes into, so one loop
// can check several memories.
struct MemoryCase {
    const char* name;
    SimDeviceKind kind;
    uint8_t command;
    size_t bytes;
    uint16_t base;
    std::vector<uint8_t> (CommandFirmware::*stored)() const;
};

TEST(FirmwareMemories, WrittenDataIsKeptForTheTest) {
    // "macro full" fills all 4096 macro bytes. Frame 9 of the light mask starts at base 9 * 21 =
    // 189, which checks that offset addressing lands inside the memory.
    const MemoryCase cases[] = {
        {"macro", SimDeviceKind::KeyboardWired, 0x15, 94, 0, &CommandFirmware::MacroMemory},
        {"macro full", SimDeviceKind::KeyboardWired, 0x15, 4096, 0, &CommandFirmware::MacroMemory},
        {"recoil", SimDeviceKind::MouseWired, 0x17, 80, 0, &CommandFirmware::RecoilMemory},
        {"mouse macro", SimDeviceKind::MouseReceiver, 0x15, 200, 0, &CommandFirmware::MacroMemory},
        {"light mask frame 9", SimDeviceKind::KeyboardWired, 0x0B, 21, 9 * 21, &CommandFirmware::LightMask},
        {"colours", SimDeviceKind::KeyboardWired, 0x12, 378, 0, &CommandFirmware::ColourFrame},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimHidBus bus;
        const auto id = bus.Plug(c.kind);
        Link link = Link::Open(bus, bus.CommandPath(id));
        const auto data = Iota(c.bytes, 3);
        ASSERT_TRUE(link.WriteChunked(c.command, data, 56, c.base));
        // Calls the chosen getter through the pointer-to-member on the firmware object.
        const auto stored = ((*bus.Firmware(id)).*c.stored)();
        // Guards the slice below from reading past the returned vector.
        ASSERT_GE(stored.size(), c.base + c.bytes);
        EXPECT_EQ(std::vector<uint8_t>(stored.begin() + c.base, stored.begin() + c.base + c.bytes), data);
    }
}

TEST(FirmwareMemories, WritesBeyondCapacityOrWithoutTheMemoryAreRefused) {
    struct Case {
        SimDeviceKind kind;
        uint8_t command;
        uint16_t offset;
    };
    const Case cases[] = {
        {SimDeviceKind::KeyboardWired, 0x15, 4096 - 8},  // macro memory ends at 4096
        {SimDeviceKind::KeyboardWired, 0x17, 0},         // no recoil memory
        {SimDeviceKind::MouseWired, 0x12, 0},            // no host lighting
        {SimDeviceKind::MouseWired, 0x1C, 0},
        {SimDeviceKind::MousePad, 0x09, 0},              // no keys
    };
    for (const auto& c : cases) {
        SimHidBus bus;
        const auto id = bus.Plug(c.kind);
        Link link = Link::Open(bus, bus.CommandPath(id));
        // 0x1C requests carry no payload, so they go with length 0. The refusal then comes from
        // the mouse lacking the feature, not from the length.
        const uint8_t length = c.command == 0x1C ? 0 : 16;
        EXPECT_EQ(link.Exchange(Request(c.command, length, c.offset, Iota(16, 1)))[7], kRefused)
            << SimDeviceKindName(c.kind) << " command " << int(c.command);
    }
}

TEST(FirmwareMemories, ColourFramesAreCountedAndHostControlAccepted) {
    SimHidBus bus;
    const auto id = bus.Plug(SimDeviceKind::KeyboardWired);
    Link link = Link::Open(bus, bus.CommandPath(id));
    // 0x1C is accepted by the keyboard and counted once below.
    EXPECT_EQ(link.Exchange(Request(0x1C))[7], kOk);
    // Each 126-byte frame goes out as three packets (56 + 56 + 14). A count of 3 after nine
    // packets shows frames are counted, not packets. The last frame starts at 2, so byte 0 is 2.
    for (int frame = 0; frame < 3; ++frame) ASSERT_TRUE(link.WriteChunked(0x12, Iota(126, frame), 56));
    EXPECT_EQ(bus.Firmware(id)->ColourFrameCount(), 3u);
    EXPECT_EQ(bus.Firmware(id)->ColourFrame()[0], 2);
    EXPECT_EQ(bus.Firmware(id)->CommandCount(0x1C), 1u);
}

TEST(FirmwarePower, PowerStatusIsSixBytes) {
    SimHidBus bus;
    const auto id = bus.Plug(SimDeviceKind::MouseWired);
    // The status is set on the firmware before opening. A 6-byte read returns it at payload bytes
    // 8..13, and asking for 7 is refused.
    bus.Firmware(id)->SetPowerStatus({55, 1, 0, 0, 3, 0});
    Link link = Link::Open(bus, bus.CommandPath(id));
    const auto reply = link.Exchange(Request(0x1A, 6, 0));
    EXPECT_EQ(std::vector<uint8_t>(reply.begin() + 8, reply.begin() + 14), (std::vector<uint8_t>{55, 1, 0, 0, 3, 0}));
    EXPECT_EQ(link.Exchange(Request(0x1A, 7, 0))[7], kRefused);
}

TEST(FirmwareConfig, BeginAndEndBracketWrites) {
    SimHidBus bus;
    const auto id = bus.Plug(SimDeviceKind::KeyboardWired);
    auto fw = bus.Firmware(id);
    Link link = Link::Open(bus, bus.CommandPath(id));
    // InConfig follows 0x01 and 0x02. The write inside the bracket is not counted; the one after
    // 0x02 raises WritesOutsideConfig to 1.
    link.Exchange(Request(0x01));
    EXPECT_TRUE(fw->InConfig());
    link.Exchange(Request(0x06, 1, 0, {1}));
    link.Exchange(Request(0x02));
    EXPECT_FALSE(fw->InConfig());
    EXPECT_EQ(fw->WritesOutsideConfig(), 0u);
    link.Exchange(Request(0x06, 1, 0, {0}));
    EXPECT_EQ(fw->WritesOutsideConfig(), 1u);
}

TEST(Receiver, OutOfReachAnswersEveryCommandWithAA) {
    SimHidBus bus;
    const auto rx = bus.Plug(SimDeviceKind::MouseReceiver);
    Link link = Link::Open(bus, bus.CommandPath(rx));
    // 0xAA is answered by the receiver itself. Payload byte 8 reads 0xFF while the mouse is in
    // reach and something else once it is not.
    auto reply = link.Exchange(Request(0xAA));
    EXPECT_EQ(reply[3], 0xAA);
    EXPECT_EQ(reply[8], 0xFF);
    EXPECT_EQ(reply[7], kOk);

    ASSERT_TRUE(bus.SetReachable(rx, false));
    // While out of reach, every command, including 0x01, is answered with a 0xAA echo instead of
    // its own byte. None is passed to the firmware, as CommandCount(0x06) shows.
    for (uint8_t cmd : {0x01, 0x03, 0x05, 0x06, 0x07, 0x1A}) {
        EXPECT_EQ(link.Exchange(Request(cmd, 1, 0, {0}))[3], 0xAA) << int(cmd);
    }
    reply = link.Exchange(Request(0xAA));
    EXPECT_EQ(reply[3], 0xAA);
    EXPECT_NE(reply[8], 0xFF);
    EXPECT_EQ(bus.Firmware(rx)->CommandCount(0x06), 0u);  // nothing reached the mouse

    bus.SetReachable(rx, true);
    // Once reachable again, replies echo their own command.
    EXPECT_EQ(link.Exchange(Request(0x03, 34))[3], 0x03);
    // SetReachable only applies to receivers and returns false for a wired mouse.
    EXPECT_FALSE(bus.SetReachable(bus.Plug(SimDeviceKind::MouseWired), false));
}

TEST(Receiver, CableAndReceiverReachTheSameMouse) {
    SimHidBus bus;
    const auto wired = bus.Plug(SimDeviceKind::MouseWired);
    // Passing the wired mouse's firmware makes both plugs drive one firmware object. So data
    // written over the cable at offset 256 reads back over the receiver.
    const auto rx = bus.Plug(SimDeviceKind::MouseReceiver, bus.Firmware(wired));
    Link cable = Link::Open(bus, bus.CommandPath(wired));
    Link radio = Link::Open(bus, bus.CommandPath(rx));
    auto block = Iota(71, 9);
    block[0] = 2;
    ASSERT_TRUE(cable.WriteChunked(0x06, block, 56, 256));
    EXPECT_EQ(radio.ReadChunked(0x05, 71, 24, 256), block);
    EXPECT_EQ(bus.Firmware(rx), bus.Firmware(wired));
    // The answer goes back only the way the question came.
    IoStatus st;
    // Timeout 0 polls once without waiting.
    cable.Receive(st, 0);
    EXPECT_EQ(st, IoStatus::TimedOut);
}

TEST(Receiver, KeyboardReceiverHasItsOwnIdentity) {
    SimHidBus bus;
    const auto rx = bus.Plug(SimDeviceKind::KeyboardReceiver);
    const auto path = bus.CommandPath(rx);
    // The keyboard receiver's path does not carry the wired keyboard's product id, though its
    // vendor id matches it.
    EXPECT_EQ(path.find("pid_0909"), std::string::npos);
    Link link = Link::Open(bus, path);
    EXPECT_EQ(link.conn->Attributes().vendorId, 0x379A);
    bus.SetReachable(rx, false);
    EXPECT_EQ(link.Exchange(Request(0x07, 56))[3], 0xAA);
}

TEST(Headset, CommandsAndLightReportsShareTheOneCollection) {
    SimHidBus bus;
    const auto id = bus.Plug(SimDeviceKind::Headset);
    const auto path = bus.CommandPath(id);
    // The headset has one collection, so its command and consumer paths are the same string.
    EXPECT_EQ(path, bus.ConsumerPath(id));
    Link link = Link::Open(bus, path);
    EXPECT_EQ(link.Exchange(Request(0x03, 34))[8 + 7], 0x34);

    // Elements left unlisted in the 17-byte arrays are zero. Bytes 4.. carry per-light values:
    // 1..7 in the 0xAA report and 8..13 in the 0xAD report, which line up with the 13 lights
    // checked below.
    std::array<uint8_t, 17> red0{0xFF, 0x22, 0xAA, 0, 1, 2, 3, 4, 5, 6, 7};
    std::array<uint8_t, 17> red1{0xFF, 0x22, 0xAD, 0, 8, 9, 10, 11, 12, 13, 7};
    size_t written = 0;
    ASSERT_EQ(link.conn->Write(red0, written, 100), IoStatus::Ok);
    ASSERT_EQ(link.conn->Write(red1, written, 100), IoStatus::Ok);
    // written holds the size of the last write only.
    EXPECT_EQ(written, 17u);
    auto hs = bus.Headset(id);
    ASSERT_NE(hs, nullptr);
    EXPECT_EQ(hs->LightReportCount(), 2u);
    // LightReport looks up a stored report by its second and third bytes and returns it byte for
    // byte.
    EXPECT_EQ(hs->LightReport(0x22, 0xAA), red0);
    const auto colours = hs->LightColours(0x22);
    for (size_t light = 0; light < 13; ++light) EXPECT_EQ(colours[light][0], light + 1) << light;
    // No reply comes for a light report.
    IoStatus st;
    link.Receive(st, 0);
    EXPECT_EQ(st, IoStatus::TimedOut);
    // A cut-short light report never reaches the headset.
    EXPECT_EQ(link.conn->Write(std::span(red0).first(16), written, 100), IoStatus::Failed);
    EXPECT_EQ(hs->LightReportCount(), 2u);
}

// Expected consumer report for one injected code: a 3-byte report whose first byte is reportId and
// whose next two are the code, little-endian.
struct NotificationCase {
    SimDeviceKind kind;
    uint16_t code;
    uint8_t reportId;
};

TEST(Notifications, CodeTravelsAsTheFirstConsumerUsage) {
    const NotificationCase cases[] = {
        {SimDeviceKind::KeyboardWired, 0x401, 3},  {SimDeviceKind::KeyboardWired, 0x402, 3},
        {SimDeviceKind::KeyboardWired, 0x503, 3},  {SimDeviceKind::KeyboardWired, 0x67D, 3},
        {SimDeviceKind::KeyboardWired, 0x1003, 3}, {SimDeviceKind::KeyboardReceiver, 0x1003, 3},
        {SimDeviceKind::MouseWired, 0x403, 3},     {SimDeviceKind::MouseReceiver, 0x1123, 3},
        {SimDeviceKind::MousePad, 0x401, 3},       {SimDeviceKind::Headset, 0x401, 1},
    };
    for (const auto& c : cases) {
        SimHidBus bus;
        const auto id = bus.Plug(c.kind);
        Link consumer = Link::Open(bus, bus.ConsumerPath(id));
        ASSERT_TRUE(bus.InjectNotification(id, c.code, true));
        IoStatus st;
        size_t size = 0;
        // For example, code 0x1003 on a keyboard arrives as 03 03 10. A release report with a zero
        // usage follows.
        const auto report = consumer.Receive(st, 0, &size);
        ASSERT_EQ(st, IoStatus::Ok);
        EXPECT_EQ(size, 3u);
        EXPECT_EQ(report[0], c.reportId);
        EXPECT_EQ(report[1] | (report[2] << 8), c.code);
        const auto release = consumer.Receive(st, 0);
        ASSERT_EQ(st, IoStatus::Ok);
        EXPECT_EQ(release[1] | release[2], 0);
    }
}

// replies false means no reply is expected at all. Otherwise echo and status are the expected
// reply bytes 3 and 7.
struct FaultCase {
    const char* name;
    SimFaults faults;
    bool replies;
    uint8_t echo;
    uint8_t status;
};

TEST(Faults, ReplyFaultsShowOnTheNextPacket) {
    // wrongEcho turns the 0x03 echo into 0x43. The last two cases show a fault scoped to command
    // 0x07, or starting at packet 1, leaves the first 0x03 packet untouched.
    const FaultCase cases[] = {
        {"none", {}, true, 0x03, kOk},
        {"no reply", {.noReply = true}, false, 0, 0},
        {"status FF", {.replyStatus = 0xFF}, true, 0x03, 0xFF},
        {"status FE", {.replyStatus = 0xFE}, true, 0x03, 0xFE},
        {"wrong echo", {.wrongEcho = true}, true, 0x43, kOk},
        {"other command only", {.noReply = true, .onlyCommand = 0x07}, true, 0x03, kOk},
        {"later packet only", {.noReply = true, .firstPacket = 1}, true, 0x03, kOk},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimHidBus bus;
        const auto id = bus.Plug(SimDeviceKind::KeyboardWired);
        bus.SetFaults(id, c.faults);
        Link link = Link::Open(bus, bus.CommandPath(id));
        ASSERT_EQ(link.Send(Request(0x03, 34)), IoStatus::Ok);
        IoStatus st;
        const auto reply = link.Receive(st, 0);
        if (!c.replies) {
            EXPECT_EQ(st, IoStatus::TimedOut);
            continue;
        }
        ASSERT_EQ(st, IoStatus::Ok);
        EXPECT_EQ(reply[3], c.echo);
        EXPECT_EQ(reply[7], c.status);
    }
}

TEST(Faults, FaultWindowCoversOnlyTheChosenPackets) {
    SimHidBus bus;
    const auto id = bus.Plug(SimDeviceKind::KeyboardWired);
    // The window starts at packet 1 and spans 2 packets, so packets 0..3 give Ok, FE, FE, Ok.
    // ClearFaults then restores normal replies.
    bus.SetFaults(id, {.replyStatus = 0xFE, .firstPacket = 1, .packetCount = 2});
    Link link = Link::Open(bus, bus.CommandPath(id));
    std::vector<uint8_t> statuses;
    for (int i = 0; i < 4; ++i) statuses.push_back(link.Exchange(Request(0x01))[7]);
    EXPECT_EQ(statuses, (std::vector<uint8_t>{kOk, 0xFE, 0xFE, kOk}));
    bus.ClearFaults(id);
    EXPECT_EQ(link.Exchange(Request(0x01))[7], kOk);
}

TEST(Faults, LateReplyArrivesWhenTheBusClockGetsThere) {
    ManualClock clock;
    SimHidBus bus(clock);
    const auto id = bus.Plug(SimDeviceKind::KeyboardWired);
    // Only the first packet's reply is delayed 50 ms on the manual clock. Replies stay in order,
    // so the undelayed second reply waits behind it until the clock reaches 50 ms.
    bus.SetFaults(id, {.replyDelayMs = 50, .packetCount = 1});
    Link link = Link::Open(bus, bus.CommandPath(id));
    ASSERT_EQ(link.Send(Request(0x01)), IoStatus::Ok);
    ASSERT_EQ(link.Send(Request(0x02)), IoStatus::Ok);
    IoStatus st;
    link.Receive(st, 0);
    EXPECT_EQ(st, IoStatus::TimedOut);  // the second reply does not overtake the first
    clock.Advance(50ms);
    EXPECT_EQ(link.Receive(st, 0)[3], 0x01);
    EXPECT_EQ(link.Receive(st, 0)[3], 0x02);
    EXPECT_EQ(st, IoStatus::Ok);
}

TEST(Faults, WriteFaultsKeepThePacketFromTheDevice) {
    ManualClock clock;
    SimHidBus bus(clock);
    const auto id = bus.Plug(SimDeviceKind::KeyboardWired);
    Link link = Link::Open(bus, bus.CommandPath(id));

    bus.SetFaults(id, {.writeFails = true, .packetCount = 1});
    // A failing write never reaches the firmware, so the 0x01 does not open a session.
    EXPECT_EQ(link.Send(Request(0x01)), IoStatus::Failed);
    EXPECT_FALSE(bus.Firmware(id)->InConfig());

    bus.SetFaults(id, {.writeTimesOut = true, .packetCount = 1});
    std::atomic<int> sent{-1};
    // The timed-out write blocks on the bus clock, so it needs its own thread. WaitForSleepers(1)
    // makes sure it is asleep before the clock moves, so the 1000 ms advance is not lost.
    std::jthread writer([&] {
        size_t n = 0;
        sent = static_cast<int>(link.conn->Write(Request(0x01), n, 1000));
    });
    ASSERT_TRUE(clock.WaitForSleepers(1));
    clock.Advance(1000ms);
    writer.join();
    EXPECT_EQ(sent.load(), static_cast<int>(IoStatus::TimedOut));
    // Neither the firmware nor the bus counted the packet.
    EXPECT_EQ(bus.Firmware(id)->CommandCount(0x01), 0u);
    EXPECT_EQ(bus.CommandPacketCount(id), 0u);

    // The window has passed: the next packet goes through.
    EXPECT_EQ(link.Exchange(Request(0x01))[3], 0x01);
    EXPECT_TRUE(bus.Firmware(id)->InConfig());
}

TEST(Faults, UnplugAfterNPackets) {
    SimHidBus bus;
    const auto id = bus.Plug(SimDeviceKind::KeyboardWired);
    // Two packets go through. The third Send fails and unplugs the device, after which its path no
    // longer probes, and the packet count stays at 2.
    bus.SetFaults(id, {.unplugAfterPackets = 2});
    Link link = Link::Open(bus, bus.CommandPath(id));
    link.Exchange(Request(0x01));
    link.Exchange(Request(0x03, 34));
    EXPECT_TRUE(bus.IsPlugged(id));
    EXPECT_EQ(link.Send(Request(0x02)), IoStatus::Failed);
    EXPECT_FALSE(bus.IsPlugged(id));
    EXPECT_FALSE(bus.Probe(bus.CommandPath(id)));
    EXPECT_EQ(bus.CommandPacketCount(id), 2u);
}

TEST(Latency, EachDirectionTakesTheSetTime) {
    ManualClock clock;
    SimHidBus bus(clock);
    bus.SetLatency(1ms);
    const auto id = bus.Plug(SimDeviceKind::KeyboardWired);
    Link link = Link::Open(bus, bus.CommandPath(id));
    std::atomic<int> sent{-1};
    // With 1 ms latency the Send blocks on the manual clock. sent still being -1 after the writer
    // sleeps shows it has not returned early.
    std::jthread writer([&] { sent = static_cast<int>(link.Send(Request(0x01))); });
    ASSERT_TRUE(clock.WaitForSleepers(1));
    EXPECT_EQ(sent.load(), -1);
    clock.Advance(1ms);
    writer.join();
    ASSERT_EQ(sent.load(), static_cast<int>(IoStatus::Ok));
    IoStatus st;
    // The reply takes its own 1 ms, so polling before the second advance times out.
    link.Receive(st, 0);
    EXPECT_EQ(st, IoStatus::TimedOut);
    clock.Advance(1ms);
    EXPECT_EQ(link.Receive(st, 0)[3], 0x01);
}

}  // namespace
}  // namespace pinecrest::sim
