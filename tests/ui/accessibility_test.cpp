// What a screen reader and a keyboard user get, checked through Qt's own
// accessibility interfaces (no desktop bus): every control of every window
// and page has a name, selection shows as state, Tab follows the visual
// order, arrows move over the key picture, Escape closes the small windows.
// The same is checked over the desktop's accessibility bus by tests/a11y.
#include <functional>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

#include "sim/sim_hid_bus.h"
#include "ui/controls/device_key_button.h"
#include "ui/controls/key_navigation.h"
#include "ui/controls/select_panel.h"
#include "ui/device_list/device_list.h"
#include "ui/kit/accessible_names.h"
#include "ui/kit/skin.h"
#include "ui/pages/device/view/device_page.h"
#include "ui/pages/profile/profile_controls.h"
#include "ui/shell/main_wnd.h"
#include "ui/windows/about_wnd.h"
#include "ui/windows/color_select_wnd.h"
#include "ui/windows/msg_wnd.h"
#include "ui/windows/set_wnd.h"
#include "ui_test_support.h"

namespace pinecrest::ui::test {
namespace {

// Roles the unnamed-control walk holds to needing a name; any role not listed, such as static text
// or a grouping, is never reported.
bool IsInteractiveRole(QAccessible::Role role) {
    switch (role) {
        case QAccessible::PushButton:
        case QAccessible::CheckBox:
        case QAccessible::RadioButton:
        case QAccessible::ComboBox:
        case QAccessible::Slider:
        case QAccessible::SpinBox:
        case QAccessible::Dial:
        case QAccessible::EditableText:
        case QAccessible::PageTab:
        case QAccessible::List:
        case QAccessible::Table:
        case QAccessible::Tree:
        case QAccessible::ButtonMenu:
        case QAccessible::ButtonDropDown:
        case QAccessible::Link: return true;
        default: return false;
    }
}

// "role objectName" of every shown interactive element of `window` without
// a name; `context` says where the walk was.
QStringList UnnamedControls(QWidget* window, const QString& context) {
    QStringList unnamed;
    // Held in a std::function so the lambda can call itself; an invisible element ends the walk
    // for its whole subtree.
    std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* element) {
        if (!element || element->state().invisible) return;
        // The name is trimmed first, so a name of only spaces counts as missing.
        if (IsInteractiveRole(element->role()) && element->text(QAccessible::Name).trimmed().isEmpty()) {
            const QObject* object = element->object();
            // Each entry reads "context: role N objectName ClassName", with the role as its
            // number.
            unnamed << QStringLiteral("%1: role %2 %3")
                           .arg(context)
                           .arg(static_cast<int>(element->role()))
                           .arg(object ? object->objectName() + QLatin1Char(' ') + object->metaObject()->className()
                                       : QStringLiteral("(no object)"));
        }
        for (int i = 0; i < element->childCount(); ++i) walk(element->child(i));
    };
    walk(QAccessible::queryAccessibleInterface(window));
    return unnamed;
}

// Shown controls Tab never stops at; keys of the device picture are reached
// with the arrow keys from the picture's one Tab stop.
QStringList UnreachableControls(QWidget* window, const QString& context) {
    QStringList unreachable;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // Skips anything that is not a control, is hidden relative to `window`, or already takes
        // Tab focus. Checking isVisibleTo instead of isVisible lets this run even while `window`
        // itself is not shown.
        if (!IsInteractiveControl(w) || !w->isVisibleTo(window) || (w->focusPolicy() & Qt::TabFocus)) continue;
        // Key buttons directly inside the picture panel are reached with the arrows, so not having
        // Tab focus is allowed there.
        if (qobject_cast<CDeviceKeyButtonUI*>(w) && qobject_cast<CSelectPanelUI*>(w->parentWidget())) continue;
        unreachable << QStringLiteral("%1: %2 %3").arg(context, w->objectName(), w->metaObject()->className());
    }
    return unreachable;
}

QAccessibleInterface* Accessible(QWidget* w) { return QAccessible::queryAccessibleInterface(w); }
// The Name text is what a screen reader would say, and it is what every name check below compares.
QString NameOf(QWidget* w) { return Accessible(w)->text(QAccessible::Name); }

