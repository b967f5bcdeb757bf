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
// A frame of the lights is written straight into the window's pixels, which
// keep what the layer wrote from frame to frame: a lit key writes only the
// pixels a new colour changes; other keys and the marks over keys are
// painted. Any repaint the layer did not ask for (the window shown, resized,
// something over it gone) paints the copy and the keys over it instead, and
// the keys there are written whole at the next frame.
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
    // Keys in `area` (layer coordinates) changed their look: repaints it.
    // What the layer asks for itself can be written straight into the
    // window; any other repaint paints the keys over the copy.
    void UpdateKeys(const QRect& area);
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

    // What a key last left in the window.
    struct KeyFrameState {
        QRect drawn;             // layer coordinates; empty: nothing
        bool litPlaced = false;  // its lit picture, untouched since
    };
    void ResetKeyStates();
    // The window's own pixels under the layer, when they can be written in
    // place: an opaque image at a whole pixel, the layer's pixels one to one.
    FramePixels WindowPixels(QPainter& painter, qreal ratio) const;
    // The keys changed since the last frame, written into the window.
    void PaintFrame(const FramePixels& window, QPainter& painter, const QRegion& dirty, QWidget* picture,
                    qreal ratio);
    // The copy, then each key in `dirty` painted over it.
    void PaintOverCopy(QPainter& painter, const QRegion& dirty, QWidget* picture, qreal ratio);
    void PaintKey(CDeviceKeyButtonUI& key, QPainter& painter, const QRect& area, qreal ratio) const;
    // The pixels under `area` (layer coordinates).
    QRect PixelsOf(const QRect& area, qreal ratio) const;
    // The copy under `area` (layer coordinates): drawn with the painter,
    // clipped to what is repainted, or written straight into the window.
    void DrawCopy(QPainter& painter, const QRect& area, qreal ratio) const;
    void RestoreBackground(const FramePixels& window, const QRect& pixels);

    QList<QPointer<CDeviceKeyButtonUI>> keys_;
    std::vector<KeyFrameState> keyStates_;  // one per key, in keys_'s order
    quint64 paints_ = 0;
    QImage background_;  // opaque, at the layer's pixel ratio
    // Written in place only at whole pixel ratios (keys start on a pixel).
    bool writesInPlace_ = false;
    QRegion asked_;            // repaints the layer asked for since the last paint
    QPoint backgroundPlace_;   // where in the window the copy was taken
    bool capturing_ = false;   // the copy is being taken: paint nothing
    bool capturePending_ = false;
};

}  // namespace pinecrest::ui
