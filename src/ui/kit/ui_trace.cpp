/*
 * Writes a UI trace line to the debug log as UTF-8; the conversion is skipped when the "ui"
 * category is off.
 */
#include "ui/kit/ui_trace.h"

#include "core/platform/debug_log.h"

namespace pinecrest::ui {

void UiTrace(const QString& line) {
    if (!DebugEnabled("ui")) return;
    const QByteArray utf8 = line.toUtf8();
    DebugWrite("ui", std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}

}  // namespace pinecrest::ui
