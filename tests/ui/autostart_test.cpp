/*
 * Tests the login autostart entry in two ways: the desktop-entry text that AutostartEntryText
 * builds for a program path, and the settings window's start_at_login_check, which writes the
 * entry at AutostartEntryPath on one click and removes it on the next. The fixture deletes the
 * entry and its folder before and after each test, so each test starts with StartsAtLogin false.
 * The last test puts a plain file where the folder belongs, so writing fails. It expects a message
 * box, which a zero-delay timer finds and confirms while click() is still running.
 */
#include "ui/shell/autostart.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include "ui/windows/msg_wnd.h"
#include "ui/windows/set_wnd.h"
#include "ui_test_support.h"

namespace pinecrest::ui::test {
namespace {

class AutostartTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The entry is removed first, then its whole folder, so nothing left by an earlier run can
        // make the check start out ticked.
        QFile::remove(AutostartEntryPath());
        QDir(QFileInfo(AutostartEntryPath()).absolutePath()).removeRecursively();
    }
    void TearDown() override {
        QFile::remove(AutostartEntryPath());
        QDir(QFileInfo(AutostartEntryPath()).absolutePath()).removeRecursively();
        // removeRecursively leaves a plain file in place, so this removes the file the
        // failed-write test puts where the folder belongs.
        QFile::remove(QFileInfo(AutostartEntryPath()).absolutePath());
        UiTest::TearDown();
    }
    static QString ReadEntry() {
        QFile file(AutostartEntryPath());
        // An entry that cannot be opened reads as an empty string, so the contains checks fail
        // instead of the test stopping.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
};

TEST_F(AutostartTest, EntryStartsTheProgramMinimisedWithItsPathAsOneArgument) {
    // The path has a space and a '$', so the expected Exec line shows both the double quotes
    // around the whole path and the backslash before the '$'.
    const QString text = AutostartEntryText(QStringLiteral("/opt/my games/$bin/pinecrest"));
    EXPECT_TRUE(text.startsWith(QStringLiteral("[Desktop Entry]\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nExec=\"/opt/my games/\\$bin/pinecrest\" --minimized\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\nType=Application\n")));
}

TEST_F(AutostartTest, SettingsCheckWritesAndRemovesTheEntry) {
    CSetWnd window;
    ASSERT_TRUE(window.Create());
    window.Open();
    ProcessEvents();
    auto* check = window.FindControl<QAbstractButton>(QStringLiteral("start_at_login_check"));
    ASSERT_NE(check, nullptr);
    EXPECT_FALSE(check->isChecked());
    // The check must be labelled somehow, either by its text or by an accessible name.
    EXPECT_FALSE(check->accessibleName().isEmpty() && check->text().isEmpty());

    check->click();
    EXPECT_TRUE(StartsAtLogin());
    EXPECT_TRUE(ReadEntry().contains(QStringLiteral("--minimized")));

    check->click();
    EXPECT_FALSE(StartsAtLogin());
    EXPECT_FALSE(QFileInfo::exists(AutostartEntryPath()));
}

TEST_F(AutostartTest, FailedWriteShowsWhyAndTheCheckStaysOff) {
    // A file where the autostart folder belongs: the entry cannot be written.
    const QString folder = QFileInfo(AutostartEntryPath()).absolutePath();
    // Only the parent of the autostart folder is created, so that a file can be opened at the
    // folder's own path.
    QDir().mkpath(QFileInfo(folder).absolutePath());
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    CSetWnd window;
    ASSERT_TRUE(window.Create());
    window.Open();
    ProcessEvents();
    auto* check = window.FindControl<QAbstractButton>(QStringLiteral("start_at_login_check"));
    ASSERT_NE(check, nullptr);
    bool messageShown = false;
    // With zero delay the timer fires inside the message box's own event loop, after the box is
    // visible; clicking confirm ends that loop so check->click() can return.
    QTimer::singleShot(0, [&messageShown] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<CMsgWnd*>(w);
            if (!box || !box->isVisible()) continue;
            messageShown = true;
            Click(box->FindControl(QStringLiteral("confirm_btn")));
        }
    });
    check->click();
    EXPECT_TRUE(messageShown);
    EXPECT_FALSE(check->isChecked());
    EXPECT_FALSE(StartsAtLogin());
}

}  // namespace
}  // namespace pinecrest::ui::test
