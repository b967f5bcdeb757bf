/*
 * A key of the device picture. It draws a rounded cap, its legend, the light tint and the edit,
 * assignment, focus and area-selection marks. It paints itself, unless a CKeyPictureLayerUI has
 * taken over. In that case Repaint sends the key's rectangle to the layer, which calls Paint or
 * DrawLitInto in its own frame. Three caches keep frames cheap: the bare cap pixmap, keyed by hot,
 * down, flat, size and pixel ratio; the legend font and elided text, keyed by legend, font and
 * area; and the legend ink, keyed by light colour, wash and hot.
 */
#include "ui/controls/device_key_button.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include <QFontMetricsF>

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

#include "ui/controls/key_picture_layer.h"
#include "ui/kit/notify.h"
#include "ui/kit/notify_bridge.h"
#include "ui/kit/skin.h"

namespace pinecrest::ui {

CDeviceKeyButtonUI::CDeviceKeyButtonUI(QWidget* parent) : QAbstractButton(parent) {
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
}

// The three image names are stored and followed by a repaint. "gmnametextcolor" is taken but
// ignored, and any other name returns false.
bool CDeviceKeyButtonUI::SetAttribute(const QString& name, const QString& value) {
    auto is = [&](const char* word) { return name.compare(QLatin1String(word), Qt::CaseInsensitive) == 0; };
    if (is("lightimage")) {
        lightImage_ = value;
    } else if (is("keysetimage")) {
        keySetImage_ = value;
    } else if (is("keyunsetimage")) {
        keyUnsetImage_ = value;
    } else if (is("gmnametextcolor")) {
        return true;
    } else {
        return false;
    }
    Repaint();
    return true;
}

// Only stores the values: nothing repaints here, so the new light appears at the next paint the
// caller asks for.
void CDeviceKeyButtonUI::SetLightColor(uint32_t colour, uint32_t brightness, bool on) {
    lightColour_ = colour;
    lightBrightness_ = brightness;
    lightOn_ = on;
}

QColor CDeviceKeyButtonUI::LitColour(uint32_t colour, uint32_t brightness) {
    // The colour's lowest byte is red, then green, then blue. Each channel is scaled by
    // brightness/255 with integer division: 0x0000FF at brightness 128 gives red 128. Brightness
    // above 255 counts as 255.
    const uint32_t b = std::min<uint32_t>(brightness, 255);
    auto channel = [&](int shift) { return static_cast<int>(((colour >> shift) & 0xFF) * b / 255); };
    return QColor(channel(0), channel(8), channel(16));
}

namespace {

constexpr int kWashAlpha = CLitKeyPicture::kWashAlpha;
// Contrast ratios run from 1 (same luminance) to 21 (black on white); 4.5 is the least a legend
// ink must reach against its cap.
constexpr double kReadableContrast = 4.5;
const QColor kPlainInk(0x9a, 0xa3, 0xb5);
const QColor kLightInk(0xf4, 0xf6, 0xfa);
const QColor kDarkInk(0x0a, 0x0d, 0x12);

// Linear light of an 8-bit channel, from a table: the legend's ink is chosen
// for every lit key on every frame.
double Linear(int channel) {
    static const std::array<double, 256> table = [] {
        std::array<double, 256> t{};
        for (int i = 0; i < 256; ++i) {
            const double c = i / 255.0;
            // This is the sRGB curve: a straight segment below 0.03928, and a 2.4 power above it.
            t[static_cast<size_t>(i)] = c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        }
        return t;
    }();
    // Out-of-range channels are clamped rather than read past the table.
    return table[static_cast<size_t>(std::clamp(channel, 0, 255))];
}

double Luminance(const QColor& c) {
    return 0.2126 * Linear(c.red()) + 0.7152 * Linear(c.green()) + 0.0722 * Linear(c.blue());
}

QColor Mix(const QColor& a, const QColor& b, double t) {
    // t = 0 gives `a` and t = 1 gives `b`, rounded per channel; alpha is not carried over.
    auto m = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
    return QColor(m(a.red(), b.red()), m(a.green(), b.green()), m(a.blue(), b.blue()));
}

}  // namespace

double CDeviceKeyButtonUI::Contrast(const QColor& a, const QColor& b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    // Order-independent, because the lighter colour always goes on top: white against black gives
    // 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor CDeviceKeyButtonUI::CapFace(const QColor& face, const QColor& lit) {
    // The cap face is the base face moved toward the light by the same share (kWashAlpha of 255)
    // that CLitKeyPicture washes with, so the ink is judged against the face actually shown.
    return Mix(face, lit, kWashAlpha / 255.0);
}

QColor CDeviceKeyButtonUI::LegendInk(const QColor& face, const QColor& lit, bool lightOn) {
    // A nearly black light (lightness 25 or less) offers no pastel. The fallback inks are tried in
    // order, and when none reaches 4.5 the better of light and dark wins.
    if (lightOn && lit.lightness() > 25) {
        const QColor pastel = Mix(lit, Qt::white, 0.55);  // a pastel of the light
        if (Contrast(pastel, face) >= kReadableContrast) return pastel;
    }
    for (const QColor& c : {kPlainInk, kLightInk, kDarkInk}) {
        if (Contrast(c, face) >= kReadableContrast) return c;
    }
    return Contrast(kLightInk, face) >= Contrast(kDarkInk, face) ? kLightInk : kDarkInk;
}

QRectF CDeviceKeyButtonUI::LegendArea(const QRectF& widgetRect) {
    // The cap inset, then 2 more pixels each side and 1 above and below: a 40×40 key gives a 33×35
    // area at (3.5, 2.5).
    return widgetRect.adjusted(1.5, 1.5, -1.5, -1.5).adjusted(2, 1, -2, -1);
}

QFont CDeviceKeyButtonUI::LegendFont(const QFont& base, const QString& legend, const QRectF& area) {
    QFont f = base;
    // The starting pixel size is 34% of the area height plus 2, kept within 7..11: a 35-high area
    // gives 12.58, cut to 12, then held at 11.
    int size = std::max(7, std::min(11, static_cast<int>((area.height() + 2) * 0.34)));
    f.setPixelSize(size);
    // Shrink rather than wrap or cut: a cut legend ("ut") names nothing.
    while (size > 5 && QFontMetricsF(f).horizontalAdvance(legend) > area.width()) {
        f.setPixelSize(--size);
    }
    return f;
}

// 0 means the mark is shown (see HasMarks and PaintMarks); setting an unchanged value repaints
// nothing.
void CDeviceKeyButtonUI::SetKeySetHidden(int flag) {
    if (flag == keySetHidden_) return;
    keySetHidden_ = flag;
    Repaint();
}

void CDeviceKeyButtonUI::SetKeyUnsetHidden(int flag) {
    if (flag == keyUnsetHidden_) return;
    keyUnsetHidden_ = flag;
    Repaint();
}

void CDeviceKeyButtonUI::SetMarked(int flag) {
    if (flag == marked_) return;
    marked_ = flag;
    Repaint();
}

void CDeviceKeyButtonUI::SetToolTipParts(const QString& title, const QString& text) {
    tipTitle_ = title;
    tipText_ = text;
    // The tooltip is the title alone when there is no text, else the title and text on two lines.
    setToolTip(text.isEmpty() ? title : title + QLatin1Char('\n') + text);
}

void CDeviceKeyButtonUI::DrawImage(QPainter& painter, const QString& file) const {
    // The name is resolved through the skin. SVGs are rendered and other images stretched to the
    // whole key; a file that fails to load draws nothing.
    const QString path = Skin::Instance().FilePath(file);
    if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
        QSvgRenderer svg(path);
        if (svg.isValid()) svg.render(&painter, QRectF(rect()));
    } else {
        const QPixmap pixmap(path);
        if (!pixmap.isNull()) painter.drawPixmap(rect(), pixmap);
    }
}

