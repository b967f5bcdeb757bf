// The mouse driver against the simulated mouse, cabled and behind its receiver.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/devices/mouse_recoil.h"
#include "core/macros/macro_store.h"
#include "core/profiles/json_file.h"
#include "device_fixture.h"
#include "sim/mouse_firmware.h"

namespace pinecrest::devices::testing {
namespace {

namespace cmd {
// The command bytes as SentOn reads them from byte 3 of each packet.
constexpr uint8_t kBegin = 0x01, kEnd = 0x02, kInfo = 0x03, kReadParams = 0x05, kWriteParams = 0x06,
                  kWriteKeyTable = 0x09, kMacro = 0x15, kRecoil = 0x17, kQueryLink = 0xAA;
}

using MouseDriver = MouseFixture;

TEST_F(MouseDriver, OpeningReadsInformationKeyMapAndSettings) {
    // Settings blocks are 128 bytes apart, so profile 2's block starts at 256 and is the one the
    // opening reads.
    Firmware().SetActiveProfile(2);
    std::array<uint8_t, 71> block{};
    block[1] = 5;   // wave
    block[2] = 3;
    block[3] = 1;   // speed level 3
    block[6] = 9;
    block[12] = 4;  // active DPI stage
    Firmware().SetParameters(2 * 128, block);
    Open(wired, false);

    // The DPI facts must match what the simulated firmware reports in its information block.
    const MouseDpiFacts facts = device->DpiFacts();
    EXPECT_EQ(facts.sensor, sim::kMouseSensorCode);
    EXPECT_EQ(facts.step, sim::kMouseDpiStep);
    EXPECT_EQ(facts.SliderMaximum(), sim::kMouseSliderPositions);
    EXPECT_EQ(facts.lowest, sim::kMouseLowestDpi);

    const MouseKeyMap map = device->GetMouseKeyMap();
    // For every button, the key map read on opening must match the simulated firmware's factory
    // slot.
    for (size_t pos = 0; pos < map.size(); ++pos)
        EXPECT_EQ(map[pos], sim::MouseFactorySlotOfButton(pos)) << "position " << pos;

    EXPECT_EQ(device->ActiveProfile(), 2);
    EXPECT_EQ(device->ActiveDpiStage(), 4);
    const LightingSettings s = device->GetLightingSettings();
    EXPECT_EQ(s.mode, 5);
    EXPECT_EQ(s.speed, 3);
    EXPECT_EQ(s.red, 9);
    // The lighting went into the profile, and the profile was saved.
    EXPECT_EQ(device->Profile().GetActiveDpiStage(), 4);
    const Json::Value saved = profiles::CJsonFile().ReadJson(device->Profile().GetProfilePath());
    EXPECT_EQ(saved["Device"][0]["LightInfo"]["SelectItem"].asInt(), 5);
    EXPECT_EQ(saved["Device"][0]["DPIStages"]["StageActive"].asInt(), 4);
    // The opening read-out must leave the firmware out of config.
    EXPECT_FALSE(Firmware().InConfig());
}

TEST_F(MouseDriver, SettingsForProfileThreeGoToOffset384) {
    Open(wired, false);
    profiles::LightInfo light = device->Profile().GetLightInfo();
    light.SelectItem = 12;  // a user effect: the mouse gets mode entry 0
    light.Speed = 1;
    device->Profile().SetLightInfo(light);
    bus->ClearTraffic();
    // Profile 3's block starts at 3 × 128 = 384, so the first parameter write must land there.
    ASSERT_TRUE(device->WriteSettings(3, 1, 1, 1920, 1080).IsWritten());

    const auto writes = SentOn(wired, cmd::kWriteParams);
    ASSERT_FALSE(writes.empty());
    EXPECT_EQ(writes.front().offset, 384);
    // The block may be split over several packets, but their lengths must add up to the whole 71
    // bytes.
    int total = 0;
    for (const auto& w : writes) total += w.length;
    EXPECT_EQ(total, 71);
    const auto sent = SentOn(wired);
    // The write is framed by a begin command and an end command.
    EXPECT_EQ(sent.front().command, cmd::kBegin);
    EXPECT_EQ(sent.back().command, cmd::kEnd);

    const std::vector<uint8_t> memory = Firmware().Parameters();
    EXPECT_EQ(memory[384 + 1], device->NameLists().modeValues.at(0));
    // Speed 1 is stored as byte 3, as in the settings block test.
    EXPECT_EQ(memory[384 + 3], 3);
    EXPECT_EQ(memory[384 + 59], 1);
    // Byte 59 holds the value passed, and bytes 60 and 61 hold the width.
    EXPECT_EQ(memory[384 + 60] | (memory[384 + 61] << 8), 1920);
    // The template's first DPI stage (slider position 3, red).
    EXPECT_EQ(memory[384 + 14], 1);
    EXPECT_EQ(memory[384 + 16], 3);
    EXPECT_EQ(memory[384 + 20], 255);
}

TEST_F(MouseDriver, AWirelessMouseOutOfReachReceivesNothing) {
    // The mouse is opened through the receiver and then made unreachable.
    const auto rx = PlugReceiver();
    Open(rx, true);
    bus->SetReachable(rx, false);
    // The memories and the begin count are captured first, and a macro and a recoil pattern are
    // saved, so every write below has something to send.
    const std::vector<uint8_t> before = Firmware().Parameters();
    const std::vector<uint8_t> keysBefore = Firmware().KeyTable();
    const uint32_t packetsBefore = Firmware().CommandCount(cmd::kBegin);
    macros::MacroStore store(device->DataFolder());
    store.LoadMacroList();
    ASSERT_TRUE(store.AddMacro().has_value());
    ASSERT_TRUE(SaveRecoilPattern(device->DataFolder(), 0, std::vector<macros::MacroEvent>(3)));
    bus->ClearTraffic();

    // Each write reports OutOfReach instead of sending, and the sync request sends nothing either.
    EXPECT_EQ(device->WriteSettings(0, 0).Status(), WriteStatus::OutOfReach);
    EXPECT_EQ(device->WriteCurrentKeyTable(0).Status(), WriteStatus::OutOfReach);
    EXPECT_EQ(device->WriteMacros({0}).Status(), WriteStatus::OutOfReach);
    EXPECT_EQ(device->WriteRecoil().Status(), WriteStatus::OutOfReach);
    device->OnSyncRequest();

    // Only the receiver's own link question went out.
    for (const auto& s : SentOn(rx)) EXPECT_EQ(s.command, cmd::kQueryLink);
    // No begin command reached the firmware, and its parameter and key memories are unchanged.
    EXPECT_EQ(Firmware().CommandCount(cmd::kBegin), packetsBefore);
    EXPECT_EQ(Firmware().Parameters(), before);
    EXPECT_EQ(Firmware().KeyTable(), keysBefore);

    // Once the mouse is reachable again, the same call writes parameters through the receiver.
    bus->SetReachable(rx, true);
    EXPECT_TRUE(device->WriteSettings(0, 0).IsWritten());
    EXPECT_FALSE(SentOn(rx, cmd::kWriteParams).empty());
}

TEST_F(MouseDriver, KeyTableWritesEachButtonIntoItsOwnSlot) {
    Open(wired, false);
    std::vector<profiles::KeyListEntry> keys = device->GetKeyList();
    // The mouse has 11 entries in its key list.
    ASSERT_EQ(keys.size(), 11u);
    keys[1].assignment = {0x20, 0, 0x04};   // right button types "a"
    keys[10].assignment = {0x10, 4, 0};     // fire key becomes a middle click
    device->SetKeyList(keys);
    ASSERT_TRUE(device->WriteCurrentKeyTable(0).IsWritten());
    const std::vector<uint8_t> table = Firmware().KeyTable();
    // Buttons are located through the firmware's factory slots, three bytes per slot.
    const size_t right = sim::MouseFactorySlotOfButton(1);
    const size_t fire = sim::MouseFactorySlotOfButton(10);
    const size_t left = sim::MouseFactorySlotOfButton(0);
    EXPECT_EQ(std::vector<uint8_t>(table.begin() + 3 * right, table.begin() + 3 * right + 3),
              (std::vector<uint8_t>{0x20, 0, 0x04}));
    EXPECT_EQ(std::vector<uint8_t>(table.begin() + 3 * fire, table.begin() + 3 * fire + 3),
              (std::vector<uint8_t>{0x10, 4, 0}));
    // The untouched left button keeps type 0x10 with code 1.
    EXPECT_EQ(table[3 * left], 0x10);
    EXPECT_EQ(table[3 * left + 1], 1);
}

TEST_F(MouseDriver, MacroKeysGetDenseIndicesAndTheImageIsSent) {
    Open(wired, false);
    macros::MacroStore store(device->DataFolder());
    store.LoadMacroList();
    // Three macros are saved, macro m with m + 1 events.
    for (int m = 0; m < 3; ++m) {
        const auto index = store.AddMacro();
        ASSERT_TRUE(index.has_value());
        ASSERT_EQ(store.SaveMacro(*index, std::vector<macros::MacroEvent>(static_cast<size_t>(m + 1))),
                  macros::SaveResult::Saved);
    }
    std::vector<profiles::KeyListEntry> keys = device->GetKeyList();
    keys[3].assignment = {0x70, 2, 0};  // macro 2 on the forward button
    device->SetKeyList(keys);
    const std::vector<int> inUse = device->MacrosInUse();
    // Only macro 2 is assigned to a key, so it is the only macro in use.
    ASSERT_EQ(inUse, (std::vector<int>{2}));
    ASSERT_TRUE(device->WriteMacros(inUse).IsWritten());
    ASSERT_TRUE(device->WriteCurrentKeyTable(0).IsWritten());
    const std::vector<uint8_t> image = Firmware().MacroMemory();
    EXPECT_EQ(image[0] | (image[1] << 8), 0x55AA);
    // Byte 4 of the image counts the macros it holds: only the one in use.
    EXPECT_EQ(image[4], 1);  // one macro
    const size_t slot = sim::MouseFactorySlotOfButton(3);
    EXPECT_EQ(Firmware().KeyTable()[3 * slot + 1], 0);  // macro 2 is the image's macro 0
}

TEST_F(MouseDriver, RecoilFilesBecomeOneImage) {
    Open(wired, false);
    // The same counts as in the recoil image test, so the image again comes to 80 bytes.
    const size_t counts[4] = {3, 0, 5, 2};
    for (size_t p = 0; p < 4; ++p) {
        if (counts[p] == 0) continue;  // a missing file is an empty pattern
        std::vector<macros::MacroEvent> events(counts[p], {macros::event_type::kMoveVertical, 3, true, 20});
        ASSERT_TRUE(SaveRecoilPattern(device->DataFolder(), p, events));
    }
    EXPECT_TRUE(std::filesystem::exists(device->DataFolder() / "ShootData_2.Shoot"));
    bus->ClearTraffic();
    ASSERT_TRUE(device->WriteRecoil().IsWritten());
    const std::vector<uint8_t> memory = Firmware().RecoilMemory();
    EXPECT_EQ(memory[0] | (memory[1] << 8), 0x55AA);
    EXPECT_EQ(memory[2] | (memory[3] << 8), 80);
    int sent = 0;
    // The recoil packets' lengths must add up to the image size.
    for (const auto& s : SentOn(wired, cmd::kRecoil)) sent += s.length;
    EXPECT_EQ(sent, 80);
    const auto all = SentOn(wired);
    // This write starts with an information command rather than a begin command, and still ends
    // with the end command.
    EXPECT_EQ(all.front().command, cmd::kInfo);
    EXPECT_EQ(all.back().command, cmd::kEnd);
}

TEST_F(MouseDriver, NotificationsSetProfileAndStage) {
    const auto rx = PlugReceiver();
    Open(rx, true);
    ASSERT_TRUE(device->OpenNotificationInterface(bus->ConsumerPath(rx), kNotificationWireless));
    struct Case {
        uint16_t code;
        int profile;
        int stage;
    };
    // Each code and the profile and stage it must leave on the device.
    const Case cases[] = {{0x1123, 3, 2}, {0x1005, 5, 2}, {0x1140, 0, 4}};
    for (const Case& c : cases) {
        // The count is read before injecting, so the wait ends on this code's report and not on an
        // earlier one.
        const size_t seen = observer.Read([&] { return observer.activeProfiles.size(); });
        ASSERT_TRUE(bus->InjectNotification(rx, c.code));
        ASSERT_TRUE(observer.WaitFor([&] { return observer.activeProfiles.size() > seen; }));
        EXPECT_EQ(device->ActiveProfile(), c.profile) << std::hex << c.code;
        EXPECT_EQ(device->ActiveDpiStage(), c.stage) << std::hex << c.code;
    }
    // The profile takes the stage the mouse chose when the pages refresh.
    device->RefreshPages();
    EXPECT_EQ(device->Profile().GetActiveDpiStage(), 4);

    ASSERT_TRUE(bus->InjectNotification(rx, 0x402));
    ASSERT_TRUE(bus->InjectNotification(rx, 0x401));
    // Codes 0x402 and 0x401 each raise a sync request, and afterwards the delay before a sync is
    // 50 ms.
    ASSERT_TRUE(observer.WaitFor([&] { return observer.syncRequests == 2; }));
    EXPECT_EQ(device->SyncRequestDelay(), std::chrono::milliseconds(50));
}

// Cable pulled while the receiver stays, then plugged again: one object, no
// thread or interface of the gone form left behind.
TEST_F(MouseDriver, SurvivesItsInterfaceBeingSwapped) {
    // Both forms are present at the start: the receiver is plugged, commands go by cable, and
    // notifications are open on both.
    const auto rx = PlugReceiver();
    Open(wired, false);
    ASSERT_TRUE(device->OpenNotificationInterface(bus->ConsumerPath(wired), kNotificationCabled));
    ASSERT_TRUE(device->OpenNotificationInterface(bus->ConsumerPath(rx), kNotificationWireless));
    ASSERT_TRUE(device->LightingThreadRunning());

    ASSERT_TRUE(bus->Unplug(wired));
    // With the cable gone the command channel closes, and writes report NotSent rather than
    // OutOfReach.
    device->DropForm(false);
    EXPECT_FALSE(device->Channel().IsOpen());
    EXPECT_EQ(device->WriteSettings(0, 0).Status(), WriteStatus::NotSent);
    // Moving commands to the receiver drops the cabled notification and interface but keeps the
    // lighting thread running.
    ASSERT_TRUE(device->UseCommandInterface(bus->CommandPath(rx), true));
    EXPECT_FALSE(device->IsNotificationOpen(kNotificationCabled));
    EXPECT_TRUE(device->IsNotificationOpen(kNotificationWireless));
    EXPECT_FALSE(device->Channel().WiredInterface().IsOpen());
    EXPECT_TRUE(device->Channel().IsWireless());
    EXPECT_TRUE(device->LightingThreadRunning());
    bus->ClearTraffic();
    ASSERT_TRUE(device->WriteSettings(1, 1).IsWritten());
    EXPECT_FALSE(SentOn(rx, cmd::kWriteParams).empty());
    ASSERT_TRUE(bus->InjectNotification(rx, 0x1123));
    ASSERT_TRUE(observer.WaitFor([&] { return !observer.activeProfiles.empty(); }));

    // The cable is back while the receiver stays: the mouse goes by cable.
    const auto cable = bus->Plug(sim::SimDeviceKind::MouseWired, bus->Firmware(rx));
    ASSERT_TRUE(device->UseCommandInterface(bus->CommandPath(cable), false));
    ASSERT_TRUE(device->OpenNotificationInterface(bus->ConsumerPath(cable), kNotificationCabled));
    // With both present the cable is used, and the wireless command interface closes although the
    // receiver stays plugged.
    EXPECT_FALSE(device->Channel().IsWireless());
    EXPECT_FALSE(device->Channel().WirelessInterface().IsOpen());
    bus->ClearTraffic();
    ASSERT_TRUE(device->WriteSettings(2, 2).IsWritten());
    EXPECT_FALSE(SentOn(cable, cmd::kWriteParams).empty());
    // Nothing at all went to the receiver during this write.
    EXPECT_TRUE(SentOn(rx).empty());

    // The receiver leaving does not disturb the cable.
    ASSERT_TRUE(bus->Unplug(rx));
    // DropForm(true) drops only the wireless form, so the cable channel stays open and writes
    // still succeed.
    device->DropForm(true);
    EXPECT_TRUE(device->Channel().IsOpen());
    EXPECT_FALSE(device->IsNotificationOpen(kNotificationWireless));
    EXPECT_TRUE(device->WriteSettings(0, 0).IsWritten());

    ASSERT_TRUE(bus->Unplug(cable));
    // Dropping the cabled form as well leaves no channel or notification open.
    device->DropForm(false);
    EXPECT_FALSE(device->Channel().IsOpen());
    EXPECT_FALSE(device->IsNotificationOpen(kNotificationCabled));
    device->StopAllThreads();
    // StopAllThreads ends the lighting thread.
    EXPECT_FALSE(device->LightingThreadRunning());
}

TEST_F(MouseDriver, LostMacroKeysFallBackToTheirDefault) {
    Open(wired, false);
    std::vector<profiles::KeyListEntry> keys = device->GetKeyList();
    keys[4].assignment = {0x70, 7, 0};  // a macro the list does not have
    device->SetKeyList(keys);
    // CheckMacroKeys resets the key to its default and also writes the firmware's key table, so
    // that slot holds the default type.
    device->CheckMacroKeys();
    EXPECT_EQ(device->GetKeyList()[4].assignment, keys[4].defaultAssignment);
    const size_t slot = sim::MouseFactorySlotOfButton(4);
    EXPECT_EQ(Firmware().KeyTable()[3 * slot], keys[4].defaultAssignment.type);
}

}  // namespace
}  // namespace pinecrest::devices::testing
