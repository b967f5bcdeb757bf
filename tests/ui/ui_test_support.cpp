/*
 * Sets up the UI test process and the helpers the tests share. A global gtest environment runs
 * once before all tests. It creates a temporary home, points Qt and the XDG folders at it and
 * starts the headless application. Every UiTest then gets its own temporary folder for user data
 * and settings and loads the English language file. Teardown schedules every top-level window for
 * deletion before that folder is removed.
 */
#include "ui_test_support.h"

#include <algorithm>
#include <cstdlib>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QThread>

#include "ui/shell/app_paths.h"
#include "ui/shell/startup.h"
#include "ui/kit/skin.h"
#include "ui/support/headless_app.h"

namespace pinecrest::ui::test {
namespace {

// One QApplication for the test process, headless, with nothing in the real
// home: settings, data and the single-instance lock live in scratch folders.
class UiEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        home_ = std::make_unique<QTemporaryDir>();
        // The variables must be set before the QApplication is built, because Qt reads the
        // platform name when the application is constructed.
        support::UseScratchFolders(home_->path().toUtf8());
        // static so that argv, which keeps this pointer, stays valid for the whole life of the
        // application.
        static char name[] = "test_ui";
        app_ = support::StartHeadlessApplication(name);
    }
    void TearDown() override {
        // The application is destroyed before its scratch home is removed.
        app_.reset();
        home_.reset();
    }

private:
    std::unique_ptr<QTemporaryDir> home_;
    std::unique_ptr<QApplication> app_;
};

// The environment is registered during static initialisation, before main runs the tests, and
// gtest takes ownership of it.
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new UiEnvironment);

}  // namespace

void UiTest::SetUp() {
    dir_ = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(dir_->isValid());
    Paths().userDataDir = dir_->filePath(QStringLiteral("data"));
    Paths().settingsFile = SettingsFile();
    Skin::Instance().LoadLanguage(QStringLiteral("lan_en.xml"));
}

void UiTest::TearDown() {
    for (QWidget* w : QApplication::topLevelWidgets()) w->deleteLater();
    // ProcessEvents(0) still runs one pass, because its loop tests the time only after processing.
    ProcessEvents(0);
    dir_.reset();
}

QString UiTest::SettingsFile() const { return dir_->filePath(QStringLiteral("settings.conf")); }
QString UiTest::UserDataDir() const { return dir_->filePath(QStringLiteral("data")); }

bool WaitFor(const std::function<bool()>& done, int ms) { return support::RunEventsUntil(done, ms); }

void ProcessEvents(int ms) {
    QElapsedTimer timer;
    timer.start();
    // A do-while, so a call with 0 ms still handles pending events once.
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    } while (timer.elapsed() < ms);
}

void Click(QWidget* widget, QPoint at) {
    ASSERT_NE(widget, nullptr);
    // A negative x means the centre, so a 100x40 widget is clicked at (50, 20).
    const QPointF local = at.x() >= 0 ? QPointF(at) : QPointF(widget->width() / 2.0, widget->height() / 2.0);
    const QPointF global = widget->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

QString ScreenshotDir() {
    QDir dir(QCoreApplication::applicationDirPath());
    dir.cdUp();
    dir.mkpath(QStringLiteral("screenshots"));
    return dir.filePath(QStringLiteral("screenshots"));
}

int LargestChannelDifference(const QImage& a, const QImage& b, bool withAlpha) {
    int worst = 0;
    // Only the overlapping area is compared, and identical images give 0.
    for (int y = 0; y < std::min(a.height(), b.height()); ++y) {
        for (int x = 0; x < std::min(a.width(), b.width()); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q)), withAlpha ? std::abs(qAlpha(p) - qAlpha(q)) : 0});
        }
    }
    return worst;
}

}  // namespace pinecrest::ui::test
