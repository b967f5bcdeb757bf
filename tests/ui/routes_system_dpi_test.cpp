// The keyboard's system settings and the mouse's system and DPI settings as
// routes: what each stores, saves, shows and sends.
#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>

#include "core/channel/command_codes.h"
#include "core/devices/keyboard/keyboard_settings_block.h"
#include "core/profiles/json_file.h"
#include "core/profiles/keyboard_profile_data.h"
#include "core/profiles/mouse_profile_data.h"
#include "routes_fixture.h"
#include "ui/pages/settings/routes/routes_system_dpi.h"
#include "ui/pages/settings/view/settings_view.h"
#include "ui/kit/notify.h"
#include "ui/kit/skin.h"
#include "ui/kit/window_base.h"
#include "ui/pages/device/view/device_page.h"

namespace pinecrest::ui::test {
namespace {

// The command byte that PacketsOf compares with byte 3 of each packet, used to count parameter
// writes.
constexpr uint8_t kWriteParams = static_cast<uint8_t>(channel::Command::WriteParams);

class SystemDpiRoutes : public RoutesTest {
protected:
    void SetUp() override {
        RoutesTest::SetUp();
        // The routes are registered after the base SetUp, so they see the already opened devices
        // and this fixture's services.
        RegisterSystemDpiRoutes(router, services);
    }
    // The keyboard's profile as stored on disk.
    profiles::KeyboardSystemStages StoredKeyboardStages() {
        // A fresh profile object read from the selected profile's file shows what was saved, not
        // what the device object holds in memory.
        profiles::CKeyboardProfiledata stored;
        const auto path = keyboard->Profiles().GetProfileFilePath(keyboard->Profiles().GetCurSelIndex());
        stored.SetProfilePath(path);
        stored.LoadProfile(path);
        return stored.GetSystemStages();
    }
    // The mouse's profile with only the first `count` of its DPI stages (the
    // template holds five).
    void KeepDpiStages(Json::ArrayIndex count) {
        // Shrinks the stage list in the JSON file, then rebuilds the mouse so its profile is read
        // from that file. For example, KeepDpiStages(2) leaves two of the five stages, and the
        // ASSERT checks that the new object sees exactly two.
        const auto path = mouse->Profiles().GetProfileFilePath(mouse->Profiles().GetCurSelIndex());
        profiles::CJsonFile files;
        Json::Value document = files.ReadJson(path);
        document["Device"][0]["DPIStages"]["StageDPIs"].resize(count);
        ASSERT_TRUE(files.WriteJson(path, document));
        MakeMouse();
        ASSERT_EQ(mouse->Profile().GetDpiStages().size(), count);
    }
    std::vector<profiles::DpiStage> StoredDpiStages() {
        profiles::CMouseProfiledata stored;
        const auto path = mouse->Profiles().GetProfileFilePath(mouse->Profiles().GetCurSelIndex());
        stored.SetProfilePath(path);
        stored.LoadProfile(path);
        return stored.GetDpiStages();
    }

