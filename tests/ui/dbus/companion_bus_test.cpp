// The running application on a private session bus, with the simulated
// keyboard, mouse and mouse pad: what companion programs and pinecrestctl do
// to it over the bus, and what they get back.
#include <chrono>
#include <filesystem>
#include <fstream>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDir>
#include <QLabel>
#include <QMetaClassInfo>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/devices/common/data_folders.h"
#include "core/devices/common/usb_device.h"
#include "core/features/companion/bus_names.h"
#include "core/features/companion/supported_devices.h"
#include "private_bus.h"
#include "sim/sim_hid_bus.h"
#include "ui/device_list/device_list.h"
#include "ui/kit/skin.h"
#include "ui/pages/device/view/device_page.h"
#include "ui/shell/companion_link.h"
#include "ui/shell/companion_service.h"
#include "ui/shell/main_wnd.h"
#include "ui/windows/set_wnd.h"
#include "ui/windows/update_info_list_item.h"
#include "core/features/lighting/audio_styles.h"
#include "ui/shell/app_paths.h"
#include <json/reader.h>

namespace pinecrest::ui::test {
namespace {

namespace fc = features::companion;
using namespace std::chrono_literals;
using detection::Family;

// Turns the std::string bus names and error names from the companion headers into QString.
QString Q(const std::string& s) { return QString::fromStdString(s); }

// A reply's integer array arrives either already as QList<int> or as a QDBusArgument still to be
// demarshalled. Both cases are handled so callers need not know which one Qt D-Bus gave.
QList<int> IntegersOf(const QVariant& value) {
    if (value.userType() != qMetaTypeId<QDBusArgument>()) return value.value<QList<int>>();
    QList<int> numbers;
    value.value<QDBusArgument>() >> numbers;
    return numbers;
}

// Handles the same two cases for a dictionary in a reply, giving a QVariantMap.
QVariantMap MapOf(const QVariant& value) {
    if (value.userType() != qMetaTypeId<QDBusArgument>()) return value.toMap();
    QVariantMap map;
    value.value<QDBusArgument>() >> map;
    return map;
}

// Each test runs a whole main window on the private session bus, over a simulated HID bus with a
// keyboard, a mouse and a mouse pad. The ManualClock passed as companionClock lets tests move time
// forward without waiting.
class CompanionBusTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An empty private bus address means dbus-daemon never started, and every bus call after
        // this would fail.
        ASSERT_FALSE(PrivateBusAddress().isEmpty()) << "dbus-daemon did not start";
        // Each test gets its own temporary user data folder; the second data root is the program's
        // default data folder.
        data_ = std::make_unique<QTemporaryDir>(ScratchDir() + QStringLiteral("/case-XXXXXX"));
        bus_ = std::make_shared<sim::SimHidBus>();
        bus_->Plug(sim::SimDeviceKind::KeyboardWired);
        bus_->Plug(sim::SimDeviceKind::MouseWired);
        bus_->Plug(sim::SimDeviceKind::MousePad);
        MainWndOptions options;
        options.hidBackend = bus_;
        options.dataRoots = devices::DataRoots{std::filesystem::path(data_->path().toStdString()),
                                               devices::ProgramFolder() / devices::kDefaultDataFolderName};
        // Quitting is a no-op here, and the monitor size is fixed, so window placement does not
        // depend on the machine.
        options.monitorSize = [] { return QSize(1366, 768); };
        options.quit = [](int) {};
        options.companionClock = &clock_;
        window_ = std::make_unique<CMainWnd>(options);
        ASSERT_TRUE(window_->Create());
        // The window is ready once all three devices have an open channel and the companion
        // service is published on the bus, within ten seconds.
        ASSERT_TRUE(WaitFor([&] { return OpenDevices().size() == 3 && window_->CompanionBus().Published(); }, 10000));
        // The tests also need the current device page to show a profile, since lighting modes are
        // read from the current device.
        ASSERT_TRUE(WaitFor([&] {
            CDevicePageUI* page = window_->DeviceList().CurrentPage();
            return page && page->ShowsProfile();
        }));
    }
    void TearDown() override {
        // The client, the window and the bus are released in reverse order of creation.
        client_.reset();
        window_.reset();
        bus_.reset();
    }

