#pragma once
// One layer over the device picture that paints every key of the picture in
// a single paint: when the lights move, the picture costs one repaint rather
// than one per key. The keys stay real widgets above it (they take the
// clicks, the focus and the screen reader's questions) but draw nothing
// themselves; the layer lets the mouse through to them.
#include <QList>
#include <QPointer>
#include <QWidget>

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

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<QPointer<CDeviceKeyButtonUI>> keys_;
    quint64 paints_ = 0;
};

}  // namespace pinecrest::ui
