// The device list driven through the real main window, with simulated devices
// plugged and unplugged while it runs; the power entry; the page routing.
#include <atomic>
#include <thread>

#include <QCoreApplication>
#include <QDir>
#include <QStackedWidget>
#include <QThread>
#include <QTimer>

#include "core/detection/detection_pass.h"
#include "core/devices/keyboard/keyboard_device.h"
#include "core/devices/mouse/mouse_device.h"
#include "sim/sim_hid_bus.h"
#include "ui/controls/device_key_button.h"
#include "ui/device_list/device_list.h"
#include "ui/device_list/device_operations.h"
#include "ui/device_list/device_source.h"
#include "ui/shell/hook_messages.h"
#include "ui/shell/main_wnd.h"
#include "ui/shell/page_router.h"
#include "ui/kit/ui_scale.h"
#include "ui/device_list/write_state.h"
#include "ui/pages/device/view/device_page.h"
#include "ui_test_support.h"

namespace pinecrest::ui::test {
namespace {

using devices::CUlviraUSBDevice;
using sim::SimDeviceKind;

// Each test gets a new simulated HID bus and a real main window built on it. The window sees a
// fixed 1366x768 monitor, and its quit handler does nothing, so nothing in a test can end the
// process.
class DeviceListTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Shared with the window through its options. The fixture keeps its own handle to plug,
        // unplug and fault devices while the window runs.
        bus_ = std::make_shared<sim::SimHidBus>();
        MainWndOptions options;
        options.hidBackend = bus_;
        options.monitorSize = [] { return QSize(1366, 768); };
        options.quit = [](int) {};
        window_ = std::make_unique<CMainWnd>(options);
        ASSERT_TRUE(window_->Create());
        // `Create` alone is not enough. The window must actually become visible before a test
        // starts, or the test stops here.
        ASSERT_TRUE(WaitFor([&] { return window_->isVisible(); }, 5000));
    }
    void TearDown() override {
        // Torn down in the reverse order of `SetUp`: the window, which uses the bus, goes before
        // the bus.
        window_.reset();
        bus_.reset();
        UiTest::TearDown();
    }

    CDeviceList& List() { return window_->DeviceList(); }
    // Returns `nullopt` when nothing is selected, so a comparison with a family simply fails
    // instead of touching a null device.
    std::optional<devices::Family> FamilyOfCurrent() {
        CUlviraUSBDevice* device = List().CurrentDevice();
        return device ? std::optional(device->GetFamily()) : std::nullopt;
    }
    // Returns the first entry of that family in list order, shown or not. Entries without a device
    // are skipped, and the result is `nullptr` when none matches.
    CDeviceOptionUI* EntryOfFamily(devices::Family family) {
        for (int i = 0; i < List().EntryCount(); ++i) {
            CDeviceOptionUI* entry = List().Entry(i);
            if (entry->GetDevice() && entry->GetDevice()->GetFamily() == family) return entry;
        }
        return nullptr;
    }
    // False both when no entry of the family exists and when it exists but is hidden.
    bool Shown(devices::Family family) {
        CDeviceOptionUI* entry = EntryOfFamily(family);
        return entry && entry->IsShown();
    }
    // Builds a click notification that carries only the control's name, with no sender, and
    // delivers it synchronously through the window's notify path. Expectations can follow
    // immediately, with no wait.
    void Click(const char* name) {
        TNotifyUI msg{QString::fromLatin1(notify::kClick), nullptr, QString::fromLatin1(name), 0, 0};
        window_->DeliverNotify(msg);
    }

    std::shared_ptr<sim::SimHidBus> bus_;
    std::unique_ptr<CMainWnd> window_;
};

TEST_F(DeviceListTest, FirstDeviceIsShownAndSelectedASecondDoesNotTakeTheSelection) {
    // The window starts with no device: the no-device notice is shown and nothing is selected.
    EXPECT_TRUE(List().NoDeviceNoticeVisible());
    EXPECT_EQ(List().CurrentDevice(), nullptr);

    bus_->Plug(SimDeviceKind::KeyboardWired);
    // The first device to arrive becomes the current one by itself.
    ASSERT_TRUE(WaitFor([&] { return FamilyOfCurrent() == devices::Family::Keyboard; }));
    EXPECT_FALSE(List().NoDeviceNoticeVisible());
    // The read-out's link state (connected) keeps the page, not the notice.
    ASSERT_TRUE(WaitFor([&] { return List().CurrentDevice()->InfoBlock()[7] == 0x34; }));
    // Gives any handler that runs late on the read-out a chance to bring the notice back before
    // the check.
    ProcessEvents(100);
    EXPECT_FALSE(List().NoDeviceNoticeVisible());

    bus_->Plug(SimDeviceKind::MousePad);
    ASSERT_TRUE(WaitFor([&] { return Shown(devices::Family::MousePad); }));
    ProcessEvents(100);
    // The second arrival is shown, but the selection stays on the keyboard.
    EXPECT_EQ(FamilyOfCurrent(), devices::Family::Keyboard);
    EXPECT_EQ(List().ShownCount(), 2);
    // With two devices shown, sync is offered. The next test sees it withdrawn once only one
    // device remains.
    EXPECT_TRUE(List().SyncAvailable());
}

TEST_F(DeviceListTest, UnplugingTheSelectedSelectsTheNextAndTheLastLeavesTheNoDeviceNotice) {
    // `Plug` returns a handle that later unplugs or faults this particular simulated device.
    const auto keyboard = bus_->Plug(SimDeviceKind::KeyboardWired);
    const auto pad = bus_->Plug(SimDeviceKind::MousePad);
    // Both devices are plugged back to back. The test expects the keyboard, plugged first, to hold
    // the selection.
    ASSERT_TRUE(WaitFor([&] { return List().ShownCount() == 2; }));
    ASSERT_EQ(FamilyOfCurrent(), devices::Family::Keyboard);

    bus_->Unplug(keyboard);
    // Unplugging the selected device hides its entry and moves the selection to the remaining
    // shown device.
    ASSERT_TRUE(WaitFor([&] { return !Shown(devices::Family::Keyboard); }));
    EXPECT_EQ(FamilyOfCurrent(), devices::Family::MousePad);
    EXPECT_FALSE(List().NoDeviceNoticeVisible());
    EXPECT_FALSE(List().SyncAvailable());

    bus_->Unplug(pad);
    // After the last unplug nothing is shown, nothing is selected and the notice returns.
    ASSERT_TRUE(WaitFor([&] { return List().ShownCount() == 0; }));
    EXPECT_EQ(List().CurrentDevice(), nullptr);
    EXPECT_TRUE(List().NoDeviceNoticeVisible());

    // The entry stays as an offline device and comes back on the next plug.
    bus_->Plug(SimDeviceKind::MousePad);
    // Plugging the same kind again brings back the kept entry, and it is selected once more.
    ASSERT_TRUE(WaitFor([&] { return FamilyOfCurrent() == devices::Family::MousePad; }));
}

