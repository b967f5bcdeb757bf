#pragma once
// Shared by the UI tests: a headless application, scratch folders per test,
// and real input events.
#include <functional>
#include <memory>

#include <QImage>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

namespace pinecrest::ui::test {

// Each test gets its own user data folder and settings file.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    QString SettingsFile() const;
    QString UserDataDir() const;

private:
    std::unique_ptr<QTemporaryDir> dir_;
};

// Runs the event loop until `done` holds or `ms` pass.
bool WaitFor(const std::function<bool()>& done, int ms = 3000);
void ProcessEvents(int ms = 20);

// A left-button press and release in the middle of the widget, or at `at`.
void Click(QWidget* widget, QPoint at = QPoint(-1, -1));

// Where screenshots go: <build>/screenshots.
QString ScreenshotDir();

// The largest difference of one colour channel (alpha too, when
// `withAlpha`) between two images of the same size, pixel for pixel.
int LargestChannelDifference(const QImage& a, const QImage& b, bool withAlpha = false);

}  // namespace pinecrest::ui::test

// Readable QStrings in test failures.
#include <QString>
#include <ostream>
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
