#pragma once
// One scale value (dots per inch, 96 = 100 %) sizes every window: layouts are
// drawn at 96 and scaled as a whole.
#include <QSize>
#include <QString>

class QWidget;

namespace pinecrest::ui {

inline constexpr int kBaseDpi = 96;

bool IsSupportedScale(int dpi);
// `dpi` when supported, otherwise 96 (and `errorTrace` goes to the log).
int SupportedScaleOr96(int dpi, const char* errorTrace);

inline int Scaled(int value, int dpi) { return (value * dpi + kBaseDpi / 2) / kBaseDpi; }
QSize Scaled(QSize size, int dpi);

// Sizes, margins, spacings and icon sizes of the tree, as the layout gave them
// at 96, multiplied by dpi / 96. Safe to call again with another scale.
void ScaleWidgetTree(QWidget* root, int dpi);

// Every "<n>px" of a style sheet multiplied by dpi / 96.
QString ScaleStyleSheet(const QString& sheet, int dpi);

}  // namespace pinecrest::ui