    // Devices whose channel is not open are left out, so the checks below look only at devices
    // that can answer.
    std::vector<devices::CUlviraUSBDevice*> OpenDevices() {
        std::vector<devices::CUlviraUSBDevice*> open;
        for (devices::CUlviraUSBDevice* device : window_->DeviceList().Devices()) {
            if (device->Channel().IsOpen()) open.push_back(device);
        }
        return open;
    }
    // Also true when no device is open, since the loop then has nothing to check.
    bool AllHostFlagsAre(int flag) {
        for (devices::CUlviraUSBDevice* d : OpenDevices()) {
            if (d->HostLighting() != flag) return false;
        }
        return true;
    }
    QString LabelText() {
        // The status label is a button. "(no label)" never matches a skin text, so a missing
        // control fails the label comparisons instead of crashing.
        auto* label = qobject_cast<QAbstractButton*>(window_->FindControl(QStringLiteral("control_light_status")));
        return label ? label->text() : QStringLiteral("(no label)");
    }
    QString Text(const char* id) { return Skin::Instance().Text(QLatin1String(id)); }
    BusClient& Client() {
        // Created on first use, so tests that never call the bus make no client connection;
        // TearDown releases it.
        if (!client_) client_ = std::make_unique<BusClient>();
        return *client_;
    }
    static QString ErrorName(const char* what) { return Q(fc::CompanionErrorName(what)); }
    uint64_t KeyboardDeliveries() {
        const QDBusMessage reply = Client().Call(QStringLiteral("AudioLevels"), {QStringLiteral("keyboard")});
        // The count comes from the deliveries entry of the keyboard's AudioLevels dictionary, and
        // reads as 0 if that entry is missing.
        return MapOf(reply.arguments().value(0)).value(QStringLiteral("deliveries")).toULongLong();
    }
    int CurrentMode() {
        // The lighting mode that the current device has selected, which game events change and
        // later restore.
        return window_->CurrentDevice()->GetLighting()->GetLightInfo().SelectItem;
    }

    // pinecrestctl against the running application; the event loop keeps
    // running so the application can answer.
    int RunCtl(const QStringList& args, QString* out = nullptr, const QByteArray& input = {},
               const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
        QProcess ctl;
        ctl.setProcessEnvironment(env);
        // pinecrestctl is looked for beside the test program.
        ctl.start(QCoreApplication::applicationDirPath() + QStringLiteral("/pinecrestctl"), args);
        // A tool that does not start within five seconds gives -1, which no test expects.
        if (!ctl.waitForStarted(5000)) return -1;
        if (!input.isEmpty()) ctl.write(input);
        // Closing the write channel ends the tool's standard input, so a tool reading "-" sees the
        // end of its frames.
        ctl.closeWriteChannel();
        // WaitFor keeps the event loop running while the tool works, for up to fifteen seconds, so
        // the application can answer the tool's bus calls in this same process.
        WaitFor([&] { return ctl.state() == QProcess::NotRunning; }, 15000);
        // Standard output and error are joined, so messages can be checked wherever the tool
        // prints them.
        if (out) *out = QString::fromUtf8(ctl.readAllStandardOutput() + ctl.readAllStandardError());
        // A crashed tool gives -2, which can never match an exit code a test expects.
        return ctl.exitStatus() == QProcess::NormalExit ? ctl.exitCode() : -2;
    }

    ManualClock clock_;
    std::unique_ptr<QTemporaryDir> data_;
    std::shared_ptr<sim::SimHidBus> bus_;
    std::unique_ptr<CMainWnd> window_;
    std::unique_ptr<BusClient> client_;
};

