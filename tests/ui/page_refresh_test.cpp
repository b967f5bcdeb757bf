// The real main window with simulated devices whose profiles were stored
// before the start: every page shows the stored profile as soon as the device
// has opened, again after each change the device reports, after a reset and a
// colour pick; and no route ever stores a value the page was not given.
#include <QAbstractButton>
#include <QAbstractSlider>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTimer>

#include "core/devices/common/data_folders.h"
#include "core/devices/keyboard/keyboard_device.h"
#include "core/devices/mouse/mouse_device.h"
#include "core/profiles/mouse_profile_data.h"
#include "sim/sim_hid_bus.h"
#include "ui/windows/color_select_wnd.h"
#include "ui/shell/main_wnd.h"
#include "ui/windows/msg_wnd.h"
#include "ui/shell/window_messages.h"
#include "ui/kit/skin.h"
#include "ui/kit/window_base.h"
#include "ui/pages/device/view/device_page.h"
#include "ui_test_support.h"

namespace pinecrest::ui::test {
namespace {

using devices::CUlviraMouseDevice;
using sim::SimDeviceKind;

// The number of DPI stages written to the profile and read back from the sliders.
constexpr int kStageCount = 5;
// Not the template's stages, so a reset shows.
const std::vector<uint16_t> kStoredDpi{4, 9, 17, 33, 50};
// Stored values are chosen to differ from the factory ones, so a page that shows defaults fails
// the checks.
constexpr uint16_t kStoredMouseSpeed = 17;
constexpr uint16_t kStoredReportStage = 3;
constexpr uint16_t kStoredKeyboardPolling = 3;
constexpr uint16_t kStoredRepeatDelay = 3;

// Plugs a simulated keyboard and mouse and writes their profiles before any window exists; each
// test then calls Start to build the window over the same bus and folders.
class PageRefreshTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        bus_ = std::make_shared<sim::SimHidBus>();
        // The per-test user data folder comes first, so the profiles stored here are the ones the
        // window's devices later find.
        roots_ = devices::DataRoots{std::filesystem::path(QDir(UserDataDir()).filePath("devices").toStdU16String()),
                                    devices::ProgramFolder() / devices::kDefaultDataFolderName};
        keyboardId_ = bus_->Plug(SimDeviceKind::KeyboardWired);
        mouseId_ = bus_->Plug(SimDeviceKind::MouseWired);
        StoreProfiles();
    }
    // The window goes before the bus it reads its devices from.
    void TearDown() override {
        window_.reset();
        bus_.reset();
        UiTest::TearDown();
    }

    // Both the direct device objects below and the window share this bus and these data roots.
    devices::DeviceEnvironment Environment() const {
        devices::DeviceEnvironment env;
        env.backend = bus_;
        env.roots = roots_;
        return env;
    }

    // What an earlier run of the program left: both devices' profiles with
    // settings far from the factory ones, and stage 1 of the mouse switched off.
    void StoreProfiles() {
        // Opens the keyboard's command interface directly, without a window, so the settings reach
        // both the profile file and the simulated device.
        devices::CUlviraKeyboardDevice keyboard(Environment(), 7);
        ASSERT_TRUE(keyboard.OpenCommandInterface(bus_->CommandPath(keyboardId_), false));
        // OnOpened loads the profile before it is changed, so only these fields differ from what
        // the device had.
        keyboard.OnOpened();
        auto system = keyboard.Profile().GetSystemStages();
        system.PollingRate = kStoredKeyboardPolling;
        system.RepeatDelay = kStoredRepeatDelay;
        system.WinFlag = 1;
        keyboard.Profile().SetSystemStages(system);
        keyboard.SaveProfileData();
        // SaveProfileData writes the file; WriteSettings sends the settings to the simulated
        // keyboard.
        keyboard.WriteSettings(0, 0);
        // Threads are stopped and interfaces closed so this object no longer holds the device when
        // the window opens it.
        keyboard.StopAllThreads();
        keyboard.CloseInterfaces();

        CUlviraMouseDevice mouse(Environment(), 7);
        ASSERT_TRUE(mouse.OpenCommandInterface(bus_->CommandPath(mouseId_), false));
        mouse.OnOpened();
        // The list is sized to exactly kStageCount, whatever the template held.
        auto stages = mouse.Profile().GetDpiStages();
        stages.resize(kStageCount);
        for (int i = 0; i < kStageCount; ++i) {
            stages[static_cast<size_t>(i)].StageDPIX = kStoredDpi[static_cast<size_t>(i)];
            // Only stage 1 is switched off (StageActive 0); the other four stay on.
            stages[static_cast<size_t>(i)].StageActive = i == 1 ? 0 : 1;
        }
        mouse.Profile().SetDpiStages(stages);
        auto mouseSystem = mouse.Profile().GetMouseSystemStages();
        mouseSystem.MouseSpeed = kStoredMouseSpeed;
        mouseSystem.ReportStage = kStoredReportStage;
        mouse.Profile().SetMouseSystemStages(mouseSystem);
        mouse.SaveProfileData();
        mouse.WriteSettings(0, 0, 1, 1920, 1080);
        mouse.StopAllThreads();
        mouse.CloseInterfaces();
    }

