#pragma once
// "DeviceKeyButton": one key or light of the device picture. It knows nothing
// of keys or devices; the device page sets its light colour, its marks and its
// tooltip. Draws the keycap with its legend, then (in this order) the light
// tint, the key-unset mark (key being edited) and the key-set mark (key that
// does something other than its own function).
#include <cstdint>

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QVariant>

#include "ui/controls/lit_key_picture.h"

class QPainter;

namespace pinecrest::ui {

class CKeyPictureLayerUI;

class CDeviceKeyButtonUI : public QAbstractButton {
    Q_OBJECT
public:
    explicit CDeviceKeyButtonUI(QWidget* parent = nullptr);

    static QString ClassName() { return QStringLiteral("DeviceKeyButton"); }
    QString GetClass() const { return ClassName(); }

    // "lightimage", "keysetimage", "keyunsetimage" (skin-relative image
    // files), "gmnametextcolor" (accepted, unused). False for other names.
    bool SetAttribute(const QString& name, const QString& value);
    QString LightImage() const { return lightImage_; }

    // Colour: red in the low byte, then green, then blue.
    void SetLightColor(uint32_t colour, uint32_t brightness, bool on);
    uint32_t LightColor() const { return lightColour_; }
    uint32_t LightBrightness() const { return lightBrightness_; }
    bool LightOn() const { return lightOn_; }
    // The colour as it looks lit: colour × brightness / 255.
    static QColor LitColour(uint32_t colour, uint32_t brightness);
    // The cap's face under a light of colour `lit` (a faint wash of it).
    static QColor CapFace(const QColor& face, const QColor& lit);
    // The legend's colour on `face`: the light's own hue when it reads well
    // there, else plain light or dark ink, so every light colour keeps the
    // legend readable (contrast of at least 4.5 : 1).
    static QColor LegendInk(const QColor& face, const QColor& lit, bool lightOn);
    // The legend's font: the usual size, smaller when the legend would not
    // fit the cap's width on one line (the small media keys).
    static QFont LegendFont(const QFont& base, const QString& legend, const QRectF& area);
    // Where a legend is drawn inside a cap.
    static QRectF LegendArea(const QRectF& widgetRect);
    // Contrast ratio of two colours (1 … 21).
    static double Contrast(const QColor& a, const QColor& b);

    void SetKeySetHidden(int flag);
    int KeySetHidden() const { return keySetHidden_; }
    void SetKeyUnsetHidden(int flag);
    int KeyUnsetHidden() const { return keyUnsetHidden_; }
    void SetMarked(int flag);
    int Marked() const { return marked_; }
    void SetAreaSelected(int flag);
    int IsAreaSelected() const { return areaSelected_; }

    // Tooltip title and text, shown as two lines.
    void SetToolTipParts(const QString& title, const QString& text);
    QString ToolTipTitle() const { return tipTitle_; }
    QString ToolTipText() const { return tipText_; }

    QSize sizeHint() const override { return {32, 32}; }

    // Draws the whole key (cap, light, legend, marks, focus) in the key's own
    // coordinates. The key paints itself with it unless the device picture
    // paints all its keys in one pass (SetPaintedByPicture).
    // `ratio`: the device pixel ratio painted at, when the caller knows it
    // (asking the painter's device costs a walk up to the screen per key).
    // `backdrop`: what lies under the key, when the caller knows it (a lit
    // cap is then drawn opaque, a copy rather than a blend).
    void Paint(QPainter& painter, qreal ratio = 0, const KeyBackdrop& backdrop = {});
    // The lit key (cap, light, legend) written straight into `frame`, an
    // opaque image laid out as `backdrop`'s, at the backdrop's origin (the
    // key's corner). `placed`: the frame still holds what this key last wrote
    // there, so only what changed is written. False, with nothing written,
    // when the key is not lit or cannot be opaque there: paint it with Paint
    // instead.
    bool DrawLitInto(const FramePixels& frame, bool placed, qreal ratio, const KeyBackdrop& backdrop);
    // The marks drawn over the key: being edited, another function, focus,
    // inside the selection rectangle (part of Paint).
    bool HasMarks() const;
    // Whether Paint draws the key as one lit picture over its whole rectangle.
    bool DrawsLitPicture() const;
    void PaintMarks(QPainter& painter);
    // `layer`: the picture's key layer that paints this key (it lies over
    // the key, a sibling at the same origin); nullptr: the key paints itself.
    void SetPaintedByPicture(CKeyPictureLayerUI* layer);
    bool PaintedByPicture() const { return !pictureLayer_.isNull(); }
    // Asks for the key to be drawn again. A key the layer paints lies under
    // the layer, where a repaint of its own would be hidden: the layer repaints
    // the key's rectangle instead.
    void Repaint();

protected:
    void paintEvent(QPaintEvent* event) override;
    // Keeps the layout's "legend" and "flat" properties at hand: a repaint
    // should not look them up by name.
    bool event(QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void DrawImage(QPainter& painter, const QString& file) const;
    QRectF CapFaceRect() const;
    static qreal CapRadius(const QRectF& cap);
    // Draws the bare cap picture again when the state, size or ratio changed.
    void UpdateCapImage(qreal ratio);
    // Fits the legend to the key when the legend, the font or the size
    // changed, and picks its ink for the light `lit`.
    void UpdateLegend(const QColor& lit, bool washed);

    QString lightImage_;
    QString keySetImage_;
    QString keyUnsetImage_;
    bool lightOn_ = false;
    uint32_t lightColour_ = 255;
    uint32_t lightBrightness_ = 200;
    int keySetHidden_ = 1;
    int keyUnsetHidden_ = 1;
    int marked_ = 0;
    int areaSelected_ = 0;
    bool hot_ = false;
    bool focused_ = false;  // between a focus-in and a focus-out
    // The bare cap for the state in capImageState_ (hover, down, flat).
    QPixmap capImage_;
    BareCap bareCap_;  // capImage_ as a frame compares it
    int capImageState_ = -1;
    QSize capImageSize_;       // the key's size and the ratio the cap was drawn
    qreal capImageRatio_ = 0;  // for, kept apart from the picture's own getters
    QPointer<CKeyPictureLayerUI> pictureLayer_;
    QString tipTitle_;
    QString tipText_;
    // The legend's fitted font, measured again only when the legend, the
    // base font or the size changes (the lights repaint many times a second).
    QFont legendFont_;
    QString legendFontFor_;
    QString legendShown_;  // the legend as drawn: elided when even the smallest size is too wide
    QFont legendFontBase_;
    QSizeF legendFontArea_;
    bool legendFontValid_ = false;
    QVariant legendProperty_;
    QString legendText_;  // the "legend" property as text, read when it changes
    bool flat_ = false;
    QRectF legendBox_;    // where the legend is centred
    // The lit cap with its legend, rasterised once and re-coloured per frame.
    CLitKeyPicture litPicture_;
    // The legend's ink for the last light colour (a few contrast sums).
    QRgb inkFor_ = 0;
    bool inkForOn_ = false;
    bool inkForHot_ = false;
    bool inkValid_ = false;
    QColor ink_;
};


}  // namespace pinecrest::ui
