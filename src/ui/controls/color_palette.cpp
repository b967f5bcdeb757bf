/*
 * A colour field with hue growing left to right and lightness falling top to bottom, at full
 * saturation. The field is drawn once per widget size into a cached image. Pressing, or dragging
 * with the left button, takes the colour under the mouse through ColorAt and reports it with
 * kColorChanged.
 */
#include "ui/controls/color_palette.h"

#include <algorithm>

#include <QMouseEvent>
#include <QPainter>

#include "ui/kit/notify.h"
#include "ui/kit/notify_bridge.h"

namespace pinecrest::ui {

CColorPaletteUI::CColorPaletteUI(QWidget* parent) : QWidget(parent) {
    setMinimumSize(120, 120);
    setCursor(Qt::CrossCursor);
}

uint32_t CColorPaletteUI::ColorAt(QPoint point, QSize size) {
    // A field narrower or lower than 2 would divide by zero below, so it yields black.
    if (size.width() < 2 || size.height() < 2) return 0;
    const int x = std::clamp(point.x(), 0, size.width() - 1);
    const int y = std::clamp(point.y(), 0, size.height() - 1);
    // Scaling by 0.999 keeps the right edge just short of a full turn of hue, which would be the
    // left edge's red again.
    const float hue = static_cast<float>(x) / static_cast<float>(size.width() - 1) * 0.999f;
    const float lightness = 1.0f - static_cast<float>(y) / static_cast<float>(size.height() - 1);
    // Top row is lightness 1 (white) and bottom row 0 (black); the mask drops the alpha byte,
    // leaving 0xRRGGBB.
    return QColor::fromHslF(hue, 1.0f, lightness).rgb() & 0xFFFFFF;
}

void CColorPaletteUI::SetColor(uint32_t rgb) {
    rgb_ = rgb & 0xFFFFFF;
    update();
}

// Dropping the image makes the next paint rebuild it at the new size.
void CColorPaletteUI::resizeEvent(QResizeEvent*) { field_ = QImage(); }

void CColorPaletteUI::paintEvent(QPaintEvent*) {
    if (field_.size() != size()) {
        field_ = QImage(size(), QImage::Format_RGB32);
        for (int y = 0; y < height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(field_.scanLine(y));
            // Format_RGB32 wants 0xFF in the top byte, which ColorAt leaves clear.
            for (int x = 0; x < width(); ++x) line[x] = 0xFF000000u | ColorAt({x, y}, size());
        }
    }
    QPainter painter(this);
    painter.drawImage(0, 0, field_);
    painter.setPen(QPen(QColor(255, 255, 255, 160), 1));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

// Any button picks on press; the move handler below picks only while the left button is held.
void CColorPaletteUI::mousePressEvent(QMouseEvent* event) { Pick(event->position().toPoint()); }

void CColorPaletteUI::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton) Pick(event->position().toPoint());
}

void CColorPaletteUI::Pick(QPoint point) {
    rgb_ = ColorAt(point, size());
    update();
    // The colour goes out as the notification's first value, after rgb_ has been updated, so a
    // handler reading GetColor sees the new colour.
    EmitNotify(this, notify::kColorChanged, static_cast<qintptr>(rgb_));
}

}  // namespace pinecrest::ui