TEST_F(CompanionBusTest, TakeAndReleaseChangeTheLabelTheHostFlagsAndAnnounceTheOwner) {
    // The LightingOwner signal's int goes to setNum, so the label's text is the last owner value
    // announced.
    QLabel owner;  // receives the LightingOwner signal's value
    ASSERT_TRUE(Client().Connection().connect(Q(fc::CompanionBusName()), Q(fc::CompanionObjectPath()),
                                              Q(fc::CompanionInterface()), QStringLiteral("LightingOwner"), &owner,
                                              SLOT(setNum(int))));
    // At start the application owns the lighting: the label shows the "on" text and every open
    // device has host flag 1.
    EXPECT_EQ(LabelText(), Text("control_light_on_text"));
    EXPECT_TRUE(AllHostFlagsAre(1));

    // Requesting 0 hands the lighting away. The state, label, every device's host flag, the
    // announced owner and LightingStatus all turn to 0.
    QDBusMessage reply = Client().Call(QStringLiteral("RequestLighting"), {0});
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    EXPECT_EQ(window_->LightControlState(), 0);
    EXPECT_EQ(LabelText(), Text("control_light_off_text"));
    EXPECT_TRUE(WaitFor([&] { return AllHostFlagsAre(0); }));
    EXPECT_TRUE(WaitFor([&] { return owner.text() == QLatin1String("0"); }));
    EXPECT_EQ(Client().Call(QStringLiteral("LightingStatus")).arguments().value(0).toInt(), 0);

    // A value that is neither: an error, and nothing changes.
    reply = Client().Call(QStringLiteral("RequestLighting"), {2});
    EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage);
    EXPECT_EQ(reply.errorName(), ErrorName(fc::kErrorInvalidRequest));
    EXPECT_EQ(window_->LightControlState(), 0);

    // The label itself hands the lighting back.
    auto* label = qobject_cast<QAbstractButton*>(window_->FindControl(QStringLiteral("control_light_status")));
    ASSERT_NE(label, nullptr);
    // Clicking the label takes the lighting back: state 1, flag 1 on every device, the "on" text,
    // and the owner 1 announced.
    label->click();
    EXPECT_TRUE(WaitFor([&] { return window_->LightControlState() == 1 && AllHostFlagsAre(1); }));
    EXPECT_EQ(LabelText(), Text("control_light_on_text"));
    EXPECT_TRUE(WaitFor([&] { return owner.text() == QLatin1String("1"); }));

}

TEST_F(CompanionBusTest, TheLoginManagersSuspendAndResumeReachEveryDevice) {
    // A login manager of the test's own on the bus that stands in for the system bus.
    QDBusConnection& login = Client().Connection();
    // The test's own connection takes the login manager's name, so the application's sleep
    // handling can be driven on the private bus.
    ASSERT_TRUE(login.registerService(QStringLiteral("org.freedesktop.login1")));
    // The predicate is never true, so this just runs the event loop for 200 ms.
    WaitFor([] { return false; }, 200);  // the application sees the new owner
    auto prepareForSleep = [&](bool sleeping) {
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/login1"),
                                                         QStringLiteral("org.freedesktop.login1.Manager"),
                                                         QStringLiteral("PrepareForSleep"));
        // The signal carries one bool: true before sleep, false on waking.
        signal << sleeping;
        ASSERT_TRUE(login.send(signal));
    };
    prepareForSleep(true);
    EXPECT_TRUE(WaitFor([&] { return window_->Companion().Suspended() && AllHostFlagsAre(0); }));
    // Suspending clears the devices' host flags but leaves the light control state at 1.
    EXPECT_EQ(window_->LightControlState(), 1);
    // While suspended, spectra are not taken.
    const uint64_t taken = window_->Companion().FramesTaken();
    // A 500-value frame, a length accepted when not suspended, is still not counted while
    // suspended.
    Client().Call(QStringLiteral("SpectrumFrame"), {QVariant::fromValue(QList<int>(500, 3))});
    EXPECT_EQ(window_->Companion().FramesTaken(), taken);
    prepareForSleep(false);
    // Waking brings host flag 1 back on every open device.
    EXPECT_TRUE(WaitFor([&] { return !window_->Companion().Suspended() && AllHostFlagsAre(1); }));
    login.unregisterService(QStringLiteral("org.freedesktop.login1"));
}

