// What the user sees and hears back, in the real main window: the selection
// stands out, the device list has its names and icons in the active language,
// light text never sits on a light background, key legends read on any light
// colour and fit their keys, texts keep their values after a language change,
// and controls that cannot do their job say so instead of doing nothing.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFontMetricsF>
#include <QLabel>
#include <QListView>
#include <QRadioButton>
#include <QTextEdit>
#include <QTreeView>

#include "core/devices/common/data_folders.h"
#include "fake_scanner.h"
#include "sim/sim_hid_bus.h"
#include "ui/shell/language.h"
#include "ui/shell/main_wnd.h"
#include "ui/pages/profile/routes/routes_profile.h"
#include "ui/windows/set_wnd.h"
#include "ui/windows/skin_frame.h"
#include "ui/controls/device_key_button.h"
#include "ui/kit/skin.h"
#include "ui/kit/window_base.h"
#include "ui/pages/device/view/device_page.h"
#include "ui_test_support.h"

namespace pinecrest::ui::test {
namespace {

// The theme's light text colour; every contrast check below measures a background against it.
const QColor kThemeText(0xe4, 0xe7, 0xee);

// Position of the installed language whose file matches, or -1 when none does.
int IndexOfLanguageFile(const char* file) {
    const auto languages = ReadInstalledLanguageList();
    for (size_t i = 0; i < languages.size(); ++i) {
        if (languages[i].file == QLatin1String(file)) return static_cast<int>(i);
    }
    return -1;
}

class LookTest : public UiTest {
protected:
    void TearDown() override {
        // The window goes before the bus, since StartWithKeyboard hands the bus to the window as
        // its HID backend.
        window_.reset();
        bus_.reset();
        UiTest::TearDown();
    }
    // The window with no device (the start-up entries exist all the same).
    void StartEmpty() {
        // No simulated bus here; the fake scanner supplies the window's options, and the extra 150
        // ms of events lets the start-up entries settle.
        MainWndOptions options = FakeScanOptions(scanner_);
        window_ = std::make_unique<CMainWnd>(options);
        ASSERT_TRUE(window_->Create());
        ASSERT_TRUE(WaitFor([&] { return window_->isVisible(); }));
        ProcessEvents(150);
    }
    // The window with a simulated keyboard whose page shows its profile.
    void StartWithKeyboard() {
        bus_ = std::make_shared<sim::SimHidBus>();
        // The keyboard is plugged before the window exists, so it is present at start-up.
        bus_->Plug(sim::SimDeviceKind::KeyboardWired);
        MainWndOptions options;
        options.hidBackend = bus_;
        options.dataRoots = devices::DataRoots{std::filesystem::path(QDir(UserDataDir()).filePath("d").toStdU16String()),
                                               devices::ProgramFolder() / devices::kDefaultDataFolderName};
        // A fixed 1366×768 monitor keeps the layout independent of the machine's screen, and quit
        // requests are ignored.
        options.monitorSize = [] { return QSize(1366, 768); };
        options.quit = [](int) {};
        window_ = std::make_unique<CMainWnd>(options);
        ASSERT_TRUE(window_->Create());
        // Waits up to 5000 ms for the keyboard's page to become current and show its profile.
        ASSERT_TRUE(WaitFor([&] {
            CDevicePageUI* page = window_->DeviceList().CurrentPage();
            return window_->isVisible() && page && page->ShowsProfile();
        }, 5000));
        ProcessEvents(50);
    }
    template <class T>
    T* OnPage(const QString& name) {
        CDevicePageUI* page = window_->DeviceList().CurrentPage();
        // nullptr when there is no current page, or when no control of that name and type exists.
        return page ? qobject_cast<T*>(page->FindSubControl(name)) : nullptr;
    }
    // Grabs the widget's rendering, so the colour is what was painted, style sheet included.
    static QColor PixelAt(QWidget* widget, QPoint at) { return widget->grab().toImage().pixelColor(at); }
    static int Distance(const QColor& a, const QColor& b) {
        // Sum of the absolute channel differences, from 0 to 765; black against white gives 765.
        // The thresholds of 120 and 150 below use this scale.
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
    }

