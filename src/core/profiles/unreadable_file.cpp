/*
 * Moves a non-empty regular file out of the way by renaming it with a time-stamp suffix, and
 * reports whether the path is now free to write. A missing or empty file counts as free. Anything
 * that is not a regular file, or a failed rename, blocks the write.
 */
#include "core/profiles/unreadable_file.h"

#include <system_error>

#include "core/platform/debug_log.h"
#include "core/profiles/json_file.h"

namespace pinecrest::profiles {

bool SetAsideUnreadableFile(const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (!fs::exists(status)) return true;
    if (!fs::is_regular_file(status)) return false;
    const std::uintmax_t size = fs::file_size(path, ec);
    if (!ec && size == 0) return true;
    fs::path aside = path;
    aside += ".unreadable-" + CJsonFile::MakeTimeStampId();
    fs::rename(path, aside, ec);
    if (ec) {
        if (DebugEnabled("profiles")) DebugWrite("profiles", "cannot set aside unreadable " + path.string() + ": " + ec.message());
        return false;
    }
    if (DebugEnabled("profiles")) DebugWrite("profiles", "unreadable document kept as " + aside.string());
    return true;
}

}  // namespace pinecrest::profiles
