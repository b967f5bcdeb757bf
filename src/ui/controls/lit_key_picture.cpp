#include "ui/controls/lit_key_picture.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <QPainter>

namespace pinecrest::ui {

namespace {

// A premultiplied pixel scaled by a / 255, all four channels at once.
inline uint32_t Scale(uint32_t pixel, uint32_t a) {
    uint32_t redBlue = (pixel & 0x00FF00FFu) * a;
    redBlue = ((redBlue + ((redBlue >> 8) & 0x00FF00FFu) + 0x00800080u) >> 8) & 0x00FF00FFu;
    uint32_t alphaGreen = ((pixel >> 8) & 0x00FF00FFu) * a;
    alphaGreen = (alphaGreen + ((alphaGreen >> 8) & 0x00FF00FFu) + 0x00800080u) & 0xFF00FF00u;
    return alphaGreen | redBlue;
}

// Stores `colour` into `count` pixels, every frame: the face's rows are runs
// of tens of pixels, written four a store where the CPU has SSE2 (every
// x86-64); the short runs of edges and legends one at a time.
inline void FillPixels(QRgb* to, int count, QRgb colour) {
#if defined(__SSE2__)
    const __m128i four = _mm_set1_epi32(static_cast<int>(colour));
    for (; count >= 4; count -= 4, to += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(to), four);
#endif
    for (; count > 0; --count) *to++ = colour;
}

}  // namespace

void CLitKeyPicture::SetLegend(const QString& text, const QFont& font, const QRectF& box) {
    legendText_ = text;
    legendFont_ = font;
    legendBox_ = box;
    shapeValid_ = false;
}

bool CLitKeyPicture::Prepare(const BareCap& bareCap, const QRectF& cap, qreal radius, const KeyBackdrop& backdrop) {
    const qint64 backdropKey = backdrop.image ? backdrop.image->cacheKey() : 0;
    if (shapeValid_ && bareCap.key == shapeCapKey_ && cap == shapeCap_ && radius == shapeRadius_ &&
        backdropKey == shapeBackdropKey_ && (backdropKey == 0 || backdrop.origin == shapeBackdropOrigin_)) {
        return false;
    }
    Rasterise(*bareCap.pixmap, cap, radius, backdrop);
    return true;
}

void CLitKeyPicture::Draw(QPainter& painter, const QPixmap& bareCap, const QRectF& cap, qreal radius, QRgb lit,
                          QRgb ink, const KeyBackdrop& backdrop) {
    if (bareCap.isNull()) return;
    Prepare(BareCap::Of(bareCap), cap, radius, backdrop);
    if (Colour(lit, ink) || !pictureColoured_) {
        // bits() detaches only if the picture is shared: the painter's copy
        // is released once the frame is drawn, so this writes in place.
        WriteRuns(reinterpret_cast<QRgb*>(picture_.bits()), picture_.bytesPerLine() / 4);
        pictureColoured_ = true;
    }
    painter.drawImage(QPointF(0, 0), picture_);
}

bool CLitKeyPicture::DrawInto(const FramePixels& frame, bool placed, const BareCap& bareCap, const QRectF& cap,
                              qreal radius, QRgb lit, QRgb ink, const KeyBackdrop& backdrop) {
    if (!bareCap.pixmap || bareCap.pixels.isEmpty() || !frame.pixels) return false;
    const QPoint origin = backdrop.origin;
    const QRect area(origin, bareCap.pixels);
    if (!QRect(QPoint(0, 0), frame.size).contains(area)) return false;
    if (Prepare(bareCap, cap, radius, backdrop)) placed = false;
    if (!opaque_) return false;
    const bool recoloured = Colour(lit, ink);
    if (recoloured) pictureColoured_ = false;  // the picture's own runs are behind now
    if (placed && !recoloured) return true;    // the frame shows this already
    const qsizetype stride = frame.stride;
    QRgb* corner = frame.pixels + origin.y() * stride + origin.x();
    if (!placed) {
        // The pixels no colour changes (the cap's border over the backdrop).
        for (int y = 0; y < picture_.height(); ++y) {
            std::copy_n(reinterpret_cast<const QRgb*>(picture_.constScanLine(y)), picture_.width(),
                        corner + y * stride);
        }
    }
    WriteRuns(corner, stride);
    return true;
}

void CLitKeyPicture::Rasterise(const QPixmap& bareCap, const QRectF& cap, qreal radius, const KeyBackdrop& backdrop) {
    shapeCapKey_ = bareCap.cacheKey();
    shapeCap_ = cap;
    shapeRadius_ = radius;
    shapeBackdropKey_ = backdrop.image ? backdrop.image->cacheKey() : 0;
    shapeBackdropOrigin_ = backdrop.origin;
    shapeValid_ = true;
    colourValid_ = false;
    pictureColoured_ = false;
    opaque_ = false;
    const qreal ratio = bareCap.devicePixelRatio();
    QImage under = bareCap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The cap over what lies under it: every pixel opaque from here on.
    const QRect patch(backdrop.origin, under.size());
    const bool opaque = backdrop.image && backdrop.image->rect().contains(patch);
    if (opaque) {
        QImage base = backdrop.image->copy(patch).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        base.setDevicePixelRatio(1.0);
        under.setDevicePixelRatio(1.0);
        {
            QPainter p(&base);
            p.drawImage(QPoint(0, 0), under);
        }
        under = base;
        under.setDevicePixelRatio(ratio);
        opaque_ = true;
    }

    // The light and the legend in white: their alpha is their coverage.
    auto blank = [&] {
        QImage image(under.size(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        return image;
    };
    QImage light = blank();
    {
        QPainter p(&light);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, kWashAlpha));
        p.drawRoundedRect(cap, radius, radius);
        p.setPen(QPen(QColor(255, 255, 255, kEdgeAlpha), kEdgeWidth));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(cap.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    }
    QImage legend = blank();
    if (!legendText_.isEmpty()) {
        QPainter p(&legend);
        p.setFont(legendFont_);
        p.setPen(Qt::white);
        p.drawText(legendBox_, Qt::AlignCenter, legendText_);
    }

    // Runs of equal cap pixel and coverages along each row. Most of a cap is
    // one run of face under wash, so a new colour costs a few hundred
    // stores, not a pixel loop. Pixels neither light nor legend touches look
    // the same in every colour: they are written here, once.
    // An opaque picture in a format that says so is copied, not blended.
    picture_ = opaque ? QImage(under.size(), QImage::Format_RGB32) : blank();
    picture_.setDevicePixelRatio(ratio);
    runs_.clear();
    kinds_.clear();
    auto kindOf = [this](uint32_t under, uint8_t a, uint8_t g) {
        for (size_t k = 0; k < kinds_.size(); ++k) {
            if (kinds_[k].under == under && kinds_[k].light == a && kinds_[k].legend == g) return k;
        }
        kinds_.push_back({under, a, g});
        return kinds_.size() - 1;
    };
    auto* pixels = reinterpret_cast<QRgb*>(picture_.bits());
    const int width = picture_.width();
    for (int y = 0; y < picture_.height(); ++y) {
        const auto* lightRow = reinterpret_cast<const QRgb*>(light.constScanLine(y));
        const auto* legendRow = reinterpret_cast<const QRgb*>(legend.constScanLine(y));
        const auto* bare = reinterpret_cast<const QRgb*>(under.constScanLine(y));
        int x = 0;
        while (x < width) {
            const int a = qAlpha(lightRow[x]);
            const int g = qAlpha(legendRow[x]);
            int end = x + 1;
            while (end < width && qAlpha(lightRow[end]) == a && qAlpha(legendRow[end]) == g && bare[end] == bare[x] &&
                   end - x < UINT16_MAX) {
                ++end;
            }
            if (a == 0 && g == 0) {
                std::fill_n(pixels + y * width + x, end - x, bare[x]);
            } else {
                const size_t kind = kindOf(Scale(bare[x], static_cast<uint32_t>(255 - a)), static_cast<uint8_t>(a),
                                           static_cast<uint8_t>(g));
                runs_.push_back({static_cast<uint16_t>(y), static_cast<uint16_t>(x), static_cast<uint16_t>(end - x),
                                 static_cast<uint32_t>(kind)});
            }
            x = end;
        }
    }
    kindColours_.assign(kinds_.size(), 0);
}

bool CLitKeyPicture::Colour(QRgb lit, QRgb ink) {
    if (colourValid_ && lit == colouredLit_ && ink == colouredInk_) return false;
    colouredLit_ = lit;
    colouredInk_ = ink;
    colourValid_ = true;
    const uint32_t opaqueLit = lit | 0xFF000000u;
    const uint32_t opaqueInk = ink | 0xFF000000u;
    for (size_t k = 0; k < kinds_.size(); ++k) {
        // The light over the cap, then the legend over both.
        const Kind& kind = kinds_[k];
        uint32_t value = Scale(opaqueLit, kind.light) + kind.under;
        if (kind.legend != 0) value = Scale(opaqueInk, kind.legend) + Scale(value, 255u - kind.legend);
        kindColours_[k] = value;
    }
    return true;
}

void CLitKeyPicture::WriteRuns(QRgb* origin, qsizetype stride) const {
    for (const Run& run : runs_) {
        FillPixels(origin + run.row * stride + run.column, run.length, kindColours_[run.kind]);
    }
}

}  // namespace pinecrest::ui
