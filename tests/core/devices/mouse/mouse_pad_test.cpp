// The mouse pad driver against the simulated pad.
#include <gtest/gtest.h>

#include "device_fixture.h"

namespace pinecrest::devices::testing {
namespace {

// Report ids that SentOn filters by: reads and writes of the pad's parameter memory.
constexpr uint8_t kReadParams = 0x05;
constexpr uint8_t kWriteParams = 0x06;

using PadDriver = PadFixture;

// Sums the lengths of the matching packets, so a block split over several packets still counts as
// one 21-byte write.
int TotalLength(const std::vector<Sent>& sent) {
    int total = 0;
    for (const auto& s : sent) total += s.length;
    return total;
}

TEST_F(PadDriver, WritesTwentyOneBytesAtProfileTimes64WithTheSpeedInverted) {
    Open();
    profiles::LightInfo light = device->Profile().GetLightInfo();
    light.SelectItem = 6;
    light.Speed = 1;
    light.Red = 12;
    device->Profile().SetLightInfo(light);
    device->ApplyProfileLighting();
    // Cleared after ApplyProfileLighting so only the write's own packets are counted.
    bus->ClearTraffic();
    ASSERT_TRUE(device->WriteSettings(1).IsWritten());

    const auto writes = SentOn(pad, kWriteParams);
    ASSERT_FALSE(writes.empty());
    // Profile 1 starts at 1 x 64 = 64; the mode byte holds the device's raw value for page mode 6,
    // speed level 1 goes out as 3, and red 12 lands at byte 6.
    EXPECT_EQ(writes.front().offset, 64);
    EXPECT_EQ(TotalLength(writes), 21);
    const std::vector<uint8_t> memory = Firmware().Parameters();
    EXPECT_EQ(memory[64 + 1], device->NameLists().modeValues.at(6));
    EXPECT_EQ(memory[64 + 3], 3);
    EXPECT_EQ(memory[64 + 6], 12);
    // The kept block stays a speed level.
    EXPECT_EQ(device->KeptBlock()[3], 1);
}

TEST_F(PadDriver, ReadsThirtyFourBytesAtProfileTimes33) {
    Open();
    std::array<uint8_t, 34> block{};
    block[1] = 4;
    block[3] = 3;   // speed level 1
    block[4] = 1;   // the pad's direction byte
    block[9] = 0x5A;
    block[33] = 0xEE;
    Firmware().SetParameters(33, block);
    Firmware().SetActiveProfile(1);
    bus->ClearTraffic();
    device->OnSyncRequest();

    const auto reads = SentOn(pad, kReadParams);
    // A one-byte read at offset 0, which yields active profile 1, comes before the 34-byte read of
    // profile 1 at 1 x 33 = 33.
    ASSERT_EQ(reads.size(), 2u);
    EXPECT_EQ(reads[0].offset, 0);
    EXPECT_EQ(reads[0].length, 1);
    EXPECT_EQ(reads[1].offset, 33);
    EXPECT_EQ(reads[1].length, 34);
    const PadSettingsBlock kept = device->KeptBlock();
    EXPECT_EQ(kept[0], 1);
    EXPECT_EQ(kept[1], 4);
    // Raw speed 3 comes back as level 1, the inverse of the write, while bytes 4 and 9 are kept as
    // read.
    EXPECT_EQ(kept[3], 1);
    EXPECT_EQ(kept[4], 1);
    EXPECT_EQ(kept[9], 0x5A);
    EXPECT_EQ(device->ActiveProfile(), 1);
    EXPECT_EQ(observer.Read([&] { return observer.resynced; }), std::vector<int>{1});
    EXPECT_EQ(device->GetLightingSettings().mode, 4);

    // Written back, the bytes the program does not own go as read.
    ASSERT_TRUE(device->WriteSettings(1).IsWritten());
    const std::vector<uint8_t> memory = Firmware().Parameters();
    EXPECT_EQ(memory[64 + 3], 3);
    EXPECT_EQ(memory[64 + 4], 1);
    EXPECT_EQ(memory[64 + 9], 0x5A);
}

TEST_F(PadDriver, OnlySettingsReportsAskForASyncAfterHalfASecond) {
    Open();
    ASSERT_TRUE(device->OpenNotificationInterface(bus->ConsumerPath(pad), kNotificationCabled));
    ASSERT_TRUE(bus->InjectNotification(pad, 0x1002));
    ASSERT_TRUE(bus->InjectNotification(pad, 0x403));
    ASSERT_TRUE(bus->InjectNotification(pad, 0x401));
    ASSERT_TRUE(observer.WaitFor([&] { return observer.syncRequests >= 1; }));
    // Of the three notifications exactly one asks for a sync, and the active profile still reads
    // 0.
    EXPECT_EQ(observer.Read([&] { return observer.syncRequests; }), 1);
    EXPECT_EQ(device->ActiveProfile(), 0);
    EXPECT_EQ(device->SyncRequestDelay(), std::chrono::milliseconds(500));
}

TEST_F(PadDriver, ClosedPadIsSentNothing) {
    // The pad was never opened: writes report NotSent, for a negative profile too, and a sync
    // request puts nothing on the bus.
    EXPECT_EQ(device->WriteSettings(0).Status(), WriteStatus::NotSent);
    device->OnSyncRequest();
    EXPECT_TRUE(SentOn(pad).empty());
    EXPECT_EQ(device->WriteSettings(-1).Status(), WriteStatus::NotSent);
}

}  // namespace
}  // namespace pinecrest::devices::testing
