// The key assignment page as routes on the simulated keyboard and mouse: a
// key is selected, its function chosen, applied to the key list at once, and
// saved to the device's key table.
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QPointer>
#include <QRadioButton>
#include <QStackedWidget>

#include "core/devices/mouse/mouse_info.h"
#include "core/features/key_assignment/key_editor.h"
#include "core/macros/macro_event.h"
#include "core/macros/macro_store.h"
#include "core/features/key_assignment/macro_names.h"
#include "routes_fixture.h"
#include "sim/command_firmware.h"
#include "ui/pages/key_assignment/key_assignment_controls.h"
#include "ui/pages/key_assignment/routes/routes_keys.h"

namespace pinecrest::ui::test {
namespace {

namespace kc = key_controls;
namespace ka = features::key_assignment;
using keycodes::KeyAssignment;

// Registers the key assignment routes on the shared router and adds each control they look up,
// under its key_controls name. Each test drives the page by setting a widget's value and then
// sending the notification the real page would send.
class KeyAssignmentRoutes : public RoutesTest {
protected:
    void SetUp() override {
        RoutesTest::SetUp();
        RegisterKeyAssignmentRoutes(router);
        // The editor starts hidden, so tests can check that clicking a key shows it and that a
        // reset hides it again.
        editor = Add<QWidget>(QLatin1String(kc::kEditor));
        editor->hide();
        function = Add<QComboBox>(QLatin1String(kc::kFunction));
        auto* tabs = Add<QStackedWidget>(QLatin1String(kc::kFunctionTabs));
        // One empty page is added per function kind, from 0 to kCount-1, so the stacked widget has
        // an index for each kind the routes may switch to.
        for (int k = 0; k < ka::kind::kCount; ++k) tabs->addWidget(new QWidget(tabs));
        swingDirection = Add<QComboBox>(QLatin1String(kc::kSwingDirection));
        swingCount = Add<QLineEdit>(QLatin1String(kc::kSwingCount));
        swingDelay = Add<QLineEdit>(QLatin1String(kc::kSwingDelay));
        swingSpeed = Add<QLineEdit>(QLatin1String(kc::kSwingSpeed));
        media = Add<QComboBox>(QLatin1String(kc::kMedia));
        // The radio buttons are named kModifier followed by their index, from 0 up to
        // kModifierOptions-1. These are the sender names CheckModifier sends.
        for (int n = 0; n < kc::kModifierOptions; ++n)
            modifiers.push_back(Add<QRadioButton>(QLatin1String(kc::kModifier) + QString::number(n)));
        save = Add<QPushButton>(QLatin1String(kc::kSave));
        keyText = Add<QLineEdit>(QLatin1String(kc::kKeyText));
    }
    // A key pressed on an X11 keyboard while the key edit has the focus.
    void PressX11Key(quint32 x11Keycode) {
        // The Qt key is 0 and the X11 code travels only as the native scan code. Whatever the key
        // edit does with the press has to come from that code.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, x11Keycode, 0, 0);
        QCoreApplication::sendEvent(keyText, &press);
        // Waits for the device work queued by the press, so the next check sees the updated key
        // list.
        WaitForDeviceWork();
    }
    void CheckModifier(devices::CUlviraUSBDevice* device, int n) {
        // The button is checked first and then notified, so the route handles selectchanged for a
        // button that is already checked.
        modifiers[static_cast<size_t>(n)]->setChecked(true);
        Send(device, "selectchanged", QLatin1String(kc::kModifier) + QString::number(n), 1);
    }
    void Choose(devices::CUlviraUSBDevice* device, int kind) {
        // Selects by item data rather than by row, so the kind constant picks its entry wherever
        // it sits. findData returns -1 for an absent kind, and that index clears the selection.
        function->setCurrentIndex(function->findData(kind));
        Send(device, "itemselect", QLatin1String(kc::kFunction));
    }
    // Each slot of the key table is three bytes, so slot 3 is bytes 9, 10 and 11. There is no
    // bounds check; ChangedSlots only yields slots that fit both tables.
    static KeyAssignment Slot(const std::vector<uint8_t>& table, size_t slot) {
        return {table[slot * 3], table[slot * 3 + 1], table[slot * 3 + 2]};
    }
    // The slots whose bytes differ between two key tables.
    static std::vector<size_t> ChangedSlots(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
        std::vector<size_t> changed;
        // Stops at the shorter table's last whole slot. For sizes 10 and 12 the last slot checked
        // is 2 (bytes 6 to 8). Trailing bytes that do not fill a slot, and slots past the shorter
        // table, are never compared.
        for (size_t s = 0; s * 3 + 2 < std::min(a.size(), b.size()); ++s)
            if (Slot(a, s) != Slot(b, s)) changed.push_back(s);
        return changed;
    }