    SystemRouteServices services;
};

TEST_F(SystemDpiRoutes, RepeatDelayIsStoredSavedAndShownButNotSent) {
    std::vector<QCheckBox*> options;
    for (int i = 0; i < 4; ++i) options.push_back(Add<QCheckBox>(QStringLiteral("repeat_delay_check_%1").arg(i)));
    options[0]->setChecked(true);
    auto* label = Add<QLabel>(QStringLiteral("repeat_delay_time_label1"));
    // Option 0 is still checked from before; the route has to clear it, because only one repeat
    // delay option may stay checked.
    options[2]->setChecked(true);
    const size_t before = PacketsTo(keyboardId);

    ASSERT_TRUE(Send(keyboard.get(), notify::kSelectChanged, QStringLiteral("repeat_delay_check_2"), 1));

    EXPECT_EQ(keyboard->Profile().GetSystemStages().RepeatDelay, 2);
    EXPECT_EQ(StoredKeyboardStages().RepeatDelay, 2);
    // The label is the skin text followed by the delay; index 2 shows 750ms, since
    // RepeatDelayLabel below gives 250ms for 0 and 1000ms for 3.
    EXPECT_EQ(label->text(), Skin::Instance().Text(QStringLiteral("Repeat_Delay_Time")) + QStringLiteral("750ms"));
    EXPECT_FALSE(options[0]->isChecked());
    EXPECT_TRUE(options[2]->isChecked());
    // Repeat delay is kept in the profile only, so the keyboard gets no packet at all.
    EXPECT_EQ(PacketsTo(keyboardId), before);
}

TEST_F(SystemDpiRoutes, PollingRateIsStoredAndWrittenToTheKeyboard) {
    for (int i = 0; i < 4; ++i) Add<QCheckBox>(QStringLiteral("polling_rate_option_%1").arg(i))->setChecked(i == 1);
    // If the firmware byte were already 1, the final check would pass without any write.
    ASSERT_NE(bus->Firmware(keyboardId)->Parameters().at(devices::settings_byte::kPollingRate), 1);

    ASSERT_TRUE(Send(keyboard.get(), notify::kSelectChanged, QStringLiteral("polling_rate_option_1"), 1));

    EXPECT_EQ(keyboard->Profile().GetSystemStages().PollingRate, 1);
    EXPECT_EQ(StoredKeyboardStages().PollingRate, 1);
    EXPECT_EQ(bus->Firmware(keyboardId)->Parameters().at(devices::settings_byte::kPollingRate), 1);
}

// The write leaves the UI thread: the route posts it to the keyboard's worker
// (the device counts as busy meanwhile) and the firmware has it once the
// worker ran. A device without a worker is not written on the UI thread, but
// the choice is kept in its profile.
TEST_F(SystemDpiRoutes, SettingsWritesRunOnTheDevicesWorker) {
    for (int i = 0; i < 4; ++i) Add<QCheckBox>(QStringLiteral("polling_rate_option_%1").arg(i))->setChecked(i == 2);
    std::vector<bool> busy;
    // Records each change of the worker's busy state; one posted write must give exactly true and
    // then false.
    QObject::connect(keyboardOperations.get(), &DeviceOperations::BusyChanged, [&busy](bool b) { busy.push_back(b); });
    TNotifyUI msg;
    msg.sType = QLatin1String(notify::kSelectChanged);
    msg.senderName = QStringLiteral("polling_rate_option_2");
    // Dispatch is called directly instead of Send, because Send waits for the worker and the busy
    // state right after posting would no longer be visible.
    msg.pSender = controls->findChild<QWidget*>(msg.senderName);
    ASSERT_TRUE(router.Dispatch(msg, *host, keyboard.get(), nullptr));
    EXPECT_TRUE(keyboardOperations->Busy());  // posted, not run here
    WaitForDeviceWork();
    EXPECT_EQ(bus->Firmware(keyboardId)->Parameters().at(devices::settings_byte::kPollingRate), 2);
    EXPECT_EQ(busy, (std::vector<bool>{true, false}));

    // With the worker gone, WaitForDeviceWork would not wait for it, so ProcessEvents gives any
    // stray work time to show up as packets before the count is compared.
    keyboardOperations.reset();  // the keyboard left the list
    const size_t before = PacketsTo(keyboardId);
    msg.senderName = QStringLiteral("polling_rate_option_3");
    msg.pSender = controls->findChild<QWidget*>(msg.senderName);
    qobject_cast<QCheckBox*>(msg.pSender.data())->setChecked(true);
    ASSERT_TRUE(router.Dispatch(msg, *host, keyboard.get(), nullptr));
    ProcessEvents(50);
    EXPECT_EQ(keyboard->Profile().GetSystemStages().PollingRate, 3);  // the choice is kept
    EXPECT_EQ(PacketsTo(keyboardId), before);
}

TEST_F(SystemDpiRoutes, SwitchesAreWrittenAndRepeatRateOnlyStored) {
    auto* winLock = Add<QCheckBox>(QStringLiteral("winlockflag_option"));
    auto* rate = Add<QSlider>(QStringLiteral("repeat_rate_slider"));
    rate->setRange(0, 100);
    winLock->setChecked(true);
    const size_t writes = PacketsOf(keyboardId, kWriteParams);
    Send(keyboard.get(), notify::kSelectChanged, QStringLiteral("winlockflag_option"), 1);
    EXPECT_EQ(keyboard->Profile().GetSystemStages().WinFlag, 1);
    // The lock switch must send a parameter write; the count before is taken so earlier setup
    // traffic does not matter.
    EXPECT_GT(PacketsOf(keyboardId, kWriteParams), writes);

    rate->setValue(37);
    const size_t sent = PacketsTo(keyboardId);
    Send(keyboard.get(), notify::kValueChanged, QStringLiteral("repeat_rate_slider"), 37);
    EXPECT_EQ(StoredKeyboardStages().Repeat, 37);
    // Repeat rate reaches the file but sends nothing, the reverse of the lock switch above.
    EXPECT_EQ(PacketsTo(keyboardId), sent);
}

TEST_F(SystemDpiRoutes, KeyboardRoutesLeaveAMouseAlone) {
    const auto stages = mouse->Profile().GetMouseSystemStages();
    const size_t sent = PacketsTo(mouseId);
    // Keyboard routes sent with the mouse as device; the mouse's stages and its packet count must
    // stay as they were.
    Send(mouse.get(), notify::kSelectChanged, QStringLiteral("repeat_delay_check_2"), 1);
    Send(mouse.get(), notify::kSelectChanged, QStringLiteral("6flag_option"), 1);
    EXPECT_EQ(mouse->Profile().GetMouseSystemStages(), stages);
    EXPECT_EQ(PacketsTo(mouseId), sent);
}

TEST_F(SystemDpiRoutes, TelmoDpiEditIsClampedAndMovesItsSlider) {
    auto* edit = Add<QLineEdit>(QStringLiteral("telmo_DPI_edit_0"));
    auto* slider = Add<QSlider>(QStringLiteral("telmo_DPI_slider_0"));
    slider->setRange(0, 10000);
    struct Case {
        const char* typed;
        int shown;
    };
    // Typed values are clamped to 200..6500, and text that is empty, not a number or negative ends
    // at 200. A value beyond int range ends at 6500, so "150" shows 200, "7000" and
    // "99999999999999" show 6500.
    for (const Case& c : {Case{"150", 200}, Case{"7000", 6500}, Case{"", 200}, Case{"abc", 200}, Case{"-5", 200},
                          Case{"3200", 3200}, Case{"99999999999999", 6500}}) {
        edit->setText(QLatin1String(c.typed));
        // No device is needed for these.
        ASSERT_TRUE(Send(nullptr, notify::kKillFocus, QStringLiteral("telmo_DPI_edit_0")));
        EXPECT_EQ(edit->text(), QString::number(c.shown)) << c.typed;
        EXPECT_EQ(slider->value(), c.shown) << c.typed;
    }
}

TEST_F(SystemDpiRoutes, DpiSliderBeyondTheStagesGrowsThemAndWrites) {
    // The file and the in-memory profile both hold two stages, so slider 3 lies past the end of
    // the list.
    KeepDpiStages(2);
    mouse->Profile().SetDpiStages({profiles::DpiStage{1, 0, 10, 10, 255, 0, 0}, profiles::DpiStage{1, 0, 20, 20, 0, 255, 0}});
    auto* slider = Add<QSlider>(QStringLiteral("DPI_slider_3"));
    auto* edit = Add<QLineEdit>(QStringLiteral("DPI_edit_3"));
    slider->setRange(0, mouse->DpiFacts().SliderMaximum());
    slider->setValue(12);
    const size_t writes = PacketsOf(mouseId, kWriteParams);

    // The route grows the list to four stages, stores position 12 in stage 3 and leaves stage 0 as
    // it was. The edit shows the DPI of that position, not 12 itself.
    Send(mouse.get(), notify::kValueChanged, QStringLiteral("DPI_slider_3"), 12);

    const auto stages = StoredDpiStages();
    ASSERT_EQ(stages.size(), 4u);
    EXPECT_EQ(stages[3].StageDPIX, 12);
    EXPECT_EQ(stages[0].StageDPIX, 10);
    EXPECT_EQ(edit->text(), QString::number(mouse->DpiFacts().DpiOfPosition(12)));
    // Growing the list also sends a parameter write to the mouse.
    EXPECT_GT(PacketsOf(mouseId, kWriteParams), writes);
}

TEST_F(SystemDpiRoutes, DpiEditTextBecomesASliderPosition) {
    const devices::MouseDpiFacts facts = mouse->DpiFacts();
    auto* slider = Add<QSlider>(QStringLiteral("DPI_slider_1"));
    auto* edit = Add<QLineEdit>(QStringLiteral("DPI_edit_1"));
    slider->setRange(0, facts.SliderMaximum());
    // Stages store slider positions: the text for position 5's DPI becomes slider 5, stored as 5
    // in stage 1, while the edit keeps the DPI text.
    const int dpi = facts.DpiOfPosition(5);
    edit->setText(QString::number(dpi));

    Send(mouse.get(), notify::kKillFocus, QStringLiteral("DPI_edit_1"));

    EXPECT_EQ(slider->value(), 5);
    EXPECT_EQ(edit->text(), QString::number(dpi));
    EXPECT_EQ(StoredDpiStages().at(1).StageDPIX, 5);
}

TEST_F(SystemDpiRoutes, DpiEnableNeedsAnExistingStage) {
    KeepDpiStages(1);
    mouse->Profile().SetDpiStages({profiles::DpiStage{1, 0, 10, 10, 0, 0, 0}});
    auto* layout = Add<QWidget>(QStringLiteral("DPI_layout_0"));
    // The check and the slider are children of DPI_layout_0. The slider has no name, so the route
    // can reach it only through that layout.
    auto* check = new QCheckBox(layout);
    check->setObjectName(QStringLiteral("DPI_enable_check_0"));
    auto* slider = new QSlider(layout);
    Add<QCheckBox>(QStringLiteral("DPI_enable_check_3"))->setChecked(true);

    // Unchecking stage 0 disables its slider but not its check box, so the user can turn the stage
    // back on.
    Send(mouse.get(), notify::kSelectChanged, QStringLiteral("DPI_enable_check_0"), 0);
    EXPECT_EQ(mouse->Profile().GetDpiStages().at(0).StageActive, 0);
    EXPECT_FALSE(slider->isEnabled());
    EXPECT_TRUE(check->isEnabled());  // the way back stays open
    check->setChecked(true);
    Send(mouse.get(), notify::kSelectChanged, QStringLiteral("DPI_enable_check_0"), 1);
    EXPECT_EQ(mouse->Profile().GetDpiStages().at(0).StageActive, 1);
    EXPECT_TRUE(slider->isEnabled());

    // Enabling stage 3 on a one-stage profile adds no stage; the list stays at one.
    Send(mouse.get(), notify::kSelectChanged, QStringLiteral("DPI_enable_check_3"), 1);
    EXPECT_EQ(mouse->Profile().GetDpiStages().size(), 1u);
}

TEST_F(SystemDpiRoutes, DpiSelectTakesEverySliderAndTheActiveStage) {
    // Five sliders at positions 10 to 14, with only select check 0 checked at the start.
    for (int i = 0; i < 5; ++i) {
        auto* slider = Add<QSlider>(QStringLiteral("DPI_slider_%1").arg(i));
        slider->setRange(0, 100);
        slider->setValue(10 + i);
        Add<QCheckBox>(QStringLiteral("DPI_select_check_%1").arg(i))->setChecked(i == 0);
    }
    // Checked by hand as a user's click would do before the notification arrives.
    qobject_cast<QCheckBox*>(host->FindControl(QStringLiteral("DPI_select_check_2")))->setChecked(true);
    // Selecting stage 2 stores every slider's position and makes 2 the active stage. It also
    // clears the earlier select check.
    Send(mouse.get(), notify::kSelectChanged, QStringLiteral("DPI_select_check_2"), 1);

    const auto stages = StoredDpiStages();
    ASSERT_EQ(stages.size(), 5u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(stages[static_cast<size_t>(i)].StageDPIX, 10 + i);
    EXPECT_EQ(mouse->Profile().GetActiveDpiStage(), 2);
    EXPECT_FALSE(qobject_cast<QCheckBox*>(host->FindControl(QStringLiteral("DPI_select_check_0")))->isChecked());
}

TEST_F(SystemDpiRoutes, DpiColourComesFromThePickerOnlyWhenConfirmed) {
    KeepDpiStages(1);
    mouse->Profile().SetDpiStages({profiles::DpiStage{1, 0, 10, 10, 0x11, 0x22, 0x33}});
    // A result of 0 means the picker was closed without a choice. The picker is still opened with
    // the stage's colour as 0xRRGGBB, here 0x112233, and the stage keeps its red.
    host->pickerResult = 0;
    Send(mouse.get(), notify::kClick, QStringLiteral("DPI_color_option_0"));
    EXPECT_EQ(host->pickerInitial, std::vector<uint32_t>{0x112233u});
    EXPECT_EQ(mouse->Profile().GetDpiStages().at(0).StageColorR, 0x11);

    host->pickerResult = 1;
    host->pickedColour = 0xA0B0C0;
    // A confirmed colour for stage 2 on a one-stage profile grows the list to three. It also
    // splits 0xA0B0C0 into red 0xA0, green 0xB0 and blue 0xC0.
    Send(mouse.get(), notify::kClick, QStringLiteral("DPI_color_option_2"));
    const auto stages = StoredDpiStages();
    ASSERT_EQ(stages.size(), 3u);
    EXPECT_EQ(stages[2].StageColorR, 0xA0);
    EXPECT_EQ(stages[2].StageColorG, 0xB0);
    EXPECT_EQ(stages[2].StageColorB, 0xC0);
}

TEST_F(SystemDpiRoutes, ScrollPageAndLinesGoTogether) {
    auto* slider = Add<QSlider>(QStringLiteral("scroll_speed_slider"));
    slider->setRange(0, 20);
    slider->setValue(6);
    auto* page = Add<QCheckBox>(QStringLiteral("scrolls_page_check"));
    page->setChecked(true);
    // Page scrolling is stored together with the slider's current six lines.
    Send(mouse.get(), notify::kSelectChanged, QStringLiteral("scrolls_page_check"), 1);
    auto stages = mouse->Profile().GetMouseSystemStages();
    EXPECT_EQ(stages.ScrollPage, 1);
    EXPECT_EQ(stages.WheelScrollLines, 6);

    slider->setValue(9);
    // Moving the slider turns page scrolling off again and unchecks the box, so the two never
    // disagree.
    Send(mouse.get(), notify::kValueChanged, QStringLiteral("scroll_speed_slider"), 9);
    stages = mouse->Profile().GetMouseSystemStages();
    EXPECT_EQ(stages.ScrollPage, 0);
    EXPECT_EQ(stages.WheelScrollLines, 9);
    EXPECT_FALSE(page->isChecked());
}

TEST_F(SystemDpiRoutes, DefaultsAskFirst) {
    profiles::KeyboardSystemStages changed = keyboard->Profile().GetSystemStages();
    changed.RepeatDelay = 3;
    keyboard->Profile().SetSystemStages(changed);
    // 0 declines the question: it is asked once with message_text_22, and the changed delay stays.
    host->confirm = 0;
    Send(keyboard.get(), notify::kClick, QStringLiteral("default_btn"));
    EXPECT_EQ(host->asked, QStringList{QStringLiteral("message_text_22")});
    EXPECT_EQ(keyboard->Profile().GetSystemStages().RepeatDelay, 3);
}

// The option index rules themselves are the settings model's (its own tests).
TEST(SystemDpiLogic, RepeatDelayLabel) {
    // Each index adds 250ms to a base of 250ms: 0 gives 250ms, 3 gives 1000ms.
    EXPECT_EQ(RepeatDelayLabel(QStringLiteral("Delay "), 0), QStringLiteral("Delay 250ms"));
    EXPECT_EQ(RepeatDelayLabel(QStringLiteral("Delay "), 3), QStringLiteral("Delay 1000ms"));
}

TEST(SystemDpiLogic, DesktopSettingsProgramWhenOneIsInstalled) {
    const ProgramFinder gnome = [](const QString& name) {
        return name == QLatin1String("gnome-control-center") ? QStringLiteral("/usr/bin/gnome-control-center") : QString();
    };
    const ProgramFinder kde = [](const QString& name) {
        return name == QLatin1String("systemsettings") ? QStringLiteral("/usr/bin/systemsettings") : QString();
    };
    const ProgramFinder none = [](const QString&) { return QString(); };

    // Index 0 is the keyboard and 1 the mouse. Index 2 gives no command, and so does a desktop
    // with no settings program found.
    auto c = DesktopDeviceSettingsCommand(0, gnome);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->second, QStringList{QStringLiteral("keyboard")});
    c = DesktopDeviceSettingsCommand(1, kde);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->first, QStringLiteral("/usr/bin/systemsettings"));
    EXPECT_EQ(c->second, QStringList{QStringLiteral("kcm_mouse")});
    EXPECT_FALSE(DesktopDeviceSettingsCommand(2, gnome));
    EXPECT_FALSE(DesktopDeviceSettingsCommand(0, none));
}

TEST_F(SystemDpiRoutes, WindowDeviceSetStartsTheDesktopsSettings) {
    PageRouter own;
    std::vector<QStringList> started;
    SystemRouteServices fake;
    // This finder returns the bare name, so the launched program is "systemsettings" and not a
    // full path.
    fake.find = [](const QString& name) { return name == QLatin1String("systemsettings") ? name : QString(); };
    fake.launch = [&](const QString& program, const QStringList& args) {
        started.push_back(QStringList{program} + args);
        return true;
    };
    RegisterSystemDpiRoutes(own, fake);
    TNotifyUI msg;
    msg.sType = QLatin1String(notify::kClick);
    msg.senderName = QStringLiteral("windowdeviceset_1");
    // Index 1 starts the mouse settings. Index 5 starts nothing, so only one launch is recorded
    // and no notice is shown.
    own.Dispatch(msg, *host, nullptr, nullptr);
    msg.senderName = QStringLiteral("windowdeviceset_5");
    own.Dispatch(msg, *host, nullptr, nullptr);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0], (QStringList{QStringLiteral("systemsettings"), QStringLiteral("kcm_mouse")}));
    EXPECT_TRUE(host->notices.isEmpty());
}

