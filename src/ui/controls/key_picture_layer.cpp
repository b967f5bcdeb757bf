#include "ui/controls/key_picture_layer.h"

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

void CKeyPictureLayerUI::paintEvent(QPaintEvent* event) {
    ++paints_;
    QWidget* picture = parentWidget();
    if (!picture) return;
    QPainter painter(this);
    const QRegion& dirty = event->region();
    for (const auto& key : keys_) {
        if (!key || !key->isVisibleTo(picture)) continue;
        const QRect area(key->mapTo(picture, QPoint(0, 0)) - pos(), key->size());
        if (!dirty.intersects(area)) continue;
        painter.save();
        painter.translate(area.topLeft());
        painter.setClipRect(QRect(QPoint(0, 0), area.size()));
        key->Paint(painter);
        painter.restore();
    }
}

}  // namespace pinecrest::ui
