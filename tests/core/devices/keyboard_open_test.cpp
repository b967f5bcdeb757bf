// Opening a keyboard: the read-out's command sequence, the key maps it builds
// and what happens with key tables the program cannot hold.
#include <algorithm>

#include "keyboard_fixture.h"
#include "sim/keyboard_firmware.h"

namespace pinecrest::devices::testing {
namespace {

using channel::Command;

// Turns a command into the byte found at index 3 of each sent packet.
uint8_t C(Command c) { return static_cast<uint8_t>(c); }

// Runs of the same command collapsed to one entry.
std::vector<uint8_t> Collapsed(const std::vector<uint8_t>& commands) {
    std::vector<uint8_t> out;
    // Only equal neighbours merge, so {A, A, B, A} gives {A, B, A}. The order of phases is kept
    // while the chunk counts vanish.
    for (uint8_t c : commands)
        if (out.empty() || out.back() != c) out.push_back(c);
    return out;
}

using KeyboardOpening = KeyboardFixture;

TEST_F(KeyboardOpening, ReadsInfoKeyTableAttributesThenBothSettingsReads) {
    Open();
    // Info and both tables are read inside one configuration bracket, and the settings are read
    // after it ends.
    const std::vector<uint8_t> expected{C(Command::BeginConfig),  C(Command::ReadDeviceInfo),
                                        C(Command::ReadKeyTable), C(Command::ReadKeyAttributes),
                                        C(Command::EndConfig),    C(Command::ReadParams)};
    const auto sent = CommandsSent(keyboard);
    EXPECT_EQ(Collapsed(sent), expected);
    // 378 bytes of key table in 56-byte reads, 126 attribute bytes, two settings reads.
    EXPECT_EQ(std::count(sent.begin(), sent.end(), C(Command::ReadKeyTable)), 7);
    // 126 attribute bytes take 3 reads, so reads hold at most 56 bytes, as for the key table: 378
    // / 56 rounds up to 7.
    EXPECT_EQ(std::count(sent.begin(), sent.end(), C(Command::ReadKeyAttributes)), 3);
    // The first read takes 1 byte at offset 0, which holds the active profile. The second takes 34
    // bytes at 33 times that profile, which is 0 here.
    EXPECT_EQ(TransfersOf(keyboard, C(Command::ReadParams)), (std::vector<std::pair<int, int>>{{1, 0}, {34, 0}}));
    EXPECT_EQ(device->Channel().KeyTableSize(), 378);
    EXPECT_FALSE(Firmware().InConfig());
    EXPECT_EQ(observer.Read([&] { return observer.linkStates; }), std::vector<uint8_t>{sim::kLinkStateConnected});
    EXPECT_TRUE(device->LightingThreadRunning());
}

TEST_F(KeyboardOpening, KeyMapsFollowTheKeyboardsOwnSlotOrder) {
    Open();
    const KeyMaps maps = device->GetKeyMaps();
    for (size_t slot = 0; slot < sim::kKeyboardSlots; ++slot) {
        const size_t position = sim::KeyboardFactoryPositionOfSlot(slot);
        // Both maps follow the slot order the firmware reports, one slot per position.
        EXPECT_EQ(maps.first[position], slot) << "position " << position;
        EXPECT_EQ(maps.second[position], slot) << "position " << position;
    }
    // Positions the keyboard does not have stay unmapped.
    for (size_t position = sim::kKeyboardSlots; position < kKeyPositions; ++position)
        EXPECT_EQ(maps.first[position], kNoSlot) << "position " << position;
}

TEST_F(KeyboardOpening, ReadsTheSettingsOfTheActiveProfile) {
    Firmware().SetActiveProfile(3);
    // Profile 3: mode 7, brightness 2, speed byte 1 (level 3), colour 10/20/30.
    const uint8_t block[] = {3, 7, 2, 1, 1, 0, 10, 20, 30};
    Firmware().SetParameters(3 * 33, block);
    Open();
    // With profile 3 active, the second read starts at 3 × 33 = 99.
    EXPECT_EQ(TransfersOf(keyboard, C(Command::ReadParams)), (std::vector<std::pair<int, int>>{{1, 0}, {34, 99}}));
    const LightingSettings s = device->GetLightingSettings();
    EXPECT_EQ(s.mode, 7);
    EXPECT_EQ(s.brightness, 2);
    EXPECT_EQ(s.speed, 3);
    EXPECT_EQ(s.direction, 1);
    EXPECT_EQ(s.colourful, 0);
    EXPECT_EQ((std::array<uint8_t, 3>{s.red, s.green, s.blue}), (std::array<uint8_t, 3>{10, 20, 30}));
    EXPECT_EQ(device->ActiveProfile(), 3);
}

TEST_F(KeyboardOpening, KeyTableTooLargeIsRefusedAndTheKeyboardLeftOutOfConfiguration) {
    Firmware().SetInfoByte(5, 171);  // 513 bytes of key table
    Open();
    // Once the info reports a table too large, the bracket is closed at once and no table or
    // settings read follows.
    const std::vector<uint8_t> expected{C(Command::BeginConfig), C(Command::ReadDeviceInfo), C(Command::EndConfig)};
    EXPECT_EQ(CommandsSent(keyboard), expected);
    EXPECT_FALSE(Firmware().InConfig());
    EXPECT_EQ(device->Channel().KeyTableSize(), channel::kMaxKeyTableSize);  // the old size stays
    // A refused opening leaves the lighting thread unstarted.
    EXPECT_FALSE(device->LightingThreadRunning());
}

TEST_F(KeyboardOpening, ClosedChannelSendsNothingAndTheObjectStaysUsable) {
    Open();
    device->CloseInterfaces();
    bus->ClearTraffic();
    // With the interfaces closed, writes report NotSent, and sync and power refresh send nothing
    // on the bus.
    EXPECT_EQ(device->WriteSettings(0, 0).Status(), WriteStatus::NotSent);
    EXPECT_EQ(device->WriteCurrentKeyTable(0).Status(), WriteStatus::NotSent);
    device->OnSyncRequest();
    device->RefreshPowerStatus();
    EXPECT_FALSE(device->IsReachable());
    EXPECT_TRUE(CommandsSent(keyboard).empty());
    // Key maps built at the opening are kept while offline.
    EXPECT_EQ(device->GetKeyMaps().first[sim::KeyboardFactoryPositionOfSlot(0)], 0);  // offline, state kept
}

}  // namespace
}  // namespace pinecrest::devices::testing
