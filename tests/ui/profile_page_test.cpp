// The profile page and its routes: the combo mirrors the store, confirmations
// guard the destructive buttons, file dialogs are the test's, and a burst of
// selections makes one switch.
#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QVBoxLayout>

#include "core/profiles/keyboard_profile_data.h"
#include "routes_fixture.h"
#include "ui/pages/profile/routes/routes_profile.h"
#include "ui/kit/notify.h"
#include "ui/kit/window_base.h"
#include "ui/pages/device/view/device_page.h"
#include "ui/pages/profile/profile_controls.h"
#include "ui/pages/profile/view/device_profile_ui.h"

namespace pinecrest::ui::test {
namespace {

// Drives the keyboard's profile page through the router. SetUp registers the profile routes with
// file dialogs that return the fixture's openPath and savePath, builds a CDeviceProfileUI on the
// keyboard, and replaces its switch action so each device switch is logged in switchedTo before it
// is carried out. Tests click named controls with Send, which goes through the routes, and then
// check the combo's texts, the host's recorded questions (asked) and notices, files on disk and
// the keyboard's profile store. host->confirm gives the answer to each confirmation, so tests set
// it before the click that asks.
class ProfilePage : public RoutesTest {
protected:
    void SetUp() override {
        RoutesTest::SetUp();
        ProfileFileDialogs dialogs;
        // The lambdas read openPath and savePath when a dialog opens, not now, so a test can set
        // them just before its click; an empty path stands for a cancelled dialog.
        dialogs.openFile = [this](QWidget*) { return openPath; };
        dialogs.saveFile = [this](QWidget*) { return savePath; };
        RegisterProfileRoutes(router, dialogs);
        page = new CDeviceProfileUI(*keyboard, controls.get());
        // The UUID is recorded before the switch runs, so it names the profile selected at that
        // moment; tests count the entries to learn how many switches happened.
        page->SetSwitchAction([this](CDeviceProfileUI& p) {
            switchedTo.push_back(p.GetCurrentUUID());
            SwitchDeviceToSelectedProfile(p.Device());
        });
        page->InitProfilePage();
    }
    QStringList ComboTexts() const {
        QStringList out;
        for (int i = 0; i < page->Combo()->count(); ++i) out << page->Combo()->itemText(i);
        return out;
    }
    // Sends a click notification from the keyboard under the given control name and returns what
    // Send reports.
    bool Click(const char* name) { return Send(keyboard.get(), notify::kClick, QLatin1String(name)); }
    // Null when the found control is not a button, as qobject_cast gives.
    QAbstractButton* Tab(const char* name) const {
        return qobject_cast<QAbstractButton*>(page->FindSubControl(QLatin1String(name)));
    }