TEST_F(CompanionBusTest, ThreeSpectrumFramesDeliverLevelsOnceAndOversizedInputIsRefused) {
    const QList<int> frame(500, 40);
    // Two frames are accepted and deliver nothing to the keyboard; the third makes exactly one
    // delivery.
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(Client().Call(QStringLiteral("SpectrumFrame"), {QVariant::fromValue(frame)}).type(),
                  QDBusMessage::ReplyMessage);
    }
    EXPECT_EQ(KeyboardDeliveries(), 0u);
    Client().Call(QStringLiteral("SpectrumFrame"), {QVariant::fromValue(frame)});
    EXPECT_EQ(KeyboardDeliveries(), 1u);
    const QVariantMap levels =
        MapOf(Client().Call(QStringLiteral("AudioLevels"), {QStringLiteral("keyboard")}).arguments().value(0));
    // One delivery holds 25 means, whatever the 500 inputs were.
    EXPECT_EQ(IntegersOf(levels.value(QStringLiteral("means"))).size(), 25);

    const uint64_t taken = window_->Companion().FramesTaken();
    // 500 values are accepted and 501 are refused; the refused frame is not counted as taken.
    QDBusMessage reply = Client().Call(QStringLiteral("SpectrumFrame"), {QVariant::fromValue(QList<int>(501, 1))});
    EXPECT_EQ(reply.errorName(), ErrorName(fc::kErrorFrameTooLong));
    EXPECT_EQ(window_->Companion().FramesTaken(), taken);

    // The parameter block must be exactly six bytes; seven is refused.
    reply = Client().Call(QStringLiteral("AudioParameters"), {QByteArray(7, '\1')});
    EXPECT_EQ(reply.errorName(), ErrorName(fc::kErrorParameters));
    reply = Client().Call(QStringLiteral("AudioParameters"), {QByteArray(6, '\1')});
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage);
}

TEST_F(CompanionBusTest, AGameEventShowsItsModeAndASecondOneWithinFiveSecondsRestartsTheWait) {
    const int before = CurrentMode();
    // The two modes are chosen to differ from the mode before and from each other. For example,
    // with mode 1 before, first is 2 and second is 4.
    const int first = before == 1 ? 2 : 1;
    const int second = first == 1 ? 3 : 4;
    QDBusMessage reply = Client().Call(QStringLiteral("GameEvent"), {QStringLiteral("start"), 0, first});
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    EXPECT_TRUE(WaitFor([&] { return CurrentMode() == first; }));
    // The clock has not moved, so the full 5000 ms restore wait remains.
    EXPECT_EQ(Client().Call(QStringLiteral("GameRestoreRemainingMs")).arguments().value(0).toInt(), 5000);

    clock_.Advance(4s);
    // A second event four seconds after the first restarts the wait at 5000 ms.
    Client().Call(QStringLiteral("GameEvent"), {QStringLiteral("kill"), 1, second});
    EXPECT_TRUE(WaitFor([&] { return CurrentMode() == second; }));
    EXPECT_EQ(Client().Call(QStringLiteral("GameRestoreRemainingMs")).arguments().value(0).toInt(), 5000);
    // Eight seconds after the first event its wait would be over. The 300 ms of real time gives
    // the 100 ms restore check a few runs.
    clock_.Advance(4s);
    WaitFor([] { return false; }, 300);  // the restore check runs every 100 ms
    EXPECT_EQ(CurrentMode(), second) << "the first event's wait would have ended";
    // One more second makes five since the second event, so the remembered mode returns.
    clock_.Advance(1s);
    // A mode of 0 or above 20 before the events is restored as 1; any other mode is restored as it
    // was.
    const int remembered = before == 0 || before > 20 ? 1 : before;
    EXPECT_TRUE(WaitFor([&] { return CurrentMode() == remembered; }));
    // -1 means no restore is waiting.
    EXPECT_EQ(Client().Call(QStringLiteral("GameRestoreRemainingMs")).arguments().value(0).toInt(), -1);

    struct Bad {
        QString event;
        int wParam;
        int mode;
        const char* error;
    };
    // The rejected cases are an unknown event name, a wParam of 3, and modes 250 and -1 that lie
    // outside the table.
    const Bad bad[] = {{QStringLiteral("respawn"), 0, 1, fc::kErrorUnknownGameEvent},
                       {QStringLiteral("start"), 3, 1, fc::kErrorGameWParam},
                       {QStringLiteral("start"), 0, 250, fc::kErrorModeOutsideTable},
                       {QStringLiteral("death"), 0, -1, fc::kErrorModeOutsideTable}};
    for (const Bad& b : bad) {
        reply = Client().Call(QStringLiteral("GameEvent"), {b.event, b.wParam, b.mode});
        EXPECT_EQ(reply.errorName(), ErrorName(b.error)) << b.event.toStdString() << " " << b.mode;
    }
    // None of the rejected events changes the mode or starts a restore wait.
    EXPECT_EQ(CurrentMode(), remembered);
    EXPECT_EQ(Client().Call(QStringLiteral("GameRestoreRemainingMs")).arguments().value(0).toInt(), -1);

    // Without a connected device there is nothing to light.
    for (devices::CUlviraUSBDevice* d : OpenDevices()) d->CloseInterfaces();
    reply = Client().Call(QStringLiteral("GameEvent"), {QStringLiteral("start"), 0, first});
    EXPECT_EQ(reply.errorName(), ErrorName(fc::kErrorNoDevice));
}

