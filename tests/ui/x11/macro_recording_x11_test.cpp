// Macro recording under a real X server: the test starts Xvfb, opens the
// main window on the simulated keyboard and records what xdotool types and
// clicks (XTEST, as a user's devices would). The steps must come in order
// with the delays xdotool was told to use; while recording no other window
// gets a keystroke, and afterwards it does again. A device that goes away
// mid-recording ends it cleanly.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <cstdlib>
#include <memory>
#include <vector>

#include "core/macros/macro_store.h"
#include "sim/sim_hid_bus.h"
#include "ui/device_list/device_list.h"
#include "ui/kit/skin.h"
#include "ui/pages/device/view/device_page.h"
#include "ui/pages/macro/macro_controls.h"
#include "ui/pages/macro/routes/routes_macro.h"
#include "ui/shell/app_paths.h"
#include "ui/shell/main_wnd.h"
#include "ui/shell/startup.h"
#include "ui/windows/msg_wnd.h"

// Last: Xlib's macros (KeyPress, None, ...) would break the headers above.
#include <X11/Xlib.h>

namespace pinecrest::ui::test {
namespace {

namespace mc = macro_controls;
namespace et = macros::event_type;

// Sets up a real desktop for macro recording: a private X server, a Qt application and main window
// on a simulated keyboard, and a window owned by a second X client. Desktop::Start must finish
// before anything else. It starts Xvfb and reads back its display number, waits until xdotool can
// connect, sets the environment, builds the application and window, plugs in the keyboard and
// opens the other window. Input is typed with xdotool. Desktop::Xdotool keeps the event loop
// running meanwhile, so the recording sees each event when it happens. The results come from the
// saved macro store and from the key events counted at the other client's window.
bool Have(const char* tool) { return !QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty(); }

void Spin(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
}

// The condition is checked before any wait, so one that already holds returns true at once.
// Otherwise the helper gives up after ms.
bool SpinUntil(const std::function<bool()>& done, int ms = 5000) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms) return false;
        Spin(5);
    }
    return true;
}

