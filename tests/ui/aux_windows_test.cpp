// The message box, the settings window's update page and date, and the colour
// picker with its file.
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include "core/profiles/json_file.h"
#include "ui/shell/app_paths.h"
#include "ui/windows/color_options.h"
#include "ui/windows/color_select_wnd.h"
#include "ui/windows/msg_wnd.h"
#include "ui/windows/set_wnd.h"
#include "ui/windows/update_time.h"
#include "ui/shell/window_messages.h"
#include "ui_test_support.h"

namespace pinecrest::ui::test {
namespace {

class MessageBoxTest : public UiTest {
protected:
    // Runs the box and, once it is up, checks it and clicks `button`.
    int RunAndClick(int buttons, const char* button, bool* cancelShown = nullptr) {
        // The lambda captures by value, so the button name and the cancelShown pointer stay valid.
        // It runs once the box's event loop is going, which is why ShowMessageBox below can block.
        QTimer::singleShot(0, [=] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<CMsgWnd*>(w);
                if (!box || !box->isVisible()) continue;
                // Cancel's visibility is recorded only when the caller passes somewhere to store
                // it.
                if (cancelShown) *cancelShown = box->FindControl(QStringLiteral("cancel_btn"))->isVisible();
                EXPECT_TRUE(box->FindControl(QStringLiteral("confirm_btn"))->isVisible());
                Click(box->FindControl(QString::fromLatin1(button)));
            }
        });
        // The int returned is the box's result: with buttons 0 only confirm is shown, and with
        // buttons 1 confirm gives 1 and cancel gives 0.
        return ShowMessageBox(nullptr, {}, QStringLiteral("message_text_0"), 96, true, buttons);
    }
};

TEST_F(MessageBoxTest, ButtonsZeroShowsOnlyConfirmAndCloseReturnsZero) {
    // Starting at true proves the box really reported cancel as hidden, not that the flag was left
    // alone.
    bool cancelShown = true;
    EXPECT_EQ(RunAndClick(0, "closebtn", &cancelShown), 0);
    EXPECT_FALSE(cancelShown);
}

TEST_F(MessageBoxTest, ConfirmReturnsOneCancelZero) {
    // Starting at false proves the box reported cancel as shown.
    bool cancelShown = false;
    EXPECT_EQ(RunAndClick(1, "confirm_btn", &cancelShown), 1);
    EXPECT_TRUE(cancelShown);
    EXPECT_EQ(RunAndClick(1, "cancel_btn"), 0);
}

class UpdateDateTest : public UiTest {};

TEST_F(UpdateDateTest, WrittenOnceThenKept) {
    const QString path = Paths().UserDataFile(QStringLiteral("updatetime.config"));
    // The date is written without zero padding, so 7 March 2024 becomes "2024-3-7".
    EXPECT_EQ(EnsureUpdateDate(path, QDate(2024, 3, 7)), QStringLiteral("2024-3-7"));
    // A second call with another date returns the stored date: the file is written only when no
    // date is stored yet.
    EXPECT_EQ(EnsureUpdateDate(path, QDate(2025, 12, 31)), QStringLiteral("2024-3-7"));
    const Json::Value root = profiles::CJsonFile().ReadJson(path.toStdString());
    // The stored form is the object updatelasttime with the text under value.
    EXPECT_EQ(root["updatelasttime"]["value"].asString(), "2024-3-7");

    QFile file(path);  // unreadable: treated as missing
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("{ not json");
    file.close();
    // After the file is overwritten with broken JSON, the date passed in is stored and returned
    // again.
    EXPECT_EQ(EnsureUpdateDate(path, QDate(2025, 1, 2)), QStringLiteral("2025-1-2"));
}

class SetWndTest : public UiTest {};

TEST_F(SetWndTest, CloseIsRefusedOnlyWhileAnUpdateRuns) {
    CSetWnd window;
    ASSERT_TRUE(window.Create());
    // Row 0's two versions differ and row 1's match; only row 0 is ticked below, which is why the
    // rows end in different states.
    window.SetUpdateRecords({{QStringLiteral("Keyboard"), QStringLiteral("1.0"), QStringLiteral("1.2"), true, 1},
                             {QStringLiteral("Mouse"), QStringLiteral("2.0"), QStringLiteral("2.0"), true, 0}});
    window.SetCurrentUpdateRow(0);
    window.Open();
    ProcessEvents();
    auto rows = window.Rows();
    ASSERT_EQ(rows.size(), 2u);
    // The update button stays hidden until some row's check is ticked.
    EXPECT_FALSE(window.FindControl(QStringLiteral("update_fw_and_ap"))->isVisible());

    QWidget* check = rows[0]->findChild<QWidget*>(QStringLiteral("check_name_select"));
    // Six pixels in, at mid height, the click lands on the check's box and not on its text.
    Click(check, QPoint(6, check->height() / 2));  // on the box itself
    EXPECT_TRUE(window.FindControl(QStringLiteral("update_fw_and_ap"))->isVisible());
    Click(window.FindControl(QStringLiteral("update_fw_and_ap")));
    Click(window.FindControl(QStringLiteral("update_OK_btn")));
    // After OK only the ticked row moves, to state 3; the other row keeps state 0.
    EXPECT_EQ(rows[0]->State(), 3);
    EXPECT_EQ(rows[1]->State(), 0);

    window.close();  // Alt+F4 while the update waits
    EXPECT_TRUE(window.isVisible());
    rows[0]->SetState(4);
    // A status message with 4 and 55 moves the row's progress label to "55%"; the window stays
    // open even though that message asks for a close.
    window.DispatchMessage(UwmUpdateStatusMsg(), 4, 55);  // progress; the close it asks for is refused
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(rows[0]->findChild<QLabel*>(QStringLiteral("update_progress_value"))->text(), QStringLiteral("55%"));

    // The message with 1 and 0 sets the row to 7 and the window's status to 4, and only then
    // closes the window.
    window.DispatchMessage(UwmUpdateStatusMsg(), 1, 0);  // finished: nothing else to do
    EXPECT_EQ(rows[0]->State(), 7);
    EXPECT_EQ(window.UpdateStatus(), 4);
    EXPECT_FALSE(window.isVisible());
}

