/*
 * Gives each test a new directory under the system temporary path, created on construction and
 * removed recursively on destruction, with removal errors ignored. Copying is deleted, so a single
 * object owns the removal. The static helpers write and read whole files as raw bytes.
 */
#pragma once
// A fresh folder per test, removed afterwards.
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

namespace pinecrest::profiles::testing {

class TempFolder {
public:
    TempFolder() {
        // Two random draws in the name keep tests that run at the same time from sharing a folder.
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() /
                ("pinecrest_profiles_" + std::to_string(rd()) + "_" + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    // Truncates any existing file, but does not create missing parent folders.
    static void WriteText(const std::filesystem::path& file, const std::string& text) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << text;
    }
    static std::string ReadText(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

private:
    std::filesystem::path path_;
};

}  // namespace pinecrest::profiles::testing
