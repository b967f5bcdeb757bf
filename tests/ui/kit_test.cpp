// The window library contract: names, layouts, notifications, timers and the
// hand-over of messages from worker threads.
#include <atomic>
#include <fstream>
#include <string>
#include <thread>

#include <QAbstractSlider>
#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>

#include "ui/kit/control_name.h"
#include "ui/kit/dispatch_table.h"
#include "ui/kit/notify_bridge.h"
#include "ui/kit/resource_index.h"
#include "ui/kit/skin.h"
#include "ui/kit/skin_loader.h"
#include "ui/kit/ui_scale.h"
#include "ui/kit/window_base.h"
#include "ui_test_support.h"

namespace pinecrest::ui::test {
namespace {

// A valid name needs only digits after the last underscore, at least one of them, and a value that
// fits an int. A sign, a letter, a missing index or an overflow all fail.
TEST(SplitControlNameTest, SplitsAtTheLastUnderscoreIntoPrefixAndIndex) {
    struct Case {
        const char* name;
        bool ok;
        const char* prefix;
        int index;
    };
    const Case cases[] = {
        {"key_12", true, "key_", 12},
        {"DPI_color_option_3", true, "DPI_color_option_", 3},
        {"color_option_0", true, "color_option_", 0},
        {"closebtn", false, "", -1},
        {"key_", false, "", -1},
        {"key_1a", false, "", -1},
        {"key_-1", false, "", -1},
        {"key_99999999999", false, "", -1},
    };
    // Prefix and index are compared only for names that split; the failing cases check the return
    // value alone.
    for (const Case& c : cases) {
        SplitName split;
        EXPECT_EQ(SplitControlName(QString::fromLatin1(c.name), split), c.ok) << c.name;
        if (c.ok) {
            EXPECT_EQ(split.prefix, QString::fromLatin1(c.prefix)) << c.name;
            EXPECT_EQ(split.index, c.index) << c.name;
        }
    }
}

// Lookup ignores case and returns the first match in table order, so CloseBtn's 2 is never found.
// An absent name gives nullptr.
TEST(NameTableTest, FirstMatchWinsWithoutRegardToCase) {
    NameTable<int> table{{"closebtn", 1}, {"CloseBtn", 2}, {"minbtn", 3}};
    ASSERT_NE(table.Find(QStringLiteral("CLOSEBTN")), nullptr);
    EXPECT_EQ(*table.Find(QStringLiteral("CLOSEBTN")), 1);
    EXPECT_EQ(*table.Find(QStringLiteral("minBtn")), 3);
    EXPECT_EQ(table.Find(QStringLiteral("maxbtn")), nullptr);
}

TEST(UiScaleTest, UnsupportedScalesFallBackTo96) {
    // Each listed DPI, from 48 to 192 in steps of 24, is kept. Zero, a negative, 100 and values
    // past 192 give 96.
    for (int dpi : {48, 72, 96, 120, 144, 168, 192}) EXPECT_EQ(SupportedScaleOr96(dpi, "x"), dpi);
    for (int dpi : {0, -96, 100, 193, 288}) EXPECT_EQ(SupportedScaleOr96(dpi, "x"), 96);
    // Pixel sizes scale by dpi/96. At 144 the factor is 1.5, so 14, 6 and 18 become 21, 9 and 27.
    EXPECT_EQ(ScaleStyleSheet(QStringLiteral("a { font-size: 14px; padding: 6px 18px; }"), 144),
              QStringLiteral("a { font-size: 21px; padding: 9px 27px; }"));
}

class ResourceIndexTest : public UiTest {};

// Ids resolve without regard to case, and plain layout file names resolve too. Backslash paths, a
// relative path leaving the skin and an absolute path all resolve to empty.
TEST_F(ResourceIndexTest, ResolvesIdsAndLayoutNamesButNothingOutsideTheSkin) {
    const ResourceIndex& index = Skin::Instance().Index();
    EXPECT_TRUE(index.Resolve(QStringLiteral("XML_MAIN")).endsWith(QLatin1String("/skin/main.ui")));
    EXPECT_TRUE(index.Resolve(QStringLiteral("xml_msg")).endsWith(QLatin1String("/skin/msgwnd.ui")));
    EXPECT_FALSE(index.Resolve(QStringLiteral("setwnd.xml")).isEmpty());
    EXPECT_TRUE(index.Resolve(QStringLiteral("XML\\CustomControlXML\\DeviceProfile.xml")).isEmpty());
    EXPECT_TRUE(index.Resolve(QStringLiteral("../DefaultData/Language.config")).isEmpty());
    EXPECT_TRUE(index.Resolve(QStringLiteral("/etc/passwd")).isEmpty());
}

// A window over an arbitrary layout that records what reaches it.
class ProbeWindow : public CWindowBase {
public:
    // Records each notification's type, sender and wParam. It answers any custom message on
    // whichever thread runs it, storing that thread and the message number, and returns twice
    // wParam.
    explicit ProbeWindow(QString layout) : layout_(std::move(layout)) {}
    QString GetSkinFile() const override { return layout_; }
    QString GetWindowClassName() const override { return QStringLiteral("ProbeWnd"); }
    std::vector<std::pair<QString, QString>> seen;  // type, sender
    std::vector<qintptr> params;
    // Atomic because it is read after a worker may have sent a message; 0 means no custom message
    // was handled.
    std::atomic<int> handledOn{0};
    std::thread::id handlerThread;

protected:
    void Notify(TNotifyUI& msg) override {
        seen.emplace_back(msg.sType, msg.senderName);
        params.push_back(msg.wParam);
    }
    qintptr HandleCustomMessage(unsigned msg, qintptr wParam, qintptr, bool& handled) override {
        handled = true;
        handlerThread = std::this_thread::get_id();
        handledOn.store(static_cast<int>(msg));
        return wParam * 2;
    }

private:
    QString layout_;
};

class WindowBaseTest : public UiTest {};

// Scans this process's memory maps for a library loaded from a designer plugin folder. Where
// /proc/self/maps cannot be read, it returns false.
bool DesignerPluginMapped() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        if (line.find("/plugins/designer/") != std::string::npos) return true;
    }
    return false;
}

