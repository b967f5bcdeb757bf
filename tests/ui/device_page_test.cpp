// Device pages built from the family layouts: every keyboard key has its
// button, light buttons beyond the light count stay unbound, light records
// reach the buttons, function pages follow the driver, key captions become
// tooltips; and a screenshot of each page, lit, for a look on the dark theme.
#include <filesystem>
#include <functional>
#include <random>

#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QScreen>
#include <QLabel>
#include <QLayout>
#include <QStackedWidget>

#include "core/devices/common/data_folders.h"
#include "core/devices/headset/headset_device.h"
#include "core/devices/keyboard/keyboard_device.h"
#include "core/devices/mouse/mouse_device.h"
#include "core/devices/mouse_pad/mouse_pad_device.h"
#include "sim/sim_hid_bus.h"
#include "ui/shell/app_paths.h"
#include "ui/pages/profile/routes/routes_profile.h"
#include "ui/pages/profile/view/device_profile_ui.h"
#include "ui/controls/device_key_button.h"
#include "ui/controls/key_picture_layer.h"
#include "ui/controls/select_panel.h"
#include "ui/kit/skin.h"
#include "ui/kit/window_base.h"
#include "ui/pages/device/view/device_page.h"
#include "ui/pages/device/view/device_page_marks.h"
#include "ui_test_support.h"

namespace pinecrest::ui::test {
namespace {

namespace fs = std::filesystem;
using devices::CUlviraUSBDevice;

class PageWindow : public CWindowBase {
public:
    QString GetSkinFile() const override { return {}; }
    QString GetWindowClassName() const override { return QStringLiteral("PageWindow"); }
};

// Family rows of the detection tables.
constexpr int kMouseRow = 0;
constexpr int kKeyboardRow = 1;
constexpr int kPadRow = 2;
constexpr int kHeadsetRow = 3;

class DevicePageTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        bus_ = std::make_shared<sim::SimHidBus>();
    }
    void TearDown() override {
        page_.reset();
        device_.reset();
        UiTest::TearDown();
    }

    devices::DeviceEnvironment Environment() {
        devices::DeviceEnvironment env;
        env.backend = bus_;
        env.roots = devices::DataRoots{fs::path(UserDataDir().toStdString()),
                                       devices::ProgramFolder() / devices::kDefaultDataFolderName};
        return env;
    }

    // The device of `row`, opened on the simulator when `kind` is given.
    void Make(int row, std::optional<sim::SimDeviceKind> kind = std::nullopt) {
        switch (row) {
            case kKeyboardRow: device_ = std::make_unique<devices::CUlviraKeyboardDevice>(Environment(), 7); break;
            case kMouseRow: device_ = std::make_unique<devices::CUlviraMouseDevice>(Environment(), 7); break;
            case kPadRow: device_ = std::make_unique<devices::CUlviraMousePadDevice>(Environment()); break;
            default: device_ = std::make_unique<devices::CUlviraHS6533Device>(Environment()); break;
        }
        if (kind) {
            const auto id = bus_->Plug(*kind);
            ASSERT_TRUE(device_->OpenCommandInterface(bus_->CommandPath(id), false));
            device_->OnOpened();
        }
        page_ = CreateDevicePage(*device_, window_);
        ASSERT_NE(page_, nullptr);
    }

    // The keyboard's page as a window of its own, shown; its key layer.
    CKeyPictureLayerUI* ShowKeyboardPage() {
        Make(kKeyboardRow);
        if (!page_) return nullptr;
        page_->setParent(nullptr);
        page_->resize(760, 560);
        page_->show();
        return page_->SelectPanel()->KeyLayer();
    }

    std::shared_ptr<sim::SimHidBus> bus_;
    PageWindow window_;
    std::unique_ptr<CUlviraUSBDevice> device_;
    std::unique_ptr<CDevicePageUI> page_;
};

