#pragma once
// "SelectPanel": the device picture's container. Dragging a rectangle over it
// (starting anywhere, also on a key) marks the "DeviceKeyButton" children the
// rectangle touches and sends "click_select_end" once the drag ends. A press
// and release without movement changes nothing and sends nothing, so plain
// key clicks keep working.
//
// From the keyboard the picture is one Tab stop: the key last moved to takes
// the focus, the arrow keys move it to the next key in their direction and
// Space or Enter activate it (a click, as with the mouse).
#include <QPoint>
#include <QRect>
#include <QWidget>

namespace pinecrest::ui {

class CKeyPictureLayerUI;

class CSelectPanelUI : public QWidget {
    Q_OBJECT
public:
    explicit CSelectPanelUI(QWidget* parent = nullptr);

    static QString ClassName() { return QStringLiteral("SelectPanel"); }

    // Drag steps in panel coordinates (the mouse handlers call them).
    void OnButtonDown(QPoint point);
    void OnMouseMove(QPoint point);
    void OnButtonUp();

    bool IsDragging() const { return dragging_; }

    // The picture is drawn for this size (the layout's geometry of every
    // child is relative to it); at any other size the children are scaled to
    // fit, keeping the picture's proportions, centred.
    void SetDesignSize(QSize size) { designSize_ = size; }
    QSize DesignSize() const { return designSize_; }
    // Places the children for the panel's current size (done on every resize).
    void FitChildren();
    // The factor the children are drawn at now (1 at the design size).
    double PictureScale() const { return scale_; }
    QRect Selection() const { return selection_; }

    // Moves the keyboard focus from `from` to the next shown key in the
    // arrow key's direction; false (nothing changes) when none lies that way.
    bool MoveKeyFocus(QWidget* from, int arrowKey);
    // The key that Tab reaches; given to the first key (reading order) when
    // none has it yet.
    QWidget* FocusEntry();

    // From now on the keys are painted together, by one layer just under
    // the lowest key (pictures below the keys stay below). Call again after
    // keys were added or removed.
    void PaintKeysInOnePass();
    CKeyPictureLayerUI* KeyLayer() const { return keyLayer_; }
    // Repaints the keys in `area` (panel coordinates): the layer paints them
    // once there is one, and it covers the panel, so the panel's own update
    // would paint nothing.
    void UpdateKeyArea(const QRect& area);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void childEvent(QChildEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool pressed_ = false;
    bool dragging_ = false;
    QPoint start_;
    QPoint current_;
    QRect selection_;
    QSize designSize_;
    double scale_ = 1.0;
    CKeyPictureLayerUI* keyLayer_ = nullptr;
};

}  // namespace pinecrest::ui