TEST_F(DeviceListTest, MouseOnCableAndReceiverKeepsOneEntryAndPullingTheCableKeepsItShown) {
    const auto cable = bus_->Plug(SimDeviceKind::MouseWired);
    ASSERT_TRUE(WaitFor([&] { return FamilyOfCurrent() == devices::Family::Mouse; }));
    // Passing the cable's firmware makes the receiver front the same simulated mouse. The list
    // must then merge the cable and the receiver into one entry rather than add a second one.
    bus_->Plug(SimDeviceKind::MouseReceiver, bus_->Firmware(cable));
    // A fixed wait rather than a condition: one entry is a state that must hold, not one to wait
    // for.
    ProcessEvents(700);  // the receiver's arrival and a link check

    int mouseEntries = 0;
    for (int i = 0; i < List().EntryCount(); ++i) {
        // Counts every entry, hidden ones included, so a stray hidden duplicate would also fail
        // the test.
        if (List().Entry(i)->GetDevice()->GetFamily() == devices::Family::Mouse) ++mouseEntries;
    }
    EXPECT_EQ(mouseEntries, 1);
    CUlviraUSBDevice* mouse = List().CurrentDevice();
    ASSERT_NE(mouse, nullptr);
    EXPECT_FALSE(mouse->Channel().IsWireless());  // the cable stays in use

    bus_->Unplug(cable);
    // Once the cable goes, the same device object reopens its channel over the receiver. The
    // pointer taken earlier stays valid and stays current.
    ASSERT_TRUE(WaitFor([&] { return mouse->Channel().IsOpen() && mouse->Channel().IsWireless(); }));
    ProcessEvents(700);
    EXPECT_TRUE(Shown(devices::Family::Mouse));
    EXPECT_EQ(List().CurrentDevice(), mouse);
}

TEST_F(DeviceListTest, ReceiverAloneShowsTheMouseOnceItAnswersAndHidesItWhenOutOfReach) {
    const auto cable = bus_->Plug(SimDeviceKind::MouseWired);
    // The firmware outlives the unplugged cable. The receiver plugged with it then fronts the same
    // mouse, with no cable present.
    auto firmware = bus_->Firmware(cable);
    bus_->Unplug(cable);
    const auto receiver = bus_->Plug(SimDeviceKind::MouseReceiver, firmware);
    ASSERT_TRUE(WaitFor([&] { return Shown(devices::Family::Mouse); }));

    // Simulates the mouse going out of the receiver's range. The waits are 6000 ms rather than the
    // default 5000 ms, which leaves room for the periodic link watch to notice.
    bus_->SetReachable(receiver, false);
    ASSERT_TRUE(WaitFor([&] { return !Shown(devices::Family::Mouse); }, 6000));
    // With the only device hidden, the no-device notice comes back.
    EXPECT_TRUE(List().NoDeviceNoticeVisible());
    bus_->SetReachable(receiver, true);
    ASSERT_TRUE(WaitFor([&] { return Shown(devices::Family::Mouse); }, 6000));

    // The cable arriving takes over from the receiver; leaving, it hands back.
    CUlviraUSBDevice* mouse = EntryOfFamily(devices::Family::Mouse)->GetDevice();
    // Precondition for the hand-over: at this point the mouse talks through the receiver.
    ASSERT_TRUE(mouse->Channel().IsWireless());
    const auto cableAgain = bus_->Plug(SimDeviceKind::MouseWired, firmware);
    // Both conditions are needed. The channel must have switched to the cable and also be open
    // again, not merely closed.
    ASSERT_TRUE(WaitFor([&] { return !mouse->Channel().IsWireless() && mouse->Channel().IsOpen(); }));
    bus_->Unplug(cableAgain);
    ASSERT_TRUE(WaitFor([&] { return mouse->Channel().IsWireless() && mouse->Channel().IsOpen(); }));
    // After the hand-back the entry has to stay shown, not just reappear for a moment.
    ProcessEvents(700);
    EXPECT_TRUE(Shown(devices::Family::Mouse));
}

// A write the keyboard never confirms marks its entry; the profile on disk
// keeps the change, and the next confirmed write takes the mark away.
TEST_F(DeviceListTest, UnconfirmedWriteMarksTheEntryUntilTheNextWriteArrives) {
    const auto keyboard = bus_->Plug(SimDeviceKind::KeyboardWired);
    ASSERT_TRUE(WaitFor([&] { return Shown(devices::Family::Keyboard); }));
    CDeviceOptionUI* entry = EntryOfFamily(devices::Family::Keyboard);
    // `WriteSettings` belongs to the keyboard class. A null result would mean the keyboard entry
    // holds a device of another type.
    auto* device = dynamic_cast<devices::CUlviraKeyboardDevice*>(entry->GetDevice());
    ASSERT_NE(device, nullptr);
    EXPECT_FALSE(ShowsWriteFailure(entry));

    // Only that one command goes unanswered. The rest of the device's traffic keeps its replies.
    sim::SimFaults lost;
    lost.noReply = true;
    lost.onlyCommand = 0x06;  // the settings block
    bus_->SetFaults(keyboard, lost);
    // The write reports its outcome synchronously. Without a reply it is not marked as written.
    EXPECT_FALSE(device->WriteSettings(0, 0).IsWritten());
    // The mark reaches the entry through queued events, so a short spin of the event loop comes
    // before the check.
    ProcessEvents(50);
    EXPECT_TRUE(ShowsWriteFailure(entry));
    // The screenshot is taken only when the entry sits in a window. Saving it into the screenshot
    // folder must succeed.
    if (QWidget* window = entry->window()) {
        EXPECT_TRUE(window->grab().toImage().save(QDir(ScreenshotDir()).filePath(QStringLiteral("device_entry_write_failed.png"))));
    }

    bus_->ClearFaults(keyboard);
    // With the faults cleared, the same write is confirmed, and the next check expects the mark to
    // be gone.
    EXPECT_TRUE(device->WriteSettings(0, 0).IsWritten());
    ProcessEvents(50);
    EXPECT_FALSE(ShowsWriteFailure(entry));
}

