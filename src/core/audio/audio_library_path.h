#pragma once
// Where the audio library lies: the "SDK" folder beside the executable, then a
// folder for the processor architecture (and, on Windows, one for the system
// generation), then the library file.
//
//   Linux:   SDK/<arch>/libosConfLib.so     (arch: x86_64, x86, aarch64, arm)
//   Windows: SDK/x86/vista/osConfLib.dll or SDK/x86/xp/osConfLib.dll
#include <filesystem>
#include <string_view>

namespace pinecrest::audio {

inline constexpr std::string_view kSdkFolderName = "SDK";

// Architecture folder of this build.
std::string_view AudioLibraryArch();
// Path of the library relative to the executable's folder.
std::filesystem::path AudioLibraryRelativePath();
// Folder holding the running executable ("." when it cannot be found).
std::filesystem::path ExecutableFolder();

}  // namespace pinecrest::audio
