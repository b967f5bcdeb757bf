// The built-in sound capture inside the application: a private PulseAudio
// server with a null sink stands in for the desktop's; a 1 kHz tone played
// into it must show up in the spectra fed to the keyboard. Without a sound
// server the settings window's switch is disabled and says why.
#include <chrono>
#include <csignal>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <sys/prctl.h>

#include "core/audio/capture/spectrum_analyser.h"
#include "core/audio/capture/system_audio_capture.h"
#include "core/devices/common/data_folders.h"
#include "core/devices/common/usb_device.h"
#include "core/features/companion/spectrum_levels.h"
#include "core/features/lighting/lighting_operations.h"
#include "sim/sim_hid_bus.h"
#include "ui/device_list/device_list.h"
#include "ui/kit/skin.h"
#include "ui/pages/device/view/device_page.h"
#include "ui/shell/app_paths.h"
#include "ui/shell/audio_capture_shell.h"
#include "ui/shell/companion_link.h"
#include "ui/shell/main_wnd.h"
#include "ui/shell/startup.h"
#include "ui/windows/set_wnd.h"
#include "ui/support/headless_app.h"

namespace pinecrest::ui::test {
namespace {

namespace fc = features::companion;
namespace cap = audio::capture;

// Runs the application's sound capture against a PulseAudio server the test starts itself.
// HeadlessEnvironment sets up, once for the whole run, a temporary home kept in g_scratch, scratch
// data folders, a headless QApplication and English texts, and clears DBUS_SESSION_BUS_ADDRESS and
// PULSE_SERVER so no sound server is reached unless a test names one. PrivateSoundServer and each
// case's data folder live under g_scratch; a test that wants sound sets PULSE_SERVER to the
// private server's address before StartWithKeyboard builds the main window, and TearDown clears it
// again. The tone test then sums the companion link's last spectrum frame into bands and checks
// that the tone's band stands out.
QString g_scratch;

// Returns what RunEventsUntil reports, which the tests treat as whether done came true within ms.
bool WaitFor(const std::function<bool()>& done, int ms = 5000) { return support::RunEventsUntil(done, ms); }

class HeadlessEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        home_ = std::make_unique<QTemporaryDir>();
        // Set first so the folders made below and by every later server and case land in this
        // temporary home.
        g_scratch = home_->path();
        support::UseScratchFolders(home_->path().toUtf8());
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
        unsetenv("PULSE_SERVER");
        // Static so the name outlives the application that is given it.
        static char name[] = "test_ui_pulse";
        app_ = support::StartHeadlessApplication(name);
        Paths().userDataDir = home_->filePath(QStringLiteral("user"));
        Paths().settingsFile = home_->filePath(QStringLiteral("settings.conf"));
        Skin::Instance().LoadLanguage(QStringLiteral("lan_en.xml"));
    }
    void TearDown() override {
        // The application goes before the folder it used.
        app_.reset();
        home_.reset();
    }

private:
    std::unique_ptr<QTemporaryDir> home_;
    std::unique_ptr<QApplication> app_;
};

// Registered at static initialisation; gtest takes ownership and runs its SetUp before the first
// test.
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new HeadlessEnvironment);

