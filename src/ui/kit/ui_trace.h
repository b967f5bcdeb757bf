#pragma once
// Debug traces of the UI (category "ui"), off unless PINECREST_DEBUG asks.
#include <QString>

namespace pinecrest::ui {

void UiTrace(const QString& line);

}  // namespace pinecrest::ui
