#pragma once
// A lit key as one picture: the bare cap, the light it casts (a faint wash
// over the cap and a bright edge round it, in the light's colour) and its
// legend in an ink chosen for that light.
//
// The lights change colour up to the preview's frame rate on a hundred keys
// at once. Rasterising two antialiased rounded rectangles (one of them
// stroked) and laying out and drawing a legend per key per frame was most of
// the shown window's idle cost. The shapes never change between frames, only
// their colours: the light's and the legend's coverage are rasterised once,
// over the bare cap, and cut into runs of pixels that share them; a new
// colour is written run by run into the picture, which is then drawn in one
// call. When the painter knows what lies under the key (a backdrop), that is
// baked into the picture too: the picture is then opaque and drawing it is a
// plain copy instead of a blend.
#include <cstdint>
#include <vector>

#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QRectF>
#include <QString>

class QPainter;

namespace pinecrest::ui {

// What lies under a key where it is drawn: `image` (the same pixel ratio as
// the key's bare cap, never changed in place) and the key's top left corner
// in its pixels. A key reaching outside the image is drawn without it.
struct KeyBackdrop {
    const QImage* image = nullptr;
    QPoint origin;
};

class CLitKeyPicture {
public:
    // Wash and edge opacity (0 … 255) where the shape covers a pixel fully.
    static constexpr int kWashAlpha = 45;
    static constexpr int kEdgeAlpha = 200;
    static constexpr double kEdgeWidth = 1.6;

    // The legend, centred in `box` (key coordinates); empty for none. Set it
    // again whenever it, its font or the key's size changes.
    void SetLegend(const QString& text, const QFont& font, const QRectF& box);

    using Backdrop = KeyBackdrop;

    // Draws the bare cap picture `bareCap` lit by a light of colour `lit`,
    // its legend in `ink` (both opaque); the cap's face is `cap` (key
    // coordinates) with corner `radius`. With a backdrop the painter must be
    // placed so the key's corner falls on `origin` of the backdrop's pixels.
    void Draw(QPainter& painter, const QPixmap& bareCap, const QRectF& cap, qreal radius, QRgb lit, QRgb ink,
              const Backdrop& backdrop = {});

    // The picture last drawn (tests).
    const QImage& Picture() const { return picture_; }

private:
    // One kind of pixel: the bare cap's pixel under the light's and the
    // legend's coverage. A key has a few dozen kinds (face, border, edge and
    // glyph shades) repeated row after row: a colour is worked out once per
    // kind, then stored along the runs.
    struct Kind {
        uint32_t under;  // the bare cap's pixel (premultiplied) × (1 − light)
        uint8_t light;   // the light's coverage
        uint8_t legend;  // the legend's coverage
    };
    // Pixels in a row of one kind.
    struct Run {
        uint32_t offset;  // first pixel, counted from the picture's start
        uint16_t length;
        uint32_t kind;
    };
    void Rasterise(const QPixmap& bareCap, const QRectF& cap, qreal radius, const Backdrop& backdrop);
    void Colour(QRgb lit, QRgb ink);

    QImage picture_;
    std::vector<Kind> kinds_;
    std::vector<uint32_t> kindColours_;  // per kind, for the current colour
    std::vector<Run> runs_;              // only the runs a colour changes
    QString legendText_;
    QFont legendFont_;
    QRectF legendBox_;
    qint64 shapeCapKey_ = 0;
    QRectF shapeCap_;
    qreal shapeRadius_ = 0;
    qint64 shapeBackdropKey_ = 0;  // 0: no backdrop given
    QPoint shapeBackdropOrigin_;
    bool shapeValid_ = false;
    QRgb colouredLit_ = 0;
    QRgb colouredInk_ = 0;
    bool colourValid_ = false;
};

}  // namespace pinecrest::ui