// A PulseAudio server of the test's own: a null sink as the default output,
// reachable on a socket in a scratch folder. Runs as root too (as CI does):
// per-user mode with every path of its own.
class PrivateSoundServer {
public:
    // QTemporaryDir replaces the XXXXXX, giving each server its own folder, which goes away with
    // the object.
    PrivateSoundServer() : dir_(g_scratch + QStringLiteral("/pulse-XXXXXX")) {
        const QString socket = dir_.filePath(QStringLiteral("native"));
        const QString script = dir_.filePath(QStringLiteral("server.pa"));
        {
            std::ofstream f(script.toStdString());
            // A null sink at 48 kHz stereo is made the default output, so tones played to the
            // default go into it; anonymous auth lets clients connect on the socket without a
            // cookie.
            f << "load-module module-null-sink sink_name=lighting_test rate=48000 channels=2\n"
              << "load-module module-native-protocol-unix socket=" << socket.toStdString() << " auth-anonymous=1\n"
              << "set-default-sink lighting_test\n";
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // HOME, runtime and state paths point into the scratch folder and XDG_RUNTIME_DIR and the
        // session bus are removed, so the server shares nothing with a desktop server.
        env.insert(QStringLiteral("HOME"), dir_.path());
        env.insert(QStringLiteral("PULSE_RUNTIME_PATH"), dir_.filePath(QStringLiteral("runtime")));
        env.insert(QStringLiteral("PULSE_STATE_PATH"), dir_.filePath(QStringLiteral("state")));
        env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        server_.setProcessEnvironment(env);
        // The server goes with the test process, even when that one crashes.
        server_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        server_.setProcessChannelMode(QProcess::MergedChannels);
        // -n skips the default script so only server.pa loads; staying in the foreground with no
        // idle exit keeps the server a child of the test for its whole run.
        server_.start(QStringLiteral("pulseaudio"),
                      {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                       QStringLiteral("--use-pid-file=no"), QStringLiteral("--system=false"),
                       QStringLiteral("--log-target=stderr"), QStringLiteral("-F"), script});
        // On a failed start ready_ stays false and address_ stays empty.
        if (!server_.waitForStarted(5000)) return;
        address_ = QStringLiteral("unix:") + socket;
        // Waits for the socket file or for the server to quit; only a server still running counts
        // as ready, so one that exits early is not ready even if the socket appeared.
        ready_ = WaitFor([&] { return QFileInfo::exists(socket) || server_.state() == QProcess::NotRunning; }, 10000) &&
                 server_.state() == QProcess::Running;
    }
    ~PrivateSoundServer() {
        player_.kill();
        player_.waitForFinished(2000);
        // The player is killed first; the server is asked to terminate and killed if it has not
        // exited within 3 seconds.
        server_.terminate();
        if (!server_.waitForFinished(3000)) server_.kill();
        server_.waitForFinished(2000);
    }
    bool Ready() const { return ready_; }
    QString Address() const { return address_; }
    // The server's output, stderr included because the channels are merged; printed when the
    // server is not ready.
    QString Log() { return QString::fromUtf8(server_.readAll()); }

    // Plays `seconds` of a sine of `hz` at half scale into the default sink.
    bool PlayTone(double hz, int seconds) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PULSE_SERVER"), address_);
        player_.setProcessEnvironment(env);
        // Mono 32-bit float at 48 kHz, the same format as the samples written below.
        player_.start(QStringLiteral("pacat"), {QStringLiteral("--playback"), QStringLiteral("--format=float32le"),
                                               QStringLiteral("--rate=48000"), QStringLiteral("--channels=1"),
                                               QStringLiteral("--latency-msec=50")});
        if (!player_.waitForStarted(5000)) return false;
        // 48000 samples per second, so 4 seconds is 192000 samples.
        std::vector<float> samples(static_cast<std::size_t>(48000 * seconds));
        for (std::size_t i = 0; i < samples.size(); ++i) {
            samples[i] = 0.5f * static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / 48000.0));
        }
        player_.write(reinterpret_cast<const char*>(samples.data()), static_cast<qint64>(samples.size() * sizeof(float)));
        // Closing stdin lets pacat finish once it has played every sample.
        player_.closeWriteChannel();
        return true;
    }

private:
    QTemporaryDir dir_;
    QProcess server_;
    QProcess player_;
    QString address_;
    bool ready_ = false;
};

class SoundCaptureTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The window goes before the bus it was given.
        window_.reset();
        bus_.reset();
        unsetenv("PULSE_SERVER");
    }
    void StartWithKeyboard() {
        data_ = std::make_unique<QTemporaryDir>(g_scratch + QStringLiteral("/case-XXXXXX"));
        bus_ = std::make_shared<sim::SimHidBus>();
        bus_->Plug(sim::SimDeviceKind::KeyboardWired);
        MainWndOptions options;
        options.hidBackend = bus_;
        // User data comes from the case's own folder, program data from the default data folder in
        // the program folder.
        options.dataRoots = devices::DataRoots{std::filesystem::path(data_->path().toStdString()),
                                               devices::ProgramFolder() / devices::kDefaultDataFolderName};
        // A fixed monitor size keeps the layout the same on any machine; quit is ignored so the
        // test process keeps running.
        options.monitorSize = [] { return QSize(1366, 768); };
        options.quit = [](int) {};
        window_ = std::make_unique<CMainWnd>(options);
        ASSERT_TRUE(window_->Create());
        // Ready once the current page shows the profile, its device channel is open and the device
        // list no longer reports the device busy.
        ASSERT_TRUE(WaitFor([&] {
            CDevicePageUI* page = window_->DeviceList().CurrentPage();
            return page && page->ShowsProfile() && page->Device().Channel().IsOpen() &&
                   !window_->DeviceList().DeviceBusy(&page->Device());
        }, 10000));
    }
    // Only valid after StartWithKeyboard has found a current device.
    devices::CUlviraUSBDevice& Keyboard() { return *window_->CurrentDevice(); }

    std::unique_ptr<QTemporaryDir> data_;
    std::shared_ptr<sim::SimHidBus> bus_;
    std::unique_ptr<CMainWnd> window_;
};