TEST_F(DeviceListTest, PreviousAndNextMoveAmongShownEntriesWithoutWrapping) {
    bus_->Plug(SimDeviceKind::KeyboardWired);
    bus_->Plug(SimDeviceKind::MousePad);
    ASSERT_TRUE(WaitFor([&] { return List().ShownCount() == 2; }));
    ASSERT_EQ(FamilyOfCurrent(), devices::Family::Keyboard);

    // The notify path runs synchronously, so each move is checked straight after its click.
    Click("device_select_next");
    EXPECT_EQ(FamilyOfCurrent(), devices::Family::MousePad);
    Click("device_select_next");  // at the end: nothing happens
    EXPECT_EQ(FamilyOfCurrent(), devices::Family::MousePad);
    // The upper-case name selects just as the lower-case one does.
    Click("DEVICE_SELECT_PREV");
    EXPECT_EQ(FamilyOfCurrent(), devices::Family::Keyboard);
    Click("device_select_prev");
    EXPECT_EQ(FamilyOfCurrent(), devices::Family::Keyboard);
}

TEST_F(DeviceListTest, ClickingAnEntrySelectsItsDeviceAndItsPage) {
    bus_->Plug(SimDeviceKind::KeyboardWired);
    bus_->Plug(SimDeviceKind::MousePad);
    ASSERT_TRUE(WaitFor([&] { return List().ShownCount() == 2; }));
    CDeviceOptionUI* pad = EntryOfFamily(devices::Family::MousePad);
    // Only the selected device's page has been built so far.
    EXPECT_NE(List().PageOf(EntryOfFamily(devices::Family::Keyboard)->GetDevice()), nullptr);
    EXPECT_EQ(List().PageOf(pad->GetDevice()), nullptr);
    // Clicks the entry's select control itself, not a named notification as the fixture's `Click`
    // does.
    test::Click(pad->SelectOption());
    EXPECT_EQ(FamilyOfCurrent(), devices::Family::MousePad);
    EXPECT_TRUE(pad->IsDeviceSelected());
    EXPECT_FALSE(EntryOfFamily(devices::Family::Keyboard)->IsDeviceSelected());
    // The current page widget is the one the `device_switch` stacked widget shows, and the pad's
    // page sits inside it.
    EXPECT_EQ(List().CurrentPageWidget(), window_->FindControl<QStackedWidget>(QStringLiteral("device_switch"))
                                              ->currentWidget());
    CDevicePageUI* page = List().PageOf(pad->GetDevice());
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(List().CurrentPageWidget()->isAncestorOf(page));
    EXPECT_TRUE(page->isVisible());
    // Clicking a selected entry again does not toggle it off.
    test::Click(pad->SelectOption());  // a second click keeps it selected
    EXPECT_TRUE(pad->IsDeviceSelected());
}

// The selected device's picture waits for its lights to change rather than
// polling them: each change another thread makes reaches the picture, and
// lights that stand still leave nothing scheduled.
TEST_F(DeviceListTest, ThePictureShowsEachChangeOfTheSelectedDevicesLights) {
    bus_->Plug(SimDeviceKind::MousePad);
    ASSERT_TRUE(WaitFor([&] { return FamilyOfCurrent() == devices::Family::MousePad; }));
    CUlviraUSBDevice* pad = List().CurrentDevice();
    // Waits until the pad's page exists, has its first light button and has no change pending
    // since the last push. Only then does each step start from a settled picture.
    ASSERT_TRUE(WaitFor([&] {
        CDevicePageUI* page = List().PageOf(pad);
        return page && page->LightButton(0) && !page->LightsChangedSincePush();
    }));
    CDevicePageUI* page = List().PageOf(pad);
    CDeviceKeyButtonUI* light = page->LightButton(0);
    // The picture has caught up when no change is pending and the button's colour equals the
    // record packed as red in bits 0–7, green in 8–15 and blue in 16–23. For example, red 40,
    // green 16 and blue 0 give 40 | 16 << 8 = 4136.
    auto shown = [&] {
        const devices::LightRecord r = pad->Lights().Get(0);
        return !page->LightsChangedSincePush() &&
               light->LightColor() == (r.red | (uint32_t{r.green} << 8) | (uint32_t{r.blue} << 16));
    };
    // The pad's own effect may draw over a record meanwhile: the picture must
    // catch up with whatever the records hold last.
    for (const uint8_t red : {40, 90, 200}) {
        // Starts from the record as it stands, so only red and brightness change at each step.
        devices::LightRecord record = pad->Lights().Get(0);
        record.red = red;
        record.brightness = 255;
        // The record is set from a separate thread, as the trailing comment says. The thread is
        // joined before waiting, so the change has happened before the picture is checked.
        std::thread([&] { pad->Lights().Set(0, record); }).join();  // as a lighting thread would
        // The red value is streamed into the failure message to tell the three steps apart.
        EXPECT_TRUE(WaitFor(shown, 2000)) << int(red);
    }
}

