// The macro page of the real main window on the simulated keyboard: a macro
// is added, recorded through the window's hook messages, edited with the
// page's own controls and menu, saved to its ".mac" file, and reaches the
// keyboard's macro memory with the key page's save. Recording ends whenever
// the device goes or the window is hidden. Screenshots of the page.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>

#include <chrono>

#include "core/devices/common/data_folders.h"
#include "core/macros/macro_event.h"
#include "core/macros/macro_store.h"
#include "core/profiles/json_file.h"
#include "sim/command_firmware.h"
#include "sim/sim_hid_bus.h"
#include "ui/device_list/device_list.h"
#include "ui/kit/skin.h"
#include "ui/pages/device/view/device_page.h"
#include "ui/pages/macro/macro_controls.h"
#include "ui/pages/macro/routes/routes_macro.h"
#include "ui/shell/hook_messages.h"
#include "ui/shell/main_wnd.h"
#include "ui/windows/msg_wnd.h"
#include "ui_test_support.h"

namespace pinecrest::ui::test {
namespace {

namespace mc = macro_controls;
namespace et = macros::event_type;
using namespace std::chrono_literals;
using sim::SimDeviceKind;

class MacroPageTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        bus_ = std::make_shared<sim::SimHidBus>();
        MainWndOptions options;
        options.hidBackend = bus_;
        options.monitorSize = [] { return QSize(1366, 768); };
        options.quit = [](int) {};
        // The devices' files in this test's own folder.
        options.dataRoots = devices::DataRoots{std::filesystem::path(UserDataDir().toStdString()) / "devices",
                                               devices::ProgramFolder() / devices::kDefaultDataFolderName};
        window_ = std::make_unique<CMainWnd>(options);
        ASSERT_TRUE(window_->Create());
        ASSERT_TRUE(WaitFor([&] { return window_->isVisible(); }, 5000));
        keyboardId_ = bus_->Plug(SimDeviceKind::KeyboardWired);
        ASSERT_TRUE(WaitFor([&] { return Page() && Page()->Device().InfoBlock()[7] == 0x34; }, 5000));
        shell_ = window_->findChild<MacroRecordingShell*>();
        ASSERT_NE(shell_, nullptr);
        Page()->SetFunctionPage(3);  // the macro page
        ProcessEvents(50);
        // Every confirmation box is answered "yes".
        confirmer_.setInterval(10);
        QObject::connect(&confirmer_, &QTimer::timeout, [this] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<CMsgWnd*>(w);
                if (!box || !box->isVisible()) continue;
                ++boxes_;
                Click(box->FindControl(QStringLiteral("confirm_btn")));
            }
        });
        confirmer_.start();
    }
    void TearDown() override {
        confirmer_.stop();
        window_.reset();
        bus_.reset();
        UiTest::TearDown();
    }

    CDevicePageUI* Page() { return window_->DeviceList().CurrentPage(); }
    template <class T = QWidget>
    T* Find(const char* name) {
        return qobject_cast<T*>(Page()->FindSubControl(QLatin1String(name)));
    }
    void Press(const char* name) {
        auto* button = Find<QAbstractButton>(name);
        ASSERT_NE(button, nullptr) << name;
        ASSERT_TRUE(button->isEnabled()) << name;
        button->click();
        ProcessEvents(10);
    }
    // A key event as the hook reports it: sent to the window, read there, gone.
    void Key(uint32_t scan, bool down, std::chrono::milliseconds at, const char* message = "WM_HOOK_KEY_KBMACRO_MSG") {
        platform::KeyboardHookRecord record;
        record.scanCode = scan;
        record.time = start_ + at;
        window_->SendMessage(HookMessageId(QLatin1String(message)), down ? 0x0100 : 0x0101,
                             reinterpret_cast<qintptr>(&record));
    }
    void Mouse(uint32_t message, std::chrono::milliseconds at, QPoint where = {-1000, -1000}) {
        platform::MouseHookRecord record;
        record.x = where.x();
        record.y = where.y();
        record.time = start_ + at;
        window_->SendMessage(HookMessageId(QStringLiteral("WM_HOOK_KEY_MSMACRO_MSG")), message,
                             reinterpret_cast<qintptr>(&record));
    }
    QStringList Rows() {
        QStringList rows;
        auto* list = Find<QListWidget>(mc::kStepList);
        for (int i = 0; i < list->count(); ++i) {
            QWidget* row = list->itemWidget(list->item(i));
            QStringList cells;
            for (auto* label : row->findChildren<QLabel*>()) cells << label->text();
            cells << row->findChild<QLineEdit*>(QLatin1String(mc::kDelayEdit))->text();
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }
    std::vector<macros::MacroEvent> SavedSteps() {
        macros::MacroStore store(Page()->Device().DataFolder());
        store.LoadMacroList();
        return store.LoadMacroEvents(0).value_or(std::vector<macros::MacroEvent>{});
    }
    // A macro "macro_1" recorded with A (held 120 ms), a left click and B.
    void RecordMacro() {
        Press(mc::kAdd);
        ASSERT_EQ(Find<QListWidget>(mc::kNameList)->count(), 1);
        Press(mc::kStartRecording);
        ASSERT_TRUE(shell_->Recording());
        start_ = std::chrono::steady_clock::now();
        Key(0x1E, true, 0ms);
        Key(0x1E, true, 30ms);  // auto-repeat
        Key(0x1E, false, 120ms);
        Mouse(0x0201, 300ms);
        Mouse(0x0202, 350ms);
        Key(0x30, true, 1350ms);
        Key(0x30, false, 1400ms);
        // The click on the stop button is not a step.
        QWidget* stop = Find(mc::kStopRecording);
        const QPoint onStop = stop->mapToGlobal(QPoint(stop->width() / 2, stop->height() / 2));
        Mouse(0x0201, 2000ms, onStop);
        Mouse(0x0202, 2050ms, onStop);
        Press(mc::kStopRecording);
    }

    std::shared_ptr<sim::SimHidBus> bus_;
    std::unique_ptr<CMainWnd> window_;
    sim::SimDeviceId keyboardId_ = sim::kNoSimDevice;
    MacroRecordingShell* shell_ = nullptr;
    QTimer confirmer_;
    int boxes_ = 0;
    std::chrono::steady_clock::time_point start_{};
};

