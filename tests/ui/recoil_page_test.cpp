// The mouse's recoil page from its real layout on the simulated mouse: the
// controls' own notifications go through the routes, edits reach the pattern
// files, and saving writes the recoil image into the mouse.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

#include "core/devices/mouse/mouse_recoil.h"
#include "core/features/recoil/recoil_model.h"
#include "routes_fixture.h"
#include "sim/command_firmware.h"
#include "ui/kit/notify_bridge.h"
#include "ui/kit/skin_loader.h"
#include "ui/kit/window_base.h"
#include "ui/pages/device/view/device_page.h"
#include "ui/pages/recoil/recoil_controls.h"
#include "ui/pages/recoil/routes/routes_recoil.h"
#include "ui/pages/recoil/view/recoil_plot.h"

namespace pinecrest::ui::test {
namespace {

namespace rc = recoil_controls;
namespace rf = features::recoil;

// Hands its controls' notifications to the routes, as the main window does.
class RouterWindow : public CWindowBase {
public:
    // Loads the mouse device layout into a RouterWindow, whose Notify hands every control
    // notification to the router together with the mouse, so clicks and edits on the real controls
    // run the recoil routes. Tests edit a pattern through those controls, then compare the step
    // list, the host's notices, the pattern files in the mouse's data folder and the recoil memory
    // of the simulated firmware. MakeMouse followed by LoadPage acts as a restart: a new mouse
    // object gets a newly loaded page that has to read back what was saved. The file dialogs
    // return openPath and savePath as they are at click time.
    explicit RouterWindow(QWidget* parent) : CWindowBase(parent) {}
    QString GetSkinFile() const override { return {}; }
    QString GetWindowClassName() const override { return QStringLiteral("RouterWindow"); }
    std::function<void(TNotifyUI&)> forward;

protected:
    // Without a forward set, notifications are dropped.
    void Notify(TNotifyUI& msg) override {
        if (forward) forward(msg);
    }
};

class RecoilPage : public RoutesTest {
protected:
    void SetUp() override {
        RoutesTest::SetUp();
        RegisterDeviceControls();
        RegisterRecoilRoutes(router, RecoilFileDialogs{[this](QWidget*) { return openPath; },
                                                       [this](QWidget*) { return savePath; }});
        LoadPage();
    }
    // The device page as the main window builds it for a device object:
    // a restart (a new mouse object) gets a new page.
    void LoadPage() {
        // The previous window and the page in it are deleted so a reload keeps no controls from
        // the old mouse.
        delete window;
        window = new RouterWindow(controls.get());
        // No device page is passed; the routes work from the mouse alone.
        window->forward = [this](TNotifyUI& msg) { router.Dispatch(msg, *host, mouse.get(), nullptr); };
        SkinLoader loader;
        QWidget* layout = loader.LoadLayout(QStringLiteral("XML\\DeviceXml\\mousedevice.xml"), window);
        ASSERT_NE(layout, nullptr);
        BindNotifications(layout);
        controls->resize(1200, 900);
        window->resize(1200, 900);
        layout->resize(1200, 900);
        page = Find<QWidget>(rc::kPage);
        ASSERT_NE(page, nullptr);
        // Shows the recoil page alone; its plot asks the routes to fill it.
        for (QWidget* p = page; p && p != layout; p = p->parentWidget()) p->show();
        controls->show();
        window->show();
        // The page counts as loaded once the first gun option is checked.
        ASSERT_TRUE(WaitFor([this] { return Find<QRadioButton>("shoot_gun_op_0")->isChecked(); }));
    }
    template <class T>
    T* Find(const char* name) {
        return qobject_cast<T*>(host->FindControl(QLatin1String(name)));
    }
    template <class T>
    T* Find(const std::string& name) {
        return Find<T>(name.c_str());
    }
    // Lets queued events run, then waits for device work, so any write to the mouse has finished
    // before the checks.
    void Settle() {
        ProcessEvents(10);
        WaitForDeviceWork();
    }
    void TypeInto(const char* name, const QString& text) {
        auto* edit = Find<QLineEdit>(name);
        edit->setText(text);
        // The edit is committed on killfocus, so setText alone would change nothing.
        EmitNotify(edit, "killfocus");
        Settle();
    }
    QStringList Lines() {
        QStringList lines;
        auto* list = Find<QListWidget>(rc::kStepList);
        for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
        return lines;
    }