// Everything of one test run: its X server, scratch home, application and
// main window on a simulated keyboard, and a window of another X client.
class Desktop {
public:
    bool Start() {
        // The server picks a free display itself and says which.
        server_.setProgram(QStringLiteral("Xvfb"));
        // With -displayfd 1 the server writes its display number, followed by a newline, to
        // standard output.
        server_.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                              QStringLiteral("0"), QStringLiteral("1280x900x24"), QStringLiteral("-nolisten"),
                              QStringLiteral("tcp")});
        // The server goes with the test even when the test dies.
        server_.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
        server_.start();
        if (!server_.waitForStarted(5000)) return false;
        QElapsedTimer waited;
        waited.start();
        QByteArray number;
        // Output is gathered until a newline arrives. The loop fails after 5 s, or earlier if the
        // server stops without having written a number.
        while (!number.endsWith('\n')) {
            if (waited.elapsed() > 5000 || (!server_.waitForReadyRead(100) && server_.state() != QProcess::Running))
                return false;
            number += server_.readAllStandardOutput();
        }
        // Output of "1\n" becomes the display ":1".
        display_ = QStringLiteral(":%1").arg(QString::fromLatin1(number.trimmed()));
        // The display number comes before the server accepts clients, so xdotool is polled until
        // it connects, within the same 5 s budget.
        while (Xdotool({QStringLiteral("getmouselocation")}) != 0) {
            if (waited.elapsed() > 5000) return false;
            QThread::msleep(50);
        }
        const QByteArray root = home_.path().toUtf8();
        // DISPLAY and the platform name must be set before the QApplication is built, since Qt
        // reads them on construction.
        setenv("DISPLAY", display_.toLocal8Bit().constData(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        setenv("XDG_DATA_HOME", (root + "/data").constData(), 1);
        setenv("XDG_CONFIG_HOME", (root + "/config").constData(), 1);
        setenv("XDG_RUNTIME_DIR", root.constData(), 1);
        // static so argv stays valid after Start returns, while the application keeps using it.
        static int argc = 1;
        static char name[] = "test_ui_x11";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QApplication>(argc, argv);
        QApplication::setQuitOnLastWindowClosed(false);
        Paths() = AppPaths::ForCurrentUser();
        // The per-user paths are taken first, and the data folder and settings file are then moved
        // into the scratch home.
        Paths().userDataDir = home_.filePath(QStringLiteral("user"));
        Paths().settingsFile = home_.filePath(QStringLiteral("settings.conf"));
        Skin::Instance().Setup(Paths().SkinDir());
        RegisterControlClasses();
        Skin::Instance().LoadLanguage(QStringLiteral("lan_en.xml"));

        bus_ = std::make_shared<sim::SimHidBus>();
        MainWndOptions options;
        options.hidBackend = bus_;
        options.monitorSize = [] { return QSize(1280, 900); };
        options.quit = [](int) {};
        window_ = std::make_unique<CMainWnd>(options);
        if (!window_->Create() || !SpinUntil([&] { return window_->isVisible(); })) return false;
        window_->move(0, 0);
        // The keyboard is plugged in only after the window is visible.
        keyboard_ = bus_->Plug(sim::SimDeviceKind::KeyboardWired);
        // Waits for a device page and for the given byte at index 7 of that device's info block.
        if (!SpinUntil([&] { return Page() && Page()->Device().InfoBlock()[7] == 0x34; })) return false;
        Page()->SetFunctionPage(3);
        Spin(200);
        return OpenOtherWindow();
    }
    // Teardown runs in a fixed order: the second X connection, the window, the bus and the
    // application go first, and the server is stopped last.
    ~Desktop() {
        if (other_) XCloseDisplay(other_);
        window_.reset();
        bus_.reset();
        app_.reset();
        if (server_.state() == QProcess::NotRunning) return;
        server_.terminate();
        if (!server_.waitForFinished(3000)) {
            server_.kill();
            server_.waitForFinished(3000);
        }
    }

    int Xdotool(const QStringList& args) {
        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display_);
        tool.setProcessEnvironment(env);
        tool.start(QStringLiteral("xdotool"), args);
        // -1 when xdotool cannot be started.
        if (!tool.waitForStarted(5000)) return -1;
        // The application keeps handling its events while xdotool runs, so
        // each one is seen when it happens.
        while (tool.state() != QProcess::NotRunning) {
            // During Start, before the application exists, there are no Qt events to handle.
            if (app_) QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
            tool.waitForFinished(1);
        }
        return tool.exitCode();
    }

    CDevicePageUI* Page() { return window_->DeviceList().CurrentPage(); }
    template <class T = QWidget>
    T* Find(const char* name) {
        // A null result means no control has that name or the control is not a T.
        return qobject_cast<T*>(Page()->FindSubControl(QLatin1String(name)));
    }
    void Press(const char* name) {
        auto* button = Find<QAbstractButton>(name);
        ASSERT_NE(button, nullptr);
        button->click();
        Spin(50);
    }
    // The first MacroRecordingShell found anywhere under the main window.
    MacroRecordingShell* Shell() { return window_->findChild<MacroRecordingShell*>(); }
    // Adds a macro, the confirmation answered as the user would.
    void AddMacro() {
        // Timer events are handled by whatever event loop is running. If the confirmation box
        // holds its own loop open, its button is still clicked. The timer stops when AddMacro
        // returns and confirm is destroyed.
        QTimer confirm;
        QObject::connect(&confirm, &QTimer::timeout, [] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<CMsgWnd*>(w);
                if (box && box->isVisible()) qobject_cast<QAbstractButton*>(box->FindControl(QStringLiteral("confirm_btn")))->click();
            }
        });
        confirm.start(20);
        Press(mc::kAdd);
    }
    std::vector<macros::MacroEvent> Saved() {
        // The list is loaded before the events of macro 0. A missing macro gives an empty vector,
        // so the size check fails rather than the index.
        macros::MacroStore store(Page()->Device().DataFolder());
        store.LoadMacroList();
        return store.LoadMacroEvents(0).value_or(std::vector<macros::MacroEvent>{});
    }

    // The other client's window has the input focus.
    void FocusOther() {
        XSetInputFocus(other_, otherWindow_, RevertToParent, CurrentTime);
        // XSync returns once the server has handled the focus request.
        XSync(other_, False);
        Spin(50);
    }
    // Key events the other client's window got since the last call.
    int OtherKeyEvents() {
        XSync(other_, False);
        int count = 0;
        XEvent event;
        while (XCheckWindowEvent(other_, otherWindow_, KeyPressMask | KeyReleaseMask, &event)) ++count;
        return count;
    }
    QPoint OtherCentre() const { return {900, 600}; }

    sim::SimHidBus& Bus() { return *bus_; }
    sim::SimDeviceId Keyboard() const { return keyboard_; }
    CMainWnd& MainWindow() { return *window_; }
    void CloseMainWindow() {
        window_.reset();
        Spin(50);
    }