bool CDeviceKeyButtonUI::event(QEvent* event) {
    const auto type = event->type();
    // The legend and flat properties are copied into members here, so painting reads no
    // properties.
    if (type == QEvent::DynamicPropertyChange) {
        legendProperty_ = property("legend");
        legendText_ = legendProperty_.toString();
        flat_ = property("flat").toBool();
    }
    // Kept from the focus events: asking hasFocus() walks up to the window,
    // for every key on every frame.
    if (type == QEvent::FocusIn) focused_ = true;
    if (type == QEvent::FocusOut) focused_ = false;
    const bool wasDown = isDown();
    // The down state is compared around the base handler, because the base handler is what changes
    // it.
    const bool handled = QAbstractButton::event(event);
    // Without a layer, the button's own update on these events is enough.
    if (!pictureLayer_) return handled;
    if (isDown() != wasDown) {
        Repaint();  // a press dragged off the key and back
        return handled;
    }
    // The button repaints itself on these (pressed, focus, enabled, looks),
    // which the layer over it would hide: the layer repaints it instead.
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::FocusIn:
        case QEvent::FocusOut:
        case QEvent::EnabledChange:
        case QEvent::FontChange:
        case QEvent::PaletteChange:
        case QEvent::StyleChange:
        case QEvent::DynamicPropertyChange:
            Repaint();
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            // Where it was goes too: the layer finds what moved.
            pictureLayer_->update();
            break;
        default:
            break;
    }
    return handled;
}