TEST_F(DevicePageTest, KeyboardBindsAButtonForEveryKeyOfTheBoard) {
    Make(kKeyboardRow);
    for (int n = 0; n < 126; ++n) EXPECT_NE(page_->KeyButton(n), nullptr) << "key_" << n;
    EXPECT_EQ(page_->BoundKeyCount(), 126);
    EXPECT_EQ(page_->KeyButton(126), nullptr);
    // The keys lie inside the picture, and the visible ones do not overlap,
    // at the picture's own size and shrunk into a lower band.
    CSelectPanelUI* picture = page_->SelectPanel();
    const QSize design = picture->DesignSize();
    ASSERT_FALSE(design.isEmpty());
    for (const QSize size : {design, QSize(design.width(), design.height() / 2)}) {
        picture->resize(size);
        picture->FitChildren();  // the page is not shown: no resize event
        const QRect panel = picture->rect();
        std::vector<QRect> visible;
        for (int n = 0; n < 126; ++n) {
            auto* key = page_->KeyButton(n);
            if (key->isHidden()) continue;
            EXPECT_TRUE(panel.contains(key->geometry())) << "key_" << n << " at " << size.height();
            for (const QRect& other : visible) EXPECT_FALSE(other.intersects(key->geometry())) << "key_" << n;
            visible.push_back(key->geometry());
        }
        EXPECT_EQ(visible.size(), 115u) << "104 keys, M1-M5 and six media and special keys";
    }
    EXPECT_DOUBLE_EQ(picture->PictureScale(), 0.5);
    EXPECT_EQ(page_->SelectPanel()->objectName(), QStringLiteral("device_key_light"));
}

// Layouts hold buttons for every light of the picture; the device decides how
// many it has.
TEST_F(DevicePageTest, LightButtonsAtOrAboveTheLightCountAreNotBound) {
    Make(kMouseRow);
    EXPECT_EQ(page_->BoundKeyCount(), 11);
    EXPECT_EQ(page_->BoundLightCount(), 15);
    device_->SetLightCount(10);
    page_->BindControls();
    EXPECT_EQ(page_->BoundLightCount(), 10);
    EXPECT_NE(page_->LightButton(9), nullptr);
    EXPECT_EQ(page_->LightButton(10), nullptr);
    EXPECT_NE(page_->FindSubControl(QStringLiteral("light_12")), nullptr) << "still on the picture, just unbound";
}

TEST_F(DevicePageTest, LightCountsOfEachFamily) {
    struct Case { int row; int keys; int lights; };
    for (const Case& c : {Case{kKeyboardRow, 126, 0}, Case{kMouseRow, 11, 15}, Case{kPadRow, 0, 15},
                          Case{kHeadsetRow, 0, 13}}) {
        Make(c.row);
        EXPECT_EQ(page_->BoundKeyCount(), c.keys) << "row " << c.row;
        EXPECT_EQ(page_->BoundLightCount(), c.lights) << "row " << c.row;
        ASSERT_NE(page_->SelectPanel(), nullptr);
        auto* picture = qobject_cast<QLabel*>(page_->FindSubControl(QStringLiteral("device_picture")));
        ASSERT_NE(picture, nullptr);
        EXPECT_FALSE(picture->pixmap().isNull()) << "row " << c.row;
        page_.reset();
        device_.reset();
    }
}

