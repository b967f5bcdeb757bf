// The main window driven through its controls, its tray menu and its messages.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QSystemTrayIcon>

#include "fake_scanner.h"
#include "ui/shell/dpi_fitting.h"
#include "ui/shell/main_wnd.h"
#include "ui/shell/window_messages.h"
#include "ui/kit/product.h"
#include "ui_test_support.h"

namespace pinecrest::ui::test {
namespace {

// Builds real main windows over a fake scanner. The quit callback only records its codes, so a
// test can check whether the application asked to exit, and with which code, without leaving the
// test process.
class MainWndTest : public UiTest {
protected:
    // The scan options come from the shared fake scanner and the given monitor size. Create is
    // checked with EXPECT rather than ASSERT, so a failed create is reported but still hands back
    // the window.
    std::unique_ptr<CMainWnd> MakeWindow(QSize monitor = {1366, 768}) {
        MainWndOptions options = FakeScanOptions(scanner_, monitor);
        options.quit = [this](int code) { quitCodes_.push_back(code); };
        auto window = std::make_unique<CMainWnd>(options);
        EXPECT_TRUE(window->Create());
        return window;
    }
    // Created hidden; the first finished scan brings it forward.
    std::unique_ptr<CMainWnd> ShownWindow(QSize monitor = {1366, 768}) {
        // Waits only for visibility; tests that need a hidden window use MakeWindow directly.
        auto window = MakeWindow(monitor);
        EXPECT_TRUE(WaitFor([&] { return window->isVisible(); }));
        ProcessEvents(150);  // the first fit to the monitor
        return window;
    }
    // Shared with the fake scan; tests set finishFirstScan before creating a window and read
    // arrivalsHandled and stopped afterwards.
    FakeScanner::Shared scanner_;
    std::vector<int> quitCodes_;
};

TEST(DpiFittingTest, MonitorsLargerThan1500By960GetTheLargerScale) {
    struct Case {
        QSize monitor;
        int scale;
    };
    // Both sides must exceed the threshold. 1501x961 gets 144, 1500x960 stays at 96 because equal
    // is not larger, and 2560x900 stays at 96 because its height is too small.
    for (const Case& c : {Case{{1920, 1080}, 144}, Case{{1366, 768}, 96}, Case{{1500, 960}, 96},
                          Case{{1501, 961}, 144}, Case{{2560, 900}, 96}}) {
        EXPECT_EQ(ChooseMainWindowScale(c.monitor), c.scale) << c.monitor.width() << "x" << c.monitor.height();
    }
}

TEST_F(MainWndTest, StaysHiddenUntilTheFirstScanEndsThenShowsTheNoDeviceNotice) {
    // With the first scan left unfinished its end message is never sent, so only the message
    // posted below can show the window.
    scanner_.finishFirstScan = false;
    auto window = MakeWindow();
    // Waiting for the one arrival and then 200 ms more gives the window time to appear on its own
    // if it wrongly would.
    ASSERT_TRUE(WaitFor([&] { return scanner_.arrivalsHandled.load() == 1; }));
    ProcessEvents(200);
    EXPECT_FALSE(window->isVisible());
    window->PostMessage(UwmInstanceMsg(), 0, 0);  // what the end of the first scan sends
    ASSERT_TRUE(WaitFor([&] { return window->isVisible(); }));
    // isVisibleTo asks about the notice relative to the window itself, not the desktop.
    EXPECT_TRUE(window->FindControl(QStringLiteral("No_device_Link"))->isVisibleTo(window.get()));
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8(kProductName));
}

TEST_F(MainWndTest, WindowSizeFollowsTheMonitor) {
    struct Case {
        QSize monitor;
        QSize window;
    };
    // A 1920x1080 monitor gives the large 1500x960 window; a 1366x768 monitor gives 1000x640.
    for (const Case& c : {Case{{1920, 1080}, {1500, 960}}, Case{{1366, 768}, {1000, 640}}}) {
        // Each case builds its own window; the previous one is destroyed at the end of its
        // iteration.
        auto window = ShownWindow(c.monitor);
        EXPECT_EQ(window->size(), c.window) << c.monitor.width();
        EXPECT_EQ(window->Scale(), ChooseMainWindowScale(c.monitor));
    }
}

TEST_F(MainWndTest, CloseButtonHidesToTheTrayAndOnlyExitQuits) {
    auto window = ShownWindow();
    ASSERT_NE(window->TrayIcon(), nullptr);
    EXPECT_EQ(window->TrayIcon()->toolTip(), QString::fromUtf8(kProductName));

    Click(window->FindControl(QStringLiteral("closebtn")));
    EXPECT_FALSE(window->isVisible());
    window->close();  // a system close request hides as well
    ProcessEvents();
    // Neither the button nor the close request reached the quit callback or stopped the scanner.
    EXPECT_TRUE(quitCodes_.empty());
    EXPECT_FALSE(scanner_.stopped.load());

    QMenu* menu = window->TrayMenu();
    ASSERT_NE(menu, nullptr);
    QStringList names;
    for (QAction* action : menu->actions()) names << action->objectName();
    EXPECT_TRUE(names.contains(QStringLiteral("exit")));
    // The exit action is found by object name, so the test does not rely on the menu's order.
    for (QAction* action : menu->actions()) {
        if (action->objectName() == QStringLiteral("exit")) action->trigger();
    }
    // Exit asks to quit exactly once, with code 0, and stops the scanner.
    EXPECT_EQ(quitCodes_, std::vector<int>{0});
    EXPECT_TRUE(scanner_.stopped.load());
}

TEST_F(MainWndTest, SecondInstanceMessageRestoresAMinimisedWindow) {
    auto window = ShownWindow();
    window->showMinimized();
    ProcessEvents();
    // The checks follow the send with no pass of the event loop, so the restore must happen while
    // the message is handled.
    window->SendMessage(UwmInstanceMsg(), 0, 1);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isMinimized());
}

