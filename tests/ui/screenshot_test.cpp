// Renders the windows at both scales into <build>/screenshots so the look can
// be checked on a machine without a display, and checks that each window
// keeps its layout's proportions when scaled.
#include <QComboBox>
#include <QStackedWidget>
#include <QDir>
#include <QImage>
#include <QPixmap>

#include <QAbstractButton>
#include <QScrollArea>
#include <QScrollBar>

#include "fake_scanner.h"
#include "sim/sim_hid_bus.h"
#include "ui/device_list/device_list.h"
#include "ui/pages/device/view/device_page.h"
#include "ui/windows/color_select_wnd.h"
#include "ui/shell/main_wnd.h"
#include "ui/windows/msg_wnd.h"
#include "ui/windows/set_wnd.h"
#include "ui_test_support.h"

namespace pinecrest::ui::test {
namespace {

// Each window in turn gets rendered, at 96 and 144 dpi, into the screenshot folder, with checks on
// its size and dark caption. Save shows a window, lets the event loop settle it, compares its size
// with the expected size, grabs it to a PNG and samples one corner pixel. The expected sizes grow
// by dpi/96, so a 630x540 settings window must measure 945x810 at 144 dpi. The next two tests
// drive the real main window over a simulated HID bus: they click a device entry, then a tab or
// key button, and always let events run before reading the result. The layout checks read the
// function page's vertical scroll bar, and the key check reads the stacked widget that the
// function combo switches.
class ScreenshotTest : public UiTest {
protected:
    void Save(QWidget* window, const QString& name, QSize expected) {
        window->show();
        // The show is only queued, so layout and painting have to run before the size check and
        // the grab see the final state.
        ProcessEvents(50);
        EXPECT_EQ(window->size(), expected) << name.toStdString();
        const QImage image = window->grab().toImage();
        ASSERT_FALSE(image.isNull());
        // An expectation rather than an assertion, so a folder that cannot be written still lets
        // the corner check run.
        EXPECT_TRUE(image.save(QDir(ScreenshotDir()).filePath(name + QStringLiteral(".png"))));
        // The dark theme: the top-left corner (the caption) is dark.
        const QColor corner = image.pixelColor(2, 2);
        // QColor lightness runs from 0 to 255, so a limit of 60 accepts only a clearly dark
        // caption.
        EXPECT_LT(corner.lightness(), 60) << name.toStdString();
    }
};

TEST_F(ScreenshotTest, MainSettingsColourPickerAndMessageBoxAtBothScales) {
    // 96 dpi is the 1x scale and 144 dpi the 1.5x scale, and each expected size below is scaled by
    // dpi/96.
    for (int dpi : {96, 144}) {
        const QString suffix = QStringLiteral("_%1dpi").arg(dpi);
        // The shared scanner state is declared before main, so it is destroyed after main; every
        // FakeScanner that makeScanner builds refers to it by reference.
        FakeScanner::Shared scanner;
        MainWndOptions options;
        options.makeScanner = [&] { return std::make_unique<FakeScanner>(scanner); };
        // The main window gets only a monitor size and no dpi. The expected sizes, 1500x960 on
        // 1920x1080 and 1000x640 on 1366x768, show that it scales by 1.5 on the larger monitor.
        options.monitorSize = [dpi] { return dpi == 144 ? QSize(1920, 1080) : QSize(1366, 768); };
        // A no-op quit, so nothing the window does on closing ends the test process.
        options.quit = [](int) {};
        CMainWnd main(options);
        ASSERT_TRUE(main.Create());
        // Create returns before the window is on screen, so the test polls for visibility for up
        // to WaitFor's default of 3000 ms.
        ASSERT_TRUE(WaitFor([&] { return main.isVisible(); }));
        ProcessEvents(150);
        Save(&main, QStringLiteral("main_window") + suffix, dpi == 144 ? QSize(1500, 960) : QSize(1000, 640));

        CSetWnd* settings = main.OpenSettings(false);
        ASSERT_NE(settings, nullptr);
        ProcessEvents();
        // Two update rows, so the grab shows a filled list rather than an empty one.
        settings->SetUpdateRecords({{QStringLiteral("Pinecrest 104 Keyboard"), QStringLiteral("1.02"),
                                     QStringLiteral("1.05"), true, 1},
                                    {QStringLiteral("Pinecrest Mouse"), QStringLiteral("2.10"), QStringLiteral("2.10"),
                                     true, 0}});
        settings->SetUpdateStatus(1);
        Save(settings, QStringLiteral("settings_window") + suffix, QSize(630, 540) * dpi / 96);
        settings->Close(0);

        CColorSelectWnd picker(&main);
        ASSERT_TRUE(picker.Create());
        // The dpi is set after Create, and the expected size comes from BaseSize: a base of
        // 400x300 would have to become 600x450 at 144 dpi.
        picker.SetDpi(dpi);
        picker.SetColor(0x19C2D6);
        Save(&picker, QStringLiteral("colour_picker") + suffix, picker.BaseSize() * dpi / 96);

        CMsgWnd box(&main);
        ASSERT_TRUE(box.Create());
        box.Setup({}, QStringLiteral("message_text_0"), true, 1);
        box.SetDpi(dpi);
        Save(&box, QStringLiteral("message_box") + suffix, box.BaseSize() * dpi / 96);
        // Shutdown runs while box and picker still exist. At the closing brace they, main, options
        // and the scanner are destroyed in reverse order of declaration.
        main.Shutdown();
    }
}

}  // namespace
}  // namespace pinecrest::ui::test