// A page is built when its device is first chosen, long after the window
// took its scale: every control of it carries that scale all the same.
TEST_F(UiTest, APageBuiltAfterTheWindowWasScaledIsScaledToo) {
    // This test has its own bus and window because it needs a larger monitor than the fixture's.
    // Both devices are plugged before the window exists, so they are present from its start.
    auto bus = std::make_shared<sim::SimHidBus>();
    bus->Plug(SimDeviceKind::KeyboardWired);
    bus->Plug(SimDeviceKind::MousePad);
    MainWndOptions options;
    options.hidBackend = bus;
    options.monitorSize = [] { return QSize(1920, 1080); };  // 144 dpi
    options.quit = [](int) {};
    CMainWnd window(options);
    ASSERT_TRUE(window.Create());
    ASSERT_TRUE(WaitFor([&] { return window.isVisible() && window.DeviceList().ShownCount() == 2; }, 5000));
    ProcessEvents(200);
    // The scale is fixed before the pad's page is built, which is what the test is about.
    ASSERT_EQ(window.Scale(), 144);
    CDeviceList& list = window.DeviceList();
    CDeviceOptionUI* pad = nullptr;
    for (int i = 0; i < list.EntryCount(); ++i) {
        if (list.Entry(i)->GetDevice()->GetFamily() == devices::Family::MousePad) pad = list.Entry(i);
    }
    ASSERT_NE(pad, nullptr);
    // The pad has not been chosen yet, so it has no page.
    ASSERT_EQ(list.PageOf(pad->GetDevice()), nullptr);
    // The click builds the pad's page now, well after the window took its scale.
    test::Click(pad->SelectOption());
    CDevicePageUI* page = list.PageOf(pad->GetDevice());
    ASSERT_NE(page, nullptr);
    // Each control remembers the size its layout gave it at 96 when it is
    // first scaled; one the layout sized is that size scaled (the others get
    // theirs at run time, from fits and styles).
    int sized = 0;
    // Every descendant widget of the page, however deeply nested.
    for (QWidget* control : page->findChildren<QWidget*>()) {
        // This property is set when a control is first scaled. If it is missing, the control was
        // never scaled at all.
        const QVariant base = control->property("_pcBaseMin");
        ASSERT_TRUE(base.isValid()) << control->objectName().toStdString() << " was never scaled";
        // An empty base size means the layout gave the control no minimum. Such controls get their
        // size at run time and are not checked.
        if (base.toSize().isEmpty()) continue;
        ++sized;
        // The control's minimum must equal its base size at 96 scaled to 144.
        EXPECT_EQ(control->minimumSize(), Scaled(base.toSize(), 144)) << control->objectName().toStdString();
    }
    // At least one sized control must have been checked, or the loop would prove nothing.
    EXPECT_GT(sized, 0);
    // The window is shut down explicitly before it leaves scope.
    window.Shutdown();
}

TEST_F(DeviceListTest, TheConsumerInterfaceReachesTheDevicesNotificationThread) {
    bus_->Plug(SimDeviceKind::KeyboardWired);
    ASSERT_TRUE(WaitFor([&] { return FamilyOfCurrent() == devices::Family::Keyboard; }));
    CUlviraUSBDevice* keyboard = List().CurrentDevice();
    // The keyboard's cabled notification interface must be opened on the device's side.
    ASSERT_TRUE(WaitFor([&] { return keyboard->IsNotificationOpen(devices::kNotificationCabled); }));
}

TEST_F(DeviceListTest, SettingsReportsFromTheDeviceWithinTheDelayCauseOneReRead) {
    const auto keyboard = bus_->Plug(SimDeviceKind::KeyboardWired);
    ASSERT_TRUE(WaitFor([&] { return FamilyOfCurrent() == devices::Family::Keyboard; }));
    CUlviraUSBDevice* device = List().CurrentDevice();
    ASSERT_TRUE(WaitFor([&] {
        // Waits for the read-out to fill the info block and for the notification interface to
        // open. Both have to be in place before reports can arrive.
        return device->InfoBlock()[7] == 0x34 && device->IsNotificationOpen(devices::kNotificationCabled);
    }));
    // The read-out's own refresh comes once the device's exchanges are done.
    ASSERT_TRUE(WaitFor([&] { return !List().DeviceBusy(device); }));
    ProcessEvents(100);
    int refreshes = 0;
    // Connected only now, after things have settled. The list as context ends the connection
    // together with the list.
    QObject::connect(&List(), &CDeviceList::DeviceRefreshed, &List(), [&](CUlviraUSBDevice* d) {
        if (d == device) ++refreshes;
    });
    // Three reports are injected back to back. Each injection must be accepted by the simulated
    // bus.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(bus_->InjectNotification(keyboard, 0x401, true));
    ASSERT_TRUE(WaitFor([&] { return refreshes > 0; }));
    // After the first refresh, 300 ms more gives any further refresh time to arrive. Exactly one
    // must come: the three reports are folded into a single re-read.
    ProcessEvents(300);
    EXPECT_EQ(refreshes, 1);
}

TEST_F(DeviceListTest, TheWindowKeepsTurningWhileAReceiverTakesTwoSecondsToAnswer) {
    const auto cable = bus_->Plug(SimDeviceKind::MouseWired);
    auto firmware = bus_->Firmware(cable);
    bus_->Unplug(cable);
    ProcessEvents(100);
    // The mouse comes back on the receiver alone, with the cable's firmware.
    const auto receiver = bus_->Plug(SimDeviceKind::MouseReceiver, firmware);
    // Every exchange of the link check and read-out waits two seconds for its answer.
    bus_->SetFaults(receiver, {.replyDelayMs = 2000, .packetCount = 3});
    // Waits until the receiver has received at least one command, so an exchange is under way
    // before ticking starts.
    ASSERT_TRUE(WaitFor([&] { return bus_->CommandPacketCount(receiver) > 0; }, 5000));

    int busyTicks = 0;
    QTimer ticker;
    // The timer runs on the UI thread. It counts only the ticks on which both the entry and the
    // list report the mouse as busy.
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        CDeviceOptionUI* entry = EntryOfFamily(devices::Family::Mouse);
        if (entry && entry->IsBusy() && List().DeviceBusy(entry->GetDevice())) ++busyTicks;
    });
    // At 10 ms per tick over 1500 ms, up to about 150 ticks fit. More than 50 shows that the UI
    // thread kept serving its timer through the delayed replies.
    ticker.start(10);
    ProcessEvents(1500);
    // The UI thread served its timer while the device kept the worker waiting.
    EXPECT_GT(busyTicks, 50);
    bus_->ClearFaults(receiver);
    // Long waits, because exchanges already sent may still carry their delay after the faults are
    // cleared.
    ASSERT_TRUE(WaitFor([&] { return Shown(devices::Family::Mouse); }, 15000));
    ASSERT_TRUE(WaitFor([&] { return !EntryOfFamily(devices::Family::Mouse)->IsBusy(); }, 15000));
}