// Only a press is sent, with no release. sendEvent delivers it at once, so the handler has run by
// the time this returns.
void PressKey(QWidget* target, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
}

// ---- Naming rules ------------------------------------------------------------

TEST_F(UiTest, EachNamingRuleGivesItsName) {
    // Controls made with new are reparented to the stack window through the layout, so they go
    // away when the test ends.
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    struct Case {
        QWidget* control;
        QString expected;
        const char* rule;
    };
    std::vector<Case> cases;
    // Each control is placed in the column and paired with the name one rule should give it.
    auto add = [&](QWidget* w, const QString& expected, const char* rule) {
        column->addWidget(w);
        cases.push_back({w, expected, rule});
    };

    // A nameId property is a text id looked up in the current language's texts.
    auto* byId = new QComboBox;
    byId->setProperty("nameId", QStringLiteral("close_tip"));
    add(byId, QStringLiteral("Close"), "nameId");
    // The mnemonic ampersand is dropped from the name.
    auto* text = new QPushButton(QStringLiteral("&Save"));
    add(text, QStringLiteral("Save"), "the button's own text");
    auto* legend = new CDeviceKeyButtonUI;
    legend->setProperty("legend", QStringLiteral("Esc"));
    add(legend, QStringLiteral("Esc"), "legend");
    auto* placeholder = new QLineEdit;
    placeholder->setPlaceholderText(QStringLiteral("Profile name"));
    add(placeholder, QStringLiteral("Profile name"), "placeholder");
    auto* tip = new QPushButton;
    tip->setToolTip(QStringLiteral("Minimise\nto the task bar"));
    add(tip, QStringLiteral("Minimise"), "first line of the tooltip");
    // Added without a case: it only supplies text for the nameFrom controls, which find it by
    // objectName.
    auto* shown = new QLabel(QStringLiteral("Keyboard"));
    shown->setObjectName(QStringLiteral("shown_name"));
    column->addWidget(shown);
    auto* from = new QPushButton;
    from->setProperty("nameFrom", QStringLiteral("shown_name"));
    add(from, QStringLiteral("Keyboard"), "nameFrom");
    auto* formatted = new QPushButton;
    formatted->setProperty("nameFrom", QStringLiteral("shown_name"));
    // The label's text fills the first argument of the formatted text.
    formatted->setProperty("nameFormatId", QStringLiteral("a11y_sync_device"));
    add(formatted, Skin::Instance().Text(QStringLiteral("a11y_sync_device")).arg(QStringLiteral("Keyboard")),
        "nameFrom in a format");
    auto* byName = new QComboBox;
    byName->setObjectName(QStringLiteral("device_profile_combo"));
    // The objectName prefixed with "a11y_" is used as a text id.
    add(byName, Skin::Instance().Text(QStringLiteral("a11y_device_profile_combo")), "a11y_<name>");
    auto* numbered = new QPushButton;
    // A trailing index counted from 0 is shown from 1: "light_3" is read as "light 4".
    numbered->setObjectName(QStringLiteral("light_3"));
    add(numbered, QStringLiteral("light 4"), "numbered, counted from 1");
    // The slider is recorded directly because its row, not the slider, goes into the column; the
    // spacing checks that a gap between label and slider does not break the pairing.
    auto* row = new QWidget;
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->addWidget(new QLabel(QStringLiteral("Pointer speed")));
    rowLayout->addSpacing(8);
    auto* slider = new QSlider(Qt::Horizontal);
    rowLayout->addWidget(slider);
    column->addWidget(row);
    cases.push_back({slider, QStringLiteral("Pointer speed"), "the label before it in its row"});
    auto* layoutId = new QComboBox;
    // An accessible name that is itself a text id is swapped for that id's text.
    layoutId->setAccessibleName(QStringLiteral("min_tip"));
    add(layoutId, QStringLiteral("Minimise"), "a layout's name that is a text id");
    auto* own = new QPushButton;
    own->setToolTip(QStringLiteral("Tip"));
    // An explicit accessible name wins over the tooltip.
    own->setAccessibleName(QStringLiteral("Chosen by the code"));
    add(own, QStringLiteral("Chosen by the code"), "the code's own name is kept");

    // The names are given once, here; the checks after it show which names follow later changes.
    NameControls(&window);
    for (const Case& c : cases) EXPECT_EQ(NameOf(c.control), c.expected) << c.rule;
    // A button's text is read live: a later change is the new name.
    text->setText(QStringLiteral("Save as"));
    EXPECT_EQ(NameOf(text), QStringLiteral("Save as"));
    // Renamed with its tooltip.
    tip->setToolTip(QStringLiteral("Maximise"));
    NameControl(tip);  // the application-wide watcher does this on the tooltip change
    EXPECT_EQ(NameOf(tip), QStringLiteral("Maximise"));
}

