#include "core/audio/shared_library.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace pinecrest::audio {

namespace {

#if defined(_WIN32)

class WindowsLibrary final : public ISharedLibrary {
public:
    explicit WindowsLibrary(HMODULE module) : module_(module) {}
    // The library stays loaded for the life of the process: entry points
    // handed out earlier must never dangle.
    ~WindowsLibrary() override = default;
    void* Symbol(const char* name) override {
        return reinterpret_cast<void*>(GetProcAddress(module_, name));
    }

private:
    HMODULE module_;
};

class WindowsLoader final : public ISharedLibraryLoader {
public:
    std::unique_ptr<ISharedLibrary> Load(const std::filesystem::path& path, std::string& error) override {
        HMODULE module = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
        if (!module) {
            error = "LoadLibraryExW failed with error " + std::to_string(GetLastError());
            return nullptr;
        }
        return std::make_unique<WindowsLibrary>(module);
    }
};

#else

class PosixLibrary final : public ISharedLibrary {
public:
    explicit PosixLibrary(void* handle) : handle_(handle) {}
    // Never dlclose'd: entry points handed out earlier must never dangle, and
    // the library is meant to live as long as the process.
    ~PosixLibrary() override = default;
    void* Symbol(const char* name) override { return dlsym(handle_, name); }

private:
    void* handle_;
};

class PosixLoader final : public ISharedLibraryLoader {
public:
    std::unique_ptr<ISharedLibrary> Load(const std::filesystem::path& path, std::string& error) override {
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* why = dlerror();
            error = why ? why : "dlopen failed";
            return nullptr;
        }
        return std::make_unique<PosixLibrary>(handle);
    }
};

#endif

}  // namespace

ISharedLibraryLoader& SystemLibraryLoader() {
#if defined(_WIN32)
    static WindowsLoader loader;
#else
    static PosixLoader loader;
#endif
    return loader;
}

}  // namespace pinecrest::audio
