/*
 * Keeps kLevelSamples level values and paints each one as a black vertical line from LevelBarTop
 * down to the bottom, two pixels per sample, stopping where the widget's width runs out; setting a
 * sample repaints.
 */
#include "ui/controls/audio_record.h"

#include <QPainter>

namespace pinecrest::ui {

CAudioRecordUI::CAudioRecordUI(QWidget* parent) : QLabel(parent) {
    for (int i = 0; i < 256; ++i) samples_[static_cast<size_t>(i)] = i;
}

void CAudioRecordUI::SetSample(int index, int32_t value) {
    // Out-of-range indexes change nothing here, and Sample returns 0 for them.
    if (index < 0 || index >= kLevelSamples) return;
    samples_[static_cast<size_t>(index)] = value;
    update();
}

int32_t CAudioRecordUI::Sample(int index) const {
    return index >= 0 && index < kLevelSamples ? samples_[static_cast<size_t>(index)] : 0;
}

void CAudioRecordUI::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, palette().color(QPalette::Window));
    p.setPen(Qt::black);
    for (int i = 0; i < kLevelSamples && 2 * i < r.width(); ++i) {
        const int x = r.left() + 2 * i;
        const int top = LevelBarTop(r.top(), r.height(), samples_[static_cast<size_t>(i)]);
        // For a sample of 0 or less LevelBarTop returns one past r.bottom(), so no line is drawn.
        if (top <= r.bottom()) p.drawLine(x, top, x, r.bottom());
    }
}

}  // namespace pinecrest::ui