TEST_F(UiTest, NamesAndTabsDoNotCountThePartsOfCompoundControls) {
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* combo = new QComboBox;
    // Being editable gives the combo its own inner line edit, which must count as part of the
    // combo and not as a second control.
    combo->setEditable(true);
    column->addWidget(combo);
    EXPECT_TRUE(IsInteractiveControl(combo));
    EXPECT_FALSE(IsInteractiveControl(combo->lineEdit()));
    EXPECT_FALSE(IsInteractiveControl(new QLabel(QStringLiteral("text"), &window)));
    EXPECT_EQ(VisualTabOrder(&window), QList<QWidget*>{combo});
}

// ---- Keyboard order -----------------------------------------------------------

TEST_F(UiTest, TabFollowsLayoutsAndRowsOfFreelyPlacedControls) {
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    // A row laid out right to left, created in the opposite order.
    auto* row = new QHBoxLayout;
    // Right to left, the first-added button is drawn on the right, so `left` comes first in visual
    // order although it was added second.
    row->setDirection(QBoxLayout::RightToLeft);
    auto* right = new QPushButton(QStringLiteral("right"));
    auto* left = new QPushButton(QStringLiteral("left"));
    row->addWidget(right);
    row->addWidget(left);
    // A picture of freely placed keys: two rows, the second row's keys a
    // little higher or lower than each other, created out of order.
    auto* picture = new QWidget;
    picture->setMinimumSize(200, 80);
    // Rows are grouped by height: a1 (y 10) and a2 (y 12) form one row, b2 (y 42) and b1 (y 45)
    // another. Inside a row the order goes by x, so b1 at x 10 comes before b2 at x 60, even
    // though b2 is 3 pixels higher and was created first.
    auto* b2 = new QPushButton(QStringLiteral("b2"), picture);
    b2->setGeometry(60, 42, 20, 20);
    auto* a1 = new QPushButton(QStringLiteral("a1"), picture);
    a1->setGeometry(10, 10, 20, 20);
    auto* b1 = new QPushButton(QStringLiteral("b1"), picture);
    b1->setGeometry(10, 45, 20, 20);
    auto* a2 = new QPushButton(QStringLiteral("a2"), picture);
    a2->setGeometry(60, 12, 20, 20);
    auto* last = new QLineEdit;
    // Inserting the row and the picture at 0 and 1 afterwards makes layout order differ from
    // creation order.
    column->addWidget(last);  // added to the layout first, placed last below
    column->insertLayout(0, row);
    column->insertWidget(1, picture);

    const QList<QWidget*> expected{left, right, a1, a2, b1, b2, last};
    EXPECT_EQ(VisualTabOrder(&window), expected);
    // VisualTabOrder only works out the order; OrderTabsVisually applies it to the focus chain,
    // which the loop then walks.
    OrderTabsVisually(&window);
    QWidget* w = left;
    for (qsizetype i = 1; i < expected.size(); ++i) {
        // The chain also passes through widgets without Tab focus, such as the picture container,
        // and these are stepped over.
        do w = w->nextInFocusChain();
        while (!(w->focusPolicy() & Qt::TabFocus));
        EXPECT_EQ(w, expected[i]) << "Tab stop " << i;
    }
}

