#pragma once
// A fresh folder per test under the system's temporary folder, removed again
// when the test ends.
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

namespace pinecrest::macros::testing {

class TestFolder {
public:
    TestFolder() {
        static std::atomic<int> counter{0};
        root_ = std::filesystem::temp_directory_path() /
                ("pinecrest_macros_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::remove_all(root_);
        device_ = root_ / "device";
        std::filesystem::create_directories(device_);
    }
    ~TestFolder() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    const std::filesystem::path& Root() const { return root_; }
    // The device's data folder, one level below the root, so a test can see
    // whether anything escaped it.
    const std::filesystem::path& Device() const { return device_; }

    static void Write(const std::filesystem::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string Read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    std::filesystem::path root_;
    std::filesystem::path device_;
};

}  // namespace pinecrest::macros::testing