    // The window uses the same bus and data roots, so its devices open the profiles StoreProfiles
    // left.
    void Start() {
        MainWndOptions options;
        options.hidBackend = bus_;
        options.dataRoots = roots_;
        options.monitorSize = [] { return QSize(1366, 768); };
        options.quit = [](int) {};
        window_ = std::make_unique<CMainWnd>(options);
        ASSERT_TRUE(window_->Create());
        ASSERT_TRUE(WaitFor([&] { return window_->isVisible(); }, 5000));
        // Both devices read their profiles as they open, page or no page.
        ASSERT_TRUE(WaitFor([&] { return ReadOut(); }, 5000));
        // A page is built when its device is first chosen, and shows what was read before.
        for (devices::Family family : {devices::Family::Mouse, devices::Family::Keyboard}) {
            // Choosing each device in turn builds its page, and the wait needs that page to report
            // that it shows the profile.
            MakeCurrent(family);
            ASSERT_TRUE(WaitFor([&] { return Page(family) && Page(family)->ShowsProfile(); }, 5000));
        }
    }
    // True only when both devices are present, neither is busy, and their in-memory profiles hold
    // the stored keyboard polling rate and mouse speed.
    bool ReadOut() {
        auto* keyboard = dynamic_cast<devices::CUlviraKeyboardDevice*>(DeviceOf(devices::Family::Keyboard));
        CUlviraMouseDevice* mouse = Mouse();
        return keyboard && mouse && !List().DeviceBusy(keyboard) && !List().DeviceBusy(mouse) &&
               keyboard->Profile().GetSystemStages().PollingRate == kStoredKeyboardPolling &&
               mouse->Profile().GetMouseSystemStages().MouseSpeed == kStoredMouseSpeed;
    }

    CDeviceList& List() { return window_->DeviceList(); }
    // Returns the first entry's device of the given family, or nullptr when none has appeared yet.
    devices::CUlviraUSBDevice* DeviceOf(devices::Family family) {
        for (int i = 0; i < List().EntryCount(); ++i) {
            if (auto* d = List().Entry(i)->GetDevice(); d && d->GetFamily() == family) return d;
        }
        return nullptr;
    }
    CUlviraMouseDevice* Mouse() { return dynamic_cast<CUlviraMouseDevice*>(DeviceOf(devices::Family::Mouse)); }
    CDevicePageUI* Page(devices::Family family) { return List().PageOf(DeviceOf(family)); }
    template <class T>
    T* On(devices::Family family, const QString& name) {
        CDevicePageUI* page = Page(family);
        return page ? qobject_cast<T*>(CWindowBase::FindSubControlByName(page, name)) : nullptr;
    }
    // Clicks the select option of every entry of the family. The assertion holds only if the first
    // matching device becomes the current one.
    void MakeCurrent(devices::Family family) {
        for (int i = 0; i < List().EntryCount(); ++i) {
            CDeviceOptionUI* entry = List().Entry(i);
            if (entry->GetDevice() && entry->GetDevice()->GetFamily() == family)
                qobject_cast<QAbstractButton*>(entry->SelectOption())->click();
        }
        ASSERT_EQ(List().CurrentDevice(), DeviceOf(family));
    }
    // The stages as the mouse's profile file holds them.
    std::vector<profiles::DpiStage> StoredStages() {
        profiles::CMouseProfiledata stored;
        const auto path = Mouse()->Profiles().GetProfileFilePath(Mouse()->Profiles().GetCurSelIndex());
        stored.SetProfilePath(path);
        stored.LoadProfile(path);
        return stored.GetDpiStages();
    }
    // Reads the sliders DPI_slider_0 to DPI_slider_4 of the mouse page, in stage order.
    std::vector<int> ShownDpiPositions() {
        std::vector<int> shown;
        for (int i = 0; i < kStageCount; ++i)
            shown.push_back(On<QAbstractSlider>(devices::Family::Mouse, QStringLiteral("DPI_slider_%1").arg(i))->value());
        return shown;
    }
    static std::vector<int> Positions(const std::vector<profiles::DpiStage>& stages) {
        std::vector<int> out;
        for (const auto& s : stages) out.push_back(s.StageDPIX);
        return out;
    }
    // Answers the next modal window of type W (a confirmation, the colour
    // picker) once it is open.
    template <class W>
    void AnswerNext(int result, std::function<void(W&)> before = {}) {
        auto* timer = new QTimer(window_.get());
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, timer, [timer, result, before] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* modal = qobject_cast<W*>(w);
                if (!modal || !modal->isVisible()) continue;
                if (before) before(*modal);
                modal->Close(result);
                timer->stop();
                timer->deleteLater();
                return;
            }
        });
        timer->start();
    }

    std::shared_ptr<sim::SimHidBus> bus_;
    devices::DataRoots roots_;
    sim::SimDeviceId keyboardId_ = sim::kNoSimDevice;
    sim::SimDeviceId mouseId_ = sim::kNoSimDevice;
    std::unique_ptr<CMainWnd> window_;
};

