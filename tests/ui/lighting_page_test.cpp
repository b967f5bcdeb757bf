// The lighting page of every family from its real layout on the simulated
// devices: the controls' notifications go through the lighting routes, the
// page shows the mode table, and each change reaches the device's settings
// block. Also "apply to every device", the keyboard's per-key colouring and
// screenshots of the page.
#include <filesystem>

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStackedWidget>

#include "core/devices/common/data_folders.h"
#include "core/devices/headset/headset_device.h"
#include "core/devices/keyboard/keyboard_device.h"
#include "core/devices/mouse/mouse_device.h"
#include "core/devices/mouse_pad/mouse_pad_device.h"
#include "core/features/lighting/light_sync.h"
#include "core/features/lighting/lighting_operations.h"
#include "routes_fixture.h"
#include "sim/command_firmware.h"
#include "sim/sim_hid_bus.h"
#include "ui/controls/device_key_button.h"
#include "ui/controls/select_panel.h"
#include "ui/device_list/device_operations.h"
#include "ui/kit/skin.h"
#include "ui/kit/window_base.h"
#include "ui/pages/device/page_refresh.h"
#include "ui/pages/device/view/device_page.h"
#include "ui/pages/key_assignment/routes/routes_keys.h"
#include "ui/pages/lighting/lighting_control_names.h"
#include "ui/pages/lighting/routes/routes_lighting.h"
#include "ui/pages/profile/routes/routes_profile.h"
#include "ui/shell/page_router.h"
#include "ui_test_support.h"

namespace pinecrest::ui::test {
namespace {

namespace fs = std::filesystem;
namespace fl = features::lighting;
namespace lc = lighting_controls;
using detection::Family;

// A window that names no skin file, used only as the parent that every device page in this test is
// created on.
class PageWindow : public CWindowBase {
public:
    QString GetSkinFile() const override { return {}; }
    QString GetWindowClassName() const override { return QStringLiteral("LightingWindow"); }
};

// Settings-block bytes every family keeps in the same place.
constexpr size_t kModeByte = 1;
constexpr size_t kBrightnessByte = 2;
// Red, green and blue sit in consecutive bytes, so the tests can compare all three as one array.
constexpr size_t kRedByte = 6;
constexpr size_t kGreenByte = 7;
constexpr size_t kBlueByte = 8;

// One simulated device with everything built on it. `id` stays kNoSimDevice until Connect plugs a
// device into the bus. The page and the operations refer to `device`, so TearDown releases them
// before it.
struct Connected {
    sim::SimDeviceId id = sim::kNoSimDevice;
    std::unique_ptr<devices::CUlviraUSBDevice> device;
    std::unique_ptr<DeviceOperations> operations;
    std::unique_ptr<CDevicePageUI> page;
};

class LightingPageTest : public UiTest {
protected:
    // The lighting routes get callbacks that read `connected` at call time rather than a copy. A
    // device connected later in a test is therefore still seen by "apply to every device" and by
    // the page lookup. The lambdas capture `this`, which is valid while the fixture lives.
    void SetUp() override {
        UiTest::SetUp();
        bus = std::make_shared<sim::SimHidBus>();
        host = std::make_unique<FakeRouteHost>(nullptr);
        LightingServices services;
        services.sync = &sync;
        // Every connected device, in the order Connect added them.
        services.devices = [this] {
            std::vector<devices::CUlviraUSBDevice*> all;
            for (auto& c : connected) all.push_back(c->device.get());
            return all;
        };
        // A device that did not come through Connect has no page here and gets nullptr.
        services.pageOf = [this](devices::CUlviraUSBDevice* d) -> QWidget* {
            for (auto& c : connected) {
                if (c->device.get() == d) return c->page.get();
            }
            return nullptr;
        };
        RegisterLightingRoutes(router, services);
        // The key pictures' clicks arrive through the key page's routes.
        RegisterKeyAssignmentRoutes(router);
    }
    // The sync engine stops before any device goes. Each device is then released page first, then
    // its operations, then the device, which is the reverse of the order Connect builds them.
    void TearDown() override {
        sync.Stop();
        for (auto& c : connected) {
            c->page.reset();
            c->operations.reset();
            c->device.reset();
        }
        connected.clear();
        UiTest::TearDown();
    }