class ColorOptionsTest : public UiTest {};

TEST_F(ColorOptionsTest, HexTextParsesOrGivesBlack) {
    struct Case {
        const char* text;
        uint32_t rgb;
    };
    // Accepted inputs: either case, a '#' or "0x" prefix, and short text as low bits ("12" gives
    // 0x12). Rejected, all giving 0: empty text, non-hex letters, an inner space, eleven digits
    // and a minus sign.
    for (const Case& c : {Case{"ff8000", 0xFF8000}, Case{"FF8000", 0xFF8000}, Case{"#00ff00", 0x00FF00},
                          Case{"0x0000ff", 0x0000FF}, Case{"12", 0x12}, Case{"", 0}, Case{"zz0000", 0},
                          Case{"ff80 00", 0}, Case{"ff800000000", 0}, Case{"-1", 0}}) {
        EXPECT_EQ(ParseHexColor(c.text), c.rgb) << c.text;
    }
}

TEST_F(ColorOptionsTest, FileRoundTripAndDamagedParts) {
    const QString path = Paths().UserDataFile(QStringLiteral("color_option_info.config"));
    ColorOptions options = ColorOptions::Defaults();
    // Preset 3, the collected list and both selections differ from the defaults, so the round trip
    // shows each of them was stored.
    options.presets[3] = 0x123456;
    options.collected = {0xABCDEF, 0x010203};
    options.presetSelected = 3;
    options.collectSelected = 1;
    ASSERT_TRUE(WriteColorOptions(path, options));
    const ColorOptions read = ReadColorOptions(path);
    EXPECT_EQ(read.presets, options.presets);
    EXPECT_EQ(read.collected, options.collected);
    EXPECT_EQ(read.presetSelected, 3);
    EXPECT_EQ(read.collectSelected, 1);

    Json::Value root = profiles::CJsonFile().ReadJson(path.toStdString());
    // Only the first preset's colour is spoiled, and the preset selection is set to 99, to show
    // each part of the file is checked on its own.
    root["coloroptioninfo"]["palletDialogcoloroption"][0]["color"] = "not hex";
    root["coloroptioninfo"]["palletDialogcoloroption_selectitem"] = 99;
    ASSERT_TRUE(profiles::CJsonFile().WriteJson(path.toStdString(), root));
    const ColorOptions damaged = ReadColorOptions(path);
    // The spoiled preset reads as black, the untouched preset 3 keeps its value, and the selection
    // of 99 falls back to 0.
    EXPECT_EQ(damaged.presets[0], 0u);
    EXPECT_EQ(damaged.presets[3], 0x123456u);
    EXPECT_EQ(damaged.presetSelected, 0);
}

TEST_F(ColorOptionsTest, PickerTakesPresetsAndEditsAndKeepsTheChosenColour) {
    CColorSelectWnd window;
    ASSERT_TRUE(window.Create());
    // The window starts at black, so choosing preset 6 must change the colour.
    window.SetColor(0x000000);
    window.Open();
    ProcessEvents();
    Click(window.FindControl(QStringLiteral("color_option_6")));
    EXPECT_EQ(window.GetColor(), ColorOptions::Defaults().presets[6]);
    // The edits follow the chosen preset; preset 6 has a green of 255.
    EXPECT_EQ(window.FindControl<QLineEdit>(QStringLiteral("color_edit_g"))->text(), QStringLiteral("255"));

    auto* red = window.FindControl<QLineEdit>(QStringLiteral("color_edit_r"));
    red->setText(QStringLiteral("18"));
    // setText does not emit textEdited, so the signal is emitted by hand to run the picker's edit
    // handling.
    emit red->textEdited(red->text());
    // Red 18 is 0x12 in the high byte; green 0xFF from preset 6 and blue 0 are kept, giving
    // 0x12FF00.
    EXPECT_EQ(window.GetColor(), 0x12FF00u);

    int result = -1;
    QObject::connect(&window, &CWindowBase::Closed, [&](int r) { result = r; });
    Click(window.FindControl(QStringLiteral("okbtn")));
    // OK closes the picker with result 1.
    EXPECT_EQ(result, 1);
    const ColorOptions saved = ReadColorOptions(Paths().UserDataFile(QStringLiteral("color_option_info.config")));
    ASSERT_FALSE(saved.collected.empty());
    // The chosen colour goes to the front of the collected list in the file, and the preset
    // selection 6 is saved with it.
    EXPECT_EQ(saved.collected.front(), 0x12FF00u);
    EXPECT_EQ(saved.presetSelected, 6);
}

}  // namespace
}  // namespace pinecrest::ui::test
