#pragma once
// "RecoilPlot": the path a recoil pattern pulls the cursor along, drawn to
// fit, with the selected step marked. Other patterns can be shown dimmed
// behind it for comparison. The arrow keys, Home/End and a click choose a
// step; the choice goes out as "itemselect" with the step's index. Each time
// the plot is shown it sends "itemselect" with -1, so the page fills itself
// when its tab comes up.
#include <vector>

#include <QPointF>
#include <QWidget>

#include "core/features/recoil/recoil_steps.h"

namespace pinecrest::ui {

class CRecoilPlotUI : public QWidget {
    Q_OBJECT
public:
    explicit CRecoilPlotUI(QWidget* parent = nullptr);
    static QString ClassName() { return QStringLiteral("RecoilPlot"); }

    // `paths[highlighted]` is drawn in front; `selectedStep` is an index into
    // its steps (its point is path point selectedStep + 1), -1 for none.
    void SetPaths(std::vector<std::vector<features::recoil::PathPoint>> paths, size_t highlighted, int selectedStep);
    int SelectedStep() const { return selectedStep_; }
    int StepCount() const;

    QSize sizeHint() const override { return {260, 200}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Choose(int step);
    // Widget position of a path point with the current size.
    QPointF Place(const features::recoil::PathPoint& point) const;

    std::vector<std::vector<features::recoil::PathPoint>> paths_;
    size_t highlighted_ = 0;
    int selectedStep_ = -1;
    int minX_ = 0, maxX_ = 0, minY_ = 0, maxY_ = 0;
};

}  // namespace pinecrest::ui
