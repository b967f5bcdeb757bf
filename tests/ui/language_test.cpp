// Which language is chosen at start and what choosing one changes.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QSettings>

#include "fake_scanner.h"
#include "ui/shell/language.h"
#include "ui/shell/main_wnd.h"
#include "ui/kit/skin.h"
#include "ui_test_support.h"

namespace pinecrest::ui::test {
namespace {

std::vector<LanguageEntry> List(std::initializer_list<int> ids) {
    std::vector<LanguageEntry> list;
    // Entries carry only an id; the other three fields are left empty.
    for (int id : ids) list.push_back({id, {}, {}, {}});
    return list;
}

// Rule as traced: with no settings file the index is 0, whatever is stored. Otherwise it is the
// first entry equal to the stored id, or else the entry for 520 when nothing is stored, or else 0.
// An unknown id such as 7 and an empty list both give 0.
TEST(ChooseLanguageIndexTest, StoredIdOr520ElseTheFirst) {
    struct Case {
        std::vector<LanguageEntry> list;
        bool exists;
        std::optional<int> stored;
        int index;
    };
    const Case cases[] = {
        {List({2052, 520}), false, std::nullopt, 0},  // no settings at all
        {List({2052, 520}), false, 2052, 0},
        {List({2052, 520}), true, std::nullopt, 1},    // settings but no value: 520
        {List({2052, 1041}), true, std::nullopt, 0},   // 520 not offered: the first
        {List({520, 2052}), true, 2052, 1},
        {List({520, 2052, 2052}), true, 2052, 1},      // the first match
        {List({520, 2052}), true, 7, 0},
        {List({}), true, 520, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChooseLanguageIndex(c.list, c.exists, c.stored), c.index);
    }
}

class LanguageTest : public UiTest {};

// A damaged settings file is kept aside before the language is stored, so
// what it held is not lost to the rewrite.
TEST_F(LanguageTest, ADamagedSettingsFileIsKeptAsideBeforeItIsRewritten) {
    // Valid INI lines are followed by bytes QSettings cannot read. The explicit length of 35 keeps
    // everything after the embedded zero byte.
    const QByteArray damaged("[General]\nLANGUAGE=2052\n\xff\xfe\x00garbage\n", 35);
    {
        QFile file(SettingsFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(damaged);
    }
    ASSERT_TRUE(StoreLanguageId(520));
    const QFileInfo settings(SettingsFile());
    // The copy sits beside the settings file, named after it with an .unreadable- suffix, and
    // exactly one must exist.
    const QStringList aside =
        settings.dir().entryList({settings.fileName() + QStringLiteral(".unreadable-*")}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    QFile kept(settings.dir().filePath(aside.first()));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), damaged);
    EXPECT_EQ(ReadLanguageIndex(), 0);  // the new file holds 520

    // A sound file stays where it is.
    ASSERT_TRUE(StoreLanguageId(2052));
    // Storing into a readable file makes no second copy.
    EXPECT_EQ(settings.dir().entryList({settings.fileName() + QStringLiteral(".unreadable-*")}, QDir::Files).size(), 1);
}

TEST_F(LanguageTest, InstalledListIsReadInOrder) {
    const auto list = ReadInstalledLanguageList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].id, 520);
    EXPECT_EQ(list[0].file, QStringLiteral("lan_en.xml"));
    EXPECT_EQ(list[1].id, 2052);
    EXPECT_EQ(list[1].file, QStringLiteral("lan_cn.xml"));
}

TEST_F(LanguageTest, ReadingNeverCreatesTheSettings) {
    EXPECT_EQ(ReadLanguageIndex(), 0);
    EXPECT_FALSE(QFileInfo::exists(SettingsFile()));
    {
        QSettings settings(SettingsFile(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("Other"), 1);
    }
    EXPECT_EQ(ReadLanguageIndex(), 0);  // present without LANGUAGE: 520 is the first entry
    ASSERT_TRUE(StoreLanguageId(2052));
    EXPECT_EQ(ReadLanguageIndex(), 1);
    {
        QSettings settings(SettingsFile(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("LANGUAGE"), QStringLiteral("garbage"));
    }
    // A non-numeric LANGUAGE value reads as index 0.
    EXPECT_EQ(ReadLanguageIndex(), 0);
}

class ApplyLanguageTest : public UiTest {
protected:
    // Builds the main window on a fake device scanner and waits until it reports language index 0,
    // the state every test here starts from.
    std::unique_ptr<CMainWnd> Window() {
        MainWndOptions options = FakeScanOptions(scanner_);
        auto window = std::make_unique<CMainWnd>(options);
        EXPECT_TRUE(window->Create());
        EXPECT_TRUE(WaitFor([&] { return window->CurrentLanguageIndex() == 0; }));
        return window;
    }
    FakeScanner::Shared scanner_;
};

TEST_F(ApplyLanguageTest, TheCurrentLanguageAgainChangesNothing) {
    auto window = Window();
    const QString stored = QString::fromUtf8([&] {
        QFile f(SettingsFile());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }());
    QFile::remove(SettingsFile());
    // ApplyLanguage returns false for the index already in use, and it must not recreate the
    // removed file.
    EXPECT_FALSE(window->ApplyLanguage(0));
    EXPECT_FALSE(QFileInfo::exists(SettingsFile())) << "no store write for the current language";
    // The file read before removal held 520, so the window had stored its start language.
    EXPECT_TRUE(stored.contains(QStringLiteral("520")));
}

TEST_F(ApplyLanguageTest, ChoosingInTheSettingsWindowReloadsEveryWindowsTexts) {
    auto window = Window();
    CSetWnd* settings = window->OpenSettings(false);
    ASSERT_NE(settings, nullptr);
    ProcessEvents();
    // Status 4 shows the up-to-date text with the remembered date; the date must survive the
    // language switch.
    settings->SetUpdateStatus(4);
    auto* status = settings->FindControl<QLabel>(QStringLiteral("Update_Status_text"));
    const QString date = settings->RememberedDate();
    ASSERT_FALSE(date.isEmpty());
    EXPECT_EQ(status->text(), QStringLiteral("Everything is up to date. Last checked: ") + date);

    auto* combo = settings->FindControl<QComboBox>(QStringLiteral("Language_combox_info"));
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->currentIndex(), 0);
    combo->setCurrentIndex(1);
    // setCurrentIndex alone does not emit activated; emitting it runs what a user's pick would
    // run.
    emit combo->activated(1);  // what choosing an item in the list emits

    EXPECT_EQ(window->CurrentLanguageIndex(), 1);
    // The status is rebuilt from the new language's UpdateIsLastText plus the same date. The main
    // window's text changes too, so both windows reload.
    EXPECT_EQ(status->text(), Skin::Instance().Text(QStringLiteral("UpdateIsLastText")) + QLatin1Char(' ') + date);
    EXPECT_TRUE(status->text().startsWith(QStringLiteral("已是最新版本")));
    EXPECT_EQ(window->FindControl<QLabel>(QStringLiteral("no_device_text"))->text(), QStringLiteral("未检测到设备"));
    EXPECT_EQ(ReadLanguageIndex(), 1);
}

}  // namespace
}  // namespace pinecrest::ui::test