private:
    bool OpenOtherWindow() {
        other_ = XOpenDisplay(display_.toLocal8Bit().constData());
        if (!other_) return false;
        const int screen = DefaultScreen(other_);
        // The window covers x 800 to 999 and y 500 to 699, so (900, 600) is its centre.
        otherWindow_ = XCreateSimpleWindow(other_, RootWindow(other_, screen), 800, 500, 200, 200, 0,
                                           BlackPixel(other_, screen), WhitePixel(other_, screen));
        // Key presses and releases are selected, so the events that OtherKeyEvents counts are
        // delivered to this client.
        XSelectInput(other_, otherWindow_, KeyPressMask | KeyReleaseMask | ExposureMask);
        XMapRaised(other_, otherWindow_);
        XSync(other_, False);
        Spin(100);
        return true;
    }

    QTemporaryDir home_;
    QString display_;
    QProcess server_;
    std::unique_ptr<QApplication> app_;
    std::shared_ptr<sim::SimHidBus> bus_;
    std::unique_ptr<CMainWnd> window_;
    sim::SimDeviceId keyboard_ = sim::kNoSimDevice;
    Display* other_ = nullptr;
    ::Window otherWindow_ = 0;
};

// Splits on single spaces only; two spaces in a row would give an empty argument.
QStringList Args(const char* text) { return QString::fromLatin1(text).split(QLatin1Char(' ')); }

TEST(MacroRecordingX11, TypedAndClickedStepsComeInOrderWithTheirDelaysAndNoOtherWindowGetsKeys) {
    if (!Have("Xvfb") || !Have("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool";
    Desktop desktop;
    ASSERT_TRUE(desktop.Start()) << "the X server or the main window did not start";
    desktop.AddMacro();
    desktop.FocusOther();
    // The pointer rests on the other window before recording starts, so the recorded click lands
    // there.
    ASSERT_EQ(desktop.Xdotool(Args("mousemove 900 600")), 0);
    desktop.Press(mc::kStartRecording);
    ASSERT_TRUE(desktop.Shell()->Recording());
    ASSERT_TRUE(desktop.Shell()->Hook()->SeesWholeDesktop());
    EXPECT_FALSE(desktop.Find(mc::kHookNotice)->isVisible());

    // Each step's delay is the pause before the next step: keydown a then 0.2 s gives 200, and the
    // last step gets 0.
    ASSERT_EQ(desktop.Xdotool(Args("keydown a sleep 0.2 keyup a sleep 0.3 mousedown 1 sleep 0.15 mouseup 1 "
                                   "sleep 0.25 keydown b sleep 0.1 keyup b")),
              0);
    Spin(100);
    // The recording ends with a click on the stop button, which is no step.
    QWidget* stop = desktop.Find(mc::kStopRecording);
    // The stop button's centre in global coordinates, for xdotool.
    const QPoint onStop = stop->mapToGlobal(QPoint(stop->width() / 2, stop->height() / 2));
    ASSERT_EQ(desktop.Xdotool({QStringLiteral("mousemove"), QString::number(onStop.x()), QString::number(onStop.y()),
                               QStringLiteral("click"), QStringLiteral("1")}),
              0);
    ASSERT_TRUE(SpinUntil([&] { return !desktop.Shell()->Recording(); })) << "the stop click did not stop";
    // While recording, the other window must have received no key events, even though it had the
    // focus.
    EXPECT_EQ(desktop.OtherKeyEvents(), 0) << "keys reached another window while recording";

    struct Expected {
        int type, button;
        bool down;
        int delay;
    };
    const std::vector<Expected> expected{{et::kKey, 0x04, true, 200},         {et::kKey, 0x04, false, 300},
                                         {et::kMouseButton, 0x01, true, 150}, {et::kMouseButton, 0x01, false, 250},
                                         {et::kKey, 0x05, true, 100},         {et::kKey, 0x05, false, 0}};
    const auto steps = desktop.Saved();
    ASSERT_EQ(steps.size(), expected.size());
    for (size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].type, expected[i].type) << i;
        EXPECT_EQ(steps[i].button, expected[i].button) << i;
        EXPECT_EQ(steps[i].down, expected[i].down) << i;
        // Allows 30 ms of drift, so 215 passes for an expected 200.
        EXPECT_NEAR(steps[i].delay, expected[i].delay, 30) << i;
    }

    // The keyboard is free again.
    desktop.FocusOther();
    // After recording stops, a key typed into the focused other window must reach it again.
    ASSERT_EQ(desktop.Xdotool(Args("key c")), 0);
    Spin(100);
    EXPECT_GT(desktop.OtherKeyEvents(), 0) << "the keyboard was not given back";
}

