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
#include <QSize>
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

// Pixels of an opaque image written in place (the window's, under the key
// layer): taken once per paint, before any painter opens on the image, so
// neither makes it detach from under the other.
struct FramePixels {
    QRgb* pixels = nullptr;
    qsizetype stride = 0;  // pixels from one row to the next
    QSize size;

    static FramePixels Of(QImage& frame) {
        if (frame.format() != QImage::Format_RGB32) return {};
        return {reinterpret_cast<QRgb*>(frame.bits()), frame.bytesPerLine() / 4, frame.size()};
    }
};

// A bare cap picture with what a frame compares of it, noted by the cap's
// owner when it draws the cap: a frame then need not look into the pixmap
// itself (a cache miss per key, a hundred keys a frame).
struct BareCap {
    const QPixmap* pixmap = nullptr;
    qint64 key = 0;  // the pixmap's cacheKey()
    QSize pixels;    // the pixmap's size()

    static BareCap Of(const QPixmap& pixmap) { return {&pixmap, pixmap.cacheKey(), pixmap.size()}; }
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

    // Draws the bare cap picture `bareCap` lit by a light of colour `lit`,
    // its legend in `ink` (both opaque); the cap's face is `cap` (key
    // coordinates) with corner `radius`. With a backdrop the painter must be
    // placed so the key's corner falls on `origin` of the backdrop's pixels.
    void Draw(QPainter& painter, const QPixmap& bareCap, const QRectF& cap, qreal radius, QRgb lit, QRgb ink,
              const KeyBackdrop& backdrop = {});

    // The same lit key written straight into `frame`, an opaque image laid
    // out as the backdrop's, at the backdrop's origin: no picture is drawn,
    // only the pixels a colour changes are stored, and those only when it
    // changed. `placed`: the frame still holds what this picture last wrote
    // there; when false the whole picture is written. False, with nothing
    // written, when the key cannot be opaque there (no backdrop, or it
    // reaches past the frame).
    bool DrawInto(const FramePixels& frame, bool placed, const BareCap& bareCap, const QRectF& cap, qreal radius,
                  QRgb lit, QRgb ink, const KeyBackdrop& backdrop);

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
        uint16_t row;
        uint16_t column;  // of the first pixel
        uint16_t length;
        uint32_t kind;
    };
    // Rasterises again when the shape, the cap or the backdrop changed;
    // true when it did.
    bool Prepare(const BareCap& bareCap, const QRectF& cap, qreal radius, const KeyBackdrop& backdrop);
    void Rasterise(const QPixmap& bareCap, const QRectF& cap, qreal radius, const KeyBackdrop& backdrop);
    // Works out each kind's colour for a new light and ink; false when they
    // are the ones already worked out.
    bool Colour(QRgb lit, QRgb ink);
    // Stores the kinds' colours along the runs of a picture whose top left
    // pixel is `origin` and whose rows are `stride` pixels apart.
    void WriteRuns(QRgb* origin, qsizetype stride) const;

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
    bool opaque_ = false;  // rasterised over a backdrop
    QRgb colouredLit_ = 0;
    QRgb colouredInk_ = 0;
    bool colourValid_ = false;
    bool pictureColoured_ = false;  // picture_'s runs hold the current colours
};

}  // namespace pinecrest::ui
