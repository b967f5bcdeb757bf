#pragma once
// Loading a library at run time and looking up its entry points, behind a small
// interface: dlopen/dlsym on POSIX systems, LoadLibraryExW/GetProcAddress on
// Windows. Tests give the audio binding their own loader.
#include <filesystem>
#include <memory>
#include <string>

namespace pinecrest::audio {

// What stands behind the audio library's entry points.
enum class AudioBackendKind {
    None,           // nothing loaded
    VendorLibrary,  // equaliser, microphone, monitoring and voice changer
    SoundCard,      // the headset's sound card: microphone, monitoring and playback level only
};

class ISharedLibrary {
public:
    virtual ~ISharedLibrary() = default;
    // Address of the exported symbol, or null.
    virtual void* Symbol(const char* name) = 0;
    virtual AudioBackendKind Kind() const { return AudioBackendKind::VendorLibrary; }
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