// Qt's form loader would load every Qt Designer plugin installed (Qt Quick
// and QML behind the Quick widget's): a layout loads without them, and the
// plugin folders every other plugin is found in are back afterwards.
TEST_F(WindowBaseTest, LayoutsLoadWithoutDesignerPluginsAndThePluginFoldersStay) {
    // The library paths are captured before loading and compared after the loader is gone.
    const QStringList folders = QCoreApplication::libraryPaths();
    {
        SkinLoader loader;
        QWidget* layout = loader.LoadLayout(QStringLiteral("XML_MSG"));
        ASSERT_NE(layout, nullptr);
        delete layout;
        // The loader's own plugin search path is empty, so it finds no designer plugin.
        EXPECT_TRUE(loader.pluginPaths().isEmpty());
    }
    EXPECT_FALSE(DesignerPluginMapped());
    EXPECT_EQ(QCoreApplication::libraryPaths(), folders);
}

TEST_F(WindowBaseTest, MissingLayoutIsReportedNotACrash) {
    ProbeWindow window(QStringLiteral("no_such_layout.xml"));
    // Create reports a missing layout as false and leaves no control to find.
    EXPECT_FALSE(window.Create());
    EXPECT_EQ(window.FindControl(QStringLiteral("closebtn")), nullptr);
}

// Fitting the window again at the scale it has must not polish every widget
// again (start-up fits it several times); a new scale restyles and resizes.
TEST_F(WindowBaseTest, RefittingAtTheSameScaleKeepsTheStyleAndANewScaleRestyles) {
    ProbeWindow window(QStringLiteral("XML_MSG"));
    ASSERT_TRUE(window.Create());
    window.show();
    ProcessEvents();
    QWidget* button = window.FindControl(QStringLiteral("confirm_btn"));
    ASSERT_NE(button, nullptr);
    struct StyleChanges : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::StyleChange) ++count;
            return false;
        }
    } changes;
    button->installEventFilter(&changes);
    // The first two fits settle the window at 96, and the count is taken after them, so only the
    // third, same-scale fit is measured.
    window.SetDpi(96);
    window.SetDpi(96);
    const QSize at96 = window.size();
    const int afterFirst = changes.count;
    window.SetDpi(96);
    EXPECT_EQ(changes.count, afterFirst);
    EXPECT_EQ(window.size(), at96);
    // A fit at 144 must restyle the button and make the window wider than at 96.
    window.SetDpi(144);
    EXPECT_GT(changes.count, afterFirst);
    EXPECT_GT(window.size().width(), at96.width());
}

TEST_F(WindowBaseTest, RealClicksArriveAsNotificationsOfTheOwningWindowOnly) {
    ProbeWindow window(QStringLiteral("XML_MSG"));
    ASSERT_TRUE(window.Create());
    window.show();
    ProcessEvents();
    ASSERT_FALSE(window.seen.empty());
    // windowinit is the first notification a created and shown window sends.
    EXPECT_EQ(window.seen.front().first, QStringLiteral("windowinit"));
    window.seen.clear();

    // An owned window's controls belong to it, not to its owner.
    ProbeWindow owned(QStringLiteral("XML_MSG"));
    // Passing the owned window's own flags keeps it a separate top-level window owned by the first
    // one, rather than a child widget.
    owned.setParent(&window, owned.windowFlags());
    ASSERT_TRUE(owned.Create());
    EXPECT_NE(window.FindControl(QStringLiteral("confirm_btn")), owned.FindControl(QStringLiteral("confirm_btn")));

    // A click on the owner's button reaches only the owner, exactly once; the owned window may
    // have seen only its windowinit.
    Click(window.FindControl(QStringLiteral("confirm_btn")));
    ASSERT_EQ(window.seen.size(), 1u);
    EXPECT_EQ(window.seen[0], std::make_pair(QStringLiteral("click"), QStringLiteral("confirm_btn")));
    EXPECT_TRUE(owned.seen.empty() || owned.seen.back().first == QStringLiteral("windowinit"));
}