TEST_F(DevicePageTest, LightRecordsReachTheButtons) {
    Make(kPadRow);
    // Bound lights start white at full brightness.
    EXPECT_EQ(page_->LightButton(3)->LightColor(), 0xFFFFFFu);
    EXPECT_EQ(page_->LightButton(3)->LightBrightness(), 255u);
    devices::LightRecord r;
    r.red = 0x10;
    r.green = 0x20;
    r.blue = 0x30;
    r.brightness = 135;
    device_->Lights().Set(3, r);
    page_->PushLightColours();
    EXPECT_EQ(page_->LightButton(3)->LightColor(), 0x302010u);
    EXPECT_EQ(page_->LightButton(3)->LightBrightness(), 135u);
    EXPECT_TRUE(page_->LightButton(3)->LightOn());
    EXPECT_EQ(page_->LightButton(4)->LightBrightness(), 0u) << "unset records are dark";

    // Buttons bound again start white: the next push shows the records even
    // though none of them changed since the last one.
    page_->BindControls();
    ASSERT_EQ(page_->LightButton(3)->LightColor(), 0xFFFFFFu);
    page_->PushLightColours();
    EXPECT_EQ(page_->LightButton(3)->LightColor(), 0x302010u);
    // A record changed after a push shows with the next one.
    r.red = 0x40;
    device_->Lights().Set(3, r);
    page_->PushLightColours();
    EXPECT_EQ(page_->LightButton(3)->LightColor(), 0x302040u);
}

TEST_F(DevicePageTest, KeyboardLightsColourTheKeys) {
    Make(kKeyboardRow);
    devices::LightRecord r;
    r.green = 200;
    r.brightness = 255;
    device_->Lights().Set(108, r);  // space bar
    page_->PushLightColours();
    EXPECT_EQ(page_->KeyButton(108)->LightColor(), 200u << 8);
    EXPECT_TRUE(page_->KeyButton(108)->LightOn());
}

// A frame of the lights is one paint of the picture's key layer, however
// many keys changed; the keys themselves draw nothing, and the layer draws
// each key lit as the records say.
TEST_F(DevicePageTest, AFrameOfLightsIsOnePaintOfThePicture) {
    CKeyPictureLayerUI* layer = ShowKeyboardPage();
    ProcessEvents(50);
    ASSERT_NE(layer, nullptr);
    EXPECT_GE(layer->KeyCount(), 100);
    EXPECT_TRUE(page_->KeyButton(108)->PaintedByPicture());

    devices::LightRecord green;
    green.green = 220;
    green.brightness = 255;
    for (int i = 0; i < device_->LightCount(); ++i) device_->Lights().Set(i, green);
    const quint64 before = layer->PaintCount();
    page_->PushLightColours();
    ProcessEvents(50);
    EXPECT_EQ(layer->PaintCount(), before + 1) << "every key changed, one paint";
    page_->PushLightColours();  // nothing changed since
    ProcessEvents(50);
    EXPECT_EQ(layer->PaintCount(), before + 1);

    // The space bar's lit edge shows in the picture.
    CDeviceKeyButtonUI* space = page_->KeyButton(108);
    const QImage picture = page_->SelectPanel()->grab().toImage();
    const QPoint edge = space->mapTo(page_->SelectPanel(), QPoint(2, space->height() / 2));
    const QColor lit = picture.pixelColor(edge * picture.devicePixelRatio());
    EXPECT_GT(lit.green(), 2 * std::max(lit.red(), lit.blue())) << lit.name().toStdString();
}