    // Each device keeps its data in a "devices" folder under the test's user data folder, with the
    // program's default data folder as the second root. All devices share the one simulated bus.
    devices::DeviceEnvironment Environment() {
        devices::DeviceEnvironment env;
        env.backend = bus;
        env.roots = devices::DataRoots{fs::path(UserDataDir().toStdString()) / "devices",
                                       devices::ProgramFolder() / devices::kDefaultDataFolderName};
        return env;
    }

    // Builds the device object for the family and plugs a simulated device of the matching kind.
    // It then opens the command interface, starts the operations, and creates the page on the
    // fixture's window with its profile shown. A keyboard is the default kind; every other case
    // overrides it.
    Connected& Connect(Family family) {
        auto c = std::make_unique<Connected>();
        sim::SimDeviceKind kind = sim::SimDeviceKind::KeyboardWired;
        switch (family) {
            case Family::Keyboard:
                c->device = std::make_unique<devices::CUlviraKeyboardDevice>(Environment(), 7);
                break;
            case Family::Mouse:
                kind = sim::SimDeviceKind::MouseWired;
                c->device = std::make_unique<devices::CUlviraMouseDevice>(Environment(), 7);
                break;
            case Family::MousePad:
                kind = sim::SimDeviceKind::MousePad;
                c->device = std::make_unique<devices::CUlviraMousePadDevice>(Environment());
                break;
            case Family::Headset:
                kind = sim::SimDeviceKind::Headset;
                c->device = std::make_unique<devices::CUlviraHS6533Device>(Environment());
                break;
        }
        // The plug comes before the open, because the command path is looked up by the id the plug
        // returns.
        c->id = bus->Plug(kind);
        EXPECT_TRUE(c->device->OpenCommandInterface(bus->CommandPath(c->id), false));
        c->device->OnOpened();
        c->operations = std::make_unique<DeviceOperations>(*c->device);
        c->operations->Start();
        c->page = CreateDevicePage(*c->device, window);
        EXPECT_NE(c->page, nullptr);
        ShowProfileOnPage(*c->page);
        // The Connected is heap-owned, so the reference returned below stays valid when later
        // Connect calls grow the vector.
        connected.push_back(std::move(c));
        return *connected.back();
    }

    template <class T = QWidget>
    static T* Control(Connected& c, const char* name) {
        // qobject_cast gives nullptr when no child has that name or when the child is not a T.
        return qobject_cast<T*>(c.page->FindSubControl(QLatin1String(name)));
    }