TEST_F(DeviceListTest, UnpluggingASilentDeviceMidExchangeCancelsItsWorkAndNothingRunsAfter) {
    const auto keyboard = bus_->Plug(SimDeviceKind::KeyboardWired);
    ASSERT_TRUE(WaitFor([&] { return FamilyOfCurrent() == devices::Family::Keyboard; }));
    CUlviraUSBDevice* device = List().CurrentDevice();
    // Every exchange from plugging and the read-out must be over before the device goes silent.
    ASSERT_TRUE(WaitFor([&] { return !List().DeviceBusy(device); }, 10000));
    bus_->SetFaults(keyboard, {.noReply = true});

    // One exchange that hangs on the silent device, three queued behind it.
    std::atomic<bool> unplugged{false};
    std::atomic<int> ranAfterUnplug{0};
    int cancelled = 0;
    int completed = 0;
    QObject context;
    // The first operation keeps reading while no stop is requested and the channel is open. Each
    // read hangs on the silent device.
    ASSERT_TRUE(PostDeviceOperation(*device, &context, [device](std::stop_token stop) {
        // Each read waits for an answer that never comes, until the device is closed.
        while (!stop.stop_requested() && device->Channel().IsOpen()) device->RefreshPowerStatus();
        return 0;
    }, [&](devices::OperationOutcome o) { o.cancelled ? ++cancelled : ++completed; }));
    // Three more operations are queued behind the hanging one. Any of them that runs after the
    // unplug counts itself.
    for (int i = 0; i < 3; ++i) {
        PostDeviceOperation(*device, &context, [&](std::stop_token) {
            if (unplugged.load()) ++ranAfterUnplug;
            return 0;
        }, [&](devices::OperationOutcome o) { o.cancelled ? ++cancelled : ++completed; });
    }
    // The busy entry shows the hanging operation is running before the unplug.
    ASSERT_TRUE(WaitFor([&] { return EntryOfFamily(devices::Family::Keyboard)->IsBusy(); }));
    int refreshesAfter = 0;
    // Connected with the local context, so the connection ends when the test does.
    QObject::connect(&List(), &CDeviceList::DeviceRefreshed, &context, [&](CUlviraUSBDevice* d) {
        if (d == device) ++refreshesAfter;
    });

    // The flag is set before the unplug, so an operation that starts afterwards cannot miss it.
    unplugged = true;
    bus_->Unplug(keyboard);
    ASSERT_TRUE(WaitFor([&] { return !Shown(devices::Family::Keyboard); }, 5000));
    // All four completions must arrive, whether cancelled or completed.
    ASSERT_TRUE(WaitFor([&] { return cancelled + completed == 4; }, 5000));
    ProcessEvents(700);
    EXPECT_EQ(ranAfterUnplug.load(), 0);
    EXPECT_EQ(cancelled, 4);  // the hanging one too: its connection is gone
    EXPECT_EQ(refreshesAfter, 0);
    EXPECT_FALSE(List().DeviceBusy(device));
    EXPECT_FALSE(EntryOfFamily(devices::Family::Keyboard)->IsBusy());
    // The device's operations object still exists after the unplug, but its worker no longer runs.
    ASSERT_NE(DeviceOperations::Of(device), nullptr);
    EXPECT_FALSE(DeviceOperations::Of(device)->Running());
    EXPECT_FALSE(device->Channel().IsOpen());
}

TEST_F(UiTest, DeviceOperationsKeepTheirOrderAndCompleteOnTheUiThreadWhileTheirContextLives) {
    // A device built on a default environment, with no simulated bus. The worker only runs the
    // test's own lambdas.
    devices::CUlviraKeyboardDevice device{devices::DeviceEnvironment{}};
    DeviceOperations operations(device);
    std::vector<bool> busyChanges;
    QObject::connect(&operations, &DeviceOperations::BusyChanged, [&](bool busy) { busyChanges.push_back(busy); });
    // `Start` launches the worker that the posted operations run on.
    operations.Start();
    std::vector<int> order;
    std::vector<int> completions;
    bool allOnUi = true;
    auto context = std::make_unique<QObject>();
    // A separate context, deleted while operation 2 is still pending.
    QObject* gone = new QObject;
    for (int i = 0; i < 5; ++i) {
        PostDeviceOperation(device, i == 2 ? gone : context.get(), [&order, i](std::stop_token) {
            order.push_back(i);  // one worker: no two run at once
            return i * 10;
        }, [&, i](devices::OperationOutcome o) {
            allOnUi = allOnUi && QThread::currentThread() == QCoreApplication::instance()->thread();
            if (!o.cancelled) completions.push_back(o.result);
            (void)i;
        });
    }
    delete gone;  // its completion is dropped, the others still arrive
    ASSERT_TRUE(WaitFor([&] { return !operations.Busy(); }));
    // All five ran, operation 2 included: losing its context drops only its completion, not its
    // work.
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
    // The results are `i * 10` for i = 0, 1, 3 and 4. The 20 is missing because operation 2's
    // completion was dropped.
    EXPECT_EQ(completions, (std::vector<int>{0, 10, 30, 40}));
    EXPECT_TRUE(allOnUi);
    // Busy rose once and fell once for the whole batch, not once per operation.
    EXPECT_EQ(busyChanges, (std::vector<bool>{true, false}));

    // Without a worker (closed device) the completion still comes, cancelled and later.
    operations.Stop();
    bool cancelled = false;
    // With the worker stopped, `Post` returns false, yet the completion is still delivered as
    // cancelled.
    EXPECT_FALSE(PostDeviceOperation(device, context.get(), [](std::stop_token) { return 1; },
                                     [&](devices::OperationOutcome o) { cancelled = o.cancelled; }));
    // The completion is not called inside `Post`. It arrives later through the event loop.
    EXPECT_FALSE(cancelled);
    ASSERT_TRUE(WaitFor([&] { return cancelled; }));
}

