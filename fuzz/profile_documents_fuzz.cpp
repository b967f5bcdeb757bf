// Feeds arbitrary bytes to every reader of the profile module as a profile,
// template, light configuration, profile list and import source.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/profiles/hostile_documents.h"

namespace fs = std::filesystem;

namespace {
fs::path ScratchFolder() {
    // tmpfs keeps the many durable writes per input cheap.
    const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    const fs::path folder = base / ("pinecrest_fuzz_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    return folder;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fs::path scratch = ScratchFolder();
    const fs::path input = scratch / "input.json";
    {
        std::ofstream out(input, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    pinecrest::profiles::testing::ExerciseAllReaders(input, scratch / "work");
    return 0;
}
