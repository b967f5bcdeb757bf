/*
 * Sets up the environment the D-Bus UI tests run in, once for the whole test binary. Before the
 * first test it starts a `dbus-daemon` of its own and points both the session and system bus
 * addresses at it. It also starts a headless `QApplication` and sends the application's paths into
 * a temporary folder. `TearDown` undoes this in reverse: the application first, then the daemon,
 * then the folder. `BusClient` opens a separate named connection to that bus, and `Call` drives a
 * method call on the companion object through the event loop, so the application in this same
 * process can answer it.
 */
#include "private_bus.h"

#include <csignal>
#include <cstdlib>

#include <sys/prctl.h>
#include <memory>

#include <QApplication>
#include <QDBusPendingCall>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include "core/features/companion/bus_names.h"
#include "ui/kit/skin.h"
#include "ui/shell/app_paths.h"
#include "ui/shell/startup.h"
#include "ui/support/headless_app.h"

namespace pinecrest::ui::test {
namespace {

// Set only once the daemon has printed its address. It stays empty if the daemon failed to start
// or printed nothing within the waits.
QString g_address;
QString g_scratch;

class BusEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // The folder lives until `TearDown`. Its path doubles as `ScratchDir()` and as the parent
        // of the user data folder and the settings file.
        home_ = std::make_unique<QTemporaryDir>();
        g_scratch = home_->path();
        support::UseScratchFolders(home_->path().toUtf8());
        // No sound server: the capture stays off in these tests.
        unsetenv("PULSE_SERVER");
        daemon_ = std::make_unique<QProcess>();
        // The bus goes with the test process, even when that one crashes.
        daemon_->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        // `--print-address=1` makes the daemon write its address to file descriptor 1, its
        // standard output, which is where `readLine` picks it up.
        daemon_->start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                       QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
        // If either wait fails, neither bus variable is set, but the application below is started
        // all the same.
        if (daemon_->waitForStarted(5000) && daemon_->waitForReadyRead(5000)) {
            g_address = QString::fromUtf8(daemon_->readLine()).trimmed();
            setenv("DBUS_SESSION_BUS_ADDRESS", g_address.toUtf8().constData(), 1);
            // The same bus stands in for the system bus, where the login
            // manager announces suspend and resume.
            setenv("DBUS_SYSTEM_BUS_ADDRESS", g_address.toUtf8().constData(), 1);
        }
        // A static, writable buffer, so the name stays valid for as long as the application may
        // refer to it.
        static char name[] = "test_ui_dbus";
        app_ = support::StartHeadlessApplication(name);
        Paths().userDataDir = home_->filePath(QStringLiteral("user"));
        Paths().settingsFile = home_->filePath(QStringLiteral("settings.conf"));
        Skin::Instance().LoadLanguage(QStringLiteral("lan_en.xml"));
    }
    void TearDown() override {
        // The application goes first, while its bus is still running.
        app_.reset();
        if (daemon_) {
            daemon_->terminate();
            // `terminate` asks the daemon to stop. After 2 s without exit it is killed, and the
            // second wait collects the killed process.
            if (!daemon_->waitForFinished(2000)) daemon_->kill();
            daemon_->waitForFinished(2000);
        }
        home_.reset();
    }

private:
    std::unique_ptr<QTemporaryDir> home_;
    std::unique_ptr<QProcess> daemon_;
    std::unique_ptr<QApplication> app_;
};

// Registered during static initialisation, so gtest calls `SetUp` once before the first test and
// `TearDown` after the last. gtest takes ownership of the environment.
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new BusEnvironment);

}  // namespace

QString PrivateBusAddress() { return g_address; }
QString ScratchDir() { return g_scratch; }

bool WaitFor(const std::function<bool()>& done, int ms) { return support::RunEventsUntil(done, ms); }

// The connection is registered under a fixed name, and the destructor disconnects by that same
// name. Qt hands back the already open connection for a name already in use, so two live
// `BusClient`s would share one connection.
BusClient::BusClient()
    : connection_(QDBusConnection::connectToBus(PrivateBusAddress(), QStringLiteral("companion-test-client"))) {}

BusClient::~BusClient() { QDBusConnection::disconnectFromBus(QStringLiteral("companion-test-client")); }

QDBusMessage BusClient::Call(const QString& method, const QList<QVariant>& args) {
    namespace fc = features::companion;
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromStdString(fc::CompanionBusName()),
                                                       QString::fromStdString(fc::CompanionObjectPath()),
                                                       QString::fromStdString(fc::CompanionInterface()), method);
    call.setArguments(args);
    // The D-Bus timeout of 5 s is shorter than the 6 s wait that follows. A call that gets no
    // answer therefore finishes with an error reply before the wait gives up.
    QDBusPendingCall pending = connection_.asyncCall(call, 5000);
    WaitFor([&] { return pending.isFinished(); }, 6000);
    return pending.reply();
}

}  // namespace pinecrest::ui::test
