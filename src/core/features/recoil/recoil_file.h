#pragma once
// Reading and writing one recoil pattern file ({"Events": [...]}, the macro
// event form). Files come from the data folder and from wherever the user
// imports them, so reading checks everything and says what was wrong.
#include <filesystem>
#include <string>
#include <vector>

#include "core/features/recoil/recoil_steps.h"

namespace pinecrest::features::recoil {

// A pattern file is a few kilobytes; anything much larger is not one.
inline constexpr std::uintmax_t kMaxFileBytes = 1u << 20;

// Language ids of what can be wrong with a file.
namespace file_message {
inline constexpr const char* kUnreadable = "recoil_file_unreadable";  // missing, unreadable, too large
inline constexpr const char* kNotPattern = "recoil_file_invalid";     // not JSON, cut short, wrong members
inline constexpr const char* kTooManySteps = "recoil_file_too_many";  // more events than the mouse can hold
inline constexpr const char* kNotMoves = "recoil_file_not_moves";     // events other than cursor moves
inline constexpr const char* kWriteFailed = "recoil_file_write_failed";
}  // namespace file_message

struct PatternRead {
    bool ok = false;
    std::vector<RecoilStep> steps;
    std::string messageId;  // set when !ok
};

PatternRead ReadPatternFile(const std::filesystem::path& path);
// Written whole through a temporary file, so a failed write leaves the old file.
bool WritePatternFile(const std::filesystem::path& path, std::span<const RecoilStep> steps);

}  // namespace pinecrest::features::recoil