TEST_F(CompanionBusTest, UpdateProgressReachesTheSettingsWindowAndTheStyleColourIsReadable) {
    // QPointer turns null if the settings window is deleted, so the later checks never touch a
    // freed window.
    QPointer<CSetWnd> settings = window_->OpenSettings(false);
    ASSERT_NE(settings, nullptr);
    settings->SetUpdateRecords({{QStringLiteral("Pinecrest 104 Keyboard"), QStringLiteral("1.02"),
                                 QStringLiteral("1.05"), true, 1}});
    settings->SetCurrentUpdateRow(0);
    QPointer<CUpdateInfoListItemUI> row = settings->Rows().at(0);
    int stateAtClose = -1;
    // The row's state is read when Closed fires, while the row still exists; QPointer guards
    // against the row being gone.
    QObject::connect(settings, &CWindowBase::Closed, settings, [&] {
        if (row) stateAtClose = row->State();
    });
    // Stage 9 is refused with the update-stage error.
    QDBusMessage reply = Client().Call(QStringLiteral("UpdateStatus"), {9, qlonglong(0)});
    EXPECT_EQ(reply.errorName(), ErrorName(fc::kErrorUpdateStage));
    // Stage 1 (this device done, none left): the row says so and the window closes.
    reply = Client().Call(QStringLiteral("UpdateStatus"), {1, qlonglong(0)});
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    // The window counts as closed whether it was deleted or only hidden.
    EXPECT_TRUE(WaitFor([&] { return !settings || !settings->isVisible(); }));
    EXPECT_EQ(stateAtClose, 7);

    // The selected style's colour, with a green of 0 sent as 1.
    Json::Value file;
    // The expected colour is worked out from the same AudioFile.json in the test's user data
    // folder.
    std::ifstream in(Paths().UserDataFile(QStringLiteral("AudioFile.json")).toStdString());
    ASSERT_TRUE(Json::Reader().parse(in, file));
    const auto expected =
        features::lighting::AudioStyleColourToSend(features::lighting::AudioStyleSetOf(file["Device"]));
    const QList<int> colour = IntegersOf(Client().Call(QStringLiteral("AudioStyleColour")).arguments().value(0));
    EXPECT_EQ(colour, QList<int>(expected.begin(), expected.end()));
    EXPECT_NE(colour.value(1), 0);

    reply = Client().Call(QStringLiteral("AudioLevels"), {QStringLiteral("headset")});
    EXPECT_EQ(reply.errorName(), ErrorName(fc::kErrorUnknownFamily));
}

// Checks the D-Bus Interface class info that Qt D-Bus publishes for CompanionService, without
// starting the application.
TEST(CompanionBusNames, TheServiceAnnouncesItselfUnderTheDerivedInterface) {
    const QMetaObject& meta = CompanionService::staticMetaObject;
    const int info = meta.indexOfClassInfo("D-Bus Interface");
    ASSERT_GE(info, 0);
    EXPECT_EQ(std::string(meta.classInfo(info).value()), fc::CompanionInterface());
}

TEST_F(CompanionBusTest, TheDeviceListReplyMatchesTheDetectionTables) {
    const QDBusMessage block = Client().Call(QStringLiteral("SupportedDevices"));
    const fc::SupportedBlock expected = fc::SupportedDeviceBlock();
    // SupportedDevices returns the flat integer block, value for value the same as
    // SupportedDeviceBlock.
    EXPECT_EQ(IntegersOf(block.arguments().value(0)), QList<int>(expected.begin(), expected.end()));

    const QDBusMessage rows = Client().Call(QStringLiteral("SupportedDeviceList"));
    QList<QVariantMap> list;
    // A list of dictionaries stays a QDBusArgument in the reply and is streamed out here.
    rows.arguments().value(0).value<QDBusArgument>() >> list;
    ASSERT_EQ(list.size(), static_cast<qsizetype>(detection::kFamilyTable.size()));
    // The rows come in table order, and each carries its vendor id, product id, type and family
    // word.
    for (std::size_t i = 0; i < detection::kFamilyTable.size(); ++i) {
        const auto& row = detection::kFamilyTable[i];
        const QVariantMap& got = list[static_cast<qsizetype>(i)];
        EXPECT_EQ(got.value(QStringLiteral("vendor_id")).toUInt(), row.vendorId);
        EXPECT_EQ(got.value(QStringLiteral("product_id")).toUInt(), row.productId);
        EXPECT_EQ(got.value(QStringLiteral("type")).toUInt(), row.type);
        EXPECT_EQ(got.value(QStringLiteral("family")).toString(), QLatin1String(fc::FamilyWord(row.family)));
    }
}

