#pragma once
// Where the program's own data (skin, fonts, "DefaultData") lives. A build
// tree keeps it beside the executables; an installed tree keeps the
// executables in <prefix>/bin and the data in <prefix>/share/<package>. The
// program looks for both, so the same binary runs from either.
#include <filesystem>
#include <string_view>

namespace pinecrest::platform {

// The name of the installed package, its data folder and its desktop files.
inline constexpr std::string_view kPackageName = "pinecrest";
// The desktop entry and AppStream id (reverse domain, as the desktop expects).
inline constexpr std::string_view kDesktopId = "com.norda.Pinecrest104";

// The folder holding the running executable ("." when it cannot be found).
std::filesystem::path ProgramFolder();

// The data folder for a program in `programFolder`: the folder itself when it
// holds the data (a build tree), else ../share/<package> when that exists (an
// installed tree), else the folder itself (so error messages name a place).
std::filesystem::path DataFolderFor(const std::filesystem::path& programFolder);

// DataFolderFor(ProgramFolder()).
std::filesystem::path ProgramDataFolder();

}  // namespace pinecrest::platform
