#include "ui/controls/key_picture_layer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <QEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>

#include "ui/controls/device_key_button.h"

namespace pinecrest::ui {

namespace {

// Whether `region` covers all of `area`; a frame's region is mostly one
// rectangle, so the per-key test allocates nothing then.
bool Covers(const QRegion& region, const QRect& area) {
    for (const QRect& part : region) {
        if (part.contains(area)) return true;
    }
    return region.rectCount() > 1 && (QRegion(area) - region).isEmpty();
}

}  // namespace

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
    ResetKeyStates();
    update();
}

void CKeyPictureLayerUI::ResetKeyStates() {
    // Written in place only where every key starts on a whole pixel (a whole
    // pixel ratio).
    const qreal ratio = background_.devicePixelRatio();
    writesInPlace_ = !background_.isNull() && ratio == std::floor(ratio);
    keyStates_.assign(static_cast<size_t>(keys_.size()), KeyFrameState{});
    // Asked for what the window held before: the next repaint paints it all.
    asked_ = QRegion();
}

void CKeyPictureLayerUI::UpdateKeys(const QRect& area) {
    asked_ += area & rect();
    update(area);
}

QPoint CKeyPictureLayerUI::PlaceInWindow() const { return mapTo(window(), QPoint(0, 0)); }

void CKeyPictureLayerUI::InvalidateBackground() {
    if (!background_.isNull()) {
        background_ = QImage();
        ResetKeyStates();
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
    ResetKeyStates();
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
    const QRegion asked = std::exchange(asked_, QRegion());
    QPainter painter(this);
    const FramePixels window = writesInPlace_ ? WindowPixels(painter, ratio) : FramePixels{};
    if (window.pixels && (dirty - asked).isEmpty()) {
        PaintFrame(window, painter, dirty, picture, ratio);
    } else {
        PaintOverCopy(painter, dirty, picture, ratio);
    }
    // Moved with the page (the window was resized): the copy may no longer
    // match what is under it.
    if (!background_.isNull() && PlaceInWindow() != backgroundPlace_) InvalidateBackground();
}

FramePixels CKeyPictureLayerUI::WindowPixels(QPainter& painter, qreal ratio) const {
    // A widget's painter paints into its window's pixels: an image, for the
    // raster engine. Any other device is painted as usual.
    QPaintEngine* engine = painter.paintEngine();
    QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image) return {};
    auto* image = static_cast<QImage*>(device);
    const QImage::Format format = image->format();
    if ((format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied) || !image->isDetached())
        return {};
    const QTransform place = painter.deviceTransform();
    if (place.type() > QTransform::TxScale || place.m11() != ratio || place.m22() != ratio) return {};
    const QPointF corner = place.map(QPointF(0, 0));
    const QRect area(corner.toPoint(), background_.size());
    if (corner != QPointF(area.topLeft()) || !image->rect().contains(area)) return {};
    const qsizetype stride = image->bytesPerLine() / 4;
    return {reinterpret_cast<QRgb*>(image->bits()) + area.top() * stride + area.left(), stride, area.size()};
}

void CKeyPictureLayerUI::PaintOverCopy(QPainter& painter, const QRegion& dirty, QWidget* picture, qreal ratio) {
    // No copy yet (see-through), a screen whose ratio puts keys between
    // pixels, or a repaint the layer did not ask for: the copy, if any, then
    // each key painted over it. What keys wrote there before is painted over.
    if (!background_.isNull()) painter.drawImage(QPoint(0, 0), background_);
    for (qsizetype i = 0; i < keys_.size(); ++i) {
        CDeviceKeyButtonUI* key = keys_[i].data();
        KeyFrameState& state = keyStates_[static_cast<size_t>(i)];
        const bool shown = key && key->isVisibleTo(picture);
        const QRect area = shown ? QRect(key->mapTo(picture, QPoint(0, 0)) - pos(), key->size()) : QRect();
        if (!state.drawn.isEmpty() && dirty.intersects(state.drawn)) {
            state.litPlaced = false;  // written whole at the next frame
            if (Covers(dirty, state.drawn)) state.drawn = QRect();  // nothing of it left
        }
        if (!shown || !dirty.intersects(area)) continue;
        PaintKey(*key, painter, area, ratio);
        if (state.drawn.isEmpty()) state.drawn = area;
    }
}

