#pragma once
// Macro Guids come from documents (the macro list, imported files) and name
// files in the device's data folder, so they are checked before they become a
// path: only letters, digits, '_' and '-' (the time-stamp form
// "2024_01_31_12_00_00_000" and nothing that could climb out of the folder).
#include <filesystem>
#include <optional>
#include <string_view>

namespace pinecrest::macros {

inline constexpr size_t kMaxGuidLength = 64;

bool IsSafeMacroGuid(std::string_view guid);

// folder / (guid + ".mac"), or nothing when the Guid is not safe.
std::optional<std::filesystem::path> MacroFilePath(const std::filesystem::path& folder, std::string_view guid);

}  // namespace pinecrest::macros
