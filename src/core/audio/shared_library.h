#pragma once
// Loading a library at run time and looking up its entry points, behind a small
// interface: dlopen/dlsym on POSIX systems, LoadLibraryExW/GetProcAddress on
// Windows. Tests give the audio binding their own loader.
#include <filesystem>
#include <memory>
#include <string>

namespace pinecrest::audio {

class ISharedLibrary {
public:
    virtual ~ISharedLibrary() = default;
    // Address of the exported symbol, or null.
    virtual void* Symbol(const char* name) = 0;
};

class ISharedLibraryLoader {
public:
    virtual ~ISharedLibraryLoader() = default;
    // The loaded library, or null (then `error` says why). The library's own
    // dependencies are looked for in its folder first where the system allows.
    virtual std::unique_ptr<ISharedLibrary> Load(const std::filesystem::path& path, std::string& error) = 0;
};

// The operating system's loader.
ISharedLibraryLoader& SystemLibraryLoader();

}  // namespace pinecrest::audio
