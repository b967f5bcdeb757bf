/*
 * Draws recoil paths in a widget and turns keys and clicks into step choices. SetPaths stores the
 * paths, keeps the selection only if it is within range, and computes one bounding box over every
 * point and the origin. Place maps a point through that box into widget coordinates when painting
 * and hit-testing. Point 0 of a path is its start, so step i sits at point i + 1. Choices go
 * through Choose, which repaints and sends itemselect with the step index.
 */
#include "ui/pages/recoil/view/recoil_plot.h"

#include <algorithm>
#include <cmath>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>

#include "ui/kit/notify.h"
#include "ui/kit/notify_bridge.h"

namespace pinecrest::ui {

namespace {
// Space in pixels kept between the plotted box and each widget edge.
constexpr double kMargin = 14.0;
const QColor kBackground(0x15, 0x18, 0x1e);
const QColor kAxes(0x32, 0x38, 0x45);
const QColor kOther(0x55, 0x5d, 0x6e);
const QColor kPath(0x19, 0xc2, 0xd6);
const QColor kSelected(0xff, 0xb3, 0x2e);
}  // namespace

CRecoilPlotUI::CRecoilPlotUI(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(160, 120);
}

int CRecoilPlotUI::StepCount() const {
    // A highlighted index past the end, or an empty path, means no steps; otherwise the start
    // point is not a step, so 4 points give 3 steps.
    if (highlighted_ >= paths_.size() || paths_[highlighted_].empty()) return 0;
    return static_cast<int>(paths_[highlighted_].size()) - 1;
}

void CRecoilPlotUI::SetPaths(std::vector<std::vector<features::recoil::PathPoint>> paths, size_t highlighted,
                             int selectedStep) {
    paths_ = std::move(paths);
    highlighted_ = highlighted;
    // A selection beyond the new step count becomes -1, e.g. step 5 of a 3-step path.
    selectedStep_ = selectedStep < StepCount() ? selectedStep : -1;
    // The origin is always in view, so a pattern that only pulls down still
    // shows where it starts.
    minX_ = maxX_ = minY_ = maxY_ = 0;
    for (const auto& path : paths_) {
        for (const auto& p : path) {
            minX_ = std::min(minX_, p.x);
            maxX_ = std::max(maxX_, p.x);
            minY_ = std::min(minY_, p.y);
            maxY_ = std::max(maxY_, p.y);
        }
    }
    update();
}

QPointF CRecoilPlotUI::Place(const features::recoil::PathPoint& point) const {
    // One scale for both axes, so the drawn path has the shape the cursor takes.
    const double spanX = std::max(1, maxX_ - minX_);
    const double spanY = std::max(1, maxY_ - minY_);
    // The tighter axis decides: a 200x120 widget with a 10 by 10 span gives min((200-28)/10,
    // (120-28)/10) = 9.2 pixels per unit.
    const double scale = std::min((width() - 2 * kMargin) / spanX, (height() - 2 * kMargin) / spanY);
    // Centres the scaled box, splitting spare room on the looser axis evenly.
    const double left = (width() - spanX * scale) / 2;
    const double top = (height() - spanY * scale) / 2;
    // Y grows downward as on screen, so a larger y is drawn lower.
    return {left + (point.x - minX_) * scale, top + (point.y - minY_) * scale};
}

void CRecoilPlotUI::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), kBackground);
    // A value-initialised point is the origin, which SetPaths keeps inside the box, so the axes
    // cross within the plot.
    const QPointF origin = Place({});
    painter.setPen(QPen(kAxes, 1));
    painter.drawLine(QPointF(0, origin.y()), QPointF(width(), origin.y()));
    painter.drawLine(QPointF(origin.x(), 0), QPointF(origin.x(), height()));

    auto drawPath = [&](const std::vector<features::recoil::PathPoint>& path, const QColor& colour, double pen) {
        painter.setPen(QPen(colour, pen, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // Segments join consecutive points; dots start at point 1, leaving the start undotted.
        for (size_t i = 1; i < path.size(); ++i) painter.drawLine(Place(path[i - 1]), Place(path[i]));
        painter.setBrush(colour);
        for (size_t i = 1; i < path.size(); ++i) painter.drawEllipse(Place(path[i]), pen, pen);
    };
    // Dimmed paths first so the highlighted one is painted over them.
    for (size_t i = 0; i < paths_.size(); ++i)
        if (i != highlighted_) drawPath(paths_[i], kOther, 1.5);
    if (highlighted_ < paths_.size()) {
        const auto& path = paths_[highlighted_];
        drawPath(path, kPath, 2.5);
        // The ring marks point selectedStep + 1, with bounds checked against this path.
        if (selectedStep_ >= 0 && static_cast<size_t>(selectedStep_ + 1) < path.size()) {
            painter.setPen(QPen(kSelected, 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(Place(path[static_cast<size_t>(selectedStep_ + 1)]), 6, 6);
        }
    }
    if (hasFocus()) {
        painter.setPen(QPen(kPath, 1, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void CRecoilPlotUI::keyPressEvent(QKeyEvent* event) {
    const int count = StepCount();
    // With no steps, keys go to QWidget so they can still move focus or reach the parent.
    if (count == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    // With nothing selected, Left and Up start from step 0.
    const int at = std::max(0, selectedStep_);
    switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_Up: Choose(std::max(0, at - 1)); break;
        case Qt::Key_Right:
        // From -1, Right and Down pick step 0; at the last step they pick the same step and Choose
        // does nothing.
        case Qt::Key_Down: Choose(std::min(count - 1, selectedStep_ + 1)); break;
        case Qt::Key_Home: Choose(0); break;
        case Qt::Key_End: Choose(count - 1); break;
        default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
}

void CRecoilPlotUI::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    // Focus is taken even without a highlighted path, so keys work afterwards.
    if (highlighted_ >= paths_.size()) return;
    const auto& path = paths_[highlighted_];
    int nearest = -1;
    double best = 0;
    // Nearest point by straight-line widget distance, starting at point 1 so the start is never
    // chosen; i - 1 converts the point to its step.
    for (size_t i = 1; i < path.size(); ++i) {
        const QPointF d = Place(path[i]) - event->position();
        const double distance = std::hypot(d.x(), d.y());
        if (nearest < 0 || distance < best) {
            nearest = static_cast<int>(i) - 1;
            best = distance;
        }
    }
    if (nearest >= 0) Choose(nearest);
}

void CRecoilPlotUI::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // After the show has finished: the page's route may show and hide controls.
    QTimer::singleShot(0, this, [self = QPointer<CRecoilPlotUI>(this)] {
        if (self && self->isVisible()) EmitNotify(self, notify::kItemSelect, -1);
    });
}

void CRecoilPlotUI::Choose(int step) {
    // Choosing the current step sends nothing, so holding an arrow at an end does not repeat the
    // notification.
    if (step == selectedStep_) return;
    selectedStep_ = step;
    update();
    EmitNotify(this, notify::kItemSelect, step);
}

}  // namespace pinecrest::ui
