#pragma once
// Before a document that could not be read is replaced, the old file is kept
// beside it under a new name, so a hand-edited or damaged file is never lost
// by the fallback that rebuilds it.
#include <filesystem>

namespace pinecrest::profiles {

// If `path` holds a non-empty file, renames it to "<name>.unreadable-<id>" in
// the same folder. Returns true when `path` may now be written (nothing was
// there, or it was moved aside); false when the old file is still in the way.
bool SetAsideUnreadableFile(const std::filesystem::path& path);

}  // namespace pinecrest::profiles