// The layer paints its own copy of what lies under it, so a frame of the
// lights repaints nothing else: the copy must match what is really there (at
// the first size and after a resize), and what the window shows must follow
// light frames and a key's hover as before.
TEST_F(DevicePageTest, KeyLayerCopiesWhatLiesUnderItAndTheWindowFollows) {
    CKeyPictureLayerUI* layer = ShowKeyboardPage();
    ASSERT_NE(layer, nullptr);
    devices::LightRecord blue;
    blue.blue = 230;
    blue.brightness = 255;
    for (int i = 0; i < device_->LightCount(); ++i) device_->Lights().Set(i, blue);
    page_->PushLightColours();

    for (const QSize size : {QSize(760, 560), QSize(1000, 640)}) {
        page_->resize(size);
        ASSERT_TRUE(WaitFor([&] { return layer->HasBackground(); })) << size.width();
        const QImage withCopy = page_->grab().toImage();
        layer->InvalidateBackground();  // see-through until the copy is taken again
        ASSERT_FALSE(layer->HasBackground());
        const QImage seeThrough = page_->grab().toImage();
        // Lit keys baked over the copy round their blend once instead of
        // twice: a step or two per channel, nowhere more.
        ASSERT_EQ(withCopy.size(), seeThrough.size());
        EXPECT_LE(LargestChannelDifference(withCopy, seeThrough), 2)
            << "the copy differs from what lies under the layer at " << size.width();
    }
    ASSERT_TRUE(WaitFor([&] { return layer->HasBackground(); }));
    ProcessEvents(50);

    // What the window shows (its backing store), not a fresh rendering.
    auto shown = [&](CDeviceKeyButtonUI* key) {
        const QImage image = page_->screen()->grabWindow(page_->winId()).toImage();
        const QPoint centre = key->mapTo(page_.get(), QPoint(3, key->height() / 2));
        return image.pixelColor(centre * image.devicePixelRatio());
    };
    CDeviceKeyButtonUI* key = page_->KeyButton(40);
    ASSERT_NE(key, nullptr);
    const QColor blueFace = shown(key);
    devices::LightRecord red;
    red.red = 230;
    red.brightness = 255;
    device_->Lights().Set(40, red);
    page_->PushLightColours();
    ProcessEvents(50);
    const QColor redFace = shown(key);
    EXPECT_GT(redFace.red(), blueFace.red()) << redFace.name().toStdString();
    EXPECT_LT(redFace.blue(), blueFace.blue()) << redFace.name().toStdString();

    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), key->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(key, &enter);
    ProcessEvents(50);
    EXPECT_NE(shown(key), redFace) << "a hovered key looks different";
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(key, &leave);
    ProcessEvents(50);
    EXPECT_EQ(shown(key), redFace) << "and the same again once left";

    // A mark drawn over a lit key goes with it (the key's pixels are kept
    // from frame to frame and only rewritten where its colour changes).
    auto edge = [&] {
        const QImage image = page_->screen()->grabWindow(page_->winId()).toImage();
        const QPoint onRing = key->mapTo(page_.get(), QPoint(1, key->height() / 2));
        return image.pixelColor(onRing * image.devicePixelRatio());
    };
    const QColor unmarked = edge();
    // The key lies under the layer: each mark it sets on itself must reach
    // the layer, and so must its clearing.
    struct Mark {
        const char* name;
        std::function<void(bool)> set;
    };
    const Mark marks[] = {
        {"the ring of the key being edited", [&](bool on) { key->SetKeyUnsetHidden(on ? 0 : 1); }},
        {"the selection rectangle's mark", [&](bool on) { key->SetAreaSelected(on ? 1 : 0); }},
        {"the focus ring",
         [&](bool on) {
             if (on) {
                 key->setFocusPolicy(Qt::TabFocus);
                 key->setFocus(Qt::TabFocusReason);
             } else {
                 key->clearFocus();
             }
         }},
    };
    page_->activateWindow();
    for (const Mark& mark : marks) {
        mark.set(true);
        ProcessEvents(50);
        EXPECT_NE(edge(), unmarked) << mark.name << " shows";
        mark.set(false);
        ProcessEvents(50);
        EXPECT_EQ(edge(), unmarked) << mark.name << " leaves nothing behind";
    }
    EXPECT_EQ(shown(key), redFace);
}

