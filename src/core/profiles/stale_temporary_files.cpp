#include "core/profiles/stale_temporary_files.h"

#include <cerrno>
#include <charconv>
#include <system_error>

#if defined(_WIN32)
#include <windows.h>
#else
#include <signal.h>
#include <unistd.h>
#endif

#include "core/platform/debug_log.h"

namespace pinecrest::profiles {
namespace fs = std::filesystem;

namespace {

bool AllDigits(std::string_view s) {
    // The 18-digit cap keeps the text short. A value that still exceeds a long is rejected by
    // from_chars below.
    if (s.empty() || s.size() > 18) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

void SweepFolder(const fs::path& folder, const std::function<bool(long)>& running, std::size_t& removed,
                 bool descend) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // symlink_status describes a link itself, so a link to a folder is neither descended into
        // nor removed.
        const fs::file_status status = it->symlink_status(ec);
        if (ec) continue;
        if (fs::is_directory(status)) {
            // Subfolders are searched with descend false, so the sweep goes exactly one level
            // deep.
            if (descend) SweepFolder(it->path(), running, removed, false);
            continue;
        }
        if (!fs::is_regular_file(status)) continue;
        long pid = 0;
        if (!IsOurTemporaryFileName(it->path().filename().string(), &pid)) continue;
        if (running(pid)) continue;  // its writer may still rename it into place
        std::error_code removeError;
        if (fs::remove(it->path(), removeError)) {
            ++removed;
            if (DebugEnabled("profiles")) DebugWrite("profiles", "removed stale " + it->path().string());
        }
    }
}

}  // namespace

bool IsOurTemporaryFileName(std::string_view name, long* pid) {
    // rfind takes the last ".tmp", so "a.tmp.tmp123_4" yields pid 123. A name starting with ".tmp"
    // has no file part and is refused.
    const std::size_t tmp = name.rfind(".tmp");
    if (tmp == std::string_view::npos || tmp == 0) return false;
    const std::string_view rest = name.substr(tmp + 4);
    const std::size_t underscore = rest.find('_');
    if (underscore == std::string_view::npos) return false;
    const std::string_view pidText = rest.substr(0, underscore);
    const std::string_view counter = rest.substr(underscore + 1);
    if (!AllDigits(pidText) || !AllDigits(counter)) return false;
    long value = 0;
    if (std::from_chars(pidText.data(), pidText.data() + pidText.size(), value).ec != std::errc{}) return false;
    if (value <= 0) return false;
    if (pid) *pid = value;
    return true;
}

bool ProcessIsRunning(long pid) {
    if (pid <= 0) return false;
#if defined(_WIN32)
    HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    // A process that exists but may not be queried fails with access denied, which counts as
    // running.
    if (!process) return ::GetLastError() == ERROR_ACCESS_DENIED;
    DWORD code = 0;
    const bool alive = ::GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    ::CloseHandle(process);
    return alive;
#else
    if (pid == static_cast<long>(::getpid())) return true;
    // Signal 0 checks for the process without touching it; a process of
    // another user answers EPERM and counts as running.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
#endif
}

std::size_t SweepStaleTemporaryFiles(const fs::path& root, const std::function<bool(long)>& running) {
    std::size_t removed = 0;
    if (root.empty()) return 0;
    SweepFolder(root, running, removed, true);
    return removed;
}

}  // namespace pinecrest::profiles
