// Writing to the keyboard: key tables with macro numbers, the macro image,
// the settings block and the power report.
#include <algorithm>

#include "core/devices/keyboard_macro_image.h"
#include "core/keycodes/key_assignment.h"
#include "core/macros/macro_store.h"
#include "keyboard_fixture.h"
#include "sim/keyboard_firmware.h"

namespace pinecrest::devices::testing {
namespace {

using channel::Command;
using keycodes::KeyAssignment;
namespace type = keycodes::assignment_type;

uint8_t C(Command c) { return static_cast<uint8_t>(c); }

class KeyboardWrites : public KeyboardFixture {
protected:
    // Slot of layout position `position` on the simulated keyboard.
    size_t SlotOf(size_t position) { return device->GetKeyMaps().first[position]; }
    // Reads the three bytes at 3 × slot of the device key table in assignment order.
    KeyAssignment WrittenAt(size_t position) {
        const auto table = Firmware().KeyTable();
        const size_t slot = SlotOf(position);
        return {table[3 * slot], table[3 * slot + 1], table[3 * slot + 2]};
    }
    std::vector<profiles::KeyListEntry> Keys() { return device->GetKeyList(); }
};

TEST_F(KeyboardWrites, MacroKeysGetDenseIndicesInKeyOrder) {
    WriteMacros(8);
    Open();
    auto keys = Keys();
    ASSERT_GE(keys.size(), 30u);
    // Macro 7 is used first, at keys 10 and 20, so it becomes 0, and macro 3 at key 25 becomes 1.
    // The third byte passes through.
    keys[10].assignment = {type::kMacroMode, 7, 1};
    keys[20].assignment = {type::kMacroRepeat, 7, 3};
    keys[25].assignment = {type::kMacroMode, 3, 0};
    EXPECT_TRUE(device->WriteKeyTable(0, keys).IsWritten());
    EXPECT_EQ(WrittenAt(10), (KeyAssignment{type::kMacroMode, 0, 1}));
    EXPECT_EQ(WrittenAt(20), (KeyAssignment{type::kMacroRepeat, 0, 3}));
    EXPECT_EQ(WrittenAt(25), (KeyAssignment{type::kMacroMode, 1, 0}));
    device->SetKeyList(keys);
    EXPECT_EQ(device->MacrosInUse(), (std::vector<int>{7, 3}));
    // The whole write is one configuration bracket.
    EXPECT_FALSE(Firmware().InConfig());
    EXPECT_EQ(Firmware().WritesOutsideConfig(), 0u);
}

TEST_F(KeyboardWrites, KeyWhoseMacroIsGoneIsWrittenWithItsDefaultCode) {
    WriteMacros(10);
    Open();
    auto keys = Keys();
    // Only macros 0 to 9 exist, so key 12 falls back to its default, while macro 9, the only one
    // used, becomes index 0.
    keys[12].assignment = {type::kMacroMode, 12, 0};
    keys[13].assignment = {type::kMacroMode, 9, 0};
    ASSERT_TRUE(device->WriteKeyTable(0, keys).IsWritten());
    EXPECT_EQ(WrittenAt(12), keys[12].defaultAssignment);
    EXPECT_EQ(WrittenAt(13), (KeyAssignment{type::kMacroMode, 0, 0}));
}

TEST_F(KeyboardWrites, CheckMacroKeysGivesLostMacroKeysTheirDefaultAndRewritesTheTable) {
    WriteMacros(2);
    Open();
    auto keys = Keys();
    keys[5].assignment = {type::kMacroMode, 1, 0};
    keys[6].assignment = {type::kMacroMode, 4, 0};
    device->SetKeyList(keys);
    bus->ClearTraffic();
    // With 2 macros, macro 1 is kept and macro 4 is lost, so only key 6 is reset and the table
    // rewritten.
    device->CheckMacroKeys();
    EXPECT_EQ(device->GetKeyList()[6].assignment, keys[6].defaultAssignment);
    EXPECT_EQ(device->GetKeyList()[5].assignment, keys[5].assignment);
    EXPECT_EQ(WrittenAt(6), keys[6].defaultAssignment);
    // Nothing lost: nothing written.
    bus->ClearTraffic();
    device->CheckMacroKeys();
    // A second check finds nothing lost and sends no key table write.
    EXPECT_TRUE(TransfersOf(keyboard, C(Command::WriteKeyTable)).empty());
}

TEST_F(KeyboardWrites, SecondLayerGoesToItsOwnTable) {
    Open();
    auto keys = Keys();
    // 0x29 + 1 = 0x2A is the code expected in the second-layer table.
    keys[0].assignment = {type::kKeyboard, 0, 0x29 + 1};
    EXPECT_TRUE(device->WriteKeyTable2(0, keys).IsWritten());
    const auto table2 = Firmware().KeyTable2();
    const size_t slot = SlotOf(0);
    EXPECT_EQ(table2[3 * slot + 2], 0x2A);
    // Writing the first-layer table for profile 1 returns the wrong-profile result.
    EXPECT_EQ(device->WriteKeyTable(1, keys).Code(), channel::kResultWrongProfile);
}

TEST_F(KeyboardWrites, MacroImageHoldsHeaderOffsetsAndEncodedEvents) {
    WriteMacros(3, {10, 0, 5});
    Open();
    ASSERT_TRUE(device->WriteMacros({0, 1, 2}).IsWritten());
    const auto memory = Firmware().MacroMemory();
    ASSERT_GE(memory.size(), 94u);
    auto u16 = [&](size_t at) { return memory[at] | (memory[at + 1] << 8); };
    // The image is a 16-byte header holding a marker, the total size, the count and zero padding.
    // From byte 16 comes a 2-byte offset per macro. Each macro is 4 bytes with its event count
    // first, then 4 bytes per event: 22 + 4 + 40 = 66, 66 + 4 = 70, and 70 + 4 + 20 = 94.
    EXPECT_EQ(u16(0), 0x55AA);
    EXPECT_EQ(u16(2), 94);
    EXPECT_EQ(u16(4), 3);
    EXPECT_TRUE(std::all_of(memory.begin() + 6, memory.begin() + 16, [](uint8_t b) { return b == 0; }));
    EXPECT_EQ(u16(16), 22);
    EXPECT_EQ(u16(18), 22 + 4 + 40);
    EXPECT_EQ(u16(20), 66 + 4);
    EXPECT_EQ(u16(22), 10);
    EXPECT_EQ(u16(66), 0);
    EXPECT_EQ(u16(70), 5);
    macros::MacroStore store(device->DataFolder());
    store.LoadMacroList();
    const auto first = store.LoadMacroEvents(0);
    ASSERT_TRUE(first && first->size() == 10);
    const auto encoded = macros::EncodeMacroEvent((*first)[9]);
    // Event 9 of macro 0 starts at 22 + 4 + 9 × 4 = 62 and matches EncodeMacroEvent byte for byte.
    EXPECT_TRUE(std::equal(encoded.begin(), encoded.end(), memory.begin() + 26 + 9 * 4));
    EXPECT_EQ(Firmware().WritesOutsideConfig(), 0u);
}

TEST_F(KeyboardWrites, MacrosBeyondCapacityReportTheStepsToDropAndSendNothing) {
    WriteMacros(1, {40});
    Firmware().SetInfoByte(6, 1);  // 128 bytes of macro memory
    Open();
    const uint32_t before = Firmware().CommandCount(C(Command::WriteMacroData));
    // 16 + 6 + 160 = 182 bytes: 54 too many, 13 events and one more.
    EXPECT_EQ(device->WriteMacros({0}), WriteResult::TooLarge(14));
    // A too-large image sends no macro data, and the observer gets the number of events to drop.
    EXPECT_EQ(Firmware().CommandCount(C(Command::WriteMacroData)), before);
    EXPECT_EQ(observer.Read([&] { return observer.messages; }),
              (std::vector<std::pair<DeviceMessage, int>>{{DeviceMessage::MacroMemoryFull, 14}}));
}

TEST_F(KeyboardWrites, SettingsOfProfileTwoGoToOffset66InReceiverSizedChunks) {
    const auto receiver = bus->Plug(sim::SimDeviceKind::KeyboardReceiver);
    Open(receiver, true);
    bus->ClearTraffic();
    ASSERT_TRUE(device->WriteSettings(2, 2).IsWritten());
    // Through the receiver a write carries at most 24 bytes, so profile 2's 34-byte block at 2 ×
    // 33 = 66 goes as 24 bytes at 66, then 10 at 90.
    EXPECT_EQ(TransfersOf(receiver, C(Command::WriteParams)), (std::vector<std::pair<int, int>>{{24, 66}, {10, 90}}));
}

TEST_F(KeyboardWrites, SettingsBlockCarriesLightingAndSwitchesAndKeepsTheRest) {
    Open();
    const uint8_t unknown[] = {0x5A};
    Firmware().SetParameters(33 + 30, unknown);  // a byte the program does not know
    Firmware().SetActiveProfile(1);
    device->ReadSettings();
    auto system = device->Profile().GetSystemStages();
    system.WinFlag = 1;
    system.PollingRate = 3;
    device->Profile().SetSystemStages(system);
    LightingSettings s{};
    s.mode = 6;
    s.brightness = 3;
    s.speed = 1;
    s.direction = 1;
    s.colourful = 1;
    s.red = 1;
    s.green = 2;
    s.blue = 3;
    s.family = {9, 4, 0};
    device->SetLightingSettings(s);
    ASSERT_TRUE(device->WriteSettings(1, 1).IsWritten());
    const auto p = Firmware().Parameters();
    const std::vector<uint8_t> head(p.begin() + 33, p.begin() + 33 + 9);
    // Profile 1's block starts at 33 and holds profile, mode, brightness, speed 1 inverted to 3,
    // direction, colourful and the colour 1/2/3.
    EXPECT_EQ(head, (std::vector<uint8_t>{1, 6, 3, 3, 1, 1, 1, 2, 3}));
    EXPECT_EQ(p[33 + 16], 0);
    EXPECT_EQ(p[33 + 18], 9);
    EXPECT_EQ(p[33 + 21], 1);
    EXPECT_EQ(p[33 + 22], 3);
    EXPECT_EQ(p[33 + 25], 4);
    // The byte the program does not know keeps the value read before the write.
    EXPECT_EQ(p[33 + 30], 0x5A);
}

TEST_F(KeyboardWrites, HostDrivenModeIsWrittenAsFEAndReadingItBackKeepsTheMode) {
    for (uint8_t mode : {29, 30}) {
        SCOPED_TRACE(int(mode));
        Open();
        LightingSettings s = device->GetLightingSettings();
        s.mode = mode;
        device->SetLightingSettings(s);
        ASSERT_TRUE(device->WriteSettings(0, 0).IsWritten());
        // Modes 29 and 30 both go out as the same host-driven byte, and the read-back still
        // restores whichever was set.
        EXPECT_EQ(Firmware().Parameters()[1], kHostDrivenModeByte);
        device->ReadSettings();
        EXPECT_EQ(device->GetLightingSettings().mode, mode);
        // Closing lets the next loop pass open the keyboard afresh.
        device->CloseInterfaces();
    }
}

TEST_F(KeyboardWrites, PowerReportNamesTheConnection) {
    Firmware().SetPowerStatus({80, 1, 2, 7, 55, 9});
    // The receiver shares the keyboard's firmware, so the power status set above is what it
    // reports.
    const auto receiver = bus->Plug(sim::SimDeviceKind::KeyboardReceiver, bus->Firmware(keyboard));
    Open(receiver, true);
    device->RefreshPowerStatus();
    EXPECT_TRUE(device->IsReachable());
    bus->SetReachable(receiver, false);
    // Reachability follows the receiver at once, without a refresh.
    EXPECT_FALSE(device->IsReachable());
    device->RefreshPowerStatus();  // out of reach: nothing to show
    // The single entry comes from the first refresh, with the 7 set in the firmware reported as 1
    // for the receiver link.
    EXPECT_EQ(observer.Read([&] { return observer.power; }), (std::vector<PowerStatus>{{80, 1, 2, 1, 55, 9}}));
}

}  // namespace
}  // namespace pinecrest::devices::testing