// Frames are written straight into the window's pixels, which keep them from
// frame to frame: after frames, a hover and a repaint the layer did not ask
// for, the window shows what a fresh rendering of the page shows; and a
// widget lying over part of the picture is never written over.
TEST_F(DevicePageTest, KeyFramesWrittenIntoTheWindowMatchAFreshRenderingAndSpareWhatLiesOverThem) {
    CKeyPictureLayerUI* layer = ShowKeyboardPage();
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(WaitFor([&] { return layer->HasBackground(); }));
    ProcessEvents(50);
    CDeviceKeyButtonUI* covered = page_->KeyButton(40);
    ASSERT_NE(covered, nullptr);
    auto* cover = new QWidget(page_.get());
    cover->setAutoFillBackground(true);
    QPalette magenta = cover->palette();
    magenta.setColor(QPalette::Window, QColor(255, 0, 255));
    cover->setPalette(magenta);
    const QPoint keyCorner = covered->mapTo(page_.get(), QPoint(0, 0));
    cover->setGeometry(QRect(keyCorner, QSize(covered->width() / 2, covered->height())));
    cover->show();
    cover->raise();
    ProcessEvents(50);

    auto windowPixels = [&] { return page_->screen()->grabWindow(page_->winId()).toImage(); };
    std::mt19937 random(7);
    for (int frame = 0; frame < 6; ++frame) {
        for (int i = 0; i < device_->LightCount(); ++i) {
            devices::LightRecord r;
            r.red = static_cast<uint8_t>(random());
            r.green = static_cast<uint8_t>(random());
            r.blue = static_cast<uint8_t>(random());
            r.brightness = 255;
            if (frame % 2 == 1 && i % 3 != 0) continue;  // some frames change a third of the keys
            device_->Lights().Set(i, r);
        }
        page_->PushLightColours();
        if (frame == 3) layer->update();  // a repaint the layer did not ask for
        ProcessEvents(30);
    }
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), page_->KeyButton(30)->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(page_->KeyButton(30), &enter);
    ProcessEvents(50);

    const QImage shown = windowPixels();
    EXPECT_TRUE(shown.save(QDir(ScreenshotDir()).filePath(QStringLiteral("key_layer_window_frames.png"))));
    const QPoint onCover = keyCorner + QPoint(2, covered->height() / 2);
    EXPECT_EQ(shown.pixelColor(onCover * shown.devicePixelRatio()), QColor(255, 0, 255)) << "the cover stays";
    cover->hide();
    ProcessEvents(50);
    const QRect picture(layer->mapTo(page_.get(), QPoint(0, 0)), layer->size());
    const QImage fresh = page_->grab(picture).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage window = windowPixels().copy(picture).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(fresh.size(), window.size());
    EXPECT_LE(LargestChannelDifference(fresh, window), 2) << "the window's picture differs from a fresh rendering";
}

TEST_F(DevicePageTest, FunctionPagesFollowTheDriversSelection) {
    Make(kMouseRow);
    auto* function = qobject_cast<QStackedWidget*>(page_->FindSubControl(QStringLiteral("device_function_switch")));
    auto* keyFunction =
        qobject_cast<QStackedWidget*>(page_->FindSubControl(QStringLiteral("device_key_function_switch")));
    ASSERT_NE(function, nullptr);
    ASSERT_NE(keyFunction, nullptr);
    struct Case { int type; int functionPage; int keyFunctionPage; const char* shows; };
    for (const Case& c : {Case{5, 2, -1, "DPI_slider_0"}, Case{4, 3, -1, "pointer_speed_slider"},
                          Case{2, 0, 1, nullptr}, Case{3, 1, -1, nullptr}, Case{1, 0, 0, nullptr}}) {
        const auto selection = page_->SetFunctionPage(c.type);
        EXPECT_EQ(function->currentIndex(), c.functionPage) << "type " << c.type;
        if (c.keyFunctionPage >= 0) {
            EXPECT_TRUE(selection.showsKeyFunction);
            EXPECT_EQ(keyFunction->currentIndex(), c.keyFunctionPage) << "type " << c.type;
        }
        if (c.shows) {
            EXPECT_TRUE(function->currentWidget()->isAncestorOf(page_->FindSubControl(c.shows)));
        }
        EXPECT_EQ(page_->FunctionPage(), c.type);
    }
}