TEST_F(MacroPageTest, RecordedMacroIsShownSavedAndWrittenToTheKeyboard) {
    RecordMacro();
    EXPECT_FALSE(shell_->Recording());
    EXPECT_EQ(boxes_, 1);  // "add a new macro?"
    EXPECT_TRUE(window_->DeviceList().ListEnabled());
    EXPECT_TRUE(Find(mc::kStartRecording)->isVisible());
    const std::vector<macros::MacroEvent> expected{
        {et::kKey, 0x04, true, 120},         {et::kKey, 0x04, false, 180},
        {et::kMouseButton, 0x01, true, 50},  {et::kMouseButton, 0x01, false, 1000},
        {et::kKey, 0x05, true, 50},          {et::kKey, 0x05, false, 0}};
    EXPECT_EQ(SavedSteps(), expected);
    const QString press = Skin::Instance().Text(QStringLiteral("macro_step_press_text"));
    EXPECT_EQ(Rows().value(2), Skin::Instance().Text(QStringLiteral("mouse_key_left")) + QLatin1Char('|') + press +
                                   QStringLiteral("|50"));

    // The file is styled JSON with Windows line ends.
    macros::MacroStore store(Page()->Device().DataFolder());
    store.LoadMacroList();
    QFile file(QString::fromStdString(store.MacroFile(0)->string()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.contains("\"Events\"")) << text.left(200).toStdString();
    EXPECT_TRUE(text.contains("\r\n"));
    EXPECT_EQ(text.count('\n'), text.count("\r\n"));

    // The key page knows the macro and its save puts it into the keyboard.
    auto& device = Page()->Device();
    ASSERT_EQ(device.NameLists().macroNames, std::vector<std::string>{"macro_1"});
    auto keys = device.GetKeyAssignments()->GetKeyList();
    keys[30].assignment = {0x70, 0, 0};
    device.GetKeyAssignments()->SetKeyList(keys);
    TNotifyUI save{QStringLiteral("click"), Find("key_butt_prosave"), QStringLiteral("key_butt_prosave"), 0, 0};
    window_->DeliverNotify(save);
    const std::vector<uint8_t> aPress{120, 0, 0x8A, 0x04}, bRelease{0, 0, 0x0A, 0x05};
    ASSERT_TRUE(WaitFor([&] {
        const auto memory = bus_->Firmware(keyboardId_)->MacroMemory();
        return std::search(memory.begin(), memory.end(), aPress.begin(), aPress.end()) != memory.end() &&
               std::search(memory.begin(), memory.end(), bRelease.begin(), bRelease.end()) != memory.end();
    }, 5000));

    // The page with its recorded macro, at the design size and a small one.
    Find<QListWidget>(mc::kStepList)->setCurrentRow(2);
    for (const QSize size : {QSize(1000, 640), QSize(1280, 800)}) {
        window_->resize(size);
        ProcessEvents(100);
        const QString name = QStringLiteral("macro_page_%1x%2.png").arg(size.width()).arg(size.height());
        EXPECT_TRUE(window_->grab().toImage().save(QDir(ScreenshotDir()).filePath(name)));
    }
}

TEST_F(MacroPageTest, StepToolsMenuAndCursorMovesEditAndSave) {
    RecordMacro();
    auto* list = Find<QListWidget>(mc::kStepList);
    // "Up" on the first step changes nothing and still saves.
    list->setCurrentRow(0);
    Press(mc::kUp);
    EXPECT_EQ(SavedSteps().front(), (macros::MacroEvent{et::kKey, 0x04, true, 120}));
    // A typed delay is kept when the step moves.
    list->setCurrentRow(1);
    list->itemWidget(list->item(1))->findChild<QLineEdit*>(QLatin1String(mc::kDelayEdit))->setText(QStringLiteral("77"));
    Press(mc::kTop);
    EXPECT_EQ(SavedSteps().front(), (macros::MacroEvent{et::kKey, 0x04, false, 77}));
    EXPECT_EQ(list->currentRow(), 0);

    // The menu's left click after the selected step, the move-left button after that.
    shell_->RunMenuItem(Page(), window_->RouteHost(), QStringLiteral("left_click"));
    Find<QLineEdit>("mouse_x_left_edit")->setText(QStringLiteral("300"));
    Press("macro_inset_moveleftkey_btn");
    const auto steps = SavedSteps();
    ASSERT_EQ(steps.size(), 9u);
    EXPECT_EQ(steps[1], (macros::MacroEvent{et::kMouseButton, 0x01, true, 50}));
    EXPECT_EQ(steps[2], (macros::MacroEvent{et::kMouseButton, 0x01, false, 50}));
    EXPECT_EQ(steps[3], (macros::MacroEvent{et::kMoveHorizontal, 44, true, 50}));
    EXPECT_EQ(list->currentRow(), 3);

    // Replace the selected step by the next key: the menu starts it, stop ends it.
    shell_->RunMenuItem(Page(), window_->RouteHost(), QStringLiteral("macro_action_edit"));
    ASSERT_TRUE(shell_->Recording());
    EXPECT_FALSE(window_->DeviceList().ListEnabled());
    Key(0x30, true, 10ms, "WM_HOOK_KEY_KBMACROSINGLE_MSG");
    Press(mc::kStopRecording);
    EXPECT_EQ(SavedSteps()[3], (macros::MacroEvent{et::kKey, 0x05, true, 50}));

    Press(mc::kDeleteAll);
    EXPECT_TRUE(SavedSteps().empty());
    EXPECT_EQ(list->count(), 0);
}

TEST_F(MacroPageTest, ListChangesReachTheKeysAndWhatCannotBeDoneIsRefusedWithAMessage) {
    Press(mc::kAdd);
    Press(mc::kAdd);
    auto* names = Find<QListWidget>(mc::kNameList);
    ASSERT_EQ(names->count(), 2);
    auto& device = Page()->Device();

    // A name in use (in any letter case) is refused; a new one is taken.
    boxes_ = 0;
    Find<QLineEdit>(mc::kNameEdit)->setText(QStringLiteral("MACRO_1"));
    Press(mc::kRename);
    EXPECT_EQ(boxes_, 1);
    EXPECT_EQ(names->item(1)->text(), QStringLiteral("macro_2"));
    Find<QLineEdit>(mc::kNameEdit)->setText(QStringLiteral("Combo"));
    Press(mc::kRename);
    EXPECT_EQ(names->item(1)->text(), QStringLiteral("Combo"));
    EXPECT_EQ(device.NameLists().macroNames, (std::vector<std::string>{"macro_1", "Combo"}));

    // Deleting the first macro: key 31 played it and gets its own function
    // back (after a second question), key 30 follows "Combo" down to number 0.
    auto keys = device.GetKeyAssignments()->GetKeyList();
    const auto ownFunction = keys[31].defaultAssignment;
    keys[30].assignment = {0x70, 1, 0};
    keys[31].assignment = {0x70, 0, 2};
    device.GetKeyAssignments()->SetKeyList(keys);
    names->setCurrentRow(0);
    ProcessEvents(10);
    boxes_ = 0;
    Press(mc::kDelete);
    EXPECT_EQ(boxes_, 2);
    keys = device.GetKeyAssignments()->GetKeyList();
    EXPECT_EQ(keys[30].assignment, (keycodes::KeyAssignment{0x70, 0, 0}));
    EXPECT_EQ(keys[31].assignment, ownFunction);
    EXPECT_EQ(device.NameLists().macroNames, std::vector<std::string>{"Combo"});
    ASSERT_EQ(names->count(), 1);

    // A file with more steps than a macro holds is refused before anything is written.
    const QString tooLong = QDir(UserDataDir()).filePath(QStringLiteral("Long.mac"));
    {
        Json::Value doc(Json::objectValue);
        Json::Value& events = doc["Events"] = Json::Value(Json::arrayValue);
        for (size_t i = 0; i <= macros::kMaxMacroSteps; ++i) events.append(macros::MacroEventToJson({et::kKey, 4, true, 1}));
        ASSERT_TRUE(profiles::CJsonFile().WriteJson(tooLong.toStdString(), doc));
    }
    shell_->SetFileDialogs({[tooLong](QWidget*) { return tooLong; }, {}});
    boxes_ = 0;
    Press(mc::kImport);
    EXPECT_EQ(boxes_, 1);
    EXPECT_EQ(names->count(), 1);
    EXPECT_EQ(device.NameLists().macroNames, std::vector<std::string>{"Combo"});
}

TEST_F(MacroPageTest, TheMouseRecordsIntoItsOwnMacros) {
    bus_->Plug(SimDeviceKind::MouseWired);
    CDeviceList& list = window_->DeviceList();
    ASSERT_TRUE(WaitFor([&] {
        for (int i = 0; i < list.EntryCount(); ++i) {
            if (list.Entry(i)->GetDevice() && list.Entry(i)->GetDevice()->GetFamily() == devices::Family::Mouse &&
                list.Entry(i)->IsShown())
                return true;
        }
        return false;
    }, 5000));
    for (int i = 0; i < list.EntryCount(); ++i) {
        if (list.Entry(i)->GetDevice() && list.Entry(i)->GetDevice()->GetFamily() == devices::Family::Mouse)
            list.ShowDeviceEntry(i, true, true);
    }
    ASSERT_EQ(Page()->Device().GetFamily(), devices::Family::Mouse);
    Page()->SetFunctionPage(3);
    ProcessEvents(20);
    Press(mc::kAdd);
    Press(mc::kStartRecording);
    start_ = std::chrono::steady_clock::now();
    Key(0x1E, true, 0ms);
    Key(0x1E, false, 40ms);
    Press(mc::kStopRecording);
    EXPECT_EQ(SavedSteps(), (std::vector<macros::MacroEvent>{{et::kKey, 0x04, true, 40}, {et::kKey, 0x04, false, 0}}));
    EXPECT_EQ(Page()->Device().NameLists().macroNames, std::vector<std::string>{"macro_1"});
}

TEST_F(MacroPageTest, RecordingEndsWhenTheDeviceGoesOrTheWindowIsHidden) {
    Press(mc::kAdd);
    Press(mc::kStartRecording);
    ASSERT_TRUE(shell_->Recording());
    // Offscreen there is no desktop to hear: the page says so in one line.
    EXPECT_TRUE(Find(mc::kHookNotice)->isVisible());
    window_->hide();
    EXPECT_FALSE(shell_->Recording());
    EXPECT_FALSE(shell_->Hook()->Running());
    EXPECT_TRUE(window_->DeviceList().ListEnabled());

    window_->show();
    ProcessEvents(50);
    Press(mc::kStartRecording);
    ASSERT_TRUE(shell_->Recording());
    start_ = std::chrono::steady_clock::now();
    Key(0x1E, true, 0ms);
    bus_->Unplug(keyboardId_);
    ASSERT_TRUE(WaitFor([&] { return !shell_->Recording(); }, 5000));
    EXPECT_FALSE(shell_->Hook()->Running());
    EXPECT_TRUE(window_->DeviceList().ListEnabled());
    // A late event finds no recording and changes nothing.
    Key(0x30, true, 5ms);
}

}  // namespace
}  // namespace pinecrest::ui::test
