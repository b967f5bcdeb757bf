#pragma once
// One layer over the device picture that paints every key of the picture in
// a single paint: when the lights move, the picture costs one repaint rather
// than one per key. The keys stay real widgets under it (they take the
// clicks, the focus and the screen reader's questions) but draw nothing
// themselves; the layer lets the mouse through to them, and once opaque it
// hides them from the paint, so a frame repaints the layer alone.
//
// The layer keeps a copy of what lies under it (the picture, the panel and
// the page behind them) and paints that copy itself, so it is opaque: a frame
// of the lights repaints the layer, not the page, the picture and the keys
// under it. Repaints go to the layer itself: an update
// of the panel it covers paints nothing. The copy is taken again whenever the layer
// moves, changes size, is shown or the style changes; until it is there the
// layer is see-through and everything under it paints as usual.
//
// Over the copy the layer keeps a frame: the copy with the keys on it. A lit
// key writes its pixels straight into the frame (only those a new colour
// changes); other keys and the marks over keys are painted into it; the
// dirty part of the frame is then shown in one copy.
#include <QImage>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include "ui/controls/lit_key_picture.h"

namespace pinecrest::ui {

class CDeviceKeyButtonUI;

class CKeyPictureLayerUI : public QWidget {
    Q_OBJECT
public:
    explicit CKeyPictureLayerUI(QWidget* picture);

    // The keys to paint, in the order they are drawn (the stacking order).
    void SetKeys(const QList<CDeviceKeyButtonUI*>& keys);
    int KeyCount() const { return static_cast<int>(keys_.size()); }
    // Paints done since the layer was made (tests and measurements).
    quint64 PaintCount() const { return paints_; }

    // Something under the layer changed its look: take the copy again.
    void InvalidateBackground();
    // Whether the layer paints its copy of what lies under it (tests).
    bool HasBackground() const { return !background_.isNull(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void CaptureBackground();
    QPoint PlaceInWindow() const;

    // What a key last left in the frame.
    struct KeyFrameState {
        QRect drawn;             // layer coordinates; empty: nothing
        bool litPlaced = false;  // its lit picture, untouched since
    };
    void ResetFrame();
    void PaintFrame(const QRegion& dirty, QWidget* picture, qreal ratio);
    // The frame's pixels under `area` (layer coordinates).
    QRect PixelsOf(const QRect& area, qreal ratio) const;
    void RestoreBackground(const FramePixels& frame, const QRect& pixels);

    QList<QPointer<CDeviceKeyButtonUI>> keys_;
    std::vector<KeyFrameState> keyStates_;  // one per key, in keys_'s order
    quint64 paints_ = 0;
    QImage background_;  // opaque, at the layer's pixel ratio
    // The copy with the keys on it, kept from frame to frame: a frame
    // writes only the keys that changed into it, then shows what is dirty.
    QImage frame_;
    QPoint backgroundPlace_;   // where in the window the copy was taken
    bool capturing_ = false;   // the copy is being taken: paint nothing
    bool capturePending_ = false;
};

}  // namespace pinecrest::ui