TEST_F(DevicePageTest, SettingsPagesCarryTheControlsTheRoutesUse) {
    Make(kKeyboardRow);
    for (const char* name : {"polling_rate_option_3", "repeat_delay_check_0", "repeat_delay_check_3",
                             "repeat_delay_time_label1", "repeat_rate_slider", "winlockflag_option", "wflag_option",
                             "6flag_option", "repeat_input_richedit", "reset_repeat_btn", "windowdeviceset_0"})
        EXPECT_NE(page_->FindSubControl(QString::fromLatin1(name)), nullptr) << name;
    page_.reset();
    Make(kMouseRow);
    for (const char* name : {"polling_rate_option_4", "pointer_speed_slider", "double_click_slider",
                             "scroll_speed_slider", "scrolls_page_check", "pointer_precision_check", "DPI_layout_4",
                             "DPI_enable_check_4", "DPI_select_check_4", "DPI_slider_4", "DPI_edit_4",
                             "DPI_color_option_4", "telmo_DPI_slider_0", "telmo_DPI_edit_0", "mouse_device_key_light"})
        EXPECT_NE(page_->FindSubControl(QString::fromLatin1(name)), nullptr) << name;
}

// Open on the simulator, the keyboard's keys carry their own names; a key
// given another function shows the key-set mark and says so in its tooltip.
TEST_F(DevicePageTest, KeyTooltipsAndKeySetMarks) {
    Make(kKeyboardRow, sim::SimDeviceKind::KeyboardWired);
    auto keys = device_->GetKeyAssignments()->GetKeyList();
    ASSERT_GT(keys.size(), 64u);
    auto* a = page_->KeyButton(64);
    EXPECT_FALSE(a->ToolTipTitle().isEmpty());
    for (int n = 0; n < 126; ++n) {
        if (page_->KeyButton(n)->isHidden()) continue;
        EXPECT_EQ(page_->KeyButton(n)->KeySetHidden(), 1) << "factory function, no mark: key_" << n;
    }

    auto* device = static_cast<devices::CUlviraKeyboardDevice*>(device_.get());
    keys[64].assignment = keys[65].defaultAssignment;  // A does what S does
    device->SetKeyList(keys);
    page_->RefreshKeyCaptions();
    EXPECT_EQ(a->KeySetHidden(), 0);
    EXPECT_TRUE(a->ToolTipText().startsWith(a->ToolTipTitle()));
    EXPECT_TRUE(a->ToolTipText().endsWith(page_->KeyButton(65)->ToolTipTitle()));
}

// The profile page takes the layout's place for it and brings the one set of
// function tabs.
TEST_F(DevicePageTest, ProfilePageTakesItsPlaceWithTheTabs) {
    Make(kMouseRow);
    CDeviceProfileUI* profile = AttachProfilePage(*page_);
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(page_->findChildren<QWidget*>(QStringLiteral("deng_Op_tab")).size(), 1);
    // It sits above the picture, where the layout placed it.
    auto* column = page_->FindSubControl(QStringLiteral("device_page_root"))->layout();
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->indexOf(profile), 0);
}

// Three keys; each step selects a key with the given keys changed by the user.
TEST(EditMarks, TheEditedKeyIsMarkedAndChangedKeysKeepTheirMark) {
    struct Step { int selected; std::vector<bool> changed; std::vector<int> marks; const char* what; };
    std::vector<int> marks{0, 0, 0};
    for (const Step& s : {Step{0, {false, false, false}, {1, 0, 0}, "A selected"},
                          Step{1, {false, false, false}, {0, 1, 0}, "A unchanged loses its mark, B gets one"},
                          Step{0, {false, true, false}, {1, 1, 0}, "B changed keeps its mark"},
                          Step{0, {false, true, false}, {0, 1, 0}, "unchanged A selected again loses it"},
                          Step{1, {false, true, false}, {0, 1, 0}, "changed B selected again keeps it"},
                          Step{-1, {false, false, false}, {0, 0, 0}, "no key: stale marks go"}}) {
        marks = NextEditMarks(marks, s.changed, s.selected);
        EXPECT_EQ(marks, s.marks) << s.what;
    }
}