    RouterWindow* window = nullptr;
    QWidget* page = nullptr;
    QString openPath;
    QString savePath;
};

TEST_F(RecoilPage, EditedPatternIsSavedWrittenToTheMouseAndBackAfterARestart) {
    Find<QRadioButton>("shoot_gun_op_2")->click();
    Find<QRadioButton>("mouse_device_seting_option_2")->click();  // insert at the end
    Find<QAbstractButton>(rc::kInsert)->click();
    Find<QAbstractButton>(rc::kInsert)->click();
    Settle();
    ASSERT_EQ(Lines().size(), 2);
    // Turns on the X move for the selected step, the second, so the x typed next is stored; the
    // first step keeps x unset and shows "x -".
    Find<QCheckBox>(rc::kMoveX)->click();
    TypeInto(rc::kX, QStringLiteral("-4"));
    TypeInto(rc::kY, QStringLiteral("9"));
    TypeInto(rc::kDelay, QStringLiteral("45"));
    EXPECT_EQ(Lines(), (QStringList{QStringLiteral("1.  x -   y 3   50 ms"), QStringLiteral("2.  x -4   y 9   45 ms")}));
    EXPECT_TRUE(bus->Firmware(mouseId)->RecoilMemory().empty() ||
                bus->Firmware(mouseId)->RecoilMemory()[0] == 0);  // nothing sent before the save

    Find<QAbstractButton>(rc::kSave)->click();
    Settle();
    EXPECT_TRUE(host->notices.isEmpty()) << host->notices.join(QLatin1Char(',')).toStdString();
    // The expected image is built from the pattern files on disk, so the match shows that saving
    // wrote the files and sent the same bytes to the mouse.
    const auto image = devices::BuildRecoilImage(devices::LoadRecoilPatterns(mouse->DataFolder()));
    ASSERT_EQ(image.size(), 40u + 4 * 3);
    const auto memory = bus->Firmware(mouseId)->RecoilMemory();
    ASSERT_GE(memory.size(), image.size());
    EXPECT_TRUE(std::equal(image.begin(), image.end(), memory.begin()));
    // Pattern 2's three events: y 3; then x -4 (no delay) and y 9 after 45 ms.
    // Pattern 2's events follow its 4-byte header, at the offset the image lists.
    const size_t events = static_cast<size_t>(image[20] | image[21] << 8) + 4;
    const std::vector<uint8_t> expected = {50, 0, 0x05, 3, 0, 0, 0x84, 4, 45, 0, 0x05, 9};
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), memory.begin() + events));

    // A new mouse and page as after a restart; choosing another pattern and coming back reloads
    // pattern 2 from what was stored.
    MakeMouse();
    LoadPage();
    Find<QRadioButton>("shoot_gun_op_1")->click();
    Find<QRadioButton>("shoot_gun_op_2")->click();
    Settle();
    EXPECT_EQ(Lines(), (QStringList{QStringLiteral("1.  x -   y 3   50 ms"), QStringLiteral("2.  x -4   y 9   45 ms")}));
}