TEST(MacroRecordingX11, TheKeyboardGoingAwayMidRecordingStopsItAndGivesTheKeyboardBack) {
    if (!Have("Xvfb") || !Have("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool";
    Desktop desktop;
    ASSERT_TRUE(desktop.Start()) << "the X server or the main window did not start";
    desktop.AddMacro();
    desktop.Press(mc::kStartRecording);
    ASSERT_TRUE(desktop.Shell()->Recording());
    // Keys are typed while recording, before the keyboard is unplugged.
    ASSERT_EQ(desktop.Xdotool(Args("key --delay 20 a b c")), 0);
    // Removing the simulated keyboard must end the recording without any click on the stop button.
    desktop.Bus().Unplug(desktop.Keyboard());
    ASSERT_TRUE(SpinUntil([&] { return !desktop.Shell()->Recording(); }));
    EXPECT_FALSE(desktop.Shell()->Hook()->Running());
    // The device list must be enabled again once recording stops.
    EXPECT_TRUE(desktop.MainWindow().DeviceList().ListEnabled());
    // Events after the stop find nothing to record into.
    desktop.FocusOther();
    ASSERT_EQ(desktop.Xdotool(Args("key --delay 20 d e")), 0);
    Spin(100);
    EXPECT_GT(desktop.OtherKeyEvents(), 0);
    // Hiding the window with nothing recording has nothing to stop.
    desktop.MainWindow().hide();
    Spin(50);
    EXPECT_FALSE(desktop.Shell()->Recording());
}

TEST(MacroRecordingX11, TheWindowGoingAwayMidRecordingGivesTheKeyboardBack) {
    if (!Have("Xvfb") || !Have("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool";
    Desktop desktop;
    ASSERT_TRUE(desktop.Start()) << "the X server or the main window did not start";
    desktop.AddMacro();
    desktop.Press(mc::kStartRecording);
    ASSERT_TRUE(desktop.Shell()->Recording());
    ASSERT_EQ(desktop.Xdotool(Args("key --delay 20 a b")), 0);
    // The main window is destroyed while it is still recording.
    desktop.CloseMainWindow();
    desktop.FocusOther();
    ASSERT_EQ(desktop.Xdotool(Args("key --delay 20 c")), 0);
    Spin(100);
    // Keys must reach the other window again once the recording window is gone.
    EXPECT_GT(desktop.OtherKeyEvents(), 0) << "the keyboard stayed grabbed";
}

}  // namespace
}  // namespace pinecrest::ui::test