TEST(KeyNavigation, ArrowsStepToTheNearestKeyAhead) {
    // Esc   F1  F2
    // `   1   2   3        (a row offset by half a key)
    //   Tab       Q  W
    const std::vector<QRect> keys{{0, 0, 20, 20},   {40, 0, 20, 20},  {62, 0, 20, 20},  {0, 30, 20, 20},
                                  {22, 30, 20, 20}, {44, 30, 20, 20}, {66, 30, 20, 20}, {0, 60, 30, 20},
                                  {52, 60, 20, 20}, {74, 60, 20, 20}};
    struct Case {
        int from;
        KeyStep step;
        int expected;
    };
    // Indices: 0 Esc, 1 F1, 2 F2, 3–6 the offset row, 7 Tab, 8 Q, 9 W. F1 (centre x 50) going Down
    // expects key 5 (centre 54) and not key 4 (centre 32). Tab going Right skips the gap to Q. A
    // row's end, the bottom row and a start of -1 all give -1.
    for (const Case& c : {Case{0, KeyStep::Right, 1}, Case{1, KeyStep::Right, 2}, Case{2, KeyStep::Right, -1},
                          Case{1, KeyStep::Left, 0}, Case{0, KeyStep::Left, -1}, Case{0, KeyStep::Down, 3},
                          Case{1, KeyStep::Down, 5}, Case{5, KeyStep::Down, 8}, Case{8, KeyStep::Up, 5},
                          Case{3, KeyStep::Up, 0}, Case{0, KeyStep::Up, -1}, Case{9, KeyStep::Down, -1},
                          Case{6, KeyStep::Right, -1}, Case{7, KeyStep::Right, 8}, Case{-1, KeyStep::Right, -1}}) {
        EXPECT_EQ(NextKeyInDirection(keys, c.from, c.step), c.expected)
            << "from " << c.from << " step " << static_cast<int>(c.step);
    }
}

// ---- The application's windows --------------------------------------------------

class AccessibleWindowsTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The four devices are plugged before the main window exists, so the first device scan
        // finds all of them.
        bus_ = std::make_shared<sim::SimHidBus>();
        for (auto kind : {sim::SimDeviceKind::KeyboardWired, sim::SimDeviceKind::MouseWired,
                          sim::SimDeviceKind::MousePad, sim::SimDeviceKind::Headset})
            bus_->Plug(kind);
        MainWndOptions options;
        options.hidBackend = bus_;
        // A fixed monitor size keeps the window layout the same on every machine, and a no-op quit
        // keeps the window from ending the test process.
        options.monitorSize = [] { return QSize(1366, 768); };
        options.quit = [](int) {};
        main_ = std::make_unique<CMainWnd>(options);
        // A fatal failure here skips the test body.
        ASSERT_TRUE(main_->Create());
        // Four shown entries, one for each plugged device, mean the list is complete.
        ASSERT_TRUE(WaitFor([&] { return main_->isVisible() && main_->DeviceList().ShownCount() == 4; }, 8000));
        ProcessEvents(500);  // the link checks read every device
    }
    void TearDown() override {
        // main_ is null when creation failed, so Shutdown runs only on a created window.
        if (main_) main_->Shutdown();
        main_.reset();
        UiTest::TearDown();
    }

    // Returns the first entry whose device is of `family`, or null; entries without a device are
    // skipped.
    CDeviceOptionUI* EntryOf(devices::Family family) {
        CDeviceList& list = main_->DeviceList();
        for (int i = 0; i < list.EntryCount(); ++i) {
            CDeviceOptionUI* entry = list.Entry(i);
            if (entry->GetDevice() && entry->GetDevice()->GetFamily() == family) return entry;
        }
        return nullptr;
    }
    void Choose(devices::Family family) {
        CDeviceOptionUI* entry = EntryOf(family);
        ASSERT_NE(entry, nullptr);
        qobject_cast<QAbstractButton*>(entry->SelectOption())->click();
        // Lets the page switch that the click started take effect before anything is checked.
        ProcessEvents(100);
    }

    std::shared_ptr<sim::SimHidBus> bus_;
    std::unique_ptr<CMainWnd> main_;
};