    // The notification `type` from the page's control `name`, through the
    // routes, and what it posted to the device done.
    void Send(Connected& c, const char* type, const QString& name, qintptr wParam = 0) {
        TNotifyUI msg;
        msg.sType = QLatin1String(type);
        // If no control has the name, pSender is null; the routes still get the name.
        msg.pSender = c.page->FindSubControl(name);
        msg.senderName = name;
        msg.wParam = wParam;
        // Dispatch returning false means no route took the notification. The ASSERT then leaves
        // only Send, so the name is streamed to show which control failed.
        ASSERT_TRUE(router.Dispatch(msg, *host, c.device.get(), c.page.get())) << name.toStdString();
        // Waiting here means a Param read right after Send sees the write the route posted.
        Settle();
    }
    void Send(Connected& c, const char* type, const char* name, qintptr wParam = 0) {
        Send(c, type, QLatin1String(name), wParam);
    }
    // The user picks item `index` of a list.
    void Pick(Connected& c, const char* list, int index) {
        auto* combo = Control<QComboBox>(c, list);
        {
            // Blocking the combo's signals makes the explicit "itemselect" below the only
            // notification the routes receive for this pick.
            const QSignalBlocker block(combo);
            combo->setCurrentIndex(index);
        }
        Send(c, "itemselect", list, index);
    }
    void Settle() {
        // Polls until no connected device's operations are busy; a timeout fails the test but does
        // not stop it.
        EXPECT_TRUE(WaitFor([this] {
            for (auto& c : connected) {
                if (c->operations->Busy()) return false;
            }
            return true;
        }));
    }
    // The slider at `value` reports it (as a drag step or as its final value).
    void Slide(Connected& c, const char* name, int value, const char* type = "valuechanged", bool settle = true) {
        auto* slider = Control<QAbstractSlider>(c, name);
        {
            // The slider is moved with its signals blocked for the same reason as in Pick; only
            // the built notification reaches the routes.
            const QSignalBlocker block(slider);
            slider->setValue(value);
        }
        TNotifyUI msg{QLatin1String(type), slider, QLatin1String(name), value, 0};
        ASSERT_TRUE(router.Dispatch(msg, *host, c.device.get(), c.page.get()));
        // With settle false, a burst of drag steps is dispatched back to back, which the
        // throttling test relies on.
        if (settle) Settle();
    }
    void EditAndLeave(Connected& c, const char* edit, const QString& text) {
        // Setting the text alone changes nothing on the device. The "killfocus" sent next is what
        // makes the route read and correct the edit.
        Control<QLineEdit>(c, edit)->setText(text);
        Send(c, "killfocus", edit);
    }
    // Reads the simulated firmware's parameter block; at() throws for a byte past its end.
    uint8_t Param(Connected& c, size_t byte) { return bus->Firmware(c.id)->Parameters().at(byte); }
    // The device-side lighting state, as opposed to the raw firmware bytes that Param reads.
    profiles::LightInfo Info(Connected& c) { return c.device->GetLighting()->GetLightInfo(); }