void CDeviceKeyButtonUI::SetPaintedByPicture(CKeyPictureLayerUI* layer) {
    // A null layer hands painting back to the key, and update() makes it paint itself.
    pictureLayer_ = layer;
    update();
}

void CDeviceKeyButtonUI::Repaint() {
    if (pictureLayer_) {
        // The layer and the key share a parent.
        pictureLayer_->UpdateKeys(geometry().translated(-pictureLayer_->pos()));
    } else {
        // Without a layer, update() is all that is needed.
        update();
    }
}

void CDeviceKeyButtonUI::SetAreaSelected(int flag) {
    // Like the other flags, a change of value is the only thing that triggers a repaint.
    if (flag == areaSelected_) return;
    areaSelected_ = flag;
    Repaint();
}

void CDeviceKeyButtonUI::paintEvent(QPaintEvent*) {
    // While the layer paints this key, its own paint event draws nothing, so the key is not drawn
    // twice.
    if (PaintedByPicture()) return;
    QPainter p(this);
    Paint(p);
}

void CDeviceKeyButtonUI::UpdateLegend(const QColor& lit, bool washed) {
    // Set, the "legend" property wins over the button text, even when it is empty; ownText keeps
    // the text alive for the reference below.
    const QString ownText = legendProperty_.isValid() ? QString() : text();
    const QString& legend = legendProperty_.isValid() ? legendText_ : ownText;
    const QRectF area = LegendArea(QRectF(rect()));
    if (!legendFontValid_ || legend != legendFontFor_ || font() != legendFontBase_ || area.size() != legendFontArea_) {
        legendFont_ = LegendFont(font(), legend, area);
        // A key too small for its legend shows its start ("F…"), never a
        // middle cut by the cap's edge.
        // The legend may run into the cap's margin, not past the key.
        legendShown_ = QFontMetricsF(legendFont_).elidedText(legend, Qt::ElideRight, width() - 2.0);
        // The box spans the whole width less 1 pixel each side, wider than the legend area, so a
        // legend may use the cap's margin.
        legendBox_ = QRectF(1.0, area.top(), width() - 2.0, area.height());
        legendFontFor_ = legend;
        legendFontBase_ = font();
        legendFontArea_ = area.size();
        legendFontValid_ = true;
        // The lit picture gets its legend only when the legend changes, so it can reuse what it
        // drew.
        litPicture_.SetLegend(legendShown_, legendFont_, legendBox_);
    }
    const bool hot = hot_ || isDown();
    if (!inkValid_ || inkFor_ != lit.rgb() || inkForOn_ != washed || inkForHot_ != hot) {
        // These two faces must stay the same as the ones UpdateCapImage fills, or the ink would be
        // chosen against a face that is not drawn.
        const QColor base = hot ? QColor(0x2a, 0x2f, 0x3a) : QColor(0x20, 0x23, 0x2b);
        const QColor face = washed ? CapFace(base, lit) : base;
        ink_ = LegendInk(face, lit, washed);
        inkFor_ = lit.rgb();
        inkForOn_ = washed;
        inkForHot_ = hot;
        inkValid_ = true;
    }
}

