/*
 * Holds the custom controls' decisions as pure functions of numbers and rectangles, so widgets
 * only call them while painting or handling input.
 */
#include "ui/controls/control_geometry.h"

#include <algorithm>
#include <array>
#include <utility>

namespace pinecrest::ui {

QRect SelectionRect(QPoint start, QPoint current) {
    const QPoint topLeft(std::min(start.x(), current.x()), std::min(start.y(), current.y()));
    const QPoint bottomRight(std::max(start.x(), current.x()), std::max(start.y(), current.y()));
    // QRect from two points includes both corners, so a click without a drag gives a 1×1 rectangle
    // that still meets the button under it.
    return QRect(topLeft, bottomRight);
}

std::vector<bool> ButtonsInSelection(const QRect& selection, const std::vector<QRect>& buttons) {
    std::vector<bool> inside;
    inside.reserve(buttons.size());
    // The result has one entry per button, in the same order; rectangles that only touch at an
    // edge do not count.
    for (const QRect& r : buttons) inside.push_back(selection.intersects(r));
    return inside;
}

int CircleSweepDegrees(int value, int minimum, int maximum) {
    const double range = static_cast<double>(maximum) - static_cast<double>(minimum);
    // An empty range returns 0 before the division. A reversed range gives a negative range, and
    // so a sweep that runs the other way.
    if (range == 0.0) return 0;
    const double degrees = static_cast<double>(value) / range * 360.0;
    // Clamping before the cast keeps out-of-range values within one turn; the cast then cuts
    // toward zero, so 1/3 of 0..100 turns 120.0 into 120 and 0.5/100 of 360 into 1.
    return static_cast<int>(std::clamp(degrees, -360.0, 360.0));
}

int LevelBarTop(int top, int height, int sample) {
    // Widened to long long so a tall control times 8192 cannot overflow. For example, height 100
    // and sample 4096 give a bar of 50, whose top is 50 below `top`; sample 0 gives `top +
    // height`, one past the last row.
    const long long bar = static_cast<long long>(std::clamp(sample, 0, kLevelFullScale)) * height / kLevelFullScale;
    return top + height - static_cast<int>(bar);
}

QRect PanSourceRect(const QRect& source, QSize image, QPoint delta) {
    // Mouse left/up shows more of the right/bottom of the image.
    auto shift = [](int start, int length, int imageLength, int mouseDelta) {
        // Example: left 10, width 100, image width 300, mouse moved −20 gives 30. The window's
        // left edge is capped at 200 so it stays inside the image, and an image narrower than the
        // window pins it at 0.
        int next = start - mouseDelta;
        next = std::min(next, std::max(0, imageLength - length));
        return std::max(next, 0);
    };
    return QRect(QPoint(shift(source.left(), source.width(), image.width(), delta.x()),
                        shift(source.top(), source.height(), image.height(), delta.y())),
                 source.size());
}

namespace {
// Attribute names and the ids they stand for; CursorIdOf matches names without regard to case.
constexpr std::array<std::pair<const char*, int>, 14> kCursors{{
    {"arrow", 32512}, {"ibeam", 32513}, {"wait", 32514}, {"cross", 32515}, {"uparrow", 32516},
    {"size", 32640}, {"icon", 32641}, {"sizenwse", 32642}, {"sizenesw", 32643}, {"sizewe", 32644},
    {"sizens", 32645}, {"sizeall", 32646}, {"no", 32648}, {"hand", 32649},
}};
}  // namespace

std::optional<int> CursorIdOf(const QString& name) {
    for (const auto& [word, id] : kCursors)
        if (name.compare(QLatin1String(word), Qt::CaseInsensitive) == 0) return id;
    return std::nullopt;
}

// Ids outside this list, and those of "arrow" and "icon", give the plain arrow.
Qt::CursorShape CursorShapeOf(int cursorId) {
    switch (cursorId) {
        case 32513: return Qt::IBeamCursor;
        case 32514: return Qt::WaitCursor;
        case 32515: return Qt::CrossCursor;
        case 32516: return Qt::UpArrowCursor;
        case 32640:
        case 32646: return Qt::SizeAllCursor;
        case 32642: return Qt::SizeFDiagCursor;
        case 32643: return Qt::SizeBDiagCursor;
        case 32644: return Qt::SizeHorCursor;
        case 32645: return Qt::SizeVerCursor;
        case 32648: return Qt::ForbiddenCursor;
        case 32649: return Qt::PointingHandCursor;
        default: return Qt::ArrowCursor;
    }
}

}  // namespace pinecrest::ui
