/*
 * Implements three skinned push buttons. HandImgSelectButton loads its image when the attribute is
 * set and shows one window of it, source_, which the user pans by dragging. HandImgButton keeps
 * only a file name, loads the pixmap on every paint and stretches it over the whole button.
 * RedioMacroButton just stores a name. Attribute names are matched case-insensitively, and unknown
 * names return false so the caller can try other handlers.
 */
#include "ui/controls/hand_img_buttons.h"

#include <QMouseEvent>
#include <QPainter>

#include "ui/controls/control_geometry.h"
#include "ui/kit/notify_bridge.h"
#include "ui/kit/skin.h"

namespace pinecrest::ui {
namespace {
bool Is(const QString& name, const char* word) { return name.compare(QLatin1String(word), Qt::CaseInsensitive) == 0; }
}  // namespace

CHandImgSelectButtonUI::CHandImgSelectButtonUI(QWidget* parent) : QPushButton(parent) {}

bool CHandImgSelectButtonUI::SetAttribute(const QString& name, const QString& value) {
    // A new image changes what fits, so the source window is recomputed before the repaint.
    if (Is(name, "handimage")) {
        image_ = QImage(Skin::Instance().FilePath(value));
        ResetSource();
        update();
        return true;
    }
    if (Is(name, "cursor")) {
        // An unrecognised cursor value still counts as handled, but it leaves both the cursor and
        // cursorId_ as they were.
        if (const auto id = CursorIdOf(value)) {
            cursorId_ = *id;
            setCursor(CursorShapeOf(*id));
        }
        return true;
    }
    return false;
}

void CHandImgSelectButtonUI::ResetSource() {
    // If the image is larger than the button in either direction, the window becomes the button's
    // size at the image's top-left. For example, a 400×300 image on a 100×80 button gives
    // (0,0,100,80). Otherwise the whole image is shown.
    if (image_.width() > width() || image_.height() > height())
        source_ = QRect(0, 0, width(), height());
    else
        source_ = image_.rect();
}

void CHandImgSelectButtonUI::resizeEvent(QResizeEvent* event) {
    QPushButton::resizeEvent(event);
    ResetSource();
}

void CHandImgSelectButtonUI::paintEvent(QPaintEvent* event) {
    QPushButton::paintEvent(event);
    if (image_.isNull()) return;
    QPainter p(this);
    // The target has the source's size at the origin, clipped to the button, so the image is drawn
    // unscaled rather than stretched.
    p.drawImage(QRect(QPoint(0, 0), source_.size()).intersected(rect()), image_, source_);
}

void CHandImgSelectButtonUI::mousePressEvent(QMouseEvent* event) {
    // A drag starts only on an enabled press inside the button; mouseMoveEvent pans only while
    // pressed_ is set.
    if (isEnabled() && rect().contains(event->position().toPoint())) {
        pressed_ = true;
        last_ = event->position().toPoint();
    }
    QPushButton::mousePressEvent(event);
}

void CHandImgSelectButtonUI::mouseMoveEvent(QMouseEvent* event) {
    if (pressed_) {
        const QPoint now = event->position().toPoint();
        // Only the step since the last move is applied, because last_ advances each time.
        source_ = PanSourceRect(source_, image_.size(), now - last_);
        last_ = now;
        update();
    }
    QPushButton::mouseMoveEvent(event);
}

void CHandImgSelectButtonUI::mouseReleaseEvent(QMouseEvent* event) {
    // Any release ends the drag, even one outside the button.
    pressed_ = false;
    QPushButton::mouseReleaseEvent(event);
}

void CHandImgSelectButtonUI::enterEvent(QEnterEvent* event) {
    if (isEnabled()) EmitNotify(this, "msenter");
    QPushButton::enterEvent(event);
}

void CHandImgSelectButtonUI::leaveEvent(QEvent* event) {
    if (isEnabled()) EmitNotify(this, "msleave");
    QPushButton::leaveEvent(event);
}

CHandImgButtonUI::CHandImgButtonUI(QWidget* parent) : QPushButton(parent) {}

bool CHandImgButtonUI::SetAttribute(const QString& name, const QString& value) {
    if (Is(name, "handimage")) {
        handImage_ = value;
        update();
    } else if (Is(name, "deletenormalimage")) {
        deleteNormal_ = value;
    } else if (Is(name, "deletehotimage")) {
        deleteHot_ = value;
    } else {
        return false;
    }
    return true;
}

void CHandImgButtonUI::paintEvent(QPaintEvent* event) {
    QPushButton::paintEvent(event);
    if (handImage_.isEmpty()) return;
    // A file that is missing or unreadable gives a null pixmap, and then only the plain button
    // shows.
    const QPixmap pixmap(Skin::Instance().FilePath(handImage_));
    if (pixmap.isNull()) return;
    QPainter p(this);
    p.drawPixmap(rect(), pixmap);
}

void CHandImgButtonUI::enterEvent(QEnterEvent* event) {
    if (isEnabled()) EmitNotify(this, "msenter");
    QPushButton::enterEvent(event);
}

void CHandImgButtonUI::leaveEvent(QEvent* event) {
    if (isEnabled()) EmitNotify(this, "msleave");
    QPushButton::leaveEvent(event);
}

bool CRedioMacroButtonUI::SetAttribute(const QString& name, const QString& value) {
    if (!Is(name, "redioimage")) return false;
    redioImage_ = value;
    return true;
}

}  // namespace pinecrest::ui
