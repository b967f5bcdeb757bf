#pragma once
// Small helpers the verbs share for reading their arguments.
#include <charconv>
#include <optional>
#include <string>
#include <string_view>

namespace pinecrest::cli {

// A whole decimal number within [low, high], else nothing.
inline std::optional<int> ParseNumber(std::string_view text, int low, int high) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high) return std::nullopt;
    return value;
}

}  // namespace pinecrest::cli