// Without a settings program the user hears why nothing opens.
TEST_F(SystemDpiRoutes, WindowDeviceSetWithoutASettingsProgramSaysSo) {
    PageRouter own;
    SystemRouteServices none;
    none.find = [](const QString&) { return QString(); };
    none.launch = [](const QString&, const QStringList&) { return true; };
    RegisterSystemDpiRoutes(own, none);
    TNotifyUI msg;
    msg.sType = QLatin1String(notify::kClick);
    msg.senderName = QStringLiteral("windowdeviceset_0");
    own.Dispatch(msg, *host, nullptr, nullptr);
    // With no program found, the host shows notice message_text_31 instead of launching anything.
    EXPECT_EQ(host->notices, QStringList{QStringLiteral("message_text_31")});
}

}  // namespace
}  // namespace pinecrest::ui::test

namespace pinecrest::ui::test {
namespace {

// A window with no skin file, used only as the parent that CreateDevicePage needs.
class PlainWindow : public CWindowBase {
public:
    QString GetSkinFile() const override { return {}; }
    QString GetWindowClassName() const override { return QStringLiteral("PlainWindow"); }
};

// The device pages as built from their layouts show what the profile holds.
TEST_F(RoutesTest, SettingsPagesShowTheStoredProfile) {
    // Registered before any page is built from its layout.
    RegisterDeviceControls();
    PlainWindow window;

    profiles::KeyboardSystemStages k = keyboard->Profile().GetSystemStages();
    k.PollingRate = 2;
    k.RepeatDelay = 1;
    k.WinFlag = 1;
    k.Repeat = 4;
    // The stages are set before the page is built, so what the page shows can only come from the
    // profile. Repeat delay 1 must show a label ending in 500ms.
    keyboard->Profile().SetSystemStages(k);
    std::unique_ptr<CDevicePageUI> keyboardPage = CreateDevicePage(*keyboard, window);
    ASSERT_NE(keyboardPage, nullptr);
    ShowSystemSettings(keyboardPage.get(), *keyboard);
    // Records a failure and counts as unchecked when the control is missing or is not a button.
    auto button = [](CDevicePageUI& page, const char* name) {
        auto* b = qobject_cast<QAbstractButton*>(page.FindSubControl(QLatin1String(name)));
        EXPECT_NE(b, nullptr) << name;
        return b ? b->isChecked() : false;
    };
    EXPECT_TRUE(button(*keyboardPage, "polling_rate_option_2"));
    EXPECT_FALSE(button(*keyboardPage, "polling_rate_option_0"));
    EXPECT_TRUE(button(*keyboardPage, "repeat_delay_check_1"));
    EXPECT_TRUE(button(*keyboardPage, "winlockflag_option"));
    EXPECT_FALSE(button(*keyboardPage, "wflag_option"));
    EXPECT_TRUE(qobject_cast<QLabel*>(keyboardPage->FindSubControl(QStringLiteral("repeat_delay_time_label1")))
                    ->text()
                    .endsWith(QStringLiteral("500ms")));

    std::vector<profiles::DpiStage> stages = mouse->Profile().GetDpiStages();
    ASSERT_GE(stages.size(), 2u);
    // Stage 1 is set to position 7 and turned off, and stage 3 is made active. The page must show
    // slider 7 with that position's DPI, an unchecked and disabled stage 1, and select check 3
    // checked.
    stages[1].StageDPIX = 7;
    stages[1].StageActive = 0;
    mouse->Profile().SetDpiStages(stages);
    mouse->Profile().SetActiveDpiStage(3);
    std::unique_ptr<CDevicePageUI> mousePage = CreateDevicePage(*mouse, window);
    ASSERT_NE(mousePage, nullptr);
    ShowSystemSettings(mousePage.get(), *mouse);
    EXPECT_EQ(qobject_cast<QSlider*>(mousePage->FindSubControl(QStringLiteral("DPI_slider_1")))->value(), 7);
    EXPECT_EQ(qobject_cast<QLineEdit*>(mousePage->FindSubControl(QStringLiteral("DPI_edit_1")))->text(),
              QString::number(mouse->DpiFacts().DpiOfPosition(7)));
    EXPECT_FALSE(button(*mousePage, "DPI_enable_check_1"));
    EXPECT_FALSE(mousePage->FindSubControl(QStringLiteral("DPI_slider_1"))->isEnabled());
    EXPECT_TRUE(button(*mousePage, "DPI_select_check_3"));
    EXPECT_FALSE(button(*mousePage, "DPI_select_check_0"));
}

}  // namespace
}  // namespace pinecrest::ui::test