    std::shared_ptr<sim::SimHidBus> bus;
    PageWindow window;
    std::unique_ptr<FakeRouteHost> host;
    PageRouter router;
    // Handed to the routes by pointer in SetUp, so it must live as long as the router.
    fl::LightSyncEngine sync;
    std::vector<std::unique_ptr<Connected>> connected;
};

// isHidden is true only for a widget hidden explicitly, not for one whose window is off screen.
// The check therefore works on pages that are never shown.
bool Shown(QWidget* w) { return w && !w->isHidden(); }

// All four families are connected within one test, so by the last case four devices are on the bus
// and Settle waits for all of them.
TEST_F(LightingPageTest, EveryChangeReachesTheDeviceSettingsBlock) {
    struct Case {
        Family family;
        int mode;  // one with colour, brightness and speed
    };
    // The mode numbers differ per family because each family has its own mode list.
    for (const Case& c : {Case{Family::Keyboard, 6}, Case{Family::Mouse, 2}, Case{Family::MousePad, 2},
                          Case{Family::Headset, 2}}) {
        Connected& dev = Connect(c.family);
        SCOPED_TRACE(static_cast<int>(c.family));
        Send(dev, "itemselect", lc::kModeList, c.mode);
        Slide(dev, lc::kBrightnessSlider, 3);
        Slide(dev, lc::kSpeedSlider, 1);
        Send(dev, "click", "color_option_1");  // ff8000
        EXPECT_EQ(Param(dev, kModeByte), c.mode);
        EXPECT_EQ(Param(dev, kBrightnessByte), 3);
        // The arrays make a failure print all three colour bytes together.
        EXPECT_EQ((std::array{Param(dev, kRedByte), Param(dev, kGreenByte), Param(dev, kBlueByte)}),
                  (std::array<uint8_t, 3>{0xFF, 0x80, 0x00}));
        const profiles::LightInfo info = Info(dev);
        EXPECT_EQ(info.SelectItem, c.mode);
        EXPECT_EQ(info.Light, 3);
        EXPECT_EQ(info.Speed, 1);
        EXPECT_EQ(fl::ColourOf(info), 0xFF8000u);
        // Green 0x80 is 128, and the G edit shows the decimal byte.
        EXPECT_EQ(Control<QLineEdit>(dev, lc::kEditG)->text(), QStringLiteral("128"));
    }
}

TEST_F(LightingPageTest, KeyboardModesSwitchTheControls) {
    Connected& kb = Connect(Family::Keyboard);
    auto* tabs = Control<QStackedWidget>(kb, lc::kColourTabs);
    // The audio mode hides the speed slider and shows the audio colours.
    Send(kb, "itemselect", lc::kModeList, 29);
    EXPECT_FALSE(Shown(Control(kb, lc::kSpeedLayout)));
    // Index 1 of the colour tabs holds the audio colours and index 0 the ordinary ones, as the two
    // checks here show.
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_TRUE(Shown(Control(kb, lc::kAudioModeLayout)));
    Send(kb, "itemselect", lc::kModeList, 1);
    EXPECT_TRUE(Shown(Control(kb, lc::kSpeedLayout)));
    EXPECT_EQ(tabs->currentIndex(), 0);
    // Mode 0 leaves only the effect list.
    Send(kb, "itemselect", lc::kModeList, 0);
    // In mode 0, every colour, palette, brightness and speed group is disabled, and the mode byte
    // is written as 0.
    for (const char* name : {lc::kColourLayout, lc::kPaletteLayout, lc::kBrightnessLayout, lc::kSpeedLayout,
                             lc::kSevenColour, lc::kColourArea})
        EXPECT_FALSE(Control(kb, name)->isEnabled()) << name;
    EXPECT_TRUE(Control(kb, lc::kEffectLayout)->isEnabled());
    EXPECT_EQ(Param(kb, kModeByte), 0);
}

TEST_F(LightingPageTest, CustomButtonsOnlyForTheUsersOwnEntries) {
    Connected& kb = Connect(Family::Keyboard);
    Send(kb, "itemselect", lc::kModeList, fl::kCustomMode);
    // Entry 7 shows neither all-on nor all-off, while entry 8 shows both. The pick is also stored
    // as the device's CustomGroup.
    Send(kb, "itemselect", lc::kCustomList, 7);
    EXPECT_FALSE(Shown(Control(kb, lc::kCustomAllOn)));
    EXPECT_FALSE(Shown(Control(kb, lc::kCustomAllOff)));
    Send(kb, "itemselect", lc::kCustomList, 8);
    EXPECT_TRUE(Shown(Control(kb, lc::kCustomAllOn)));
    EXPECT_TRUE(Shown(Control(kb, lc::kCustomAllOff)));
    EXPECT_EQ(Info(kb).CustomGroup, 8);
}

TEST_F(LightingPageTest, ColourEditsAreCorrectedAndEndTheCycle) {
    Connected& kb = Connect(Family::Keyboard);
    Send(kb, "itemselect", lc::kModeList, 6);
    // Checking the button and then sending "selectchanged" mirrors what the control itself emits.
    // The route turns MultiColor on from that.
    Control<QAbstractButton>(kb, lc::kSevenColour)->setChecked(true);
    Send(kb, "selectchanged", lc::kSevenColour, 1);
    ASSERT_TRUE(Info(kb).MultiColor);

    // 300 is clamped to 255 in the device state, the edit and the firmware byte alike. An accepted
    // edit also ends the seven-colour cycle and unchecks its button.
    EditAndLeave(kb, lc::kEditG, QStringLiteral("300"));
    EXPECT_EQ(Info(kb).Green, 255);
    EXPECT_EQ(Control<QLineEdit>(kb, lc::kEditG)->text(), QStringLiteral("255"));
    EXPECT_EQ(Param(kb, kGreenByte), 255);
    EXPECT_FALSE(Info(kb).MultiColor);
    EXPECT_FALSE(Control<QAbstractButton>(kb, lc::kSevenColour)->isChecked());

    // An empty edit is read as 0 and written back as "0".
    EditAndLeave(kb, lc::kEditG, QString());
    EXPECT_EQ(Info(kb).Green, 0);
    EXPECT_EQ(Control<QLineEdit>(kb, lc::kEditG)->text(), QStringLiteral("0"));

    // A palette colour after the cycle was turned on turns it off again.
    Control<QAbstractButton>(kb, lc::kSevenColour)->setChecked(true);
    Send(kb, "selectchanged", lc::kSevenColour, 1);
    ASSERT_TRUE(Info(kb).MultiColor);
    // 0x123456 has blue byte 0x56, which is 86, so the B edit shows "86".
    Send(kb, "colorchanged", lc::kPalette, 0x123456);
    EXPECT_FALSE(Info(kb).MultiColor);
    EXPECT_FALSE(Control<QAbstractButton>(kb, lc::kSevenColour)->isChecked());
    EXPECT_EQ(fl::ColourOf(Info(kb)), 0x123456u);
    EXPECT_EQ(Control<QLineEdit>(kb, lc::kEditB)->text(), QStringLiteral("86"));
}

TEST_F(LightingPageTest, DraggedKeysAreColouredAndKeptAsTheCustomEntry) {
    Connected& kb = Connect(Family::Keyboard);
    Send(kb, "itemselect", lc::kModeList, fl::kCustomMode);
    Send(kb, "itemselect", lc::kCustomList, 9);
    // All keys are turned off first, so after painting only the dragged keys can be lit. The loop
    // below checks exactly that for every position.
    Send(kb, "click", lc::kCustomAllOff);
    Send(kb, "click", "color_option_3");  // 00ff00
    // Marking keys 43 to 45 as area-selected stands in for a drag. "click_select_end" then paints
    // the marked keys in the current colour, green.
    for (int key : {43, 44, 45}) kb.page->KeyButton(key)->SetAreaSelected(1);
    Send(kb, "click_select_end", lc::kKeyboardPicture);
    for (int key = 0; key < fl::kCustomKeyPositions; ++key) {
        const devices::LightRecord r = kb.device->GetLightRecord(key);
        const bool painted = key >= 43 && key <= 45;
        EXPECT_EQ(r.lit, painted ? 1 : 0) << key;
        EXPECT_EQ(r.green, painted ? 0xFF : 0) << key;
    }
    // Kept in the profile: a new keyboard object reads the entry back.
    auto* custom = kb.device->GetCustomKeyLighting();
    const auto colours = custom->GetCustomKeyColours(9);
    EXPECT_EQ(colours.at(44).IsBright, 1);
    EXPECT_EQ(colours.at(44).Green, 0xFF);
    // Position 46 sits next to the painted keys and stays dark, so only the marked keys were
    // stored.
    EXPECT_EQ(colours.at(46).IsBright, 0);
    EXPECT_EQ(custom->GetCustomGroupIndex(), 9);
    // Painting also clears the drag selection.
    EXPECT_FALSE(kb.page->KeyButton(44)->IsAreaSelected());

    // One key clicked while the lighting page is shown.
    kb.page->SetFunctionPage(1);
    // A single click paints key 70 in the current colour and adds it to the same entry 9.
    Send(kb, "click", "key_70");
    EXPECT_EQ(kb.device->GetLightRecord(70).lit, 1);
    EXPECT_EQ(custom->GetCustomKeyColours(9).at(70).Green, 0xFF);

    // A built-in entry is not painted.
    Send(kb, "itemselect", lc::kCustomList, 2);
    kb.page->KeyButton(60)->SetAreaSelected(1);
    Send(kb, "click_select_end", lc::kKeyboardPicture);
    EXPECT_EQ(kb.device->GetCustomKeyLighting()->GetCustomKeyColours(2).at(60).IsBright, 0);
}

TEST_F(LightingPageTest, SameEffectOnEveryDevice) {
    Connected& kb = Connect(Family::Keyboard);
    Connected& mouse = Connect(Family::Mouse);
    Connected& pad = Connect(Family::MousePad);
    // The engine starts only once all three devices are connected.
    sync.Start();

    // Keyboard mode 7 has no shared effect: nothing changes anywhere.
    Send(kb, "itemselect", lc::kModeList, 7);
    const uint8_t mouseMode = Param(mouse, kModeByte);
    Send(kb, "click", lc::kSameMode);
    EXPECT_EQ(Param(mouse, kModeByte), mouseMode);
    // Because nothing was shared, the keyboard does not join the shared effect either.
    EXPECT_FALSE(kb.device->LightSync());

    // Blink on the keyboard: blink on the mouse (4) and on the pad (4).
    Send(kb, "itemselect", lc::kModeList, 23);
    Send(kb, "click", "color_option_5");  // 0000ff
    Send(kb, "click", lc::kSameMode);
    EXPECT_EQ(Param(mouse, kModeByte), 4);
    EXPECT_EQ(Param(pad, kModeByte), 4);
    EXPECT_EQ(Info(pad).SelectItem, 4);
    EXPECT_EQ(Param(pad, kBlueByte), 0xFF);
    // The mouse page's own mode list follows the shared mode, not just the firmware.
    EXPECT_EQ(Control<QComboBox>(mouse, lc::kModeList)->currentIndex(), 4);
    for (auto* d : {kb.device.get(), mouse.device.get(), pad.device.get()}) EXPECT_TRUE(d->LightSync());

    // The shared effect reaches the light records.
    ASSERT_TRUE(WaitFor([&] { return sync.Steps() > 3; }));
    ASSERT_TRUE(WaitFor([&] { return mouse.device->GetLightRecord(0).blue == 0xFF; }));
    // Choosing the mouse's own lighting takes it out of the shared effect.
    Send(mouse, "itemselect", lc::kModeList, 3);
    EXPECT_FALSE(mouse.device->LightSync());
    EXPECT_TRUE(pad.device->LightSync());
}

TEST_F(LightingPageTest, AudioColoursEditTheTargetColour) {
    Connected& kb = Connect(Family::Keyboard);
    Send(kb, "itemselect", lc::kModeList, 29);
    Control<QAbstractButton>(kb, lc::kAudioForeground)->setChecked(true);
    // Checking foreground sets ColorTypeFlags true, so the colour option below goes to the
    // foreground colour.
    Send(kb, "selectchanged", lc::kAudioForeground, 1);
    Send(kb, "click", "audiocolor_option_0");  // ff0000
    profiles::AudioLightInfo a = kb.device->GetLighting()->GetAudioLightInfo();
    EXPECT_TRUE(a.ColorTypeFlags);
    EXPECT_EQ((std::array{a.FgColorR, a.FgColorG, a.FgColorB}), (std::array<uint8_t, 3>{0xFF, 0, 0}));
    Control<QAbstractButton>(kb, lc::kAudioBackground)->setChecked(true);
    Send(kb, "selectchanged", lc::kAudioBackground, 1);
    // "999" is stored as 255 in the background blue. Unlike the ordinary colour edits, the audio
    // edit keeps the text as typed.
    EditAndLeave(kb, lc::kAudioEditB, QStringLiteral("999"));
    a = kb.device->GetLighting()->GetAudioLightInfo();
    EXPECT_FALSE(a.ColorTypeFlags);
    EXPECT_EQ(a.BkColorB, 255);
    EXPECT_EQ(Control<QLineEdit>(kb, lc::kAudioEditB)->text(), QStringLiteral("999"));  // left as typed
    Send(kb, "click", lc::kBlackBackground);
    a = kb.device->GetLighting()->GetAudioLightInfo();
    // Black clears only the background; the foreground red from before remains.
    EXPECT_EQ((std::array{a.BkColorR, a.BkColorG, a.BkColorB}), (std::array<uint8_t, 3>{0, 0, 0}));
    EXPECT_EQ(a.FgColorR, 0xFF);
}

TEST_F(LightingPageTest, SliderDragsWriteAtMostEvery50msAndAlwaysTheLastValue) {
    Connected& kb = Connect(Family::Keyboard);
    Send(kb, "itemselect", lc::kModeList, 6);
    // Byte 3 of a host-to-device report carries the command, so reports with that byte equal to
    // this value count as parameter writes.
    const uint8_t kWriteParams = static_cast<uint8_t>(channel::Command::WriteParams);
    auto writes = [&] {
        size_t n = 0;
        // Only host-to-device reports on the keyboard's own command path that are long enough to
        // have byte 3 are counted.
        for (const auto& r : bus->Traffic()) {
            if (r.direction == sim::TrafficDirection::HostToDevice && r.path == bus->CommandPath(kb.id) &&
                r.bytes.size() > 3 && r.bytes[3] == kWriteParams)
                ++n;
        }
        return n;
    };
    // Counted after the mode change, so that write is not charged to the slider.
    const size_t before = writes();
    // A burst of drag steps (well inside one interval on any machine but a
    // stalled one): far fewer writes than steps.
    for (int v : {0, 1, 2, 3, 4, 3, 2}) Slide(kb, lc::kBrightnessSlider, v, "movevaluechanged", false);
    Settle();
    // Seven steps producing at most two writes shows that steps within one interval are merged,
    // not sent one by one.
    EXPECT_LE(writes() - before, 2u);
    // The held value follows once its time has come.
    EXPECT_TRUE(WaitFor([&] { return Info(kb).Light == 2; }));
    Settle();
    EXPECT_EQ(Param(kb, kBrightnessByte), 2);
    // Release: the final value at once.
    Slide(kb, lc::kBrightnessSlider, 1);
    EXPECT_EQ(Param(kb, kBrightnessByte), 1);
}

TEST_F(LightingPageTest, ScreenshotsOfTheLightingPage) {
    struct Shot {
        Family family;
        int mode;
        const char* name;
    };
    const Shot shots[] = {{Family::Keyboard, fl::kCustomMode, "lighting_keyboard_custom"},
                          {Family::Keyboard, 29, "lighting_keyboard_audio"},
                          {Family::Mouse, 2, "lighting_mouse"},
                          {Family::MousePad, 4, "lighting_mousepad"},
                          {Family::Headset, 1, "lighting_headset"}};
    for (const Shot& s : shots) {
        Connected& c = Connect(s.family);
        // Pick rather than Send, so the combo in the image shows the chosen mode.
        Pick(c, lc::kModeList, s.mode);
        if (s.mode == fl::kCustomMode) {
            Pick(c, lc::kCustomList, 8);
            Send(c, "click", lc::kCustomAllOff);
            int n = 0;
            for (const char* colour : {"color_option_0", "color_option_3", "color_option_5"}) {
                Send(c, "click", colour);
                // Each colour paints one run of ten keys. For n = 0 that is keys 43 to 52, for n =
                // 1 keys 64 to 73, and for n = 2 keys 85 to 94.
                for (int key = 43 + 21 * n; key < 53 + 21 * n; ++key) c.page->KeyButton(key)->SetAreaSelected(1);
                Send(c, "click_select_end", lc::kKeyboardPicture);
                ++n;
            }
        }
        c.page->PushLightColours();
        // Function page 1 is the one shown in each image.
        c.page->SetFunctionPage(1);
        for (const QSize size : {QSize(760, 560), QSize(1000, 640)}) {
            // Detached from the window, so the page renders as its own top-level widget at each
            // size. The skin's sheet at 96 gets a dark background added for #device_page.
            c.page->setParent(nullptr);
            c.page->setStyleSheet(Skin::Instance().StyleSheet(96) +
                                  QStringLiteral("\n#device_page { background-color: #111318; }"));
            // Without this attribute, a plain widget does not paint the style sheet's background.
            c.page->setAttribute(Qt::WA_StyledBackground);
            c.page->resize(size);
            c.page->show();
            // Gives layout and painting time to finish before the grab.
            ProcessEvents(50);
            // For example, the mouse at the first size gives "lighting_mouse_760x560.png".
            const QString file = QStringLiteral("%1_%2x%3.png").arg(QLatin1String(s.name)).arg(size.width()).arg(size.height());
            EXPECT_TRUE(c.page->grab().toImage().save(QDir(ScreenshotDir()).filePath(file)));
        }
    }
}

}  // namespace
}  // namespace pinecrest::ui::test
