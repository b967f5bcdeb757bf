#pragma once
// "AudioRecord": a history of 500 levels drawn as one-pixel bars two pixels
// apart (8192 fills the height). Samples not given yet read 0.
#include <array>
#include <cstdint>

#include <QLabel>

#include "ui/controls/control_geometry.h"

namespace pinecrest::ui {

class CAudioRecordUI : public QLabel {
    Q_OBJECT
public:
    explicit CAudioRecordUI(QWidget* parent = nullptr);
    static QString ClassName() { return QStringLiteral("AudioRecord"); }

    // Ignored out of range.
    void SetSample(int index, int32_t value);
    int32_t Sample(int index) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::array<int32_t, kLevelSamples> samples_{};
};

}  // namespace pinecrest::ui
