// The custom controls: rectangle selection over key buttons, the progress
// ring, level bars, the panned image, cursors, and the key button's own
// behaviour (marks repaint only on change, double click, tooltip).
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include "ui/controls/audio_record.h"
#include "ui/controls/circle_progress.h"
#include "ui/controls/control_geometry.h"
#include "ui/controls/device_key_button.h"
#include "ui/controls/hand_img_buttons.h"
#include "ui/controls/lit_key_picture.h"
#include "ui/controls/select_panel.h"
#include "ui/kit/window_base.h"
#include "ui_test_support.h"

namespace pinecrest::ui::test {
namespace {

// A bare window that records the notifications of its controls.
class RecordingWindow : public CWindowBase {
public:
    QString GetSkinFile() const override { return {}; }
    QString GetWindowClassName() const override { return QStringLiteral("RecordingWindow"); }
    std::vector<std::pair<QString, QString>> seen;  // type, sender

protected:
    void Notify(TNotifyUI& msg) override { seen.emplace_back(msg.sType, msg.senderName); }
};

void Mouse(QWidget* target, QEvent::Type type, QPoint at) {
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

class ControlsTest : public UiTest {};

// Two keys side by side; a drag over both marks both and reports once; a
// later drag over empty space clears them; a click without movement changes
// nothing.
TEST_F(ControlsTest, RectangleSelectionMarksTheKeysItTouchesAndReportsOnce) {
    RecordingWindow window;
    auto* panel = new CSelectPanelUI(&window);
    panel->setObjectName(QStringLiteral("device_key_light"));
    panel->setGeometry(0, 0, 300, 200);
    auto* a = new CDeviceKeyButtonUI(panel);
    a->setObjectName(QStringLiteral("key_0"));
    a->setGeometry(20, 20, 30, 30);
    auto* b = new CDeviceKeyButtonUI(panel);
    b->setObjectName(QStringLiteral("key_1"));
    b->setGeometry(60, 20, 30, 30);
    window.show();

    auto ends = [&] {
        return std::count_if(window.seen.begin(), window.seen.end(),
                             [](const auto& s) { return s.first == QLatin1String("click_select_end"); });
    };

    // Starting on a key works too: the drag is the panel's.
    Mouse(a, QEvent::MouseButtonPress, QPoint(5, 5));
    Mouse(a, QEvent::MouseMove, QPoint(30, 10));
    Mouse(a, QEvent::MouseMove, QPoint(60, 25));
    Mouse(a, QEvent::MouseButtonRelease, QPoint(60, 25));
    EXPECT_EQ(a->IsAreaSelected(), 1);
    EXPECT_EQ(b->IsAreaSelected(), 1);
    EXPECT_EQ(ends(), 1);
    EXPECT_EQ(window.seen.back().second, QStringLiteral("device_key_light"));

    Mouse(panel, QEvent::MouseButtonPress, QPoint(150, 100));
    Mouse(panel, QEvent::MouseButtonRelease, QPoint(150, 100));
    EXPECT_EQ(ends(), 1) << "a click is not a drag";
    EXPECT_EQ(a->IsAreaSelected(), 1);

    Mouse(panel, QEvent::MouseButtonPress, QPoint(150, 100));
    Mouse(panel, QEvent::MouseMove, QPoint(250, 180));
    Mouse(panel, QEvent::MouseButtonRelease, QPoint(250, 180));
    EXPECT_EQ(a->IsAreaSelected(), 0);
    EXPECT_EQ(b->IsAreaSelected(), 0);
    EXPECT_EQ(ends(), 2);
}

TEST(ControlGeometry, SelectionRectAndHits) {
    // Dragged from bottom right to top left: same rectangle.
    EXPECT_EQ(SelectionRect({90, 50}, {10, 10}), SelectionRect({10, 10}, {90, 50}));
    const auto hits = ButtonsInSelection(SelectionRect({10, 10}, {55, 40}),
                                         {QRect(0, 0, 12, 12), QRect(50, 35, 10, 10), QRect(56, 10, 10, 10)});
    EXPECT_EQ(hits, (std::vector<bool>{true, true, false}));
}

TEST(ControlGeometry, CircleSweep) {
    struct Case { int value, min, max, degrees; };
    for (const Case& c : {Case{25, 0, 100, 90}, Case{0, 0, 100, 0}, Case{100, 0, 100, 360}, Case{33, 0, 100, 118},
                          Case{50, 0, 0, 0}, Case{500, 0, 100, 360}}) {
        EXPECT_EQ(CircleSweepDegrees(c.value, c.min, c.max), c.degrees) << c.value << " of " << c.min << ".." << c.max;
    }
    EXPECT_EQ(kCircleStartDegrees, 90);
}

// The ring as drawn: a quarter from the bottom clockwise is the bottom-left
// quarter of the disc; its inner part is cut out in white.
TEST_F(ControlsTest, QuarterRingIsDrawnFromTheBottomClockwise) {
    CCircleProgressUI ring;
    ring.setRange(0, 100);
    ring.setValue(25);
    ring.SetBkColor(Qt::black);
    ring.SetForeColor(Qt::red);
    ring.resize(100, 100);
    const QImage image = ring.grab().toImage();
    EXPECT_EQ(ring.SweepDegrees(), 90);
    // Points on the ring, 45 px from the centre.
    EXPECT_EQ(image.pixelColor(18, 82), QColor(Qt::red)) << "bottom left is covered";
    EXPECT_EQ(image.pixelColor(82, 82), QColor(Qt::black)) << "bottom right is not";
    EXPECT_EQ(image.pixelColor(18, 18), QColor(Qt::black)) << "top left is not";
    EXPECT_EQ(image.pixelColor(50, 50), QColor(Qt::white)) << "centre is cut out";
}

TEST(ControlGeometry, LevelBars) {
    EXPECT_EQ(LevelBarTop(0, 100, 4096), 50);
    EXPECT_EQ(LevelBarTop(10, 100, 8192), 10);
    EXPECT_EQ(LevelBarTop(0, 100, 0), 100);
    EXPECT_EQ(LevelBarTop(0, 100, 100000), 0) << "an oversized level stops at the top";
    EXPECT_EQ(LevelBarTop(0, 100, -5), 100);
}

TEST(ControlGeometry, PanningStaysInsideTheImage) {
    const QSize image(300, 200);
    const QRect start(0, 0, 100, 80);
    // Mouse left/up shows more of the right/bottom, never beyond the image.
    EXPECT_EQ(PanSourceRect(start, image, {-30, -20}), QRect(30, 20, 100, 80));
    EXPECT_EQ(PanSourceRect(QRect(180, 100, 100, 80), image, {-50, -50}), QRect(200, 120, 100, 80));
    // Back to the origin and not past it.
    EXPECT_EQ(PanSourceRect(QRect(10, 5, 100, 80), image, {40, 40}), start);
}

TEST(ControlGeometry, CursorNames) {
    EXPECT_EQ(CursorIdOf(QStringLiteral("hand")), 32649);
    EXPECT_EQ(CursorIdOf(QStringLiteral("Hand")), 32649);
    EXPECT_EQ(CursorIdOf(QStringLiteral("sizewe")), 32644);
    EXPECT_FALSE(CursorIdOf(QStringLiteral("finger")).has_value());
}

TEST_F(ControlsTest, CursorAttributeAndUnknownCursorKeepsTheOld) {
    CHandImgSelectButtonUI button;
    EXPECT_TRUE(button.SetAttribute(QStringLiteral("cursor"), QStringLiteral("HAND")));
    EXPECT_EQ(button.CursorId(), 32649);
    EXPECT_EQ(button.cursor().shape(), Qt::PointingHandCursor);
    button.SetAttribute(QStringLiteral("cursor"), QStringLiteral("finger"));
    EXPECT_EQ(button.CursorId(), 32649);
}

TEST_F(ControlsTest, LevelHistoryStartsWithARampAndIgnoresOutOfRange) {
    CAudioRecordUI record;
    EXPECT_EQ(record.Sample(255), 255);
    EXPECT_EQ(record.Sample(256), 0);
    record.SetSample(500, 7);
    record.SetSample(-1, 7);
    EXPECT_EQ(record.Sample(499), 0);
}

TEST_F(ControlsTest, KeyButtonDoubleClickAndDisabledButton) {
    RecordingWindow window;
    auto* key = new CDeviceKeyButtonUI(&window);
    key->setObjectName(QStringLiteral("key_5"));
    key->setGeometry(0, 0, 30, 30);
    window.show();
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(10, 10), key->mapToGlobal(QPointF(10, 10)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(key, &dbl);
    ASSERT_FALSE(window.seen.empty());
    EXPECT_EQ(window.seen.back(), std::make_pair(QStringLiteral("dbclick"), QStringLiteral("key_5")));

    window.seen.clear();
    key->setEnabled(false);
    QMouseEvent again(QEvent::MouseButtonDblClick, QPointF(10, 10), key->mapToGlobal(QPointF(10, 10)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(key, &again);
    EXPECT_TRUE(window.seen.empty());
}

TEST_F(ControlsTest, KeyButtonAttributesAndLitColour) {
    CDeviceKeyButtonUI key;
    EXPECT_TRUE(key.SetAttribute(QStringLiteral("LightImage"), QStringLiteral("images/x.svg")));
    EXPECT_EQ(key.LightImage(), QStringLiteral("images/x.svg"));
    EXPECT_TRUE(key.SetAttribute(QStringLiteral("gmnametextcolor"), QStringLiteral("#FF00FF")));
    EXPECT_FALSE(key.SetAttribute(QStringLiteral("width"), QStringLiteral("3")));
    // Red in the low byte; brightness scales every channel.
    EXPECT_EQ(CDeviceKeyButtonUI::LitColour(0x0000FF, 255), QColor(255, 0, 0));
    EXPECT_EQ(CDeviceKeyButtonUI::LitColour(0xFF8000, 128), QColor(0, 64, 128));
}

// The lit cap drawn from its pre-rasterised light and legend must look like
// the light and the legend drawn directly over the cap, for every colour and
// pixel ratio; a colour change must not leave the previous colour behind.
TEST(LitKeyPicture, LooksLikeTheLightDrawnDirectly) {
    struct Case {
        QSize size;
        qreal ratio;
    };
    for (const Case& c : {Case{{40, 40}, 1.0}, Case{{86, 38}, 1.5}, Case{{23, 31}, 2.0}}) {
        const QRectF cap = QRectF(QPointF(0, 0), QSizeF(c.size)).adjusted(1.5, 1.5, -1.5, -1.5);
        const qreal radius = std::min(cap.width(), cap.height()) * 0.18;
        QPixmap bare((QSizeF(c.size) * c.ratio).toSize());
        bare.setDevicePixelRatio(c.ratio);
        bare.fill(Qt::transparent);
        {
            QPainter p(&bare);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(QColor(0x34, 0x39, 0x45), 1.0));
            p.setBrush(QColor(0x20, 0x23, 0x2b));
            p.drawRoundedRect(cap, radius, radius);
        }
        const QRectF legendBox(1.0, 3.0, c.size.width() - 2.0, c.size.height() - 6.0);
        QFont font;
        font.setPixelSize(11);
        const QString legend = QStringLiteral("Esc");
        CLitKeyPicture picture;
        picture.SetLegend(legend, font, legendBox);
        for (const QColor lit : {QColor(255, 0, 0), QColor(20, 200, 90), QColor(255, 255, 255), QColor(0, 0, 0)}) {
            const QColor ink = lit.lightness() > 128 ? QColor(10, 13, 18) : QColor(244, 246, 250);
            QImage drawn(bare.size(), QImage::Format_ARGB32_Premultiplied);
            drawn.setDevicePixelRatio(c.ratio);
            drawn.fill(Qt::transparent);
            {
                QPainter p(&drawn);
                picture.Draw(p, bare, cap, radius, lit.rgb(), ink.rgb());
            }
            QImage direct(bare.size(), QImage::Format_ARGB32_Premultiplied);
            direct.setDevicePixelRatio(c.ratio);
            direct.fill(Qt::transparent);
            {
                QPainter p(&direct);
                p.drawPixmap(QPointF(0, 0), bare);
                p.setRenderHint(QPainter::Antialiasing);
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(lit.red(), lit.green(), lit.blue(), CLitKeyPicture::kWashAlpha));
                p.drawRoundedRect(cap, radius, radius);
                p.setPen(QPen(QColor(lit.red(), lit.green(), lit.blue(), CLitKeyPicture::kEdgeAlpha),
                              CLitKeyPicture::kEdgeWidth));
                p.setBrush(Qt::NoBrush);
                p.drawRoundedRect(cap.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
                p.setFont(font);
                p.setPen(ink);
                p.drawText(legendBox, Qt::AlignCenter, legend);
            }
            EXPECT_LE(LargestChannelDifference(drawn, direct, true), 3)
                << c.size.width() << "x" << c.size.height() << " @" << c.ratio << " " << lit.name().toStdString();
        }
    }
}

// A key's shape as keys draw it, for the lit-picture tests: its cap face and
// corner, its bare cap picture and its legend's box.
struct KeyShape {
    QRectF cap;
    qreal radius = 0;
    QPixmap bare;
    QRectF legendBox;
};

KeyShape ShapeOf(QSize size, qreal ratio) {
    KeyShape shape;
    shape.cap = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(1.5, 1.5, -1.5, -1.5);
    shape.radius = std::min(shape.cap.width(), shape.cap.height()) * 0.18;
    shape.bare = QPixmap((QSizeF(size) * ratio).toSize());
    shape.bare.setDevicePixelRatio(ratio);
    shape.bare.fill(Qt::transparent);
    {
        QPainter p(&shape.bare);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(0x20, 0x23, 0x2b));
        p.drawRoundedRect(shape.cap, shape.radius, shape.radius);
    }
    shape.legendBox = QRectF(1.0, 3.0, size.width() - 2.0, size.height() - 6.0);
    return shape;
}

// What lies under a key: different from pixel to pixel, so a corner taken
// from the wrong place shows.
QImage Backdrop(QSize size, qreal ratio) {
    QImage backdrop(size * ratio, QImage::Format_RGB32);
    backdrop.setDevicePixelRatio(ratio);
    for (int y = 0; y < backdrop.height(); ++y) {
        for (int x = 0; x < backdrop.width(); ++x) backdrop.setPixel(x, y, qRgb(x * 2 % 256, y * 3 % 256, 90));
    }
    return backdrop;
}

// Drawn over a backdrop the picture bakes what lies under the key into
// itself: it must then be opaque (so drawing it is a copy) and look like the
// transparent picture drawn over that backdrop, corners included.
TEST(LitKeyPicture, OverItsBackdropIsOpaqueAndLooksTheSame) {
    for (const qreal ratio : {1.0, 2.0}) {
        const auto [cap, radius, bare, legendBox] = ShapeOf(QSize(44, 40), ratio);
        // A backdrop that differs from pixel to pixel, the key placed inside it.
        const QImage backdrop = Backdrop(QSize(120, 90), ratio);
        const QPoint keyAt(30, 25);
        QFont font;
        font.setPixelSize(11);
        CLitKeyPicture baked;
        CLitKeyPicture plain;
        baked.SetLegend(QStringLiteral("F5"), font, legendBox);
        plain.SetLegend(QStringLiteral("F5"), font, legendBox);
        for (const QColor lit : {QColor(255, 0, 0), QColor(30, 220, 255)}) {
            const QRgb ink = qRgb(10, 13, 18);
            QImage withBackdrop = backdrop.convertToFormat(QImage::Format_ARGB32_Premultiplied);
            QImage seeThrough = withBackdrop;
            {
                QPainter p(&withBackdrop);
                p.translate(keyAt);
                baked.Draw(p, bare, cap, radius, lit.rgb(), ink, {&backdrop, keyAt * ratio});
            }
            {
                QPainter p(&seeThrough);
                p.translate(keyAt);
                plain.Draw(p, bare, cap, radius, lit.rgb(), ink);
            }
            EXPECT_FALSE(baked.Picture().hasAlphaChannel()) << ratio;
            EXPECT_LE(LargestChannelDifference(withBackdrop, seeThrough), 2)
                << ratio << " " << lit.name().toStdString();
        }
        // A key reaching past the backdrop's edge is drawn see-through.
        CLitKeyPicture outside;
        QImage target(QSize(60, 60) * ratio, QImage::Format_ARGB32_Premultiplied);
        target.fill(Qt::transparent);
        {
            QPainter p(&target);
            outside.Draw(p, bare, cap, radius, qRgb(255, 0, 0), qRgb(0, 0, 0), {&backdrop, QPoint(100, 70) * ratio});
        }
        EXPECT_TRUE(outside.Picture().hasAlphaChannel()) << ratio;
    }
}

// Written straight into a frame, a lit key must leave exactly the pixels the
// baked picture shows, through colour changes, with or without the frame
// still holding its last pixels, and write nothing outside its rectangle.
TEST(LitKeyPicture, WrittenIntoAFrameMatchesThePictureDrawn) {
    const qreal ratio = 2.0;
    const auto [cap, radius, bare, legendBox] = ShapeOf(QSize(40, 36), ratio);
    const QImage backdrop = Backdrop(QSize(100, 80), ratio);
    const QPoint keyAt(20, 30);
    const KeyBackdrop under{&backdrop, keyAt * ratio};
    QFont font;
    font.setPixelSize(10);
    CLitKeyPicture written;
    CLitKeyPicture drawn;
    written.SetLegend(QStringLiteral("Tab"), font, legendBox);
    drawn.SetLegend(QStringLiteral("Tab"), font, legendBox);

    QImage frame = backdrop.copy();
    struct Step {
        QRgb lit;
        bool placed;  // what the frame's owner says
    };
    for (const Step& step : {Step{qRgb(255, 0, 0), false}, Step{qRgb(0, 255, 40), true}, Step{qRgb(0, 255, 40), true},
                             Step{qRgb(9, 9, 200), false}, Step{qRgb(255, 255, 255), true}}) {
        ASSERT_TRUE(written.DrawInto(FramePixels::Of(frame), step.placed, BareCap::Of(bare), cap, radius, step.lit,
                                     qRgb(0, 0, 0), under));
        QImage expected = backdrop.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        {
            QPainter p(&expected);
            p.translate(keyAt);
            drawn.Draw(p, bare, cap, radius, step.lit, qRgb(0, 0, 0), under);
        }
        EXPECT_EQ(frame, expected.convertToFormat(QImage::Format_RGB32)) << qRed(step.lit) << "," << qGreen(step.lit);
    }
    // Without a backdrop it cannot be opaque: nothing is written.
    const QImage before = frame;
    CLitKeyPicture noBackdrop;
    EXPECT_FALSE(
        noBackdrop.DrawInto(FramePixels::Of(frame), false, BareCap::Of(bare), cap, radius, qRgb(1, 2, 3), 0, {}));
    EXPECT_EQ(frame, before);
}

}  // namespace
}  // namespace pinecrest::ui::test