TEST_F(PageRefreshTest, EveryPageShowsTheStoredProfileRightAfterStart) {
    Start();
    // The stored stage values as ints, for comparison with the slider values.
    const std::vector<int> stored(kStoredDpi.begin(), kStoredDpi.end());
    EXPECT_EQ(ShownDpiPositions(), stored);
    struct Check {
        devices::Family family;
        const char* control;
        bool checked;
    };
    // Stage 1 is unticked as stored, report stage 3 and keyboard polling 3 select option 3, repeat
    // delay 3 ticks check 3, and WinFlag 1 ticks the Windows-lock option.
    for (const Check& c : {Check{devices::Family::Mouse, "DPI_enable_check_0", true},
                           Check{devices::Family::Mouse, "DPI_enable_check_1", false},
                           Check{devices::Family::Mouse, "polling_rate_option_3", true},
                           Check{devices::Family::Mouse, "polling_rate_option_0", false},
                           Check{devices::Family::Keyboard, "polling_rate_option_3", true},
                           Check{devices::Family::Keyboard, "repeat_delay_check_3", true},
                           Check{devices::Family::Keyboard, "winlockflag_option", true}}) {
        auto* button = On<QAbstractButton>(c.family, QLatin1String(c.control));
        ASSERT_NE(button, nullptr) << c.control;
        EXPECT_EQ(button->isChecked(), c.checked) << static_cast<int>(c.family) << " " << c.control;
    }
    EXPECT_EQ(On<QAbstractSlider>(devices::Family::Mouse, QStringLiteral("pointer_speed_slider"))->value(),
              kStoredMouseSpeed);
    // The sliders end where the mouse's sensor ends, not at the layout's 127.
    const int maximum = Mouse()->DpiFacts().SliderMaximum();
    ASSERT_GT(maximum, 0);
    EXPECT_EQ(On<QAbstractSlider>(devices::Family::Mouse, QStringLiteral("DPI_slider_0"))->maximum(), maximum);
}

TEST_F(PageRefreshTest, TickingAndActivatingAStageKeepsTheOtherStages) {
    Start();
    MakeCurrent(devices::Family::Mouse);
    // Stage 1 is first ticked and then made the active stage.
    On<QAbstractButton>(devices::Family::Mouse, QStringLiteral("DPI_enable_check_1"))->click();
    On<QAbstractButton>(devices::Family::Mouse, QStringLiteral("DPI_select_check_1"))->click();
    // The profile is stored by the mouse's worker; on a busy machine that may
    // take longer than one pass of the event loop.
    std::vector<profiles::DpiStage> stages;
    // The wait's result is not asserted here; the checks below report what was last read from the
    // file.
    WaitFor([&] {
        ProcessEvents();
        stages = StoredStages();
        return stages.size() > 1 && stages[1].StageActive == 1;
    });
    const std::vector<int> stored(kStoredDpi.begin(), kStoredDpi.end());
    // The ticked stage's click must not reset the other stages' stored DPI values.
    EXPECT_EQ(Positions(stages), stored);
    ASSERT_GT(stages.size(), 1u);
    EXPECT_EQ(stages[1].StageActive, 1);
    EXPECT_EQ(Mouse()->Profile().GetActiveDpiStage(), 1);
}

