#pragma once
// Whether the desktop application runs for this user. While it does, it holds
// the real devices: a write from the shell would race its own, so the write
// verbs refuse and say so. (The simulated devices are the tool's own.)
#include <optional>
#include <string>

namespace pinecrest::cli {

// The lock file the application's single-instance guard holds: the temporary
// folder's "<instance name>.lock", the name from PINECREST_INSTANCE_NAME or
// the product name and the user id, with the same character rules.
std::string ApplicationLockPath();

// The process id of the running application, when its lock is held by a
// live process.
std::optional<long> RunningApplicationPid(const std::string& lockPath = ApplicationLockPath());

}  // namespace pinecrest::cli