TEST_F(AccessibleWindowsTest, EveryControlOfEveryPageHasANameAndSelectionIsState) {
    // Problems are gathered across every device and tab and reported once, so one run lists all of
    // them.
    QStringList unnamed =
        UnnamedControls(main_.get(), QStringLiteral("main")) + UnreachableControls(main_.get(), QStringLiteral("main"));
    for (auto family : {devices::Family::Keyboard, devices::Family::Mouse, devices::Family::MousePad,
                        devices::Family::Headset}) {
        Choose(family);
        CDeviceOptionUI* chosen = EntryOf(family);
        // The entry says the device's name and that it is the selected one.
        EXPECT_EQ(NameOf(chosen->SelectOption()), chosen->NameText());
        // Selection is checked through the accessible checked state, which is how a screen reader
        // learns which entry is chosen.
        EXPECT_TRUE(Accessible(chosen->SelectOption())->state().checked);
        for (auto other : {devices::Family::Keyboard, devices::Family::Mouse, devices::Family::MousePad,
                           devices::Family::Headset}) {
            if (other == family) continue;
            EXPECT_FALSE(Accessible(EntryOf(other)->SelectOption())->state().checked);
        }
        CDevicePageUI* page = main_->DeviceList().CurrentPage();
        ASSERT_NE(page, nullptr);
        for (const auto& tabControl : profile_controls::kTabs) {
            auto* tab = qobject_cast<QAbstractButton*>(page->FindSubControl(QLatin1String(tabControl.name)));
            // Tabs a device does not have, or hides, are passed over.
            if (!tab || tab->isHidden()) continue;
            tab->click();
            ProcessEvents(50);
            EXPECT_TRUE(Accessible(tab)->state().checked) << tabControl.name;
            // Context reads "device name/tab name", which tells where each reported control was
            // found.
            const QString context = chosen->NameText() + QLatin1Char('/') + QLatin1String(tabControl.name);
            unnamed << UnnamedControls(main_.get(), context) << UnreachableControls(main_.get(), context);
        }
    }
    EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(QLatin1Char('\n')).toStdString();
}

TEST_F(AccessibleWindowsTest, AuxiliaryWindowsHaveNamesAndEscapeClosesThem) {
    CSetWnd* settings = main_->OpenSettings(false);
    ASSERT_NE(settings, nullptr);
    ProcessEvents(50);
    EXPECT_EQ(UnnamedControls(settings, QStringLiteral("settings")) + UnreachableControls(settings, QStringLiteral("settings")),
              QStringList());
    // Escape stops the window at once, while the pointer is cleared only after events run.
    PressKey(settings, Qt::Key_Escape);
    EXPECT_FALSE(settings->IsRunning());
    ProcessEvents(50);
    EXPECT_EQ(main_->SettingsWindow(), nullptr) << "a new one may open";

    // F1: a keyboard user may have no tray menu to open it from.
    PressKey(main_.get(), Qt::Key_F1);
    CAboutWnd* about = main_->AboutWindow();
    ASSERT_NE(about, nullptr);
    ProcessEvents(50);
    EXPECT_EQ(UnnamedControls(about, QStringLiteral("about")) + UnreachableControls(about, QStringLiteral("about")),
              QStringList());
    PressKey(about, Qt::Key_Escape);
    EXPECT_FALSE(about->IsRunning());

    // The colour picker and the message box run modally: looked at from inside.
    QStringList colourUnnamed{QStringLiteral("not looked at")};
    // OpenColorPicker blocks in its own modal loop; this timer fires inside that loop, which is
    // the only time the picker can be inspected.
    QTimer::singleShot(100, main_.get(), [&] {
        CColorSelectWnd* picker = main_->ColorPicker();
        if (!picker) return;
        colourUnnamed = UnnamedControls(picker, QStringLiteral("colour picker")) +
                        UnreachableControls(picker, QStringLiteral("colour picker"));
        PressKey(picker, Qt::Key_Escape);
    });
    uint32_t chosen = 0;
    // Escape cancels the picker, so it returns 0.
    EXPECT_EQ(main_->OpenColorPicker(0x123456, &chosen), 0) << "Escape is a cancel";
    EXPECT_EQ(colourUnnamed, QStringList());

    QStringList boxUnnamed{QStringLiteral("not looked at")};
    // The message box is not returned by its caller, so the callback finds it among the top-level
    // windows by type and checks that it is running.
    QTimer::singleShot(100, main_.get(), [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<CMsgWnd*>(w);
            if (!box || !box->IsRunning()) continue;
            boxUnnamed = UnnamedControls(box, QStringLiteral("message box")) +
                         UnreachableControls(box, QStringLiteral("message box"));
            PressKey(box, Qt::Key_Escape);
        }
    });
    EXPECT_EQ(ShowMessageBox(main_.get(), {}, QStringLiteral("message_text_22"), 96, true, 1), 0);
    EXPECT_EQ(boxUnnamed, QStringList());
}

