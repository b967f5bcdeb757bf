/*
 * Lays out the panel's child widgets by scaling them from a design size, moves arrow-key focus
 * between the device keys, tracks a rubber-band drag that marks the keys it crosses, and can hand
 * all key painting to one key layer. An event filter goes on each widget child as it is added, so
 * a press, move or release on a key still reaches OnButtonDown, OnMouseMove and OnButtonUp in
 * panel coordinates. FitChildren records each child's geometry the first time it sees it and
 * scales from that record on every later resize. Once PaintKeysInOnePass has made the layer,
 * UpdateKeyArea sends key repaints to the layer instead of to the panel.
 */
#include "ui/controls/select_panel.h"

#include <algorithm>
#include <cmath>

#include <QChildEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QSvgRenderer>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>

#include "ui/controls/control_geometry.h"
#include "ui/controls/device_key_button.h"
#include "ui/controls/key_navigation.h"
#include "ui/controls/key_picture_layer.h"
#include "ui/kit/notify.h"
#include "ui/kit/notify_bridge.h"
#include "ui/kit/skin.h"

namespace pinecrest::ui {

namespace {

// Property that holds a child's design rectangle, so each resize scales from the first geometry
// seen rather than from a rounded earlier result.
constexpr char kDesignRect[] = "_pcDesignRect";

// A picture named by its "svg" property, drawn at the label's size (and the
// screen's pixel ratio) so it stays sharp at every scale.
void RenderSvg(QLabel* label) {
    const QVariant svg = label->property("svg");
    // Without an "svg" property, or before the label has a size, the label keeps whatever pixmap
    // it had.
    if (!svg.isValid() || label->size().isEmpty()) return;
    QSvgRenderer renderer(Skin::Instance().FilePath(svg.toString()));
    if (!renderer.isValid()) return;
    // The ratio is never below 1: a 40×20 label at ratio 1.5 gets a 60×30 pixmap that is drawn
    // into a 40×20 logical rectangle.
    const qreal ratio = std::max<qreal>(1.0, label->devicePixelRatioF());
    QPixmap pixmap(label->size() * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(label->size())));
    painter.end();
    label->setPixmap(pixmap);
}

}  // namespace

CSelectPanelUI::CSelectPanelUI(QWidget* parent) : QWidget(parent) {}

namespace {

QList<CDeviceKeyButtonUI*> ShownKeys(const CSelectPanelUI* panel) {
    QList<CDeviceKeyButtonUI*> keys;
    for (auto* key : panel->findChildren<CDeviceKeyButtonUI*>()) {
        // Keys hidden on their own account or disabled are left out; the list keeps findChildren's
        // order.
        if (!key->isHidden() && key->isEnabled()) keys.append(key);
    }
    return keys;
}

}  // namespace

QWidget* CSelectPanelUI::FocusEntry() {
    const QList<CDeviceKeyButtonUI*> keys = ShownKeys(this);
    for (auto* key : keys) {
        // A key that is already in the Tab chain, usually one set there by MoveKeyFocus, stays the
        // entry point.
        if (key->focusPolicy() & Qt::TabFocus) return key;
    }
    if (keys.isEmpty()) return nullptr;
    // Reading order: the top row first, left to right.
    CDeviceKeyButtonUI* first = keys.front();
    for (auto* key : keys) {
        const QRect a = key->geometry();
        const QRect b = first->geometry();
        // A key replaces `first` when its centre lies above first's top, or when its centre lies
        // within first's rows and it starts further left. With `first` at y 10–30 and x 50, a key
        // centred at y 20 with x 10 replaces it.
        if (a.center().y() < b.top() || (a.center().y() <= b.bottom() && a.x() < b.x())) first = key;
    }
    // No shown key had Tab focus when this line is reached, so this key becomes the only one that
    // has it.
    first->setFocusPolicy(Qt::TabFocus);
    return first;
}

bool CSelectPanelUI::MoveKeyFocus(QWidget* from, int arrowKey) {
    KeyStep step;
    switch (arrowKey) {
        case Qt::Key_Left: step = KeyStep::Left; break;
        case Qt::Key_Right: step = KeyStep::Right; break;
        case Qt::Key_Up: step = KeyStep::Up; break;
        case Qt::Key_Down: step = KeyStep::Down; break;
        default: return false;
    }
    const QList<CDeviceKeyButtonUI*> keys = ShownKeys(this);
    std::vector<QRect> rects;
    int fromIndex = -1;
    for (auto* key : keys) {
        // rects and keys share one order, so the index NextKeyInDirection returns also picks from
        // keys.
        if (key == from) fromIndex = static_cast<int>(rects.size());
        rects.push_back(key->geometry());
    }
    const int next = NextKeyInDirection(rects, fromIndex, step);
    // With no key in that direction, false lets the key press go on to the child.
    if (next < 0) return false;
    // One key at a time is in the Tab chain, so Tab leaves the picture.
    for (auto* key : keys) {
        if (key != keys[next]) key->setFocusPolicy(Qt::NoFocus);
    }
    keys[next]->setFocusPolicy(Qt::TabFocus);
    keys[next]->setFocus(Qt::OtherFocusReason);
    return true;
}

