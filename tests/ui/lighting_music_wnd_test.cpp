// The audio light styles window: what it shows for a set, what its controls
// change, and that only "okbtn" lets the edited set reach the file.
#include <QAbstractButton>
#include <QApplication>
#include <QAbstractSlider>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTimer>

#include "core/features/lighting/audio_styles.h"
#include "core/profiles/json_file.h"
#include "ui/kit/notify.h"
#include "ui/kit/skin.h"
#include "ui/windows/music_wnd.h"
#include "ui_test_support.h"

namespace pinecrest::ui::test {
namespace {

namespace fl = features::lighting;

fl::AudioStyleSet SampleSet() {
    fl::AudioStyleSet set;
    // Four named styles with distinct colours; style 3 is selected, so its colour 9, 0, 5 is what
    // the sliders show first.
    set.style = 3;
    set.names = {"Bass", "Voice", "Drums", "Calm"};
    set.colours = {{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {9, 0, 5}}};
    return set;
}

class MusicWndTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        wnd = new CMusicWnd();
        // Not deleted on close, because TearDown deletes it.
        wnd->setAttribute(Qt::WA_DeleteOnClose, false);
        ASSERT_TRUE(wnd->Create());
        wnd->SetStyleSet(SampleSet());
    }
    void TearDown() override {
        delete wnd;
        UiTest::TearDown();
    }
    template <class T>
    T* Find(const char* name) {
        return wnd->FindControl<T>(QLatin1String(name));
    }
    int Slider(const char* name) { return Find<QAbstractSlider>(name)->value(); }

    CMusicWnd* wnd = nullptr;
};

TEST_F(MusicWndTest, ShowsTheSelectedStylesColourAndTheNames) {
    // Tabs and name fields are numbered from 1, so style 3 is audio_select_tab4 and names[1] is in
    // audio_edit_name2.
    EXPECT_TRUE(Find<QAbstractButton>("audio_select_tab4")->isChecked());
    EXPECT_EQ((std::array{Slider("audio_r_slider"), Slider("audio_g_slider"), Slider("audio_b_slider")}),
              (std::array{9, 0, 5}));
    // The green slider's range ends at 9.
    EXPECT_EQ(Find<QAbstractSlider>("audio_g_slider")->maximum(), 9);
    EXPECT_EQ(Find<QLineEdit>("audio_edit_name2")->text(), QStringLiteral("Voice"));
    // Another tab: its style is selected and its colour shown.
    Find<QAbstractButton>("audio_select_tab2")->click();
    EXPECT_EQ(wnd->GetStyleSet().style, 1);
    EXPECT_EQ((std::array{Slider("audio_r_slider"), Slider("audio_g_slider"), Slider("audio_b_slider")}),
              (std::array{4, 5, 6}));
}

TEST_F(MusicWndTest, SlidersEditTheSelectedTabsColourAndEmptyNamesGetTheirDefault) {
    // A slider edit changes only the selected style's colour; style 1's colour stays as in
    // SampleSet.
    Find<QAbstractSlider>("audio_g_slider")->setValue(7);
    EXPECT_EQ(wnd->GetStyleSet().colours[3][1], 7);
    EXPECT_EQ(wnd->GetStyleSet().colours[1], SampleSet().colours[1]);

    auto* name = Find<QLineEdit>("audio_edit_name2");
    name->clear();
    // Shown so the focus changes are real. Moving focus away from the emptied name fills in the
    // second set's default name, both in the field and in the set.
    wnd->show();
    name->setFocus();
    ProcessEvents();
    Find<QLineEdit>("audio_edit_name3")->setFocus();
    ProcessEvents();
    EXPECT_EQ(name->text(), QStringLiteral("第二组"));
    EXPECT_EQ(wnd->GetStyleSet().names[1], "第二组");
}

// Runs on the plain UiTest fixture. The timer below finds the window RunAudioStyleWindow shows
// among the top-level widgets.
TEST_F(UiTest, ClosingTheStylesWindowLeavesTheFileConfirmingWritesIt) {
    const std::filesystem::path root = UserDataDir().toStdString();
    std::filesystem::create_directories(root);
    const auto defaultFile = root / "AudioFile.default.json";
    const auto userFile = root / "user" / "AudioFile.json";
    Json::Value file(Json::objectValue);
    fl::PutAudioStyleSet(file["Device"], SampleSet());
    file["Kept"] = true;
    ASSERT_TRUE(profiles::CJsonFile{}.WriteJson(defaultFile, file));
    fl::AudioStyleStore store(defaultFile, userFile);
    store.Load();
    // Raw bytes of the user file, empty if it cannot be opened, so closing without confirming is
    // checked byte for byte.
    auto content = [&] {
        QFile f(QString::fromStdString(userFile.string()));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    };
    const QByteArray before = content();

    for (const char* button : {"closebtn", "okbtn"}) {
        fl::AudioStyleSet set = store.Get();
        // The user moves a slider, then ends the window with `button`.
        QTimer::singleShot(50, [button] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* music = qobject_cast<CMusicWnd*>(w);
                if (!music || !music->isVisible()) continue;
                music->FindControl<QAbstractSlider>(QStringLiteral("audio_r_slider"))->setValue(2);
                music->FindControl<QAbstractButton>(QLatin1String(button))->click();
            }
        });
        const int result = RunAudioStyleWindow(nullptr, 96, set);
        // Only a result of 1 passes the set to Confirm, so the file changes only through okbtn.
        if (result == 1) store.Confirm(set);
        if (QLatin1String(button) == QLatin1String("closebtn")) {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(content(), before);
        } else {
            EXPECT_EQ(result, 1);
            const Json::Value after = profiles::CJsonFile{}.ReadJson(userFile);
            // The red value 2 lands in nStyleR3 for style 3, and the unrelated Kept key survives
            // the rewrite.
            EXPECT_EQ(after["Device"]["AudioLightInfo"]["nStyleR3"].asInt(), 2);
            EXPECT_TRUE(after["Kept"].asBool());
        }
    }
}

TEST_F(MusicWndTest, Screenshot) {
    // The skin's 96 DPI stylesheet is applied by hand before the window is shown and grabbed.
    wnd->setStyleSheet(Skin::Instance().StyleSheet(96));
    wnd->show();
    ProcessEvents(50);
    EXPECT_TRUE(wnd->grab().toImage().save(QDir(ScreenshotDir()).filePath(QStringLiteral("audio_styles_window.png"))));
}

}  // namespace
}  // namespace pinecrest::ui::test