// Inset by 1.5 on each side. The corner radius is 18% of the shorter side, so a 37×37 cap gets a
// radius of about 6.66.
QRectF CDeviceKeyButtonUI::CapFaceRect() const { return QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5); }

qreal CDeviceKeyButtonUI::CapRadius(const QRectF& cap) { return std::min(cap.width(), cap.height()) * 0.18; }

void CDeviceKeyButtonUI::UpdateCapImage(qreal ratio) {
    // The bare cap looks the same frame after frame while the lights move:
    // drawn once into a picture, then only copied.
    const int state = (hot_ ? 1 : 0) | (isDown() ? 2 : 0) | (flat_ ? 4 : 0);
    if (capImageState_ == state && capImageSize_ == size() && capImageRatio_ == ratio) return;
    const QRectF cap = CapFaceRect();
    const qreal radius = CapRadius(cap);
    capImageSize_ = size();
    capImageRatio_ = ratio;
    // The pixmap is allocated in device pixels and tagged with the ratio, so it is drawn at widget
    // size yet stays sharp: a 40×40 key at ratio 2 gets 80×80 pixels.
    capImage_ = QPixmap((QSizeF(size()) * ratio).toSize());
    capImage_.setDevicePixelRatio(ratio);
    capImage_.fill(Qt::transparent);
    QPainter c(&capImage_);
    c.setRenderHint(QPainter::Antialiasing);
    // "flat" keys lie over a part of the picture that shows through.
    const bool flat = flat_;
    QColor face(0x20, 0x23, 0x2b);
    if (hot_ || isDown()) face = QColor(0x2a, 0x2f, 0x3a);
    if (flat) face.setAlpha(hot_ || isDown() ? 150 : 40);
    // A flat key keeps a faint border unless hovered; a pressed but unhovered flat key still has
    // it.
    c.setPen(flat && !hot_ ? QPen(QColor(0x34, 0x39, 0x45, 90), 1.0) : QPen(QColor(0x34, 0x39, 0x45), 1.0));
    c.setBrush(face);
    c.drawRoundedRect(cap, radius, radius);
    c.end();
    capImageState_ = state;
    // The lit picture reads the bare cap through BareCap::Of, after every rebuild.
    bareCap_ = BareCap::Of(capImage_);
}

bool CDeviceKeyButtonUI::DrawsLitPicture() const {
    // A key with neither a legend property nor text is a light strip. Only a non-light key with
    // its light on and no light image is drawn as one lit picture.
    const bool isLight = !legendProperty_.isValid() && text().isEmpty();
    return !isLight && lightOn_ && lightImage_.isEmpty();
}

bool CDeviceKeyButtonUI::HasMarks() const {
    // Tells PaintMarks whether any mark is due, so it can return early.
    return keyUnsetHidden_ == 0 || keySetHidden_ == 0 || focused_ || areaSelected_ != 0;
}

bool CDeviceKeyButtonUI::DrawLitInto(const FramePixels& frame, bool placed, qreal ratio, const KeyBackdrop& backdrop) {
    // Returns false when the key isn't a lit picture, leaving it to the caller's other path;
    // otherwise it refreshes the legend and cap caches before drawing into the frame.
    if (!DrawsLitPicture()) return false;
    const QRectF cap = CapFaceRect();
    const QColor lit = LitColour(lightColour_, lightBrightness_);
    UpdateLegend(lit, true);
    UpdateCapImage(ratio);
    return litPicture_.DrawInto(frame, placed, bareCap_, cap, CapRadius(cap), lit.rgb(), ink_.rgb(), backdrop);
}

