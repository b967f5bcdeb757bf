#pragma once
// The product name as the UI uses it (a NUL-terminated literal for Qt).
#include "core/platform/product.h"

namespace pinecrest::ui {

inline constexpr char kProductName[] = "NORDA Pinecrest 104";
static_assert(std::string_view(kProductName) == pinecrest::kProductName);

}  // namespace pinecrest::ui
