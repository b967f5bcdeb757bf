#pragma once
#include <QSize>

namespace pinecrest::ui {

// The main window's scale for a monitor: 144 when the monitor is larger than
// 1500 × 960 in both directions (the window then is 1500 × 960), else 96
// (1000 × 640).
inline int ChooseMainWindowScale(QSize monitor) {
    return monitor.width() > 1500 && monitor.height() > 960 ? 144 : 96;
}

}  // namespace pinecrest::ui
