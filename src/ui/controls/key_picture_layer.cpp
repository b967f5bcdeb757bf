#include "ui/controls/key_picture_layer.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

#include "ui/controls/device_key_button.h"

namespace pinecrest::ui {

CKeyPictureLayerUI::CKeyPictureLayerUI(QWidget* picture) : QWidget(picture) {
    setObjectName(QStringLiteral("key_picture_layer"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void CKeyPictureLayerUI::SetKeys(const QList<CDeviceKeyButtonUI*>& keys) {
    for (auto& key : keys_) {
        if (key) key->SetPaintedByPicture(nullptr);
    }
    keys_.clear();
    keys_.reserve(keys.size());
    for (auto* key : keys) {
        key->SetPaintedByPicture(this);
        keys_.append(key);
    }
    ResetFrame();
    update();
}

void CKeyPictureLayerUI::ResetFrame() {
    // Kept only where every key starts on a whole pixel (a whole pixel
    // ratio). Deep: the frame is written in place, the copy under it never.
    const qreal ratio = background_.devicePixelRatio();
    frame_ = background_.isNull() || ratio != std::floor(ratio) ? QImage() : background_.copy();
    keyStates_.assign(static_cast<size_t>(keys_.size()), KeyFrameState{});
}

QPoint CKeyPictureLayerUI::PlaceInWindow() const { return mapTo(window(), QPoint(0, 0)); }

void CKeyPictureLayerUI::InvalidateBackground() {
    if (!background_.isNull()) {
        background_ = QImage();
        ResetFrame();
        // See-through until the new copy is there: what lies under paints.
        setAttribute(Qt::WA_OpaquePaintEvent, false);
        update();
    }
    if (capturePending_) return;
    capturePending_ = true;
    // Taken once the events that moved or resized things are handled (the
    // picture is fitted to a new size after the layer is).
    QMetaObject::invokeMethod(this, &CKeyPictureLayerUI::CaptureBackground, Qt::QueuedConnection);
}

void CKeyPictureLayerUI::CaptureBackground() {
    capturePending_ = false;
    if (!isVisible() || size().isEmpty() || !background_.isNull()) return;
    QWidget* top = window();
    const qreal ratio = std::max<qreal>(1.0, devicePixelRatioF());
    // An opaque picture: copying it is a plain blit, no blending.
    QImage copy((QSizeF(size()) * ratio).toSize(), QImage::Format_RGB32);
    copy.setDevicePixelRatio(ratio);
    copy.fill(top->palette().color(QPalette::Window));
    const QPoint place = PlaceInWindow();
    capturing_ = true;
    top->render(&copy, QPoint(), QRegion(QRect(place, size())), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    capturing_ = false;
    background_ = copy;
    backgroundPlace_ = place;
    ResetFrame();
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    update();
}

void CKeyPictureLayerUI::paintEvent(QPaintEvent* event) {
    if (capturing_) return;
    ++paints_;
    QWidget* picture = parentWidget();
    if (!picture) return;
    const QRegion& dirty = event->region();
    const qreal ratio = std::max<qreal>(1.0, devicePixelRatioF());
    if (frame_.isNull()) {
        // No copy yet (see-through), or a screen whose ratio puts keys
        // between pixels: the copy, if any, then each key painted over it.
        QPainter painter(this);
        if (!background_.isNull()) painter.drawImage(QPoint(0, 0), background_);
        for (const auto& key : keys_) {
            if (!key || !key->isVisibleTo(picture)) continue;
            const QRect area(key->mapTo(picture, QPoint(0, 0)) - pos(), key->size());
            if (!dirty.intersects(area)) continue;
            // A key draws inside its own rectangle (its legend is elided to
            // fit), so no clip is set per key.
            painter.setTransform(QTransform::fromTranslate(area.left(), area.top()));
            key->Paint(painter, ratio);
        }
    } else {
        PaintFrame(dirty, picture, ratio);
        QPainter painter(this);
        for (const QRect& part : dirty) {
            painter.drawImage(part, frame_, QRectF(QPointF(part.topLeft()) * ratio, QSizeF(part.size()) * ratio));
        }
    }
    // Moved with the page (the window was resized): the copy may no longer
    // match what is under it.
    if (!background_.isNull() && PlaceInWindow() != backgroundPlace_) InvalidateBackground();
}

QRect CKeyPictureLayerUI::PixelsOf(const QRect& area, qreal ratio) const {
    return QRectF(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio).toAlignedRect() & frame_.rect();
}

void CKeyPictureLayerUI::RestoreBackground(const FramePixels& frame, const QRect& pixels) {
    const qsizetype stride = frame.stride;
    QRgb* to = frame.pixels;
    const auto* from = reinterpret_cast<const QRgb*>(background_.constBits());
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        std::copy_n(from + y * stride + pixels.left(), pixels.width(), to + y * stride + pixels.left());
    }
}

void CKeyPictureLayerUI::PaintFrame(const QRegion& dirty, QWidget* picture, qreal ratio) {
    // Lit keys are written straight into the frame, and only where their
    // colours changed; the rest are painted into it over the copy. The pixels
    // are taken before any painter opens on the frame.
    const FramePixels frame = FramePixels::Of(frame_);
    std::optional<QPainter> painter;
    auto framePainter = [&]() -> QPainter& {
        if (!painter) painter.emplace(&frame_);
        return *painter;
    };
    for (qsizetype i = 0; i < keys_.size(); ++i) {
        CDeviceKeyButtonUI* key = keys_[i].data();
        KeyFrameState& state = keyStates_[static_cast<size_t>(i)];
        const bool shown = key && key->isVisibleTo(picture);
        const QRect area = shown ? QRect(key->mapTo(picture, QPoint(0, 0)) - pos(), key->size()) : QRect();
        if (state.drawn != area && !state.drawn.isEmpty()) {
            // Gone, hidden or moved: what it drew goes.
            RestoreBackground(frame, PixelsOf(state.drawn, ratio));
            state = {};
        }
        if (!shown || !dirty.intersects(area)) continue;
        state.drawn = area;
        // The key's corner on a whole pixel of the copy: it is the key's backdrop.
        const QPointF corner = QPointF(area.topLeft()) * ratio;
        bool lit = false;
        if (corner == QPointF(corner.toPoint())) {
            const KeyBackdrop backdrop{&background_, corner.toPoint()};
            lit = key->DrawLitInto(frame, state.litPlaced, ratio, backdrop);
        }
        state.litPlaced = lit;
        if (!lit) {
            RestoreBackground(frame, PixelsOf(area, ratio));
            QPainter& p = framePainter();
            p.setTransform(QTransform::fromTranslate(area.left(), area.top()));
            key->Paint(p, ratio);
        } else if (key->HasMarks()) {
            QPainter& p = framePainter();
            p.setTransform(QTransform::fromTranslate(area.left(), area.top()));
            key->PaintMarks(p);
            state.litPlaced = false;  // the marks lie over the lit pixels
        }
    }
}

void CKeyPictureLayerUI::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    InvalidateBackground();
}

void CKeyPictureLayerUI::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    InvalidateBackground();
}

void CKeyPictureLayerUI::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    InvalidateBackground();
}

void CKeyPictureLayerUI::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Hidden pages keep no copy: it is taken again when shown.
    background_ = QImage();
    ResetFrame();
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void CKeyPictureLayerUI::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    const auto type = event->type();
    if (type == QEvent::StyleChange || type == QEvent::PaletteChange || type == QEvent::EnabledChange) {
        InvalidateBackground();
    }
}

}  // namespace pinecrest::ui