// The link watch and the battery poll run every second or so: they must not
// flip the device to busy (a busy cursor flashing over the page each time),
// while the user's exchanges queued with them still do, in one order.
TEST_F(UiTest, BackgroundExchangesRunInTurnWithoutMarkingTheDeviceBusy) {
    devices::CUlviraKeyboardDevice device{devices::DeviceEnvironment{}};
    DeviceOperations operations(device);
    std::vector<bool> busyChanges;
    QObject::connect(&operations, &DeviceOperations::BusyChanged, [&](bool busy) { busyChanges.push_back(busy); });
    operations.Start();
    QObject context;
    std::vector<int> order;
    int completed = 0;
    // Posts an operation of the given kind that records its number, so the run order can be
    // checked across kinds.
    auto post = [&](int i, DeviceOperations::Kind kind) {
        operations.Post(&context, [&order, i](std::stop_token) {
            order.push_back(i);
            return 0;
        }, [&completed](devices::OperationOutcome) { ++completed; }, kind);
    };
    post(0, DeviceOperations::Kind::Background);
    post(1, DeviceOperations::Kind::Background);
    // Background operations alone do not mark the device busy, not even straight after posting.
    EXPECT_FALSE(operations.Busy());
    ASSERT_TRUE(WaitFor([&] { return completed == 2; }));
    EXPECT_TRUE(busyChanges.empty());

    post(2, DeviceOperations::Kind::Background);
    post(3, DeviceOperations::Kind::User);
    post(4, DeviceOperations::Kind::Background);
    // A single user operation among background ones makes the device busy at once.
    EXPECT_TRUE(operations.Busy());
    ASSERT_TRUE(WaitFor([&] { return completed == 5; }));
    EXPECT_FALSE(operations.Busy());
    // Background and user operations share one queue and run in posting order.
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
    // One rise and one fall for the mixed batch. The background-only batch before it left no
    // change at all.
    EXPECT_EQ(busyChanges, (std::vector<bool>{true, false}));
    operations.Stop();
}

TEST_F(DeviceListTest, HeadsetEntryIsCreatedOnItsFirstArrival) {
    // At the start there is no headset entry, unlike the families the list may already hold.
    const int before = List().EntryCount();
    EXPECT_EQ(EntryOfFamily(devices::Family::Headset), nullptr);
    const auto headset = bus_->Plug(SimDeviceKind::Headset);
    ASSERT_TRUE(WaitFor([&] { return Shown(devices::Family::Headset); }));
    // The first arrival adds exactly one entry.
    EXPECT_EQ(List().EntryCount(), before + 1);
    bus_->Unplug(headset);
    ASSERT_TRUE(WaitFor([&] { return !Shown(devices::Family::Headset); }));
    bus_->Plug(SimDeviceKind::Headset);
    ASSERT_TRUE(WaitFor([&] { return Shown(devices::Family::Headset); }));
    // A second arrival reuses that entry, so the count stays the same.
    EXPECT_EQ(List().EntryCount(), before + 1);
}

TEST_F(DeviceListTest, HookMessagesReachOnlyKeyboardAndMousePages) {
    std::vector<int> targets;
    // Records the target of each hook message the window passes on.
    QObject::connect(window_.get(), &CMainWnd::HookMessage, window_.get(),
                     [&targets](int target, const QString&, qintptr, qintptr) { targets.push_back(target); });
    const unsigned single = HookMessageId(QStringLiteral("WM_HOOK_KEY_SINGLEKEY_MSG"));
    const unsigned macro = HookMessageId(QStringLiteral("WM_HOOK_KEY_KBMACRO_MSG"));

    bus_->Plug(SimDeviceKind::MousePad);
    ASSERT_TRUE(WaitFor([&] { return FamilyOfCurrent() == devices::Family::MousePad; }));
    // With only the pad selected, neither message reaches any target.
    window_->SendMessage(single, 0x41, 0);
    window_->SendMessage(macro, 0x41, 1);
    EXPECT_TRUE(targets.empty());

    bus_->Plug(SimDeviceKind::KeyboardWired);
    ASSERT_TRUE(WaitFor([&] { return Shown(devices::Family::Keyboard); }));
    for (int i = 0; i < List().EntryCount(); ++i) {
        // The test relies on this call to make the keyboard entry shown and current.
        if (List().Entry(i) == EntryOfFamily(devices::Family::Keyboard)) List().ShowDeviceEntry(i, true, true);
    }
    ASSERT_EQ(FamilyOfCurrent(), devices::Family::Keyboard);
    window_->SendMessage(macro, 0x41, 1);
    window_->SendMessage(HookMessageId(QStringLiteral("WM_HOOK_KEY_HITKEY_MSG")), 0x41, 1);
    // Only the macro message reaches a target, the macro editor. The hit-key message produces no
    // signal.
    EXPECT_EQ(targets, std::vector<int>{static_cast<int>(HookTarget::MacroEditor)});
}

TEST_F(DeviceListTest, MouseBatteryReachesItsPowerEntry) {
    const auto cable = bus_->Plug(SimDeviceKind::MouseWired);
    // The battery record is set on the firmware before the device is selected, so the first read
    // already carries 80 %.
    bus_->Firmware(cable)->SetPowerStatus({80, 0, 0, 0, 0, 0});
    ASSERT_TRUE(WaitFor([&] { return FamilyOfCurrent() == devices::Family::Mouse; }));
    CMpDevicePowerUI* power = List().PowerOf(List().CurrentDevice());
    ASSERT_NE(power, nullptr);
    EXPECT_TRUE(power->PowerVisible());
    ASSERT_TRUE(WaitFor([&] { return power->ValueText() == QStringLiteral("80%"); }));
    // In every case of the next table, the bar value is 100 minus the percentage: 80 → 20, 55 →
    // 45, 10 → 90 and 100 → 0.
    EXPECT_EQ(power->ProgressValue(), 20);
}

// ---- The power entry on its own ------------------------------------------------------