    FakeScanner::Shared scanner_;
    std::shared_ptr<sim::SimHidBus> bus_;
    std::unique_ptr<CMainWnd> window_;
};

// ---- Selection, names and icons --------------------------------------------------

TEST_F(LookTest, EntriesAreNamedInTheActiveLanguageFromTheStartAndHaveTheirIcons) {
    const int chinese = IndexOfLanguageFile("lan_cn.xml");
    ASSERT_GE(chinese, 0);
    // Chinese is stored before the window starts, so the entries must carry Chinese names from the
    // first paint on.
    ASSERT_TRUE(StoreLanguageId(ReadInstalledLanguageList()[static_cast<size_t>(chinese)].id));
    StartEmpty();
    CDeviceList& list = window_->DeviceList();
    ASSERT_GT(list.EntryCount(), 0);
    for (int i = 0; i < list.EntryCount(); ++i) {
        CDeviceOptionUI* entry = list.Entry(i);
        CDeviceOptionUI::KindLook look;
        ASSERT_TRUE(CDeviceOptionUI::LookOfKind(entry->Kind(), entry->SubKind(), look));
        EXPECT_EQ(entry->NameText(), Skin::Instance().Text(look.nameTextId)) << i;
        // A name starting with an ASCII letter is taken as untranslated.
        EXPECT_FALSE(entry->NameText().front().isLetter() && entry->NameText().front().unicode() < 128)
            << "not Chinese: " << entry->NameText().toStdString();
        // All four image paths of each entry must resolve in the skin index.
        for (int k = 0; k < 4; ++k)
            EXPECT_FALSE(Skin::Instance().Index().Resolve(entry->ImagePath(k)).isEmpty()) << entry->ImagePath(k).toStdString();
    }
}

TEST_F(LookTest, TheSelectedDeviceTheOpenTabAndTheChosenOptionStandOut) {
    StartWithKeyboard();
    // The device entry and the function tab: checked and unchecked look apart.
    CDeviceOptionUI* entry = window_->DeviceList().Entry(window_->DeviceList().SelectedPosition());
    ASSERT_NE(entry, nullptr);
    auto* select = qobject_cast<QAbstractButton*>(entry->SelectOption());
    ASSERT_TRUE(select->isChecked());
    const QPoint edge(4, select->height() / 2);
    const QColor selected = PixelAt(select, edge);
    // Deselected only to sample the other look, then selected again so the rest of the test sees
    // the original state.
    entry->SetDeviceSelected(false);
    EXPECT_GT(Distance(selected, PixelAt(select, edge)), 120);
    entry->SetDeviceSelected(true);

    auto* open = OnPage<QAbstractButton>(QStringLiteral("deng_Op_tab"));
    auto* closed = OnPage<QAbstractButton>(QStringLiteral("key_Op_tab"));
    ASSERT_TRUE(open && closed);
    open->click();
    ASSERT_TRUE(open->isChecked());
    ASSERT_FALSE(closed->isChecked());
    EXPECT_GT(Distance(PixelAt(open, QPoint(8, open->height() / 2)), PixelAt(closed, QPoint(8, closed->height() / 2))),
              120);

    // A radio button's indicator: its centre changes clearly with the choice.
    auto* on = OnPage<QRadioButton>(QStringLiteral("polling_rate_option_0"));
    auto* off = OnPage<QRadioButton>(QStringLiteral("polling_rate_option_1"));
    ASSERT_TRUE(on && off && on->isChecked() && !off->isChecked());
    const QPoint centre(on->height() / 2, on->height() / 2);
    // Both samples are taken at the same offset at the left of each button, where the indicator is
    // drawn.
    EXPECT_GT(Distance(PixelAt(on, centre), PixelAt(off, centre)), 150);
}

// ---- Readability -------------------------------------------------------------------

TEST_F(LookTest, FileDialogsAndTheRepeatTestBoxCarryTheThemesDarkBackground) {
    StartWithKeyboard();
    auto* box = OnPage<QTextEdit>(QStringLiteral("repeat_input_richedit"));
    ASSERT_NE(box, nullptr);
    // The box's background must reach a contrast ratio of at least 4.5 against the theme's text
    // colour.
    EXPECT_GE(CDeviceKeyButtonUI::Contrast(PixelAt(box->viewport(), QPoint(5, 5)), kThemeText), 4.5);

    // The profile dialogs are Qt's own, children of the main window.
    QFileDialog dialog(window_.get(), QString(), QDir::homePath());
    // The non-native dialog is a Qt widget, so it takes the application's styling and can be
    // grabbed.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.show();
    ProcessEvents(50);
    for (QAbstractItemView* view : dialog.findChildren<QAbstractItemView*>()) {
        if (!view->isVisible()) continue;
        // Samples 3 px in from the bottom-left corner of each visible view's viewport.
        EXPECT_GE(CDeviceKeyButtonUI::Contrast(PixelAt(view->viewport(), QPoint(3, view->viewport()->height() - 3)),
                                               kThemeText),
                  4.5)
            << view->metaObject()->className();
    }
    EXPECT_GE(CDeviceKeyButtonUI::Contrast(PixelAt(&dialog, QPoint(2, 2)), kThemeText), 4.5);
    dialog.hide();
}

TEST(ProfileDialogFolderTest, StartsAtHomeThenWhereTheLastFileWasChosen) {
    EXPECT_EQ(ProfileDialogFolder(), QDir::homePath());
    const QString folder = QDir::tempPath();
    RememberProfileDialogFolder(QDir(folder).filePath(QStringLiteral("mine.json")));
    // Compared as QDir so that differences in path spelling do not matter.
    EXPECT_EQ(QDir(ProfileDialogFolder()), QDir(folder));
}

TEST(KeyLegendTest, LegendsReadOnEveryLightColour) {
    const QColor face(0x20, 0x23, 0x2b);
    // Black stands for an unlit key. Each light gets its own cap face and ink, and the pair must
    // reach a ratio of 4.5.
    for (const QColor& light : {QColor(255, 0, 0), QColor(0, 0, 255), QColor(0, 255, 0), QColor(255, 255, 0),
                                QColor(255, 255, 255), QColor(160, 0, 255), QColor(255, 120, 0), QColor(0, 0, 0)}) {
        const QColor cap = CDeviceKeyButtonUI::CapFace(face, light);
        const QColor ink = CDeviceKeyButtonUI::LegendInk(cap, light, true);
        EXPECT_GE(CDeviceKeyButtonUI::Contrast(ink, cap), 4.5) << light.name().toStdString();
    }
}

TEST_F(LookTest, EveryKeyLegendFitsItsKeyOnOneLine) {
    StartWithKeyboard();
    CDevicePageUI* page = window_->DeviceList().CurrentPage();
    int checked = 0;
    for (int n = 0; n < page->BoundKeyCount(); ++n) {
        CDeviceKeyButtonUI* key = page->KeyButton(n);
        // Missing or hidden keys are skipped.
        if (!key || key->isHidden()) continue;
        const QString legend = key->property("legend").toString();
        const QRectF area = CDeviceKeyButtonUI::LegendArea(QRectF(key->rect()));
        // The font LegendFont picks must make the legend's one-line width fit the area.
        const QFont font = CDeviceKeyButtonUI::LegendFont(key->font(), legend, area);
        EXPECT_LE(QFontMetricsF(font).horizontalAdvance(legend), area.width()) << legend.toStdString();
        ++checked;
    }
    // More than 100 keys are required so that an empty or unbound layout cannot pass.
    EXPECT_GT(checked, 100);
}

TEST_F(LookTest, TheRepeatDelayKeepsItsValueAfterALanguageChange) {
    StartWithKeyboard();
    auto* label = OnPage<QLabel>(QStringLiteral("repeat_delay_time_label1"));
    ASSERT_NE(label, nullptr);
    ASSERT_TRUE(label->text().endsWith(QStringLiteral("ms")));
    // Switches to whichever of Chinese and English is not active, so a real change happens either
    // way.
    const int other = window_->CurrentLanguageIndex() == IndexOfLanguageFile("lan_cn.xml")
                          ? IndexOfLanguageFile("lan_en.xml")
                          : IndexOfLanguageFile("lan_cn.xml");
    ASSERT_TRUE(window_->ApplyLanguage(other));
    // After the change, the label is rebuilt with the translated prefix and still carries its "ms"
    // value.
    EXPECT_TRUE(label->text().startsWith(Skin::Instance().Text(QStringLiteral("Repeat_Delay_Time"))));
    EXPECT_TRUE(label->text().endsWith(QStringLiteral("ms"))) << label->text().toStdString();
}

// ---- Controls that cannot do their job say so ---------------------------------------

TEST_F(LookTest, TheSkinChooserOpensAgainAfterItWasDismissed) {
    StartEmpty();
    QWidget* button = window_->FindControl(QStringLiteral("skinbtn"));
    // The second round checks that the chooser opens again after the first was hidden.
    for (int round = 0; round < 2; ++round) {
        Click(button);
        ProcessEvents();
        CSkinFrame* shown = nullptr;
        for (CSkinFrame* frame : window_->findChildren<CSkinFrame*>()) {
            // The last visible frame wins, if several exist.
            if (frame->isVisible()) shown = frame;
        }
        ASSERT_NE(shown, nullptr) << "round " << round;
        shown->hide();  // dismissed (a popup hides when it loses the focus)
        ProcessEvents();
    }
}

TEST_F(LookTest, TheUpdateListSaysThatNoUpdateSourceIsConfigured) {
    StartEmpty();
    CSetWnd* settings = window_->OpenSettings(false);
    ASSERT_NE(settings, nullptr);
    ProcessEvents();
    // With no update source set, the status is kNoUpdateSource, the label shows its translated
    // text and the status ring is hidden.
    EXPECT_EQ(settings->UpdateStatus(), CSetWnd::kNoUpdateSource);
    auto* text = settings->FindControl<QLabel>(QStringLiteral("Update_Status_text"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), Skin::Instance().Text(QStringLiteral("NoUpdateSourceText")));
    EXPECT_FALSE(settings->FindControl(QStringLiteral("update_status_ring"))->isVisible());
    // The window is closed so it does not outlive the test.
    settings->Close(0);
}

}  // namespace
}  // namespace pinecrest::ui::test