TEST_F(AccessibleWindowsTest, NamesFollowTheLanguage) {
    // The mouse's page exists once the mouse has been chosen; it follows the
    // language while another device's page is shown.
    Choose(devices::Family::Mouse);
    // The mouse is chosen first so its page exists, then left hidden behind the keyboard's page
    // while the language changes.
    Choose(devices::Family::Keyboard);
    auto* close = main_->FindControl(QStringLiteral("closebtn"));
    CDeviceOptionUI* keyboard = EntryOf(devices::Family::Keyboard);
    CDevicePageUI* page = main_->DeviceList().CurrentPage();
    ASSERT_NE(page, nullptr);
    CDeviceOptionUI* mouse = EntryOf(devices::Family::Mouse);
    CDevicePageUI* mousePage = main_->DeviceList().PageOf(mouse->GetDevice());
    ASSERT_NE(mousePage, nullptr);
    // In English the light at index 0 is named "light 1".
    ASSERT_NE(mousePage->LightButton(0), nullptr);
    EXPECT_EQ(NameOf(close), QStringLiteral("Close"));
    EXPECT_EQ(NameOf(mousePage->LightButton(0)), QStringLiteral("light 1"));
    const QString englishName = NameOf(keyboard->SelectOption());

    ASSERT_TRUE(main_->ApplyLanguage(1));  // 简体中文
    ProcessEvents(50);
    // The name is looked up again from the same text id in the new language.
    EXPECT_EQ(NameOf(close), Skin::Instance().Text(QStringLiteral("close_tip")));
    EXPECT_NE(NameOf(close), QStringLiteral("Close"));
    EXPECT_EQ(NameOf(mousePage->LightButton(0)), Skin::Instance().Text(QStringLiteral("a11y_light_")).arg(1));
    EXPECT_EQ(NameOf(keyboard->SelectOption()), keyboard->NameText());
    EXPECT_NE(NameOf(keyboard->SelectOption()), englishName);
    // The Skin texts are one shared instance, so English is restored before the next test runs.
    main_->ApplyLanguage(0);
}

// A key that does something else says so; the picture is one Tab stop and
// the arrows walk its keys; Enter activates the focused key.
TEST_F(AccessibleWindowsTest, KeysSayTheirAssignmentAndArrowsWalkThePicture) {
    Choose(devices::Family::Keyboard);
    CDevicePageUI* page = main_->DeviceList().CurrentPage();
    ASSERT_NE(page, nullptr);
    devices::KeyAssignments* device = page->Device().GetKeyAssignments();
    ASSERT_NE(device, nullptr);
    // Key captions appear only after the device has been read, so the test waits up to 3 seconds
    // for key 64's title.
    ASSERT_TRUE(WaitFor([&] { return !page->KeyButton(64)->ToolTipTitle().isEmpty(); }, 3000));
    CDeviceKeyButtonUI* a = page->KeyButton(64);
    CDeviceKeyButtonUI* s = page->KeyButton(65);
    EXPECT_EQ(NameOf(a), a->ToolTipTitle()) << "a key doing its own job says only its name";
    auto keys = device->GetKeyList();
    // Giving key 64 key 65's default assignment makes it do another key's job.
    keys[64].assignment = keys[65].defaultAssignment;
    device->SetKeyList(keys);
    // Captions and names change only after this refresh, not on SetKeyList alone.
    page->RefreshKeyCaptions();
    EXPECT_EQ(NameOf(a), QStringLiteral("%1, assigned %2").arg(a->ToolTipTitle(), s->ToolTipTitle()));

    CSelectPanelUI* picture = page->SelectPanel();
    QWidget* entry = picture->FocusEntry();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry, page->KeyButton(0)) << "Esc, the top left key";
    int tabStops = 0;
    // Exactly one key of the picture may hold Tab focus at a time.
    for (auto* key : picture->findChildren<CDeviceKeyButtonUI*>()) tabStops += (key->focusPolicy() & Qt::TabFocus) ? 1 : 0;
    EXPECT_EQ(tabStops, 1);

    main_->activateWindow();
    entry->setFocus();
    // Right from key 0 (Esc) moves focus to key 1.
    PressKey(entry, Qt::Key_Right);
    EXPECT_EQ(main_->focusWidget(), page->KeyButton(1)) << "F1";
    PressKey(page->KeyButton(1), Qt::Key_Down);
    QWidget* below = main_->focusWidget();
    ASSERT_NE(below, page->KeyButton(1));
    EXPECT_GT(below->y(), page->KeyButton(1)->y());
    // The Tab stop moves along with focus: the reached key takes Tab focus and the entry gives it
    // up, so there is still just one.
    EXPECT_TRUE(below->focusPolicy() & Qt::TabFocus);
    EXPECT_FALSE(entry->focusPolicy() & Qt::TabFocus) << "one Tab stop for the whole picture";
    // The focused key is marked: <build>/screenshots/a11y_key_focus.png
    ProcessEvents(50);
    EXPECT_TRUE(main_->grab().save(QDir(ScreenshotDir()).filePath(QStringLiteral("a11y_key_focus.png"))));

    int clicks = 0;
    // Return has to produce exactly one click on the focused key.
    QObject::connect(qobject_cast<QAbstractButton*>(below), &QAbstractButton::clicked, [&] { ++clicks; });
    PressKey(below, Qt::Key_Return);
    EXPECT_EQ(clicks, 1);
}

