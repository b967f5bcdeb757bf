// What the keyboard reports by itself on its consumer interface, and stopping
// the thread that listens for it.
#include "keyboard_fixture.h"
#include "sim/keyboard_firmware.h"

namespace pinecrest::devices::testing {
namespace {

using namespace std::chrono_literals;

class KeyboardNotifications : public KeyboardFixture {
protected:
    void Listen() { ASSERT_TRUE(device->OpenNotificationInterface(bus->ConsumerPath(keyboard), kNotificationCabled)); }
    // Sends `code`, then a settings-change report as a marker, and waits for
    // the marker: everything `code` caused has happened by then.
    void Notify(uint16_t code) {
        const size_t before = observer.Read([&] { return observer.syncRequests.size(); });
        ASSERT_TRUE(bus->InjectNotification(keyboard, code));
        ASSERT_TRUE(bus->InjectNotification(keyboard, 0x401));
        const size_t expected = before + 1 + (code == 0x401 || code == 0x402 ? 1 : 0);
        ASSERT_TRUE(observer.WaitFor([&] { return observer.syncRequests.size() >= expected; }));
    }
};

TEST_F(KeyboardNotifications, ActiveProfileReportCountsOnlyWhileTheChannelIsOpen) {
    Open();
    Listen();
    Notify(0x1003);
    EXPECT_EQ(device->ActiveProfile(), 3);
    Notify(0x1125);  // profile 5, second value 2
    EXPECT_EQ(device->ActiveProfile(), 5);
    EXPECT_EQ(device->ActiveProfileSecond(), 2);
    EXPECT_EQ(observer.Read([&] { return observer.activeProfiles; }),
              (std::vector<std::pair<int, int>>{{3, 0}, {5, 2}}));

    device->CloseCommandInterface();
    Notify(0x1001);
    EXPECT_EQ(device->ActiveProfile(), 5);
    EXPECT_EQ(observer.Read([&] { return observer.activeProfiles.size(); }), 2u);
}

TEST_F(KeyboardNotifications, KeyEventsFindThePositionThroughTheKeyMap) {
    // Slot 3 holds a code no key position has.
    auto table = Firmware().KeyTable();
    table[9] = table[10] = table[11] = 0xEE;
    Firmware().SetKeyTable(table);
    Open();
    Listen();
    Notify(0x503);
    EXPECT_TRUE(observer.Read([&] { return observer.keyEvents.empty(); }));
    Notify(0x504);
    Notify(0x604);
    const auto events = observer.Read([&] { return observer.keyEvents; });
    ASSERT_EQ(events.size(), 2u);
    const int position = static_cast<int>(sim::KeyboardFactoryPositionOfSlot(4));
    EXPECT_EQ(events[0].position, position);
    EXPECT_TRUE(events[0].pressed);
    EXPECT_EQ(events[1].position, position);
    EXPECT_FALSE(events[1].pressed);
}

TEST_F(KeyboardNotifications, ChangeReportsAskForASyncAndAProfileChangeReloadsFirst) {
    Open();
    Listen();
    Notify(0x402);
    EXPECT_EQ(observer.Read([&] { return observer.syncRequests; }), (std::vector<bool>{true, false}));
    // The UI answers the request: the settings are read again.
    const uint8_t block[] = {0, 9};
    Firmware().SetParameters(0, block);
    bus->ClearTraffic();
    device->OnSyncRequest();
    EXPECT_EQ(TransfersOf(keyboard, static_cast<uint8_t>(channel::Command::ReadParams)).size(), 2u);
    EXPECT_EQ(device->GetLightingSettings().mode, 9);
}

TEST_F(KeyboardNotifications, UnknownCodesAreIgnored) {
    Open();
    Listen();
    for (uint16_t code : {0x403, 0x700, 0x1010, 0x2000}) Notify(code);
    EXPECT_TRUE(observer.Read([&] { return observer.keyEvents.empty() && observer.activeProfiles.empty(); }));
    EXPECT_EQ(observer.Read([&] { return observer.syncRequests.size(); }), 4u);
}

TEST_F(KeyboardNotifications, StopEndsAThreadBlockedInAnEndlessRead) {
    Open();
    Listen();
    ASSERT_TRUE(device->IsNotificationOpen(kNotificationCabled));
    std::this_thread::sleep_for(20ms);  // let it reach its read
    device->CloseNotificationInterface(kNotificationCabled);
    EXPECT_FALSE(device->IsNotificationOpen(kNotificationCabled));
    // Opening again gives a listening thread again.
    Listen();
    Notify(0x1002);
    EXPECT_EQ(device->ActiveProfile(), 2);
}

TEST_F(KeyboardNotifications, UnplugAndDestructionEndTheListeners) {
    Open();
    Listen();
    ASSERT_TRUE(device->OpenNotificationInterface(bus->ConsumerPath(keyboard), kNotificationWireless));
    bus->Unplug(keyboard);
    std::this_thread::sleep_for(20ms);
    device.reset();  // joins both listeners; a hang here fails the test by time-out
    SUCCEED();
}

}  // namespace
}  // namespace pinecrest::devices::testing
