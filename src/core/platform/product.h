#pragma once
// The product name: every place that shows it or derives a name from it (the
// single-instance name, window title, tray tooltip, settings scope, user data
// folder) takes it from here.
#include <string_view>

namespace pinecrest {

inline constexpr std::string_view kProductName = "NORDA Pinecrest 104";

}  // namespace pinecrest