// Tab goes through the profile page's controls as they are seen: each next
// one is further right in its row or in a row below.
TEST_F(AccessibleWindowsTest, TabWalksTheProfilePageInVisualOrder) {
    Choose(devices::Family::Mouse);
    CDevicePageUI* page = main_->DeviceList().CurrentPage();
    ASSERT_NE(page, nullptr);
    QWidget* profile = page->FindSubControl(QLatin1String(profile_controls::kPage));
    ASSERT_NE(profile, nullptr);
    // Fold the menu out, so its buttons are on the way too.
    qobject_cast<QAbstractButton*>(page->FindSubControl(QLatin1String(profile_controls::kSpread)))->click();
    ProcessEvents(100);

    QList<QWidget*> expected;
    // Expected stops are the visual order cut down to what Tab can land on: shown, enabled and
    // with Tab focus.
    for (QWidget* w : VisualTabOrder(profile)) {
        if (w->isVisibleTo(main_.get()) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) expected << w;
    }
    ASSERT_GE(expected.size(), 10) << "combo, menu, name edit and its button, six actions, tabs";
    QList<QWidget*> reached;
    expected.front()->setFocus(Qt::TabFocusReason);
    QWidget* at = expected.front();
    // The 400-step bound ends the walk if the chain never reaches every expected stop. Stops
    // outside the profile page are stepped through but not recorded, and each stop is recorded
    // once.
    for (int step = 0; step < 400 && reached.size() < expected.size(); ++step) {
        if (profile->isAncestorOf(at) && !reached.contains(at)) reached << at;
        do at = at->nextInFocusChain();
        while (!(at->focusPolicy() & Qt::TabFocus) || !at->isVisibleTo(main_.get()) || !at->isEnabled());
    }
    EXPECT_EQ(reached, expected);
    for (qsizetype i = 1; i < reached.size(); ++i) {
        // Both rectangles are mapped into main window coordinates, so widgets with different
        // parents can be compared.
        const QRect before(reached[i - 1]->mapTo(main_.get(), QPoint(0, 0)), reached[i - 1]->size());
        const QRect here(reached[i]->mapTo(main_.get(), QPoint(0, 0)), reached[i]->size());
        // Example: the previous control spans y 100–120 (centre 110). A next control whose centre
        // is at y 112 and whose x is larger is in the same row; otherwise its top must be at y 110
        // or lower on screen to count as a row below.
        const bool sameRowFurtherRight = here.center().y() <= before.bottom() && here.center().y() >= before.top() &&
                                         here.x() > before.x();
        EXPECT_TRUE(sameRowFurtherRight || here.top() >= before.center().y())
            << reached[i]->objectName().toStdString() << " after " << reached[i - 1]->objectName().toStdString();
    }
}

}  // namespace
}  // namespace pinecrest::ui::test