TEST_F(CompanionBusTest, PinecrestctlVerbsTalkToTheRunningApplication) {
    QString out;
    // "lighting release" and "lighting take" change the state the window reports; status with
    // --json prints it as "state".
    EXPECT_EQ(RunCtl({QStringLiteral("lighting"), QStringLiteral("release")}, &out), 0) << out.toStdString();
    EXPECT_EQ(window_->LightControlState(), 0);
    EXPECT_EQ(RunCtl({QStringLiteral("--json"), QStringLiteral("lighting"), QStringLiteral("status")}, &out), 0);
    EXPECT_TRUE(out.contains(QLatin1String("\"state\" : 0"))) << out.toStdString();
    EXPECT_EQ(RunCtl({QStringLiteral("lighting"), QStringLiteral("take")}, &out), 0);
    EXPECT_EQ(window_->LightControlState(), 1);

    EXPECT_EQ(RunCtl({QStringLiteral("--json"), QStringLiteral("devices")}, &out), 0);
    EXPECT_TRUE(out.contains(QLatin1String("\"family\" : \"keyboard\""))) << out.toStdString();

    const int mode = CurrentMode() == 2 ? 3 : 2;
    EXPECT_EQ(RunCtl({QStringLiteral("game"), QStringLiteral("start"), QStringLiteral("0"), QString::number(mode)}, &out),
              0)
        << out.toStdString();
    EXPECT_TRUE(WaitFor([&] { return CurrentMode() == mode; }));
    // The application's refusal has its own exit code and says why.
    EXPECT_EQ(RunCtl({QStringLiteral("game"), QStringLiteral("start"), QStringLiteral("0"), QStringLiteral("250")}, &out),
              6);
    EXPECT_TRUE(out.contains(QLatin1String("250"))) << out.toStdString();

    const uint64_t before = KeyboardDeliveries();
    QByteArray frames;
    // Three lines of five numbers read from standard input are three frames, enough for one more
    // keyboard delivery.
    for (int i = 0; i < 3; ++i) frames += QByteArray("1 2 3 4 5\n");
    EXPECT_EQ(RunCtl({QStringLiteral("spectrum"), QStringLiteral("-")}, &out, frames), 0) << out.toStdString();
    EXPECT_EQ(KeyboardDeliveries(), before + 1);

    // A frame that is too long stops the whole file before anything is sent.
    const QString file = QDir(data_->path()).filePath(QStringLiteral("frames.txt"));
    {
        std::ofstream f(file.toStdString());
        f << "1 2 3\n";
        // The second line has 501 numbers. The tool exits with 64 before sending anything, even
        // the valid first line, so no frame is taken.
        for (int i = 0; i < 501; ++i) f << i << ' ';
        f << "\n";
    }
    const uint64_t taken = window_->Companion().FramesTaken();
    EXPECT_EQ(RunCtl({QStringLiteral("spectrum"), file}, &out), 64);
    EXPECT_EQ(window_->Companion().FramesTaken(), taken);

    // No application running: on the bus without it, and with no bus at all.
    window_->Shutdown();
    EXPECT_EQ(RunCtl({QStringLiteral("lighting"), QStringLiteral("status")}, &out), 5);
    EXPECT_TRUE(out.contains(QLatin1String("no application running"))) << out.toStdString();
    QProcessEnvironment noBus = QProcessEnvironment::systemEnvironment();
    // Without a session bus address there is no bus to reach, which gives the same code 5 and the
    // same message.
    noBus.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    EXPECT_EQ(RunCtl({QStringLiteral("devices")}, &out, {}, noBus), 5);
    EXPECT_TRUE(out.contains(QLatin1String("no application running"))) << out.toStdString();
}

}  // namespace
}  // namespace pinecrest::ui::test