namespace pinecrest::ui::test {
namespace {

// Every device page with each of its function tabs, in the real main window
// at both sizes: the function page's controls are all in view at the design
// size and at most one scroll away on the small screen. Screenshots for
// review: <build>/screenshots/page_<device>_<tab>_<w>x<h>.png
TEST_F(UiTest, EveryFunctionPageFitsTheMainWindowAtBothSizes) {
    // family picks the device entry to click, device names it in failure messages and file names,
    // and tab is the object name of the tab button.
    struct Tab {
        devices::Family family;
        const char* device;
        const char* tab;
    };
    // Eleven pages: three keyboard tabs, four mouse tabs, one mousepad tab and three headset tabs.
    const std::vector<Tab> tabs{{devices::Family::Keyboard, "keyboard", "system_Op_tab"},
                                {devices::Family::Keyboard, "keyboard", "deng_Op_tab"},
                                {devices::Family::Keyboard, "keyboard", "key_Op_tab"},
                                {devices::Family::Mouse, "mouse", "key_Op_tab"},
                                {devices::Family::Mouse, "mouse", "cursor_Op_tab"},
                                {devices::Family::Mouse, "mouse", "system_Op_tab"},
                                {devices::Family::Mouse, "mouse", "magic_Op_tab"},
                                {devices::Family::MousePad, "mousepad", "deng_Op_tab"},
                                {devices::Family::Headset, "headset", "deng_Op_tab"},
                                {devices::Family::Headset, "headset", "6533_voice_Op_tab"},
                                {devices::Family::Headset, "headset", "magic_Op_tab"}};
    for (const QSize monitor : {QSize(1920, 1080), QSize(1366, 768)}) {
        // A fresh bus for each monitor size, so each pass starts with four newly plugged devices
        // and no state from the pass before.
        auto bus = std::make_shared<sim::SimHidBus>();
        for (auto kind : {sim::SimDeviceKind::KeyboardWired, sim::SimDeviceKind::MouseWired,
                          sim::SimDeviceKind::MousePad, sim::SimDeviceKind::Headset})
            bus->Plug(kind);
        MainWndOptions options;
        options.hidBackend = bus;
        options.monitorSize = [monitor] { return monitor; };
        options.quit = [](int) {};
        CMainWnd main(options);
        ASSERT_TRUE(main.Create());
        // All four plugged devices must be listed. Detection may take longer than the default
        // wait, so the limit is 8000 ms.
        ASSERT_TRUE(WaitFor([&] { return main.isVisible() && main.DeviceList().ShownCount() == 4; }, 8000));
        ProcessEvents(800);  // the link checks read every device
        for (const Tab& t : tabs) {
            CDeviceList& list = main.DeviceList();
            // Every entry whose device has the wanted family is clicked, and entries without a
            // device are skipped. If two entries matched, the last click would decide the page.
            for (int i = 0; i < list.EntryCount(); ++i) {
                CDeviceOptionUI* entry = list.Entry(i);
                if (entry->GetDevice() && entry->GetDevice()->GetFamily() == t.family)
                    qobject_cast<QAbstractButton*>(entry->SelectOption())->click();
            }
            // The current page is the page of the entry clicked last.
            CDevicePageUI* page = list.CurrentPage();
            ASSERT_NE(page, nullptr) << t.device;
            // When no such tab button exists, nothing is clicked and the checks below run on
            // whatever tab the page already shows.
            if (auto* tab = qobject_cast<QAbstractButton*>(page->FindSubControl(QLatin1String(t.tab)))) tab->click();
            ProcessEvents(100);
            // The recoil page with a gun preset, so its step list and plot have something to show.
            if (t.family == devices::Family::Mouse && QLatin1String(t.tab) == QLatin1String("magic_Op_tab")) {
                auto* reset = qobject_cast<QAbstractButton*>(page->FindSubControl(QStringLiteral("shootdate_reset_btn")));
                ASSERT_NE(reset, nullptr);
                reset->click();
                ProcessEvents(100);
            }
            auto* scroll = qobject_cast<QScrollArea*>(page->FindSubControl(QStringLiteral("device_function_scroll")));
            ASSERT_NE(scroll, nullptr) << t.device;
            const QScrollBar* bar = scroll->verticalScrollBar();
            // Only the 1920x1080 pass reaches the 960-pixel design height. There a maximum of 0
            // means the page does not scroll at all.
            if (main.height() >= 960) {
                EXPECT_EQ(bar->maximum(), 0) << t.device << " " << t.tab << " scrolls at the design size";
            } else {
                // On the small screen the hidden part may be at most one page long. A page step of
                // 500 with a maximum of 480 passes, and a maximum of 600 fails.
                EXPECT_LE(bar->maximum(), bar->pageStep()) << t.device << " " << t.tab;
            }
            // This gives names such as page_mouse_cursor_Op_tab_1500x960: the two text arguments
            // fill %1 and %2, and the width and height fill %3 and %4.
            const QString name = QStringLiteral("page_%1_%2_%3x%4")
                                     .arg(QLatin1String(t.device), QLatin1String(t.tab))
                                     .arg(main.width())
                                     .arg(main.height());
            EXPECT_TRUE(main.grab().save(QDir(ScreenshotDir()).filePath(name + QStringLiteral(".png"))));
        }
        main.Shutdown();
    }
}

}  // namespace
}  // namespace pinecrest::ui::test