    QWidget* editor = nullptr;
    QComboBox* function = nullptr;
    QComboBox* swingDirection = nullptr;
    QLineEdit* swingCount = nullptr;
    QLineEdit* swingDelay = nullptr;
    QLineEdit* swingSpeed = nullptr;
    QComboBox* media = nullptr;
    std::vector<QRadioButton*> modifiers;
    QPushButton* save = nullptr;
    QLineEdit* keyText = nullptr;
};

TEST_F(KeyAssignmentRoutes, SwingOnAMouseKeyIsAppliedAtOnceAndSavedToTheKeyTable) {
    // Snapshot of the simulated firmware's table, compared both after the apply and after the save
    // to tell the two apart.
    const auto before = bus->Firmware(mouseId)->KeyTable();
    ASSERT_TRUE(Send(mouse.get(), "click", QStringLiteral("key_3")));
    // isVisibleTo the controls root checks visibility relative to that ancestor, so it holds even
    // though no window is shown.
    EXPECT_TRUE(editor->isVisibleTo(controls.get()));
    EXPECT_EQ(function->currentData().toInt(), ka::kind::kDefault);

    Choose(mouse.get(), ka::kind::kSwing);
    swingDirection->setCurrentIndex(1);
    swingCount->setText(QStringLiteral("3"));
    swingDelay->setText(QStringLiteral("2"));
    swingSpeed->setText(QStringLiteral("5"));
    // The four field values take effect when the speed field's killfocus arrives. The expected
    // three bytes follow from direction index 1, count 3, delay 2 and speed 5.
    Send(mouse.get(), "killfocus", QLatin1String(kc::kSwingSpeed));
    const KeyAssignment swing{0x11, 0x25, 0x83};
    EXPECT_EQ(mouse->GetKeyAssignments()->GetKeyList()[3].assignment, swing);
    EXPECT_TRUE(save->isEnabled());
    EXPECT_EQ(bus->Firmware(mouseId)->KeyTable(), before);  // applied, not yet sent

    Send(mouse.get(), "click", QLatin1String(kc::kSave));
    const auto after = bus->Firmware(mouseId)->KeyTable();
    const auto changed = ChangedSlots(before, after);
    // Exactly one slot must differ, so a save that rewrote other keys would fail here. The slot's
    // index itself is not asserted.
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(Slot(after, changed[0]), swing);
    // Once the table matches the device, Save turns itself off, and a successful save raises no
    // host notice.
    EXPECT_FALSE(save->isEnabled());
    EXPECT_TRUE(host->notices.isEmpty()) << host->notices.join(QLatin1Char(',')).toStdString();
}

TEST_F(KeyAssignmentRoutes, MediaKeyOnTheKeyboardReachesItsSlot) {
    const auto before = bus->Firmware(keyboardId)->KeyTable();
    Send(keyboard.get(), "click", QStringLiteral("key_0"));  // Esc
    Choose(keyboard.get(), ka::kind::kMedia);
    media->setCurrentIndex(6);  // volume up
    // Unlike swing, a media choice is applied by the media combo's own itemselect, with no focus
    // change needed.
    Send(keyboard.get(), "itemselect", QLatin1String(kc::kMedia));
    const KeyAssignment volumeUp{0x30, 0xE9, 0x00};
    EXPECT_EQ(keyboard->GetKeyAssignments()->GetKeyList()[0].assignment, volumeUp);
    Send(keyboard.get(), "click", QLatin1String(kc::kSave));
    const auto after = bus->Firmware(keyboardId)->KeyTable();
    const auto changed = ChangedSlots(before, after);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(Slot(after, changed[0]), volumeUp);
}

TEST_F(KeyAssignmentRoutes, CapturedKeysBecomeKeyboardAssignments) {
    Send(keyboard.get(), "click", QStringLiteral("key_30"));
    // Choosing the keyboard-key kind alone already writes the slot, with only its first byte set,
    // before any key is captured.
    Choose(keyboard.get(), ka::kind::kKeyboardKey);
    EXPECT_EQ(keyboard->GetKeyAssignments()->GetKeyList()[30].assignment, (KeyAssignment{0x20, 0, 0}));
    // Modifier option 0 is checked, then the key edit receives FocusIn. Capture only happens while
    // the edit holds the focus, as the end of this case shows.
    CheckModifier(keyboard.get(), 0);
    QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(keyText, &focus);

    PressX11Key(108);  // right Alt: stored as the left-hand bit
    EXPECT_EQ(keyboard->GetKeyAssignments()->GetKeyList()[30].assignment, (KeyAssignment{0x20, 0x04, 0x00}));
    // A modifier press moves the radio choice to option 3 and leaves the text empty; the letter in
    // the next step fills it.
    EXPECT_TRUE(modifiers[3]->isChecked());
    EXPECT_TRUE(keyText->text().isEmpty());

    // With option 1 checked, pressing A replaces both the modifier and the key bytes left by the
    // Alt capture.
    CheckModifier(keyboard.get(), 1);
    PressX11Key(38);  // A
    EXPECT_EQ(keyboard->GetKeyAssignments()->GetKeyList()[30].assignment, (KeyAssignment{0x20, 0x01, 0x04}));
    EXPECT_FALSE(keyText->text().isEmpty());

    PressX11Key(66);  // Caps Lock is captured too
    EXPECT_EQ(keyboard->GetKeyAssignments()->GetKeyList()[30].assignment, (KeyAssignment{0x20, 0x01, 0x39}));
    // Code 3 is not mapped, so the slot keeps what Caps Lock wrote.
    PressX11Key(3);  // not a keyboard key: ignored
    EXPECT_EQ(keyboard->GetKeyAssignments()->GetKeyList()[30].assignment, (KeyAssignment{0x20, 0x01, 0x39}));

    // Once the edit loses the focus, keys are the user's own again.
    QFocusEvent blur(QEvent::FocusOut, Qt::TabFocusReason);
    // After FocusOut the same A press leaves the slot as Caps Lock set it.
    QCoreApplication::sendEvent(keyText, &blur);
    PressX11Key(38);
    EXPECT_EQ(keyboard->GetKeyAssignments()->GetKeyList()[30].assignment, (KeyAssignment{0x20, 0x01, 0x39}));
}

TEST_F(KeyAssignmentRoutes, MacrosBeyondTheMemoryShowTheCountAndKeepTheButtonsOn) {
    {
        // This store writes to the mouse's data folder and is destroyed at the end of the block,
        // before MakeMouse reads the macro list.
        macros::MacroStore store(mouse->DataFolder());
        store.LoadMacroList();
        const auto index = store.AddMacro();
        ASSERT_TRUE(index.has_value());
        std::vector<macros::MacroEvent> events;
        // Forty key events alternate between true and false over 20 key values with rising delays.
        // Together with the one-unit macro memory set below, they exceed what the device holds.
        for (int e = 0; e < 40; ++e)
            events.push_back({macros::event_type::kKey, 4 + e % 20, e % 2 == 0, static_cast<uint16_t>(10 + e)});
        ASSERT_EQ(store.SaveMacro(*index, events), macros::SaveResult::Saved);
    }
    bus->Firmware(mouseId)->SetInfoByte(devices::mouse_info_byte::kMacroUnits, 1);  // 128 bytes
    // The mouse is rebuilt after both the store and the info byte change, so its macro names and
    // its memory size reflect them.
    MakeMouse();
    ASSERT_EQ(mouse->NameLists().macroNames.size(), 1u);
    // The fixture does not create the macro and play mode combos, so they are added here, after
    // MakeMouse.
    auto* macro = Add<QComboBox>(QLatin1String(kc::kMacro));
    auto* playMode = Add<QComboBox>(QLatin1String(kc::kPlayMode));
    const auto before = bus->Firmware(mouseId)->KeyTable();

    Send(mouse.get(), "click", QStringLiteral("key_3"));
    Choose(mouse.get(), ka::kind::kMacro);
    macro->setCurrentIndex(0);
    playMode->setCurrentIndex(0);
    Send(mouse.get(), "itemselect", QLatin1String(kc::kMacro));
    // The slot takes the macro kind's byte with zeros as soon as the macro is selected, before any
    // save.
    EXPECT_EQ(mouse->GetKeyAssignments()->GetKeyList()[3].assignment, (KeyAssignment{0x70, 0, 0}));

    Send(mouse.get(), "click", QLatin1String(kc::kSave));
    // The device's own "macro memory full" message tells the user (with the
    // count); the page adds no second box and keeps the changes to save.
    EXPECT_TRUE(host->notices.isEmpty()) << host->notices.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(save->isEnabled());
    EXPECT_EQ(bus->Firmware(mouseId)->KeyTable(), before);
}

TEST_F(KeyAssignmentRoutes, KeyboardPageHidesDpiAndGunKinds) {
    Send(keyboard.get(), "click", QStringLiteral("key_0"));
    // All kCount kinds stay in the combo. The keyboard page hides rows instead of removing them,
    // so row k still means kind k.
    ASSERT_EQ(function->count(), ka::kind::kCount);
    auto* view = qobject_cast<QListView*>(function->view());
    ASSERT_NE(view, nullptr);
    // Only the DPI and gun kinds may be hidden; on failure the row number is printed.
    for (int k = 0; k < ka::kind::kCount; ++k)
        EXPECT_EQ(view->isRowHidden(k), k == ka::kind::kDpi || k == ka::kind::kGunKey) << k;
}

TEST_F(KeyAssignmentRoutes, TheMouseKeepsItsOnlyLeftButton) {
    const auto keys = mouse->GetKeyAssignments()->GetKeyList();
    // Precondition: either IsOnlyLeftButton holds for the first two keys at index 0, or key 0
    // already holds the given three bytes.
    ASSERT_TRUE(ka::IsOnlyLeftButton(std::vector<KeyAssignment>{keys[0].assignment, keys[1].assignment}, 0) ||
                keys[0].assignment == (KeyAssignment{0x10, 0x01, 0x00}));
    Send(mouse.get(), "click", QStringLiteral("key_0"));
    // Clicking that key raises exactly one notice, message_text_6, and the editor stays closed.
    EXPECT_EQ(host->notices, QStringList{QStringLiteral("message_text_6")});
    EXPECT_FALSE(editor->isVisibleTo(controls.get()));
}

// Flow after a factory reset: the editor goes, on a mouse its fields go back
// to their start values, and nothing is left selected that a late apply
// could write over the reset key list.
TEST_F(KeyAssignmentRoutes, AResetHidesTheEditorAndForgetsTheKey) {
    auto* fireInterval = Add<QLineEdit>(QLatin1String(kc::kFireInterval));
    // For each device: the key to click and the fire-interval text expected after the reset, given
    // that 7 is typed into the field before it.
    struct Case {
        devices::CUlviraUSBDevice* device;
        const char* key;
        const char* intervalAfter;  // the mouse's editor starts over, the keyboard's keeps its fields
    } cases[] = {{mouse.get(), "key_3", "50"}, {keyboard.get(), "key_30", "7"}};
    for (const Case& c : cases) {
        Send(c.device, "click", QLatin1String(c.key));
        ASSERT_TRUE(editor->isVisibleTo(controls.get())) << c.key;
        fireInterval->setText(QStringLiteral("7"));
        const auto keys = c.device->GetKeyAssignments()->GetKeyList();

        TNotifyUI msg;
        // A context built by hand with no window and an empty split name, so ResetKeyEditor is
        // called directly rather than through a notification.
        RouteContext ctx{msg, *host, c.device, nullptr, SplitName{}, false};
        ResetKeyEditor(ctx);
        EXPECT_FALSE(editor->isVisibleTo(controls.get())) << c.key;
        EXPECT_EQ(fireInterval->text(), QLatin1String(c.intervalAfter)) << c.key;
        EXPECT_FALSE(save->isEnabled()) << c.key;
        // A swing field edit and its killfocus after the reset. With no key selected, the key list
        // must still equal the copy taken before the reset.
        swingCount->setText(QStringLiteral("9"));
        Send(c.device, "killfocus", QLatin1String(kc::kSwingCount));
        EXPECT_EQ(c.device->GetKeyAssignments()->GetKeyList(), keys) << c.key;
    }
}

// The macro page reports each change of the macro store; the key page's
// list follows and its chosen macro stays on the same macro.
TEST_F(KeyAssignmentRoutes, TheMacroListFollowsTheMacroStore) {
    {
        macros::MacroStore store(mouse->DataFolder());
        store.LoadMacroList();
        // Three macros are added. The store is destroyed before MakeMouse, so the mouse loads all
        // three names.
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(store.AddMacro().has_value());
    }
    MakeMouse();
    ASSERT_EQ(mouse->NameLists().macroNames.size(), 3u);
    auto* macro = Add<QComboBox>(QLatin1String(kc::kMacro));
    Add<QComboBox>(QLatin1String(kc::kPlayMode));
    Send(mouse.get(), "click", QStringLiteral("key_3"));
    Choose(mouse.get(), ka::kind::kMacro);
    // Index 2, the third macro, is chosen. Its text is kept to show that the selection follows the
    // macro rather than the row.
    macro->setCurrentIndex(2);
    Send(mouse.get(), "itemselect", QLatin1String(kc::kMacro));
    const QString chosen = macro->currentText();

    TNotifyUI msg;
    RouteContext ctx{msg, *host, mouse.get(), nullptr, SplitName{}, false};
    ka::IMacroNameObserver* names = KeyPageMacroNames(ctx);
    ASSERT_NE(names, nullptr);
    // Trace: removing 0 leaves two names, with the chosen one now at row 1. Index -1 removes
    // nothing, since adding one then gives three rows. Renaming 0 changes the first text. Renaming
    // 1 to an empty name leaves row 1's text, as the currentText check shows.
    names->RemoveMacroName(0);
    names->RemoveMacroName(-1);
    names->AddMacroName("added");
    names->RenameMacroName(0, "renamed");
    names->RenameMacroName(1, "");
    ASSERT_EQ(macro->count(), 3);
    EXPECT_EQ(macro->itemText(0), QStringLiteral("renamed"));
    EXPECT_EQ(macro->itemText(2), QStringLiteral("added"));
    EXPECT_EQ(macro->currentIndex(), 1);
    EXPECT_EQ(macro->currentText(), chosen);

    // The state goes with the page's editor (a device page is deleted when
    // its device goes).
    QPointer<QObject> state(dynamic_cast<QObject*>(names));
    ASSERT_FALSE(state.isNull());
    delete editor;
    // Cleared so the fixture never touches the deleted widget afterwards.
    editor = nullptr;
    EXPECT_TRUE(state.isNull());
}

}  // namespace
}  // namespace pinecrest::ui::test
