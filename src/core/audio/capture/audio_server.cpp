/*
 * Decides whether a PulseAudio-compatible server is reachable by looking for its native socket
 * file without connecting. It checks the per-user runtime folder first, then the two system-wide
 * locations. A non-empty PULSE_SERVER counts as reachable outright.
 */
#include "core/audio/capture/audio_server.h"

#include <cstdlib>
#include <filesystem>

#include <unistd.h>

namespace pinecrest::audio::capture {

bool AudioServerReachable(std::string& reason) {
    // An explicitly named server is taken at its word; connecting tells more.
    if (const char* server = std::getenv("PULSE_SERVER"); server && *server) return true;
    std::error_code ec;
    std::filesystem::path runtime;
    if (const char* dir = std::getenv("XDG_RUNTIME_DIR"); dir && *dir) {
        runtime = dir;
    } else {
        // Without XDG_RUNTIME_DIR, the per-user folder is built from the numeric user id.
        runtime = std::filesystem::path("/run/user") / std::to_string(::getuid());
    }
    if (std::filesystem::exists(runtime / "pulse" / "native", ec)) return true;
    if (std::filesystem::exists("/run/pulse/native", ec) || std::filesystem::exists("/var/run/pulse/native", ec)) {
        return true;
    }
    reason = "no sound server (PulseAudio or PipeWire) is running for this user";
    return false;
}

}  // namespace pinecrest::audio::capture
