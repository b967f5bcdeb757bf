/*
 * Resolves the per-user data root from the XDG base-directory variable, or from HOME, and creates
 * per-family subfolders under it. Any failure is reported as an empty path.
 */
#include "core/devices/common/data_folders.h"

#include <cstdlib>
#include <system_error>
#include <unistd.h>

namespace pinecrest::devices {

namespace fs = std::filesystem;

fs::path XdgDataHome() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        fs::path p(xdg);
        // Relative values are invalid by the base-directory rules and ignored.
        if (p.is_absolute()) return p;
    }
    const char* home = std::getenv("HOME");
    // With HOME unset or empty, the result is the relative path ./.local/share, taken against the
    // working directory.
    return fs::path(home && *home ? home : ".") / ".local" / "share";
}

DataRoots DataRoots::ForCurrentUser() {
    return DataRoots{XdgDataHome() / kProductFolderName, platform::ProgramDataFolder() / kDefaultDataFolderName};
}

fs::path EnsureDeviceDataFolder(const fs::path& userDataRoot, std::string_view kindWord) {
    // Rejecting separators, "." and ".." keeps the folder a direct child of the root.
    if (kindWord.empty() || kindWord == "." || kindWord == ".." ||
        kindWord.find_first_of("/\\") != std::string_view::npos || userDataRoot.empty())
        return {};
    fs::path folder = userDataRoot / kindWord;
    std::error_code ec;
    fs::create_directories(folder, ec);
    // The is_directory check confirms that a directory exists at the path before it is returned.
    if (ec || !fs::is_directory(folder, ec)) return {};
    return folder;
}

}  // namespace pinecrest::devices