TEST_F(PageRefreshTest, APageThatDoesNotShowTheProfileIsNeverStored) {
    Start();
    MakeCurrent(devices::Family::Mouse);
    CDevicePageUI* page = Page(devices::Family::Mouse);
    const int active = Mouse()->Profile().GetActiveDpiStage();
    // Stage 2 must not already be active, or the click below could not show a change.
    ASSERT_NE(active, 2);
    page->SetShowsProfile(false);  // as between the page's creation and the device's read-out
    On<QAbstractSlider>(devices::Family::Mouse, QStringLiteral("pointer_speed_slider"))->setValue(6);
    On<QAbstractButton>(devices::Family::Mouse, QStringLiteral("DPI_select_check_2"))->click();
    ProcessEvents();
    // Neither the speed slider nor the stage click may reach the profile while the page does not
    // show it.
    EXPECT_EQ(Mouse()->Profile().GetMouseSystemStages().MouseSpeed, kStoredMouseSpeed);
    EXPECT_EQ(Mouse()->Profile().GetActiveDpiStage(), active);
}

TEST_F(PageRefreshTest, ResetAndColourPickShowTheNewValues) {
    Start();
    MakeCurrent(devices::Family::Mouse);

    // The picker is answered with 1 after SetColor(0x123456), whose bytes 0x12, 0x34 and 0x56
    // appear in the style sheet as rgb(18, 52, 86).
    AnswerNext<CColorSelectWnd>(1, [](CColorSelectWnd& picker) { picker.SetColor(0x123456); });
    On<QAbstractButton>(devices::Family::Mouse, QStringLiteral("DPI_color_option_2"))->click();
    ProcessEvents();
    EXPECT_TRUE(On<QWidget>(devices::Family::Mouse, QStringLiteral("DPI_color_option_2"))
                    ->styleSheet()
                    .contains(QStringLiteral("rgb(18, 52, 86)")));

    // The reset's confirmation box is answered with 1.
    AnswerNext<CMsgWnd>(1);
    On<QAbstractButton>(devices::Family::Mouse, QStringLiteral("device_reset_btn"))->click();
    ProcessEvents();
    const auto factory = Positions(Mouse()->Profile().GetDpiStages());
    // Unless the factory stages differ from the stored ones, the slider check below could not tell
    // a refresh from no change.
    ASSERT_NE(factory, std::vector<int>(kStoredDpi.begin(), kStoredDpi.end())) << "the reset changed nothing";
    // Only the first kStageCount factory stages are compared, because the page shows that many
    // sliders.
    EXPECT_EQ(ShownDpiPositions(), std::vector<int>(factory.begin(), factory.begin() + kStageCount));
    EXPECT_NE(On<QAbstractSlider>(devices::Family::Mouse, QStringLiteral("pointer_speed_slider"))->value(),
              kStoredMouseSpeed);
}

TEST_F(PageRefreshTest, TheMousesDpiButtonShowsOnTheDpiPage) {
    Start();
    CUlviraMouseDevice* mouse = Mouse();
    // The injected notification is only read once the mouse's notification channel is open.
    ASSERT_TRUE(WaitFor([&] { return mouse->IsNotificationOpen(devices::kNotificationCabled); }));
    auto* third = On<QAbstractButton>(devices::Family::Mouse, QStringLiteral("DPI_select_check_3"));
    ASSERT_FALSE(third->isChecked());
    ASSERT_TRUE(bus_->InjectNotification(mouseId_, 0x1130));  // profile 0, DPI stage 3
    // The page's check follows the device's report without any click on the page.
    EXPECT_TRUE(WaitFor([&] { return third->isChecked(); }));
    EXPECT_EQ(mouse->Profile().GetActiveDpiStage(), 3);
}

}  // namespace
}  // namespace pinecrest::ui::test