void CDeviceKeyButtonUI::Paint(QPainter& p, qreal knownRatio, const KeyBackdrop& backdrop) {
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF cap = CapFaceRect();
    const qreal radius = CapRadius(cap);
    const bool isLight = !legendProperty_.isValid() && text().isEmpty();
    const QColor lit = LitColour(lightColour_, lightBrightness_);

    // A lit cap, its light and its legend are one picture (CLitKeyPicture).
    const bool washed = DrawsLitPicture();
    // Lights draw no legend, so their legend caches are not touched.
    if (!isLight) UpdateLegend(lit, washed);

    // Status image: the keycap (or, for a light, a dim strip).
    if (isLight) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x1a, 0x1d, 0x24));
        p.drawRoundedRect(cap, radius, radius);
    } else {
        const qreal ratio =
            knownRatio > 0 ? knownRatio : std::max<qreal>(1.0, p.device() ? p.device()->devicePixelRatioF() : 1.0);
        UpdateCapImage(ratio);
        if (washed) {
            // A faint wash over the cap, an under-glow round it and a lit legend.
            litPicture_.Draw(p, capImage_, cap, radius, lit.rgb(), ink_.rgb(), backdrop);
        } else {
            p.drawPixmap(QPointF(0, 0), capImage_);
        }
    }

    // 1. Light tint.
    if (lightOn_ && !washed) {
        // With the light on but no wash, the key is either a light or has a light image. The image
        // is multiplied by the light colour; a light gets a radial glow that fades to alpha 40 at
        // three quarters of the cap's longer side.
        if (!lightImage_.isEmpty()) {
            p.save();
            DrawImage(p, lightImage_);
            p.setCompositionMode(QPainter::CompositionMode_Multiply);
            p.fillRect(rect(), lit);
            p.restore();
        } else if (isLight) {
            QRadialGradient glow(cap.center(), std::max(cap.width(), cap.height()) * 0.75);
            glow.setColorAt(0.0, lit);
            glow.setColorAt(1.0, QColor(lit.red(), lit.green(), lit.blue(), 40));
            p.setPen(Qt::NoPen);
            p.setBrush(glow);
            p.drawRoundedRect(cap, radius, radius);
        }
    }
    // A washed key's legend is already part of the lit picture.
    if (!isLight && !washed) {
        p.setFont(legendFont_);
        p.setPen(ink_);
        p.drawText(legendBox_, Qt::AlignCenter, legendShown_);
    }
    PaintMarks(p);
}

void CDeviceKeyButtonUI::PaintMarks(QPainter& p) {
    // Marks are drawn in order, each over the one before: the edit outline, the assignment dot at
    // the top right, the focus ring half a pixel outside the cap, then the dashed area-selection
    // outline.
    if (!HasMarks()) return;
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF cap = CapFaceRect();
    const qreal radius = CapRadius(cap);
    // 2. Key being edited.
    if (keyUnsetHidden_ == 0) {
        if (!keyUnsetImage_.isEmpty()) {
            DrawImage(p, keyUnsetImage_);
        } else {
            p.setPen(QPen(QColor(0xff, 0xa0, 0x2e), 2.0));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(cap, radius, radius);
        }
    }
    // 3. Key with another function.
    if (keySetHidden_ == 0) {
        if (!keySetImage_.isEmpty()) {
            DrawImage(p, keySetImage_);
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0x19, 0xc2, 0xd6));
            p.drawEllipse(QPointF(cap.right() - 4.5, cap.top() + 4.5), 2.8, 2.8);
        }
    }
    // Keyboard focus (arrow keys over the picture).
    if (focused_) {
        p.setPen(QPen(QColor(0xff, 0xff, 0xff), 2.0));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(cap.adjusted(-0.5, -0.5, 0.5, 0.5), radius, radius);
    }
    if (areaSelected_ != 0) {
        p.setPen(QPen(QColor(255, 255, 255, 160), 1.0, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(cap, radius, radius);
    }
}

void CDeviceKeyButtonUI::mouseDoubleClickEvent(QMouseEvent* event) {
    // Inside the key, a double click holds the key down, sends kDoubleClick and stops there.
    // Outside it, the event goes to the base class.
    if (isEnabled() && rect().contains(event->position().toPoint())) {
        setDown(true);
        EmitNotify(this, notify::kDoubleClick);
        Repaint();
        event->accept();
        return;
    }
    QAbstractButton::mouseDoubleClickEvent(event);
}

void CDeviceKeyButtonUI::enterEvent(QEnterEvent* event) {
    // Hover changes the cap colour and the legend ink, so entering and leaving both repaint
    // through the layer when there is one.
    hot_ = true;
    Repaint();
    QAbstractButton::enterEvent(event);
}

void CDeviceKeyButtonUI::leaveEvent(QEvent* event) {
    hot_ = false;
    Repaint();
    QAbstractButton::leaveEvent(event);
}

}  // namespace pinecrest::ui
