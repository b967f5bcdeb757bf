/*
 * Accepts a macro Guid only as a short ASCII name of letters, digits, '_' or '-', and builds its
 * file path only then.
 */
#include "core/macros/macro_guid.h"

#include <string>

namespace pinecrest::macros {

bool IsSafeMacroGuid(std::string_view guid) {
    if (guid.empty() || guid.size() > kMaxGuidLength) return false;
    for (const char c : guid) {
        // No '.', '/' or '\' passes, so no Guid can form ".." or a path separator.
        const bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

std::optional<std::filesystem::path> MacroFilePath(const std::filesystem::path& folder, std::string_view guid) {
    if (!IsSafeMacroGuid(guid)) return std::nullopt;
    return folder / (std::string(guid) + ".mac");
}

}  // namespace pinecrest::macros