    CDeviceProfileUI* page = nullptr;
    QString openPath, savePath;
    QStringList switchedTo;
};

TEST_F(ProfilePage, ComboMirrorsTheStoreAndAddAsksFirst) {
    EXPECT_EQ(ComboTexts(), QStringList{QStringLiteral("Profile1")});
    EXPECT_EQ(page->GetCurSelIndex(), 0);
    EXPECT_EQ(page->GetNameEditText(), QStringLiteral("Profile1"));

    // With confirm at 0 the add question is answered no, so the combo keeps its one profile, but
    // the question is still recorded in asked.
    host->confirm = 0;
    Click("device_add_btn");
    EXPECT_EQ(ComboTexts().size(), 1);
    host->confirm = 1;
    Click("device_add_btn");
    Click("device_copy_btn");
    // The added profile gets the next default name, lowercase, and the copy takes the selected
    // profile's name plus " copy"; Profile1 is the source because adding left index 0 selected.
    EXPECT_EQ(ComboTexts(), (QStringList{"Profile1", "profile2", "Profile1 copy"}));
    EXPECT_EQ(host->asked, (QStringList{"message_text_27", "message_text_27", "message_text_26"}));
    EXPECT_EQ(page->GetCurSelIndex(), 0);  // adding does not switch
    EXPECT_TRUE(switchedTo.isEmpty());
}

TEST_F(ProfilePage, CancelledDeleteKeepsTheProfile) {
    page->AddProfile();
    page->SelectProfile(1, false);
    // The path is read before the click so the file's survival can be checked afterwards.
    const QString file = page->GetProfileFilePath(1);
    host->confirm = 0;

    Click("device_sub_btn");

    EXPECT_EQ(host->asked, QStringList{QStringLiteral("message_text_29")});
    EXPECT_EQ(ComboTexts().size(), 2);
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(page->GetCurSelIndex(), 1);
}

TEST_F(ProfilePage, ConfirmedDeleteSwitchesTheDeviceToTheNextSelection) {
    page->AddProfile();
    page->SelectProfile(1, false);
    const QString file = page->GetProfileFilePath(1);
    // Once index 1 is deleted only the first profile is left, so its name is what the combo, the
    // name edit and the single recorded switch must show.
    const QString first = QString::fromStdString(keyboard->Profiles().Names().front());

    Click("device_sub_btn");

    EXPECT_EQ(ComboTexts(), QStringList{first});
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(page->GetNameEditText(), first);
    ASSERT_EQ(switchedTo.size(), 1);
    EXPECT_EQ(switchedTo.front(), page->GetCurrentUUID());
}

TEST_F(ProfilePage, SelectionsWithinTheDelayMakeOneSwitchToTheLast) {
    page->AddProfile();
    page->AddProfile();
    page->AddProfile();
    // Baseline of packets sent to the keyboard, so the last check proves the switch reached the
    // device.
    const size_t sentBefore = PacketsTo(keyboardId);
    for (int index : {1, 2, 3}) {
        // Both the combo's index and the item-select notification are set, as a user's pick would;
        // the three picks arrive back to back, inside kSwitchDelayMs.
        page->Combo()->setCurrentIndex(index);
        ASSERT_TRUE(Send(keyboard.get(), notify::kItemSelect, QStringLiteral("device_profile_combo"), index));
    }
    // The picks only arm a pending switch; none has run yet.
    EXPECT_TRUE(page->SwitchPending());
    ASSERT_TRUE(WaitFor([&] { return !switchedTo.isEmpty(); }, 2000));
    // Events keep running for a further delay past the first switch, so a switch still queued from
    // an earlier pick would show up as a second entry.
    ProcessEvents(CDeviceProfileUI::kSwitchDelayMs + 100);

    ASSERT_EQ(switchedTo.size(), 1);
    // After the switch the store's current profile is the last pick, index 3, which the default
    // naming calls profile4.
    const QString third = QString::fromStdString(keyboard->Profiles().GetCurrentUUID());
    EXPECT_EQ(switchedTo.front(), third);
    EXPECT_EQ(keyboard->Profiles().GetCurSelIndex(), 3);
    EXPECT_EQ(page->GetNameEditText(), QStringLiteral("profile4"));
    EXPECT_GT(PacketsTo(keyboardId), sentBefore);  // the switch reached the keyboard
}

TEST_F(ProfilePage, ResetAsksThenRestoresTheTemplateIntoTheKeyboard) {
    profiles::KeyboardSystemStages template_ = keyboard->Profile().GetSystemStages();
    profiles::KeyboardSystemStages changed = template_;
    // Picks a RepeatDelay that differs from the template's, 3 unless it already is 3 and then 1,
    // so the reset has something to undo.
    changed.RepeatDelay = static_cast<uint16_t>(template_.RepeatDelay == 3 ? 1 : 3);
    keyboard->Profile().SetSystemStages(changed);
    keyboard->SaveProfileData();

    host->confirm = 0;
    Click("device_reset_btn");
    // A refused reset leaves the changed stages in place.
    EXPECT_EQ(keyboard->Profile().GetSystemStages(), changed);

    host->confirm = 1;
    Click("device_reset_btn");
    EXPECT_EQ(host->asked, (QStringList{"message_text_22", "message_text_22"}));
    EXPECT_EQ(keyboard->Profile().GetSystemStages(), template_);
    EXPECT_EQ(page->GetNameEditText(), QStringLiteral("Profile1"));  // the name survives a reset
}

TEST_F(ProfilePage, RenameReportsTakenAndBlankNames) {
    page->AddProfile();
    struct Case {
        const char* name;
        const char* message;  // null: renamed
    };
    // PROFILE2 clashes with the added profile2 regardless of case; a name of spaces counts as
    // blank; PROFILE1 is accepted for profile 0 because the only match is that profile's own name.
    for (const Case& c : {Case{"PROFILE2", "message_text_5"}, Case{"   ", "message_text_25"}, Case{"PROFILE1", nullptr},
                          Case{"Mine", nullptr}}) {
        host->asked.clear();
        page->SetNameEditText(QLatin1String(c.name));
        Click("device_profile_edit_save_btn");
        if (c.message) {
            EXPECT_EQ(host->asked, QStringList{QLatin1String(c.message)}) << c.name;
        } else {
            EXPECT_TRUE(host->asked.isEmpty()) << c.name;
            // The renamed profile 0 shows the text as typed, case included.
            EXPECT_EQ(page->Combo()->itemText(0), QLatin1String(c.name));
        }
    }
    EXPECT_EQ(QString::fromStdString(keyboard->Profiles().Names().front()), QStringLiteral("Mine"));
}

TEST_F(ProfilePage, ImportNeedsNameAndUuidAndExportWritesTheProfile) {
    // Export writes to savePath; the exported file is used later as the good import.
    savePath = QDir(UserDataDir()).filePath("out.json");
    Click("device_export_btn");
    ASSERT_TRUE(QFile::exists(savePath));

    const QString bad = QDir(UserDataDir()).filePath("bad.json");
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Has a profile name but no UUID, so the import is refused with a notice.
    f.write(R"({"profilename":"x"})");
    f.close();
    openPath = bad;
    Click("device_import_btn");
    EXPECT_EQ(ComboTexts().size(), 1);
    // The user learns why nothing happened.
    EXPECT_EQ(host->notices, QStringList{QStringLiteral("message_text_30")});

    openPath = savePath;
    Click("device_import_btn");
    // The imported profile is listed as out, after the file, not under the name it was exported
    // with.
    EXPECT_EQ(ComboTexts(), (QStringList{"Profile1", "out"}));
    // A good import adds no notice.
    EXPECT_EQ(host->notices.size(), 1);

    openPath.clear();  // cancelled
    Click("device_import_btn");
    EXPECT_EQ(ComboTexts().size(), 2);
}

TEST_F(ProfilePage, SpreadButtonIsCaseSensitive) {
    // Collapsed at first: the function page below gets the room.
    EXPECT_FALSE(page->IsProfileMenuVisible());
    Click("profile_fun_spread_btn");
    ASSERT_TRUE(page->IsProfileMenuVisible());
    // The same name in other case does not match the spread button, so visibility stays as it was.
    Send(keyboard.get(), notify::kClick, QStringLiteral("Profile_Fun_Spread_Btn"));
    EXPECT_TRUE(page->IsProfileMenuVisible());
    Click("profile_fun_spread_btn");
    EXPECT_FALSE(page->IsProfileMenuVisible());
    Click("profile_fun_spread_btn");
    EXPECT_TRUE(page->IsProfileMenuVisible());
}

TEST_F(ProfilePage, TabsFollowTheDeviceKindAndOneIsSelected) {
    struct Case {
        int kind;
        std::vector<const char*> hidden;
        std::vector<const char*> shown;
    };
    // Each device kind lists tabs that must be hidden and tabs that must show; tabs named in
    // neither list are not checked for that kind.
    const std::vector<Case> cases{
        {1, {"cursor_Op_tab"}, {"deng_Op_tab", "key_Op_tab", "macro_Op_tab", "system_Op_tab"}},
        {2, {}, {"deng_Op_tab", "cursor_Op_tab", "key_Op_tab"}},
        {3, {"cursor_Op_tab", "macro_Op_tab", "system_Op_tab", "key_Op_tab"}, {"deng_Op_tab"}},
        {7, {"key_Op_tab", "system_Op_tab"}, {"deng_Op_tab", "6533_voice_Op_tab", "magic_Op_tab", "Virtual7.1_Op_tab"}},
        {4, {"cursor_Op_tab", "macro_Op_tab", "key_Op_tab"}, {"system_Op_tab"}},
    };
    for (const Case& c : cases) {
        // A separate page for each kind, built without the fixture's controls, so the kinds share
        // no state with page.
        CDeviceProfileUI fresh(*keyboard);
        fresh.SetDeviceKind(c.kind);
        fresh.InitProfilePage();
        for (const char* name : c.hidden) EXPECT_TRUE(fresh.FindSubControl(QLatin1String(name))->isHidden()) << c.kind << name;
        for (const char* name : c.shown) EXPECT_FALSE(fresh.FindSubControl(QLatin1String(name))->isHidden()) << c.kind << name;
    }

    // SelectOptionTab takes a number from 1: 4 checks the tab at index 3 of kTabs.
    page->SelectOptionTab(4);
    for (int i = 0; i < features::profile::kTabCount; ++i)
        EXPECT_EQ(Tab(profile_controls::kTabs[i].name)->isChecked(), i == 3) << i;
    // A number past the last tab leaves every tab unchecked rather than keeping the previous one.
    page->SelectOptionTab(9);
    for (int i = 0; i < features::profile::kTabCount; ++i)
        EXPECT_FALSE(Tab(profile_controls::kTabs[i].name)->isChecked());
}

TEST_F(ProfilePage, TabRouteSelectsTheFunctionPageAndTheTab) {
    // The select-changed notification for a tab also sets the keyboard's function page;
    // system_Op_tab maps to page 4.
    Send(keyboard.get(), notify::kSelectChanged, QStringLiteral("system_Op_tab"), 1);
    EXPECT_EQ(keyboard->GetFunctionPage(), 4);
    EXPECT_TRUE(Tab("system_Op_tab")->isChecked());
}

}  // namespace
}  // namespace pinecrest::ui::test

