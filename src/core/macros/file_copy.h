#pragma once
// Byte-for-byte copies that never leave a half-written target: the data goes
// to a temporary file in the target's folder, which then replaces the target.
#include <filesystem>

namespace pinecrest::macros {

// Macro files are small; a source bigger than this is not one.
inline constexpr std::uintmax_t kMaxCopiedFileSize = 16u * 1024u * 1024u;

// False when the source is missing, not a regular file, too big, or the target
// could not be written (the old target, if any, is then left as it was).
bool CopyFileAtomically(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace pinecrest::macros
