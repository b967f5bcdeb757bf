#pragma once
// "CircleProgress": a progress value shown as a ring: a full disc in the
// background colour, a pie of the value in the foreground colour from the
// bottom clockwise, and the centre cut out in white.
#include <QColor>
#include <QProgressBar>

namespace pinecrest::ui {

class CCircleProgressUI : public QProgressBar {
    Q_OBJECT
public:
    explicit CCircleProgressUI(QWidget* parent = nullptr);
    static QString ClassName() { return QStringLiteral("CircleProgress"); }

    void SetBkColor(QColor colour) { background_ = colour; update(); }
    void SetForeColor(QColor colour) { foreground_ = colour; update(); }
    int SweepDegrees() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor background_{0x2a, 0x2f, 0x3a};
    QColor foreground_{0x19, 0xc2, 0xd6};
};

}  // namespace pinecrest::ui
