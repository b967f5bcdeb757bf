/*
 * Paints a QProgressBar as a ring whose sweep comes from CircleSweepDegrees on the value's
 * distance above the minimum; the default colours hold until SetBkColor or SetForeColor.
 */
#include "ui/controls/circle_progress.h"

#include <QPainter>

#include "ui/controls/control_geometry.h"

namespace pinecrest::ui {

CCircleProgressUI::CCircleProgressUI(QWidget* parent) : QProgressBar(parent) { setTextVisible(false); }

int CCircleProgressUI::SweepDegrees() const { return CircleSweepDegrees(value() - minimum(), minimum(), maximum()); }

void CCircleProgressUI::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QRect area = rect();
    p.setBrush(background_);
    p.drawPie(area, 0, 360 * 16);
    // Qt counts angles counter-clockwise; the ring runs clockwise from the bottom.
    p.setBrush(foreground_);
    // drawPie takes sixteenths of a degree: starting at -90 puts the pie at six o'clock and the
    // negative span runs it clockwise, so a value of 25 in 0..100 sweeps 90 degrees, up to nine
    // o'clock.
    p.drawPie(area, -kCircleStartDegrees * 16, -SweepDegrees() * 16);
    p.setBrush(Qt::white);
    // The white disc inset by 10 pixels on each side leaves a ring 10 pixels thick.
    p.drawEllipse(area.adjusted(10, 10, -10, -10));
}

}  // namespace pinecrest::ui
