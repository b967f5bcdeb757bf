/*
 * Works out where the headset's audio configuration library sits relative to the executable, and
 * finds the executable's own folder to join that path to. The architecture folder is fixed at
 * compile time from predefined macros. On Windows a run-time version check then picks a "vista" or
 * "xp" subfolder; other systems have no such level. When the executable's location cannot be read,
 * both platforms fall back to ".".
 */
#include "core/audio/audio_library_path.h"

#include <system_error>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace pinecrest::audio {

std::string_view AudioLibraryArch() {
#if defined(_WIN32)
    // Every Windows build, 32-bit or 64-bit, takes the x86 folder.
    return "x86";
#elif defined(__x86_64__)
    return "x86_64";
#elif defined(__i386__)
    return "x86";
#elif defined(__aarch64__)
    return "aarch64";
#elif defined(__arm__)
    return "arm";
#else
    return "unknown";
#endif
}

#if defined(_WIN32)

namespace {
// Systems after version 5.2 take the "vista" build of the library.
bool IsVistaOrLater() {
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof info;
#pragma warning(suppress : 4996)
    // A failed version query picks the newer build.
    if (!GetVersionExW(&info)) return true;
    // Version 5.2 stays on "xp"; 6.0 or 5.3 gives "vista".
    return info.dwMajorVersion > 5 || (info.dwMajorVersion == 5 && info.dwMinorVersion > 2);
}
}  // namespace

std::filesystem::path AudioLibraryRelativePath() {
    return std::filesystem::path(kSdkFolderName) / AudioLibraryArch() / (IsVistaOrLater() ? "vista" : "xp") /
           "osConfLib.dll";
}

std::filesystem::path ExecutableFolder() {
    wchar_t buffer[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, buffer, MAX_PATH);
    // A return equal to MAX_PATH means the name was cut short, so it is treated like a failure.
    if (n == 0 || n == MAX_PATH) return ".";
    return std::filesystem::path(buffer).parent_path();
}

#else

std::filesystem::path AudioLibraryRelativePath() {
    return std::filesystem::path(kSdkFolderName) / AudioLibraryArch() / "libosConfLib.so";
}

std::filesystem::path ExecutableFolder() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return ".";
    return exe.parent_path();
}

#endif

}  // namespace pinecrest::audio