TEST_F(SoundCaptureTest, AToneOnTheDefaultOutputStandsOutInItsBandOfTheKeyboardsSpectra) {
    PrivateSoundServer server;
    ASSERT_TRUE(server.Ready()) << server.Log().toStdString();
    // Set before the window is built so the capture connects to the private server.
    setenv("PULSE_SERVER", server.Address().toUtf8().constData(), 1);
    StartWithKeyboard();
    AudioCaptureShell& capture = window_->AudioCapture();
    ASSERT_TRUE(capture.Available());
    ASSERT_TRUE(capture.Enabled());
    // Not in an audio mode: nothing is captured, and nothing is checked
    // each second either.
    WaitFor([] { return false; }, 50);
    EXPECT_FALSE(capture.Capturing());
    EXPECT_FALSE(capture.Watching());

    // Entering one is heard of: no check has to come round first.
    ASSERT_TRUE(features::lighting::ChangeLighting(Keyboard(), features::lighting::LightingChange::OfMode(29)));
    ASSERT_TRUE(WaitFor([&] { return capture.Capturing(); }, 3000)) << capture.LastError().toStdString();
    EXPECT_TRUE(capture.Watching());
    ASSERT_TRUE(server.PlayTone(1000.0, 4));

    CompanionLink& link = window_->Companion();
    // Counting starts here so only frames taken while the tone plays are counted.
    const uint64_t start = link.FramesTaken();
    // Half a second of tone has certainly reached the monitor by then.
    ASSERT_TRUE(WaitFor([&] { return link.FramesTaken() >= start + 30; }, 8000))
        << "frames: " << link.FramesTaken() - start << " " << capture.LastError().toStdString();
    EXPECT_GT(link.KeyboardDeliveries(), 0u);

    const auto& frame = link.LastFrame();
    // The tone's band is the spectrum bin of 1 kHz divided by the bins per band.
    const std::size_t toneBand = cap::SpectrumAnalyser::BinOf(1000.0, cap::kCaptureSampleRate) / fc::kBandWidth;
    std::array<int64_t, fc::kKeyboardBands> bands{};
    // Sums each band's kBandWidth bins; bins past kKeyboardBands times kBandWidth are left out.
    for (std::size_t i = 0; i < fc::kKeyboardBands * fc::kBandWidth; ++i) bands[i / fc::kBandWidth] += frame[i];
    int64_t loudestOther = 0;
    for (std::size_t b = 0; b < bands.size(); ++b) {
        if (b != toneBand) loudestOther = std::max(loudestOther, bands[b]);
    }
    EXPECT_GT(bands[toneBand], 1000) << "the tone is missing";
    // The tone band must beat the loudest other band more than 20 times; the max with 1 keeps the
    // bar at 20 when every other band is silent.
    EXPECT_GT(bands[toneBand], 20 * std::max<int64_t>(loudestOther, 1)) << "band " << toneBand;

    // Leaving the audio mode stops the capture at once.
    ASSERT_TRUE(features::lighting::ChangeLighting(Keyboard(), features::lighting::LightingChange::OfMode(5)));
    QElapsedTimer stopping;
    stopping.start();
    EXPECT_TRUE(WaitFor([&] { return !capture.Capturing(); }, 1000));
    EXPECT_LT(stopping.elapsed(), 1000);
    EXPECT_FALSE(capture.Watching());
}

TEST_F(SoundCaptureTest, WithoutASoundServerTheSettingsSwitchIsDisabledAndSaysWhy) {
    StartWithKeyboard();
    QString reason;
    // No server address is set and the environment cleared any inherited one, so capture is
    // unavailable and reason is filled in.
    EXPECT_FALSE(window_->AudioCapture().Available(&reason));
    EXPECT_FALSE(reason.isEmpty());
    ASSERT_TRUE(features::lighting::ChangeLighting(Keyboard(), features::lighting::LightingChange::OfMode(29)));
    // Refresh checks again after the mode change; capture still stays off.
    window_->AudioCapture().Refresh();
    EXPECT_FALSE(window_->AudioCapture().Capturing());

    CSetWnd* settings = window_->OpenSettings(false);
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(WaitFor([&] { return settings->isVisible(); }));
    auto* check = settings->FindControl<QAbstractButton>(QStringLiteral("audio_capture_check"));
    auto* why = settings->FindControl<QLabel>(QStringLiteral("audio_capture_reason"));
    ASSERT_TRUE(check && why);
    // The window fills its controls once it runs.
    EXPECT_TRUE(WaitFor([&] { return !check->isEnabled(); }));
    EXPECT_TRUE(why->isVisible());
    EXPECT_EQ(why->text(), Skin::Instance().Text(QStringLiteral("audio_capture_no_server_text")));
    // The tooltip carries the same reason that Available gave.
    EXPECT_EQ(check->toolTip(), reason);
    settings->Close(0);
}

}  // namespace
}  // namespace pinecrest::ui::test