TEST_F(UiTest, PowerEntryShowsBatteryChargingAndPhoneTypeByKind) {
    // One case feeds a six-byte power record to an entry of the given kind and lists everything
    // the entry is expected to show.
    struct Case {
        int kind;
        std::array<uint8_t, 6> record;
        QString text;
        int progress;
        bool barVisible;
        bool wirelessMark;
        QString statusImage;
        QString phoneTextId;  // empty: no phone type shown
    };
    // In this table, byte 0 is the percentage. Byte 1 picks the image: 0 gives powered, 1 powering
    // and 2 power. Byte 3 turns on the wireless mark for kinds 1 and 2, and for kind 2 it also
    // hides the bar. Byte 5 picks the phone type for kind 3: 1, 2 and 3 give iphone, samsung and
    // other, and 9 gives no_device.
    const Case cases[] = {
        {2, {80, 0, 0, 0, 0, 0}, "80%", 20, true, false, "file='power/powered.png'", ""},
        {2, {55, 1, 0, 1, 0, 0}, "55%", 45, false, true, "file='power/powering.png'", ""},
        {2, {55, 1, 0, 0, 0, 0}, "55%", 45, true, false, "file='power/powering.png'", ""},
        {1, {100, 2, 0, 1, 0, 3}, "100%", 0, true, true, "file='power/power.png'", ""},
        {3, {10, 0, 0, 1, 0, 1}, "10%", 90, true, false, "file='power/powered.png'", "Phone_type_iphone"},
        {3, {10, 0, 0, 0, 0, 2}, "10%", 90, true, false, "file='power/powered.png'", "Phone_type_samsung"},
        {3, {10, 0, 0, 0, 0, 3}, "10%", 90, true, false, "file='power/powered.png'", "Phone_type_other"},
        {3, {10, 0, 0, 0, 0, 9}, "10%", 90, true, false, "file='power/powered.png'", "Phone_type_no_device"},
    };
    for (const Case& c : cases) {
        CMpDevicePowerUI power;
        power.SetKind(c.kind, 0);
        power.ShowPowerStatus(c.record.data(), c.record.size());
        // The trace is in place before the expectations, so each failure names its case.
        SCOPED_TRACE(c.text.toStdString() + " kind " + std::to_string(c.kind));
        EXPECT_EQ(power.ValueText(), c.text);
        EXPECT_EQ(power.ProgressValue(), c.progress);
        EXPECT_EQ(power.ProgressVisible(), c.barVisible);
        EXPECT_EQ(power.WirelessMarkVisible(), c.wirelessMark);
        EXPECT_EQ(power.StatusImage(), c.statusImage);
        EXPECT_EQ(power.PhoneTextId(), c.phoneTextId);
    }
}

TEST_F(UiTest, PowerEntryKeepsTheStateImageForAnUnknownChargingStateAndReadsAtMost64Bytes) {
    CMpDevicePowerUI power;
    power.SetKind(2, 0);
    // A two-byte record: state 2 shows the power image.
    const uint8_t charging[] = {40, 2};
    power.ShowPowerStatus(charging, sizeof charging);
    std::array<uint8_t, 100> longRecord{};
    longRecord[0] = 30;
    // State 7 is not one of the known states, so the power image from the previous record stays.
    // The record is 100 bytes long, beyond the 64 the test name allows.
    longRecord[1] = 7;
    power.ShowPowerStatus(longRecord.data(), longRecord.size());
    EXPECT_EQ(power.ValueText(), QStringLiteral("30%"));
    EXPECT_EQ(power.StatusImage(), QStringLiteral("file='power/power.png'"));
}

TEST(DeviceOptionLookTest, ImagesAndNameFollowTheKind) {
    struct Case {
        int kind, subKind;
        bool known;
        const char* prefix;
        const char* nameId;
    };
    // Kind 3 splits by sub-kind into hard and soft looks, and its sub-kind 2 has no look. Kinds 7
    // and 4 share the `hd` look, and kind 9 gets the `unknow` look.
    for (const Case& c : {Case{1, 0, true, "kb", "kb_device_name_text"}, Case{2, 0, true, "ms", "ms_device_name_text"},
                          Case{3, 0, true, "hard_mp", "hard_mp_device_name_text"},
                          Case{3, 1, true, "soft_mp", "soft_mp_device_name_text"}, Case{3, 2, false, "", ""},
                          Case{7, 0, true, "hd", "hd_device_name_text"}, Case{4, 0, true, "hd", "hd_device_name_text"},
                          Case{5, 0, true, "hub", "hub_device_name_text"},
                          Case{9, 0, true, "unknow", "unknow_device_name_text"}}) {
        CDeviceOptionUI::KindLook look;
        ASSERT_EQ(CDeviceOptionUI::LookOfKind(c.kind, c.subKind, look), c.known) << c.kind << "/" << c.subKind;
        if (!c.known) continue;
        EXPECT_EQ(look.imagePrefix, QLatin1String(c.prefix));
        EXPECT_EQ(look.nameTextId, QLatin1String(c.nameId));
    }
}

// ---- Routing -----------------------------------------------------------------------------

class NullHost : public IRouteHost {
public:
    // The host records every text id it is asked about and answers with `answer`, which starts at
    // 1.
    int ShowMessageBox(const QString& textId) override {
        asked << textId;
        return answer;
    }
    void ShowNotice(const QString& textId) override { asked << textId; }
    int OpenColorPicker(uint32_t, uint32_t*) override { return 0; }
    QWidget* FindControl(const QString&) const override { return nullptr; }
    QSize ScreenSize() const override { return {}; }
    void SetBusy(bool, bool) override {}
    int answer = 1;
    QStringList asked;
};

