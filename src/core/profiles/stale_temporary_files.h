#pragma once
// Every file is written to "<file>.tmp<pid>_<n>" beside it and then renamed
// over it. A save cut short (the process killed, the machine off) leaves that
// temporary file behind; nothing else ever removes it. At start-up the
// program sweeps its own leftovers: only names of exactly that form, only in
// its own data folders, and only when the process that wrote them is gone
// (another copy may be saving right now).
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string_view>

namespace pinecrest::profiles {

// True for "<file>.tmp<pid>_<n>" with a non-empty <file> and decimal <pid>
// and <n>; `pid` receives the writer's process id.
bool IsOurTemporaryFileName(std::string_view name, long* pid = nullptr);

// Whether a process with this id still runs.
bool ProcessIsRunning(long pid);

// Removes the stale temporary files in `root` and in its direct subfolders
// (the per-device folders); symbolic links are not followed. `running` tells
// whether a writer still runs (tests give their own). Returns how many were
// removed.
std::size_t SweepStaleTemporaryFiles(const std::filesystem::path& root,
                                     const std::function<bool(long pid)>& running = ProcessIsRunning);

}  // namespace pinecrest::profiles
