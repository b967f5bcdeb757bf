#pragma once
// Builds the documents installed in DefaultData. The files there are generated
// from these (written with CJsonFile, so they are byte for byte what the program
// itself would write) and committed; the installed-data test compares the two
// and regenerates the files when PINECREST_WRITE_DEFAULT_DATA names a folder.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <json/value.h>

#include "core/keycodes/mouse_layout_key_table.h"

namespace pinecrest::profiles::defaults {

struct ModePreset {
    const char* name;
    bool visible;
    int32_t value;
};

// Page mode order; position k is page mode k.
const std::vector<ModePreset>& KeyboardModes();  // 0-45
const std::vector<ModePreset>& MouseModes();     // 0-11
const std::vector<ModePreset>& MousePadModes();  // 0-8
const std::vector<ModePreset>& HeadsetModes();   // 0-8

using MouseKeyCode = keycodes::LayoutKeyCode;
// Factory code of each of the mouse's 11 on-screen key positions.
const std::array<MouseKeyCode, keycodes::kMousePositions>& MouseLayoutKeyTable();

// Gains of bands 0-9 of the built-in equaliser presets 1-12 (row 0 is preset 1).
const std::array<std::array<int32_t, 10>, 12>& BuiltInEqPresets();

inline constexpr int32_t kDefaultLanguageId = 520;

Json::Value KeyboardTemplate();
Json::Value MouseTemplate();
Json::Value MousePadTemplate();
Json::Value HeadsetTemplate();
Json::Value LightPresets();
Json::Value LanguageList();
Json::Value DefaultAudioStyles();

struct InstalledFile {
    std::string name;  // file name inside DefaultData
    Json::Value document;
};
std::vector<InstalledFile> InstalledFiles();

}  // namespace pinecrest::profiles::defaults