namespace pinecrest::ui::test {
namespace {

// Bare window with no skin file, enough to host a device page.
class PlainWindow : public CWindowBase {
public:
    QString GetSkinFile() const override { return {}; }
    QString GetWindowClassName() const override { return QStringLiteral("PlainWindow"); }
};

// The profile page takes the place the keyboard's layout keeps for it, and
// the routes reach it through the device page.
TEST_F(RoutesTest, ProfilePageSitsInTheKeyboardPageAndAnswersItsRoutes) {
    RegisterDeviceControls();
    // Default dialogs are enough, since only the add button is used here.
    RegisterProfileRoutes(router, {});
    PlainWindow window;
    std::unique_ptr<CDevicePageUI> page = CreateDevicePage(*keyboard, window);
    ASSERT_NE(page, nullptr);

    CDeviceProfileUI* profile = AttachProfilePage(*page);
    ASSERT_NE(profile, nullptr);
    // A second AttachProfilePage returns the same page, so the device page holds one profile page
    // and one combo.
    EXPECT_EQ(AttachProfilePage(*page), profile);
    EXPECT_EQ(page->FindSubControl(QStringLiteral("DeviceProfileItem")), profile);
    EXPECT_EQ(page->findChildren<QComboBox*>(QStringLiteral("device_profile_combo")).size(), 1);
    EXPECT_TRUE(qobject_cast<QAbstractButton*>(profile->FindSubControl(QStringLiteral("deng_Op_tab")))->isChecked());

    TNotifyUI msg;
    msg.sType = QLatin1String(notify::kClick);
    msg.senderName = QStringLiteral("device_add_btn");
    // The device page is passed to Dispatch so the route can reach the profile page through it.
    ASSERT_TRUE(router.Dispatch(msg, *host, keyboard.get(), page.get()));
    EXPECT_EQ(profile->Combo()->count(), 2);
}

}  // namespace
}  // namespace pinecrest::ui::test
