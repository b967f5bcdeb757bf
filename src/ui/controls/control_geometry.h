#pragma once
// The decisions of the custom controls as plain functions, so they can be
// checked without widgets: which buttons a dragged rectangle selects, how far
// the progress ring sweeps, where a level bar starts, how a panned image
// window moves, which cursor a name stands for.
#include <optional>
#include <vector>

#include <QPoint>
#include <QRect>
#include <QString>

namespace pinecrest::ui {

// The rectangle spanned by two drag points (either may be the top left).
QRect SelectionRect(QPoint start, QPoint current);

// For each button rectangle, whether it meets the selection rectangle.
std::vector<bool> ButtonsInSelection(const QRect& selection, const std::vector<QRect>& buttons);

// Whole degrees of the progress pie: value / (max - min) * 360, cut toward
// zero. Zero for an empty range; never beyond one full turn either way.
int CircleSweepDegrees(int value, int minimum, int maximum);
// The pie starts straight down and runs clockwise.
inline constexpr int kCircleStartDegrees = 90;

// Top of a level bar of `sample` in a control `height` high (8192 fills it);
// clamped to the control.
int LevelBarTop(int top, int height, int sample);
inline constexpr int kLevelFullScale = 8192;
inline constexpr int kLevelSamples = 500;

// The visible window into an image larger than its button after the mouse
// moved by `delta`: it moves opposite to the mouse, keeps its size, never
// leaves the image.
QRect PanSourceRect(const QRect& source, QSize image, QPoint delta);

// The system cursor id of a "cursor" attribute value (case-insensitive), or
// nothing for an unknown name.
std::optional<int> CursorIdOf(const QString& name);
// The Qt cursor shape standing for a system cursor id.
Qt::CursorShape CursorShapeOf(int cursorId);

}  // namespace pinecrest::ui
