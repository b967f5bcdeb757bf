#pragma once
// Where a device keeps its files: the user data folder (per family, named by
// the family's kind word) and the installed default data beside the program.
#include <filesystem>
#include <string_view>

#include "core/platform/install_layout.h"
#include "core/platform/product.h"

namespace pinecrest::devices {

inline constexpr std::string_view kProductFolderName = pinecrest::kProductName;
inline constexpr std::string_view kDefaultDataFolderName = "DefaultData";

// $XDG_DATA_HOME, or ~/.local/share when it is unset or not absolute.
std::filesystem::path XdgDataHome();
using platform::ProgramFolder;

// The roots a device works from. Tests point both at scratch folders.
struct DataRoots {
    std::filesystem::path userDataRoot;     // the product's folder in the user data directory
    std::filesystem::path defaultDataRoot;  // the installed "DefaultData" folder

    static DataRoots ForCurrentUser();  // XdgDataHome()/product, the program data folder/DefaultData
};

// userDataRoot / kindWord, created (with its parents) when missing. An empty
// path when the kind word is empty or not a plain folder name, or when the
// folder cannot be created.
std::filesystem::path EnsureDeviceDataFolder(const std::filesystem::path& userDataRoot, std::string_view kindWord);

}  // namespace pinecrest::devices