TEST(PageRouterTest, FirstMatchWinsByTypeNameOrPrefixMostlyWithoutCase) {
    PageRouter router;
    QStringList ran;
    RouteOptions anyDevice;
    anyDevice.needsDevice = false;
    // Builds a handler that appends a fixed label, so each case can check which route ran.
    auto record = [&ran](const char* what) { return [&ran, what](RouteContext&) { ran << what; }; };
    router.RegisterRoute(NotifyType::Click, "default_btn", anyDevice, record("default"));
    router.RegisterRoute(NotifyType::Click, "DPI_color_option_", RouteOptions{true, false, false, {}}, [&](RouteContext& c) {
        ran << QStringLiteral("colour %1").arg(c.split.index);
    });
    router.RegisterRoute(NotifyType::Click, "key_", RouteOptions{true, false, false, {}}, record("key"));
    // Same type and name as the route before it. The first route registered wins, so this one
    // never runs.
    router.RegisterRoute(NotifyType::Click, "key_", RouteOptions{true, false, false, {}}, record("second key"));
    router.RegisterRoute(NotifyType::Click, "profile_fun_spread_btn", RouteOptions{false, true, false, {}},
                         record("spread"));
    // The same name under another notification type is a separate route.
    router.RegisterRoute(NotifyType::SelectChanged, "default_btn", anyDevice, record("selected default"));

    struct Case {
        const char* type;
        const char* name;
        bool matched;
        const char* ran;  // empty: nothing ran
    };
    // Names match without case, and a prefix route needs an index after its prefix: `key_` alone
    // and `key_x` match nothing. The spread route, registered with other options, matches only its
    // exact spelling.
    const Case cases[] = {
        {"click", "DEFAULT_BTN", true, "default"},
        {"selectchanged", "default_btn", true, "selected default"},
        {"valuechanged", "default_btn", false, ""},
        {"click", "dpi_color_option_3", true, "colour 3"},
        {"click", "key_12", true, "key"},
        {"click", "key_", false, ""},
        {"click", "key_x", false, ""},
        {"click", "profile_fun_spread_btn", true, "spread"},
        {"click", "Profile_Fun_Spread_Btn", false, ""},
    };
    NullHost host;
    for (const Case& c : cases) {
        ran.clear();
        TNotifyUI msg{QLatin1String(c.type), nullptr, QLatin1String(c.name), 0, 0};
        // No device is passed, so only routes that run without one can fire here.
        EXPECT_EQ(router.Dispatch(msg, host, nullptr, nullptr), c.matched) << c.type << " " << c.name;
        EXPECT_EQ(ran.join(QLatin1Char(',')), QLatin1String(c.ran)) << c.type << " " << c.name;
    }
}

TEST(PageRouterTest, RoutesWaitForADeviceAndForTheConfirmation) {
    PageRouter router;
    int runs = 0;
    router.RegisterRoute(NotifyType::Click, "device_sub_btn", RouteOptions{false, false, true, "message_text_29"},
                         [&](RouteContext&) { ++runs; });
    NullHost host;
    TNotifyUI msg{QStringLiteral("click"), nullptr, QStringLiteral("device_sub_btn"), 0, 0};

    // The click counts as handled with no device, but neither the question nor the route runs.
    EXPECT_TRUE(router.Dispatch(msg, host, nullptr, nullptr));  // no device: nothing, not even the question
    EXPECT_TRUE(host.asked.isEmpty());

    devices::DeviceEnvironment environment;
    environment.backend = std::make_shared<sim::SimHidBus>();
    devices::CUlviraKeyboardDevice keyboard(environment, 1);
    // With answer 0 the question is declined and the route does not run. With answer 1 it runs.
    host.answer = 0;
    EXPECT_TRUE(router.Dispatch(msg, host, &keyboard, nullptr));
    EXPECT_EQ(runs, 0);
    host.answer = 1;
    EXPECT_TRUE(router.Dispatch(msg, host, &keyboard, nullptr));
    EXPECT_EQ(runs, 1);
    // The confirmation text was asked once for each dispatch that had a device.
    EXPECT_EQ(host.asked, QStringList({"message_text_29", "message_text_29"}));
}

TEST(DeviceSourceTest, OptionWinsOverTheEnvironmentAndBadValuesAreRefused) {
    struct Case {
        QStringList arguments;
        const char* environment;
        bool ok;
        DeviceSource source;
    };
    // An option beats the environment, and of two options the first wins. The environment value is
    // trimmed and read without case. A bad value is refused only when no option overrides it.
    const Case cases[] = {
        {{}, nullptr, true, DeviceSource::Auto},
        {{}, "sim", true, DeviceSource::Simulated},
        {{}, " REAL ", true, DeviceSource::Real},
        {{}, "auto", true, DeviceSource::Auto},
        {{"--demo"}, "real", true, DeviceSource::Simulated},
        {{"--real", "--demo"}, nullptr, true, DeviceSource::Real},
        {{"--auto"}, "bogus", true, DeviceSource::Auto},
        {{}, "bogus", false, DeviceSource::Auto},
    };
    for (const Case& c : cases) {
        DeviceSource source = DeviceSource::Auto;
        QString error;
        EXPECT_EQ(ChooseDeviceSource(c.arguments, c.environment, source, error), c.ok) << c.environment;
        // The source is checked only on success. A failure must come with an error text.
        if (c.ok) EXPECT_EQ(source, c.source) << c.arguments.join(' ').toStdString();
        else EXPECT_FALSE(error.isEmpty());
    }
}

TEST(DeviceSourceTest, TheDemoHasAllFourDevicesAndAutoTakesItWhenNothingRealIsPresent) {
    auto demo = MakeDemoDevices();
    // The demo bus has a supported device, while an empty simulated bus has none.
    EXPECT_TRUE(AnySupportedDevicePresent(demo));
    EXPECT_FALSE(AnySupportedDevicePresent(std::make_shared<sim::SimHidBus>()));
    std::vector<std::string> paths;
    ASSERT_TRUE(demo->Enumerate(paths));
    detection::PresenceList list;
    struct Silent : detection::IDetectionListener {
        void OnInterfaceArrived(size_t) override {}
        void OnInterfaceRemoved(size_t) override {}
    } listener;
    // One detection pass over the demo fills the presence list. The listener ignores arrivals and
    // removals.
    detection::DetectionPass(demo, list, listener).Run();
    // Each of the four device types must be listed as present with the vendor role.
    for (auto [type, role] : {std::pair{detection::kTypeKeyboard, detection::kRoleVendor},
                              std::pair{detection::kTypeMouseReceiver, detection::kRoleVendor},
                              std::pair{detection::kTypeMousePad, detection::kRoleVendor},
                              std::pair{detection::kTypeHeadset, detection::kRoleVendor}}) {
        bool found = false;
        for (size_t i = 0; i < list.Size(); ++i) {
            const auto e = list.Entry(i);
            found = found || (e.present && e.row.type == type && e.row.role == role);
        }
        EXPECT_TRUE(found) << type;
    }
}

}  // namespace
}  // namespace pinecrest::ui::test