void CKeyPictureLayerUI::PaintKey(CDeviceKeyButtonUI& key, QPainter& painter, const QRect& area, qreal ratio) const {
    // A key draws inside its own rectangle (its legend is elided to fit), so
    // no clip is set per key. Over the copy, a lit key is drawn with it as
    // its backdrop, as a frame writes it: no second picture is made.
    painter.setTransform(QTransform::fromTranslate(area.left(), area.top()));
    const QPointF corner = QPointF(area.topLeft()) * ratio;
    if (!background_.isNull() && corner == QPointF(corner.toPoint())) {
        key.Paint(painter, ratio, KeyBackdrop{&background_, corner.toPoint()});
    } else {
        key.Paint(painter, ratio);
    }
}

QRect CKeyPictureLayerUI::PixelsOf(const QRect& area, qreal ratio) const {
    return QRectF(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio).toAlignedRect() & background_.rect();
}

void CKeyPictureLayerUI::DrawCopy(QPainter& painter, const QRect& area, qreal ratio) const {
    painter.resetTransform();
    painter.drawImage(area, background_, PixelsOf(area, ratio));
}

void CKeyPictureLayerUI::RestoreBackground(const FramePixels& window, const QRect& pixels) {
    const qsizetype fromStride = background_.bytesPerLine() / 4;
    const auto* from = reinterpret_cast<const QRgb*>(background_.constBits());
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        std::copy_n(from + y * fromStride + pixels.left(), pixels.width(),
                    window.pixels + y * window.stride + pixels.left());
    }
}

void CKeyPictureLayerUI::PaintFrame(const FramePixels& window, QPainter& painter, const QRegion& dirty,
                                    QWidget* picture, qreal ratio) {
    // Lit keys are written straight into the window, and only where their
    // colours changed; the rest are painted over the copy. What the layer
    // asks for covers whole keys.
    for (qsizetype i = 0; i < keys_.size(); ++i) {
        CDeviceKeyButtonUI* key = keys_[i].data();
        KeyFrameState& state = keyStates_[static_cast<size_t>(i)];
        const bool shown = key && key->isVisibleTo(picture);
        const QRect area = shown ? QRect(key->mapTo(picture, QPoint(0, 0)) - pos(), key->size()) : QRect();
        if (state.drawn != area && !state.drawn.isEmpty()) {
            // Gone, hidden or moved: what it drew goes.
            if (Covers(dirty, state.drawn)) {
                RestoreBackground(window, PixelsOf(state.drawn, ratio));
            } else {
                DrawCopy(painter, state.drawn, ratio);
            }
            state = {};
        }
        if (!shown || !dirty.intersects(area)) continue;
        state.drawn = area;
        if (!Covers(dirty, area)) {
            // Partly repainted: something else may lie over the rest, so
            // only the painter, clipped to what is repainted, draws it.
            DrawCopy(painter, area, ratio);
            PaintKey(*key, painter, area, ratio);
            state.litPlaced = false;
            continue;
        }
        // The key's corner on a whole pixel of the copy: it is the key's backdrop.
        const QPointF corner = QPointF(area.topLeft()) * ratio;
        bool lit = false;
        if (corner == QPointF(corner.toPoint())) {
            const KeyBackdrop backdrop{&background_, corner.toPoint()};
            lit = key->DrawLitInto(window, state.litPlaced, ratio, backdrop);
        }
        state.litPlaced = lit;
        if (!lit) {
            RestoreBackground(window, PixelsOf(area, ratio));
            PaintKey(*key, painter, area, ratio);
        } else if (key->HasMarks()) {
            painter.setTransform(QTransform::fromTranslate(area.left(), area.top()));
            key->PaintMarks(painter);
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
    ResetKeyStates();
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