TEST_F(DevicePageTest, KeyboardMarksTheEditedKeyAndRefreshShowsChangedKeys) {
    Make(kKeyboardRow, sim::SimDeviceKind::KeyboardWired);
    auto* a = page_->KeyButton(64);
    auto* s = page_->KeyButton(65);
    page_->MarkSelectedKey(64);
    EXPECT_EQ(a->Marked(), 1);
    EXPECT_EQ(a->KeyUnsetHidden(), 0) << "first key table: the key-unset image";
    page_->MarkSelectedKey(65);
    EXPECT_EQ(a->KeyUnsetHidden(), 1);
    EXPECT_EQ(s->KeyUnsetHidden(), 0);

    auto keys = device_->GetKeyAssignments()->GetKeyList();
    keys[65].assignment = keys[64].defaultAssignment;
    static_cast<devices::CUlviraKeyboardDevice*>(device_.get())->SetKeyList(keys);
    page_->RefreshKeyMarks();
    EXPECT_EQ(s->KeySetHidden(), 0);
    EXPECT_EQ(s->KeyUnsetHidden(), 1);
    EXPECT_EQ(s->Marked(), 0);
    EXPECT_EQ(a->KeySetHidden(), 1);
    page_->ClearKeyMarks();
    EXPECT_EQ(s->KeySetHidden(), 1);
}

// Screenshots of each page with its lights on: the devices run their
// lighting on the simulator; the headset, whose audio side is not simulated
// here, gets a colour wheel in its records.
TEST_F(DevicePageTest, ScreenshotsOfEachPageLit) {
    struct Shot { int row; std::optional<sim::SimDeviceKind> kind; const char* name; int type; };
    for (const Shot& s : {Shot{kKeyboardRow, sim::SimDeviceKind::KeyboardWired, "device_page_keyboard", 1},
                          Shot{kKeyboardRow, sim::SimDeviceKind::KeyboardWired, "device_page_keyboard_system", 4},
                          Shot{kMouseRow, sim::SimDeviceKind::MouseWired, "device_page_mouse_dpi", 5},
                          Shot{kMouseRow, sim::SimDeviceKind::MouseWired, "device_page_mouse_system", 4},
                          Shot{kPadRow, sim::SimDeviceKind::MousePad, "device_page_mousepad", 1},
                          Shot{kHeadsetRow, std::nullopt, "device_page_headset", 1}}) {
        Make(s.row, s.kind);
        if (s.kind) {
            device_->StartLightingThread();
            const uint64_t start = device_->LightingPassCount();
            ASSERT_TRUE(WaitFor([&] { return device_->LightingPassCount() > start + 20; }, 5000)) << s.name;
            device_->StopLightingThread();
        }
        bool dark = true;
        for (int i = 0; i < device_->LightCount(); ++i) dark = dark && device_->GetLightRecord(i).brightness == 0;
        if (dark) {
            for (int i = 0; i < device_->LightCount(); ++i) {
                const QColor c = QColor::fromHsv((i * 360 / std::max(1, device_->LightCount())) % 360, 255, 255);
                devices::LightRecord r;
                r.red = static_cast<uint8_t>(c.red());
                r.green = static_cast<uint8_t>(c.green());
                r.blue = static_cast<uint8_t>(c.blue());
                r.brightness = 255;
                device_->Lights().Set(i, r);
            }
        }
        AttachProfilePage(*page_);
        page_->PushLightColours();
        page_->SetFunctionPage(s.type);
        page_->setParent(nullptr);
        page_->setStyleSheet(Skin::Instance().StyleSheet(96));
        page_->setAttribute(Qt::WA_StyledBackground);
        page_->setStyleSheet(page_->styleSheet() +
                             QStringLiteral("\n#device_page { background-color: #111318; }"));
        page_->resize(760, 560);  // the page area of the main window
        page_->show();
        ProcessEvents(50);
        const QImage image = page_->grab().toImage();
        EXPECT_TRUE(image.save(QDir(ScreenshotDir()).filePath(QString::fromLatin1(s.name) + QStringLiteral(".png"))));
        page_.reset();
        device_.reset();
    }
}

}  // namespace
}  // namespace pinecrest::ui::test
