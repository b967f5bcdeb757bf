#include "cli/running_application.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <signal.h>
#include <unistd.h>

#include "core/platform/product.h"

namespace pinecrest::cli {

namespace {

// Letters, digits, '-' and '_' stay; everything else becomes '_' (ASCII
// only: the product name and the ids it is used with are ASCII).
std::string SafeName(std::string name) {
    for (char& c : name) {
        const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '_';
        if (!keep) c = '_';
    }
    return name;
}

}  // namespace

std::string ApplicationLockPath() {
    std::string name;
    if (const char* overridden = std::getenv("PINECREST_INSTANCE_NAME"); overridden && *overridden) {
        name = overridden;
    } else {
        name = std::string(kProductName) + "-" + std::to_string(::getuid());
    }
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = tmp && *tmp ? tmp : "/tmp";
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder + "/" + SafeName(name) + ".lock";
}

std::optional<long> RunningApplicationPid(const std::string& lockPath) {
    std::ifstream lock(lockPath);
    long pid = 0;
    // The lock's first line is the holder's process id.
    if (!(lock >> pid) || pid <= 0) return std::nullopt;
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) return std::nullopt;
    return pid;
}

}  // namespace pinecrest::cli
