#include "ui/controls/key_picture_layer.h"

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
        if (key) key->SetPaintedByPicture(false);
    }
    keys_.clear();
    keys_.reserve(keys.size());
    for (auto* key : keys) {
        key->SetPaintedByPicture(true);
        keys_.append(key);
    }
    update();
}

QPoint CKeyPictureLayerUI::PlaceInWindow() const { return mapTo(window(), QPoint(0, 0)); }

void CKeyPictureLayerUI::InvalidateBackground() {
    if (!background_.isNull()) {
        background_ = QImage();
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
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    update();
}

void CKeyPictureLayerUI::paintEvent(QPaintEvent* event) {
    if (capturing_) return;
    ++paints_;
    QWidget* picture = parentWidget();
    if (!picture) return;
    QPainter painter(this);
    if (!background_.isNull()) {
        painter.drawImage(QPoint(0, 0), background_);
        // Moved with the page (the window was resized): the copy may no
        // longer match what is under it.
        if (PlaceInWindow() != backgroundPlace_) InvalidateBackground();
    }
    const QRegion& dirty = event->region();
    const qreal ratio = std::max<qreal>(1.0, devicePixelRatioF());
    for (const auto& key : keys_) {
        if (!key || !key->isVisibleTo(picture)) continue;
        const QRect area(key->mapTo(picture, QPoint(0, 0)) - pos(), key->size());
        if (!dirty.intersects(area)) continue;
        // A key draws inside its own rectangle (its legend is elided to fit),
        // so no clip is set per key: a hundred clip changes cost more than
        // the keys.
        painter.setTransform(QTransform::fromTranslate(area.left(), area.top()));
        // The key's corner on a whole pixel of the copy: it is the key's backdrop.
        CLitKeyPicture::Backdrop backdrop;
        const QPointF corner = QPointF(area.topLeft()) * ratio;
        if (!background_.isNull() && corner == QPointF(corner.toPoint())) {
            backdrop.image = &background_;
            backdrop.origin = corner.toPoint();
        }
        key->Paint(painter, ratio, backdrop);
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