TEST_F(MainWndTest, SettingsWindowOpensOnceWhicheverWayItIsAskedFor) {
    auto window = ShownWindow();
    Click(window->FindControl(QStringLiteral("setbtn")));
    CSetWnd* first = window->SettingsWindow();
    ASSERT_NE(first, nullptr);
    // The same window is asked for three ways: the button, the message and the tray menu's action.
    window->SendMessage(wm::kOpenSettings);
    for (QAction* action : window->TrayMenu()->actions()) {
        if (action->objectName() == QStringLiteral("setwnd_menu")) action->trigger();
    }
    EXPECT_EQ(window->SettingsWindow(), first);
    // Counting the children shows no second settings window was built and then hidden.
    EXPECT_EQ(window->findChildren<CSetWnd*>().size(), 1);

    // Alt+F4 closes the settings window, not the application.
    first->close();
    // Closing clears the main window's pointer; OpenSettings(false) must then be able to build a
    // new window.
    EXPECT_EQ(window->SettingsWindow(), nullptr);
    EXPECT_TRUE(quitCodes_.empty());
    EXPECT_NE(window->OpenSettings(false), nullptr);
}

TEST_F(MainWndTest, DeviceMessagesAreDroppedWhileSuspended) {
    auto window = ShownWindow();
    // While the power state reads as asleep, the open-settings message is dropped and no window
    // appears.
    SetPowerAwake(false);
    window->SendMessage(wm::kOpenSettings);
    EXPECT_EQ(window->SettingsWindow(), nullptr);
    SetPowerAwake(true);
    window->SendMessage(wm::kOpenSettings);
    EXPECT_NE(window->SettingsWindow(), nullptr);
}

TEST_F(MainWndTest, SkinChoiceChangesTheBackgroundAndIsRemembered) {
    auto window = ShownWindow();
    Click(window->FindControl(QStringLiteral("skinbtn")));
    auto frames = window->findChildren<CSkinFrame*>();
    // The skin button builds exactly one frame.
    ASSERT_EQ(frames.size(), 1);
    QWidget* choice = frames[0]->FindControl(QStringLiteral("skin_image_btn"));
    ASSERT_NE(choice, nullptr);
    // The frame is shown explicitly so the click lands on a visible control.
    frames[0]->show();
    ProcessEvents();
    Click(choice);
    // The choice's "bkimage" property is both what the root's style sheet takes and what is stored
    // for the next start.
    EXPECT_TRUE(window->Root()->styleSheet().contains(choice->property("bkimage").toString()));
    EXPECT_EQ(ReadSkinImageChoice(), choice->property("bkimage").toString());
}

}  // namespace
}  // namespace pinecrest::ui::test