void CSelectPanelUI::PaintKeysInOnePass() {
    if (!keyLayer_) {
        keyLayer_ = new CKeyPictureLayerUI(this);
        keyLayer_->setGeometry(rect());
        keyLayer_->show();
    }
    // The layer lies right over the topmost key: once it is opaque, a frame
    // of the lights repaints the layer alone, not the hundred keys under it
    // (which would draw nothing). Widgets stacked over the keys stay over it.
    QList<CDeviceKeyButtonUI*> keys;
    QWidget* aboveKeys = nullptr;
    for (QObject* child : children()) {
        if (auto* key = qobject_cast<CDeviceKeyButtonUI*>(child)) {
            keys.append(key);
            // Each key clears the candidate, so it ends as the first widget stacked after the last
            // key. Children [back, key1, label, key2, badge] give badge.
            aboveKeys = nullptr;
        } else if (auto* widget = qobject_cast<QWidget*>(child); widget && widget != keyLayer_ && !keys.isEmpty() &&
                                                                !aboveKeys) {
            aboveKeys = widget;
        }
    }
    if (aboveKeys) {
        keyLayer_->stackUnder(aboveKeys);
    } else {
        keyLayer_->raise();
    }
    keyLayer_->SetKeys(keys);
}

void CSelectPanelUI::UpdateKeyArea(const QRect& area) {
    if (keyLayer_) {
        keyLayer_->UpdateKeys(area);  // the layer lies at the panel's origin
    } else {
        update(area);
    }
}

void CSelectPanelUI::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    FocusEntry();
}

void CSelectPanelUI::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The layer always covers the whole panel; FitChildren skips it.
    if (keyLayer_) keyLayer_->setGeometry(rect());
    FitChildren();
}

void CSelectPanelUI::FitChildren() {
    if (designSize_.isEmpty()) return;
    // One scale for both axes, the smaller ratio, centred on the spare axis. A design of 400×200
    // in a 600×400 panel gives scale 1.5, dx 0 and dy (400 − 300) / 2 = 50.
    scale_ = std::min(width() / double(designSize_.width()), height() / double(designSize_.height()));
    const double dx = (width() - designSize_.width() * scale_) / 2.0;
    const double dy = (height() - designSize_.height() * scale_) / 2.0;
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child == keyLayer_) continue;  // always the whole panel
        QVariant design = child->property(kDesignRect);
        if (!design.isValid()) {
            design = child->geometry();
            child->setProperty(kDesignRect, design);
        }
        const QRectF r(design.toRect());
        child->setGeometry(QRect(QPoint(int(std::lround(dx + r.left() * scale_)), int(std::lround(dy + r.top() * scale_))),
                                 QSize(int(std::lround(r.width() * scale_)), int(std::lround(r.height() * scale_)))));
        // Labels are rendered again at their new size, so SVG pictures stay sharp.
        if (auto* label = qobject_cast<QLabel*>(child)) RenderSvg(label);
    }
}

void CSelectPanelUI::OnButtonDown(QPoint point) {
    if (!isEnabled()) return;
    pressed_ = true;
    start_ = point;
}

void CSelectPanelUI::OnMouseMove(QPoint point) {
    // Any move while the button is down starts a drag; there is no distance threshold.
    if (pressed_) dragging_ = true;
    if (!dragging_) return;
    current_ = point;
    selection_ = SelectionRect(start_, current_);
    update();
}

void CSelectPanelUI::OnButtonUp() {
    pressed_ = false;
    if (!dragging_) return;
    dragging_ = false;
    start_ = current_;
    for (auto* key : findChildren<CDeviceKeyButtonUI*>()) {
        const QRect keyRect(key->mapTo(this, QPoint(0, 0)), key->size());
        // Keys are marked only on release: each key is set to 1 if it is visible and its
        // rectangle, mapped into panel coordinates, meets the selection, and to 0 otherwise.
        key->SetAreaSelected(key->isVisible() && selection_.intersects(keyRect) ? 1 : 0);
    }
    update();
    EmitNotify(this, notify::kClickSelectEnd);
}

void CSelectPanelUI::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) OnButtonDown(event->position().toPoint());
    QWidget::mousePressEvent(event);
}

void CSelectPanelUI::mouseMoveEvent(QMouseEvent* event) {
    OnMouseMove(event->position().toPoint());
    QWidget::mouseMoveEvent(event);
}

void CSelectPanelUI::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) OnButtonUp();
    QWidget::mouseReleaseEvent(event);
}

// Keys cover most of the panel, so a drag usually starts on one; the key
// still gets its own events.
void CSelectPanelUI::childEvent(QChildEvent* event) {
    // Every widget child gets the filter when it is added, including the key layer, which is a
    // child of the panel.
    if (event->added() && event->child()->isWidgetType()) event->child()->installEventFilter(this);
    QWidget::childEvent(event);
}

bool CSelectPanelUI::eventFilter(QObject* watched, QEvent* event) {
    auto* child = qobject_cast<QWidget*>(watched);
    // Only the panel's direct children are handled; events of their own children pass through
    // untouched.
    if (child && child->parentWidget() == this) {
        const auto type = event->type();
        // An arrow key is consumed only when focus actually moved; mouse events are always passed
        // on, so the key still handles its own click.
        if (type == QEvent::KeyPress && MoveKeyFocus(child, static_cast<QKeyEvent*>(event)->key())) return true;
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseMove || type == QEvent::MouseButtonRelease) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            const QPoint point = child->mapTo(this, mouse->position().toPoint());
            if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) OnButtonDown(point);
            if (type == QEvent::MouseMove) OnMouseMove(point);
            if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton) OnButtonUp();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CSelectPanelUI::paintEvent(QPaintEvent*) {
    // Lets the theme give the panel a background.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

}  // namespace pinecrest::ui