TEST_F(RecoilPage, ExportThenImportGivesTheSameFileAndBadFilesChangeNothing) {
    Find<QAbstractButton>(rc::kReset)->click();  // pattern 0's gun preset
    Settle();
    const QStringList preset = Lines();
    ASSERT_FALSE(preset.isEmpty());
    const QString folder = QDir(UserDataDir()).filePath(QStringLiteral("transfer"));
    QDir().mkpath(folder);
    savePath = folder + QStringLiteral("/pattern.shoot");
    Find<QAbstractButton>(rc::kExport)->click();
    Settle();

    QFile bad(folder + QStringLiteral("/bad.shoot"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // Cut off in the middle of the JSON, so it cannot be read as a pattern.
    bad.write(R"({"Events":[{"Action":"up","Butt)");
    bad.close();
    // Moves to the next pattern first, so its empty list shows that the bad file put nothing into
    // it.
    Find<QAbstractButton>(rc::kNext)->click();
    openPath = bad.fileName();
    Find<QAbstractButton>(rc::kImport)->click();
    Settle();
    EXPECT_EQ(host->notices, QStringList{QLatin1String(rf::file_message::kNotPattern)});
    EXPECT_TRUE(Lines().isEmpty());

    openPath = savePath;
    Find<QAbstractButton>(rc::kImport)->click();
    Settle();
    // Importing the exported file into that pattern gives the preset's steps.
    EXPECT_EQ(Lines(), preset);
    savePath = folder + QStringLiteral("/again.shoot");
    Find<QAbstractButton>(rc::kExport)->click();
    Settle();
    QFile first(folder + QStringLiteral("/pattern.shoot")), second(savePath);
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    ASSERT_TRUE(second.open(QIODevice::ReadOnly));
    // Byte-equal exports show that the import kept everything the export wrote.
    EXPECT_EQ(first.readAll(), second.readAll());
}

TEST_F(RecoilPage, ThePlotIsReachedByKeyboardAndChoosesSteps) {
    Find<QAbstractButton>(rc::kReset)->click();
    Settle();
    auto* plot = Find<CRecoilPlotUI>(rc::kPlot);
    ASSERT_NE(plot, nullptr);
    // The plot takes Tab focus and carries a name for screen readers.
    EXPECT_EQ(plot->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
    EXPECT_FALSE(plot->accessibleName().isEmpty());
    EXPECT_EQ(plot->StepCount(), static_cast<int>(rf::PresetPattern(0).size()));
    // End selects the last step and Left goes one back, so the list's row ends at last minus 1.
    for (Qt::Key key : {Qt::Key_End, Qt::Key_Left}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(plot, &press);
        Settle();
    }
    const int last = plot->StepCount() - 1;
    EXPECT_EQ(Find<QListWidget>(rc::kStepList)->currentRow(), last - 1);
    // The plot describes the selected step with that step's line from the list.
    EXPECT_EQ(plot->accessibleDescription(), Lines()[last - 1]);
    // The list chooses as well; the plot follows.
    Find<QListWidget>(rc::kStepList)->setCurrentRow(1);
    Settle();
    EXPECT_EQ(plot->SelectedStep(), 1);
    Find<QAbstractButton>(rc::kDelete)->click();
    Settle();
    // Deleting the selected step lowers the count by one.
    EXPECT_EQ(plot->StepCount(), last);
}

TEST_F(RecoilPage, AStoredFileThatIsDamagedIsReportedOnce) {
    // Overwrites pattern 3's stored file with JSON whose Events is a number, not a list of events.
    QFile stored(QString::fromStdString((mouse->DataFolder() / devices::RecoilFileName(3)).string()));
    ASSERT_TRUE(stored.open(QIODevice::WriteOnly));
    stored.write("{\"Events\": 12}");
    stored.close();
    MakeMouse();
    LoadPage();
    Find<QAbstractButton>(rc::kNext)->click();
    Find<QAbstractButton>(rc::kNext)->click();
    Settle();
    // Exactly one notice is recorded across loading the page and reaching the damaged pattern.
    EXPECT_EQ(host->notices, QStringList{QLatin1String(rf::file_message::kNotPattern)});
}

}  // namespace
}  // namespace pinecrest::ui::test
