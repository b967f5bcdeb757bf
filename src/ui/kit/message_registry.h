#pragma once
// Named process-wide messages: the same name always gives the same number,
// taken from a range that the fixed custom messages never use.
#include <QString>

namespace pinecrest::ui {

inline constexpr unsigned kFirstRegisteredMessage = 0xC000'0000u;

unsigned RegisterWindowMessage(const QString& name);

}  // namespace pinecrest::ui