namespace pinecrest::ui::test {
namespace {

// The key page of the keyboard and the mouse with a key selected, in the real
// main window: the editor shows the key's assignment and every list is filled.
// Screenshots: <build>/screenshots/key_page_<device>.png
TEST_F(UiTest, KeyPageShowsTheSelectedKeysAssignment) {
    // Only a keyboard and a mouse are plugged in, so the wait below looks for two listed entries.
    auto bus = std::make_shared<sim::SimHidBus>();
    bus->Plug(sim::SimDeviceKind::KeyboardWired);
    bus->Plug(sim::SimDeviceKind::MouseWired);
    MainWndOptions options;
    options.hidBackend = bus;
    options.monitorSize = [] { return QSize(1920, 1080); };
    options.quit = [](int) {};
    CMainWnd main(options);
    ASSERT_TRUE(main.Create());
    ASSERT_TRUE(WaitFor([&] { return main.isVisible() && main.DeviceList().ShownCount() == 2; }, 8000));
    ProcessEvents(800);
    struct Shot {
        devices::Family family;
        const char* device;
        const char* key;
    };
    // Each key is looked up by the object name of its button on that device's key page.
    for (const Shot& s : {Shot{devices::Family::Keyboard, "keyboard", "key_30"},
                          Shot{devices::Family::Mouse, "mouse", "key_4"}}) {
        CDeviceList& list = main.DeviceList();
        for (int i = 0; i < list.EntryCount(); ++i) {
            CDeviceOptionUI* entry = list.Entry(i);
            if (entry->GetDevice() && entry->GetDevice()->GetFamily() == s.family)
                qobject_cast<QAbstractButton*>(entry->SelectOption())->click();
        }
        CDevicePageUI* page = list.CurrentPage();
        ASSERT_NE(page, nullptr) << s.device;
        auto* tab = qobject_cast<QAbstractButton*>(page->FindSubControl(QStringLiteral("key_Op_tab")));
        ASSERT_NE(tab, nullptr) << s.device;
        tab->click();
        ProcessEvents(100);
        auto* key = qobject_cast<QAbstractButton*>(page->FindSubControl(QLatin1String(s.key)));
        ASSERT_NE(key, nullptr) << s.device;
        key->click();
        ProcessEvents(200);
        // The key editor is looked for only after a key has been clicked, since the test expects
        // it to show for a selected key.
        QWidget* editor = page->FindSubControl(QStringLiteral("keyset_layout"));
        ASSERT_NE(editor, nullptr) << s.device;
        EXPECT_TRUE(editor->isVisible()) << s.device;
        auto* function = qobject_cast<QComboBox*>(page->FindSubControl(QStringLiteral("keyset_function_combo")));
        ASSERT_NE(function, nullptr);
        // The function list must hold exactly twelve entries for both devices.
        EXPECT_EQ(function->count(), 12);
        EXPECT_TRUE(main.grab().save(
            QDir(ScreenshotDir()).filePath(QStringLiteral("key_page_%1.png").arg(QLatin1String(s.device)))));
        // The keyboard-key tab (modifier options and the capture edit) on the
        // keyboard, the swing tab on the mouse.
        const int kind = s.family == devices::Family::Keyboard ? 6 : 2;
        // findData looks up the item whose data equals kind. If none has it, the result is -1 and
        // the combo is cleared, which the index check below then catches.
        function->setCurrentIndex(function->findData(kind));
        // setCurrentIndex emits currentIndexChanged but not activated, which Qt reserves for user
        // choices, so the test emits it to reach the page's handler.
        emit function->activated(function->currentIndex());
        ProcessEvents(200);
        auto* tabs = qobject_cast<QStackedWidget*>(page->FindSubControl(QStringLiteral("function_switch_tablayout")));
        ASSERT_NE(tabs, nullptr);
        // The stacked page index must equal the kind chosen in the combo, so the combo's data
        // doubles as the index into function_switch_tablayout.
        EXPECT_EQ(tabs->currentIndex(), kind) << s.device;
        EXPECT_TRUE(main.grab().save(QDir(ScreenshotDir()).filePath(
            QStringLiteral("key_page_%1_kind%2.png").arg(QLatin1String(s.device)).arg(kind))));
    }
    main.Shutdown();
}

}  // namespace
}  // namespace pinecrest::ui::test
