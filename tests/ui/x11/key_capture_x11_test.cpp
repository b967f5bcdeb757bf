// Key capture under a real X server: the test starts Xvfb, gives the key edit
// the focus and types with xdotool (XTEST), as a user's keyboard would. The
// keys must arrive as the rows the key editor knows, and nothing may be typed
// into the edit or into another window.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QVBoxLayout>
#include <QWidget>

#include <optional>
#include <vector>

#include "core/keycodes/key_code_tables.h"
#include "ui/pages/key_assignment/view/key_capture.h"

namespace pinecrest::ui::test {
namespace {

bool Have(const char* tool) { return !QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty(); }

// An X server of the test's own, stopped with the test.
class XServer {
public:
    bool Start() {
        // A display number unlikely to be taken by a parallel run.
        display_ = QStringLiteral(":%1").arg(200 + getpid() % 500);
        server_.setProgram(QStringLiteral("Xvfb"));
        server_.setArguments({display_, QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("800x600x24"),
                              QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        server_.start();
        if (!server_.waitForStarted(5000)) return false;
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 5000) {
            if (Xdotool({QStringLiteral("getmouselocation")}) == 0) return true;
            QThread::msleep(50);
        }
        return false;
    }
    ~XServer() {
        if (server_.state() == QProcess::NotRunning) return;
        server_.terminate();
        if (!server_.waitForFinished(3000)) {
            server_.kill();
            server_.waitForFinished(3000);
        }
    }
    int Xdotool(const QStringList& args) const {
        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display_);
        tool.setProcessEnvironment(env);
        tool.start(QStringLiteral("xdotool"), args);
        if (!tool.waitForFinished(5000)) {
            tool.kill();
            tool.waitForFinished(1000);
            return -1;
        }
        return tool.exitCode();
    }
    const QString& Display() const { return display_; }

private:
    QString display_;
    QProcess server_;
};

void Spin(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
}

TEST(KeyCaptureX11, KeysTypedWhileTheEditHasTheFocusAreCapturedAndSwallowed) {
    if (!Have("Xvfb") || !Have("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool";
    XServer x;
    ASSERT_TRUE(x.Start()) << "Xvfb did not start";
    qputenv("DISPLAY", x.Display().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
    int argc = 1;
    char name[] = "test_ui_x11";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);

    QWidget other;
    auto* otherEdit = new QLineEdit(&other);
    other.setGeometry(400, 0, 300, 80);
    other.show();

    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* capture = new QLineEdit(&window);
    layout->addWidget(capture);
    window.setGeometry(0, 0, 300, 80);
    window.show();
    std::vector<std::optional<size_t>> rows;
    QtKeyCapture::Of(capture)->SetListener([&rows](const keycodes::CapturedKey& key) {
        rows.push_back(keycodes::FindKeyRowByScanCode(key.makeCode, key.extended));
    });
    Spin(300);
    window.activateWindow();
    capture->setFocus();
    QElapsedTimer waited;
    waited.start();
    while (!QtKeyCapture::Of(capture)->IsCapturing() && waited.elapsed() < 5000) Spin(20);
    ASSERT_TRUE(QtKeyCapture::Of(capture)->IsCapturing()) << "the edit never got the focus";

    ASSERT_EQ(x.Xdotool({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("30"), QStringLiteral("a"),
                         QStringLiteral("Control_R"), QStringLiteral("Alt_R"), QStringLiteral("Super_L"), QStringLiteral("Print"),
                         QStringLiteral("KP_Enter")}),
              0);
    waited.restart();
    while (rows.size() < 8 && waited.elapsed() < 5000) Spin(20);

    // A, right Ctrl, right Alt, left Win, Print Screen, keypad Enter. To type
    // a right-hand modifier xdotool first presses the key the server's
    // modifier map lists first for it (left Ctrl, left Alt), so those come too.
    const std::vector<std::optional<size_t>> expected = {8, 0, 4, 2, 6, 3, 73, 91};
    EXPECT_EQ(rows, expected);
    EXPECT_TRUE(capture->text().isEmpty()) << capture->text().toStdString();
    EXPECT_TRUE(otherEdit->text().isEmpty()) << otherEdit->text().toStdString();

    // Without the focus the keys are typed as usual.
    capture->clearFocus();
    Spin(100);
    EXPECT_FALSE(QtKeyCapture::Of(capture)->IsCapturing());
    const size_t before = rows.size();
    ASSERT_EQ(x.Xdotool({QStringLiteral("key"), QStringLiteral("b")}), 0);
    Spin(300);
    EXPECT_EQ(rows.size(), before);
}

}  // namespace
}  // namespace pinecrest::ui::test