TEST_F(WindowBaseTest, SliderDragReportsEveryMoveAndTheValueOnceReleased) {
    ProbeWindow window(QStringLiteral("XML_MSG"));
    ASSERT_TRUE(window.Create());
    auto* slider = new QSlider(Qt::Horizontal, window.Root());
    slider->setObjectName(QStringLiteral("DPI_slider_1"));
    slider->setRange(0, 100);
    // A slider created in code has to be bound by hand to send notifications.
    BindNotifications(slider);
    ProcessEvents();
    window.seen.clear();

    // Each move while the slider is down sends movevaluechanged; the release sends one
    // valuechanged whose wParam is 60.
    slider->setSliderDown(true);
    slider->setSliderPosition(30);
    slider->setSliderPosition(60);
    slider->setSliderDown(false);
    std::vector<QString> types;
    for (const auto& [type, sender] : window.seen) {
        EXPECT_EQ(sender, QStringLiteral("DPI_slider_1"));
        types.push_back(type);
    }
    EXPECT_EQ(types, (std::vector<QString>{QStringLiteral("movevaluechanged"), QStringLiteral("movevaluechanged"),
                                           QStringLiteral("valuechanged")}));
    EXPECT_EQ(window.params.back(), 60);
}

TEST_F(WindowBaseTest, ControlTimerFiresOnTheUiThreadUntilKilled) {
    ProbeWindow window(QStringLiteral("XML_MSG"));
    ASSERT_TRUE(window.Create());
    QWidget* text = window.FindControl(QStringLiteral("MessageText"));
    // Timer id 7 runs on the label at interval 5. Each tick arrives as a timer notification from
    // that control, with the id as wParam.
    window.SetTimer(text, 7, 5);
    ASSERT_TRUE(WaitFor([&] { return !window.seen.empty() && window.seen.back().first == QStringLiteral("timer"); }));
    EXPECT_EQ(window.seen.back().second, QStringLiteral("MessageText"));
    EXPECT_EQ(window.params.back(), 7);
    window.KillTimer(text, 7);
    EXPECT_FALSE(window.HasTimer(text, 7));
    const size_t count = window.seen.size();
    // After KillTimer, 40 more rounds of event processing must add no notification.
    ProcessEvents(40);
    EXPECT_EQ(window.seen.size(), count);
}

TEST_F(WindowBaseTest, WorkerMessageIsHandledOnTheUiThreadAndTheWorkerWaitsForTheResult) {
    ProbeWindow window(QStringLiteral("XML_MSG"));
    ASSERT_TRUE(window.Create());
    std::atomic<qintptr> result{-1};
    std::stop_source stop;
    // The worker blocks in SendMessageFromWorker until the UI thread, pumping events inside
    // WaitFor, runs the handler. 21 doubled gives 42, and the recorded handler thread must be the
    // test's own thread.
    std::jthread worker([&] { result = window.SendMessageFromWorker(0xC12, 21, 0, stop.get_token()); });
    ASSERT_TRUE(WaitFor([&] { return result.load() != -1; }));
    EXPECT_EQ(result.load(), 42);
    EXPECT_EQ(window.handlerThread, std::this_thread::get_id());
}

TEST_F(WindowBaseTest, StoppingAWorkerReleasesItFromAHandOverTheUiThreadNeverServes) {
    ProbeWindow window(QStringLiteral("XML_MSG"));
    ASSERT_TRUE(window.Create());
    std::atomic<qintptr> result{-1};
    // The UI thread processes no events before stopping the worker, so the hand-over can only end
    // through the stop token. The worker gets 0 and the handler never runs.
    std::jthread worker([&](std::stop_token stop) { result = window.SendMessageFromWorker(0xC13, 5, 0, stop); });
    // The UI thread is busy (not serving events) while it stops the worker, as
    // at shutdown: joining must not hang.
    worker.request_stop();
    worker.join();
    EXPECT_EQ(result.load(), 0);
    ProcessEvents();  // the dropped message is never handled afterwards
    EXPECT_EQ(window.handledOn.load(), 0);
}

}  // namespace
}  // namespace pinecrest::ui::test
