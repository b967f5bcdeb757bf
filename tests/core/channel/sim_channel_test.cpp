// The channel against the simulated devices: the real HID record, the real
// packet path and firmware that keeps what it was sent.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "core/channel/command_channel.h"
#include "sim/sim_hid_bus.h"

namespace pinecrest::channel {
namespace {

using sim::SimDeviceKind;

// Each test gets a fresh SimHidBus and a CCommandChannel bound to it, so firmware state and packet
// counts never carry over between tests.
class SimChannelTest : public ::testing::Test {
protected:
    // Connection type 2 marks a receiver link and 1 a cable. The other tests in this file follow
    // the same order: OpenInterface, then SetOpen, then SetConnectionType.
    sim::SimDeviceId PlugAndOpen(SimDeviceKind kind, bool wireless) {
        const auto id = bus->Plug(kind);
        EXPECT_TRUE(channel.OpenInterface(wireless, bus->CommandPath(id)));
        channel.SetOpen(true);
        channel.SetConnectionType(wireless ? 2 : 1);
        return id;
    }

    std::shared_ptr<sim::SimHidBus> bus = std::make_shared<sim::SimHidBus>();
    // bus is declared before channel, so it is already constructed when the channel is built from
    // it.
    CCommandChannel channel{bus};
};

TEST_F(SimChannelTest, KeyboardReadOutAndKeyTableRoundTrip) {
    const auto id = PlugAndOpen(SimDeviceKind::KeyboardWired, false);
    auto firmware = bus->Firmware(id);

    std::array<uint8_t, kDeviceInfoSize> info{};
    ASSERT_EQ(channel.BeginConfig(), 1);
    ASSERT_EQ(channel.ReadDeviceInfo(info), 1);
    EXPECT_EQ(info, firmware->InfoBlock());
    // The key table length is taken as three bytes per unit of byte 5 of the info block just read.
    ASSERT_TRUE(channel.SetKeyTableSize(3u * info[5]));
    std::vector<uint8_t> table(channel.KeyTableSize());
    ASSERT_EQ(channel.ReadKeyTable(table), 1);
    EXPECT_EQ(table, firmware->KeyTable());
    ASSERT_EQ(channel.EndConfig(), 1);

    // XOR with 0x5A changes the third byte of every 3-byte entry, so a write that did not land
    // would show in the comparison below.
    for (size_t i = 0; i < table.size(); i += 3) table[i + 2] ^= 0x5A;
    ASSERT_EQ(channel.BeginConfig(), 1);
    ASSERT_EQ(channel.WriteKeyTable(table, 0), 1);
    ASSERT_EQ(channel.EndConfig(), 1);
    EXPECT_EQ(firmware->KeyTable(), table);
    // Zero bad checksums and zero writes outside config mean every packet was checksummed
    // correctly and the write was bracketed by BeginConfig/EndConfig.
    EXPECT_EQ(firmware->BadChecksumCount(), 0u);
    EXPECT_EQ(firmware->WritesOutsideConfig(), 0u);
}

TEST_F(SimChannelTest, ParamsAndColourStreamReachTheKeyboard) {
    const auto id = PlugAndOpen(SimDeviceKind::KeyboardWired, false);
    auto firmware = bus->Firmware(id);
    // Byte 0 is set to 1 and the other 33 bytes to i * 7, giving a pattern that a misplaced read
    // back would not match. Both calls use offset 66.
    std::vector<uint8_t> block(34);
    for (size_t i = 1; i < block.size(); ++i) block[i] = static_cast<uint8_t>(i * 7);
    block[0] = 1;
    ASSERT_EQ(channel.BeginConfig(), 1);
    ASSERT_EQ(channel.WriteParams(block, 2 * 33), 1);
    ASSERT_EQ(channel.EndConfig(), 1);
    std::vector<uint8_t> back(34);
    // The read happens after EndConfig, outside any config bracket.
    ASSERT_EQ(channel.ReadParams(back, 2 * 33), 1);
    EXPECT_EQ(back, block);

    // 378 bytes is more than one packet payload, so the stream must split it into chunks.
    std::vector<uint8_t> colours(126 * 3);
    for (size_t i = 0; i < colours.size(); ++i) colours[i] = static_cast<uint8_t>(i);
    EXPECT_EQ(channel.StreamKeyColours(colours), 1);
    const auto frame = firmware->ColourFrame();
    ASSERT_GE(frame.size(), colours.size());
    EXPECT_TRUE(std::equal(colours.begin(), colours.end(), frame.begin()));
}

TEST_F(SimChannelTest, ColourStreamSendsOnlyTheChunksThatChanged) {
    // 126 keys: 378 bytes, seven 56-byte chunks wired and sixteen 24-byte ones
    // behind the receiver.
    struct Case {
        SimDeviceKind kind;
        bool wireless;
        size_t chunk;
    };
    // Wired: 378 / 56 gives 7 chunks (six of 56 and one of 42). Receiver: 378 / 24 gives 16 chunks
    // (fifteen of 24 and one of 18).
    for (const Case c : {Case{SimDeviceKind::KeyboardWired, false, 56}, Case{SimDeviceKind::KeyboardReceiver, true, 24}}) {
        SCOPED_TRACE(c.chunk);
        // A separate bus and channel per case keeps CommandPacketCount and the firmware's colour
        // frame local to that case.
        auto streamBus = std::make_shared<sim::SimHidBus>();
        CCommandChannel streamChannel{streamBus};
        const auto id = streamBus->Plug(c.kind);
        ASSERT_TRUE(streamChannel.OpenInterface(c.wireless, streamBus->CommandPath(id)));
        streamChannel.SetOpen(true);
        streamChannel.SetConnectionType(c.wireless ? 2 : 1);
        auto firmware = streamBus->Firmware(id);

        std::vector<uint8_t> colours(126 * 3, 7);
        // shown starts at zero, so every chunk differs from colours before the first call.
        std::vector<uint8_t> shown(colours.size(), 0);
        // Ceiling division, so a partial last chunk counts as a chunk.
        const size_t chunks = (colours.size() + c.chunk - 1) / c.chunk;
        size_t sent = 0;
        auto packets = [&] { return streamBus->CommandPacketCount(id); };

        uint32_t before = packets();
        // full=true sends every chunk, one command packet each, and copies colours into shown.
        ASSERT_EQ(streamChannel.StreamChangedKeyColours(colours, shown, /*full=*/true, {}, &sent), 1);
        EXPECT_EQ(sent, chunks);
        EXPECT_EQ(packets() - before, chunks);
        EXPECT_EQ(shown, colours);

        before = packets();
        ASSERT_EQ(streamChannel.StreamChangedKeyColours(colours, shown, false, {}, &sent), 1);
        EXPECT_EQ(sent, 0u);  // nothing changed: nothing sent
        EXPECT_EQ(packets(), before);

        // One byte in the third chunk and the last byte of the frame.
        colours[2 * c.chunk + 1] = 200;
        colours.back() = 9;
        ASSERT_EQ(streamChannel.StreamChangedKeyColours(colours, shown, false, {}, &sent), 1);
        EXPECT_EQ(sent, 2u);
        const auto frame = firmware->ColourFrame();
        ASSERT_GE(frame.size(), colours.size());
        EXPECT_TRUE(std::equal(colours.begin(), colours.end(), frame.begin()));  // the firmware kept the rest

        // A full send ignores shown, so all chunks go out again even though nothing changed.
        ASSERT_EQ(streamChannel.StreamChangedKeyColours(colours, shown, true, {}, &sent), 1);
        EXPECT_EQ(sent, chunks);  // the safety net: everything again
        std::vector<uint8_t> wrongSize(3);
        // A shown buffer whose size differs from colours is refused with a result other than 1.
        EXPECT_NE(streamChannel.StreamChangedKeyColours(colours, wrongSize, true), 1);
    }
}

// A wireless mouse receiver. Recoil data is written through the receiver link and then read
// straight from the firmware's memory.
TEST_F(SimChannelTest, ReceiverLinkStateAndOutOfReach) {
    const auto id = PlugAndOpen(SimDeviceKind::MouseReceiver, true);
    EXPECT_TRUE(channel.IsLinkOnline());
    std::vector<uint8_t> recoil(120);
    for (size_t i = 0; i < recoil.size(); ++i) recoil[i] = static_cast<uint8_t>(200 - i);
    ASSERT_EQ(channel.BeginConfig(), 1);
    ASSERT_EQ(channel.WriteRecoilData(recoil), 1);
    ASSERT_EQ(channel.EndConfig(), 1);
    const auto memory = bus->Firmware(id)->RecoilMemory();
    ASSERT_GE(memory.size(), recoil.size());
    EXPECT_TRUE(std::equal(recoil.begin(), recoil.end(), memory.begin()));

    // Once the simulated device is unreachable, the link reports offline. Commands return
    // kResultOutOfReach instead of an exchange result.
    ASSERT_TRUE(bus->SetReachable(id, false));
    EXPECT_FALSE(channel.IsLinkOnline());
    EXPECT_EQ(channel.BeginConfig(), kResultOutOfReach);
    std::array<uint8_t, kDeviceInfoSize> info{};
    EXPECT_EQ(channel.ReadDeviceInfo(info), kResultOutOfReach);
}

TEST_F(SimChannelTest, DeviceStatusFaultsAndUnplugging) {
    const auto id = PlugAndOpen(SimDeviceKind::KeyboardWired, false);
    struct Case {
        uint8_t status;
        int expected;
    };
    // The simulated firmware answers with the given status byte, which the channel maps to a
    // distinct result code per status.
    for (const Case c : {Case{0xFF, kResultStatusRejected}, Case{0xFE, kResultStatusNotReady}}) {
        sim::SimFaults faults;
        faults.replyStatus = c.status;
        bus->SetFaults(id, faults);
        EXPECT_EQ(channel.HostLightControl(), c.expected);
        bus->ClearFaults(id);
    }
    // With the faults cleared, the same command succeeds again, so the fault did not stick to the
    // channel.
    EXPECT_EQ(channel.HostLightControl(), 1);

    ASSERT_TRUE(bus->Unplug(id));
    const int result = channel.BeginConfig();
    // After unplugging, the failure can show at the write or while waiting for the reply. Either
    // result is accepted.
    EXPECT_TRUE(result == kResultWriteFailed || result == kResultNoReply) << result;
}

}  // namespace
}  // namespace pinecrest::channel
