#pragma once
// Lighting presets: which lighting modes a device family offers, what they are
// called, which of them the lighting page shows and which byte each one is on
// the device. None of this is built in; it comes from "default_light.json" in
// the installed DefaultData folder, beside the names of the device's macros and
// of the user's own lighting effects. Every device object keeps one
// LightingNameLists and refreshes it with LoadNameLists.
//
// The three mode lists are parallel and indexed by the page mode number: the
// position of a mode in the lighting page's list, which is also what a profile
// stores as "LightInfo" ▸ "SelectItem".
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pinecrest::profiles {

class CJsonFile;

// Index of a family in the preset file's arrays (the family number of the
// device family table).
inline constexpr int32_t kPresetFamilyKeyboard = 0;
inline constexpr int32_t kPresetFamilyMouse = 1;
inline constexpr int32_t kPresetFamilyMousePad = 2;
inline constexpr int32_t kPresetFamilyHeadset = 3;

// The mouse shows its first twelve modes by name; mode numbers from 12 on name
// the user's own effects (mode − 12).
inline constexpr int32_t kMouseBuiltInModes = 12;

inline constexpr std::string_view kDefaultDataFolder = "DefaultData";
inline constexpr std::string_view kPresetFileName = "default_light.json";
inline constexpr std::string_view kLightConfigFileName = "telmo_light.config";

struct LightingNameLists {
    std::vector<std::string> macroNames;
    std::vector<std::string> modeNames;
    std::vector<int32_t> modeVisible;  // 0 hidden (keeps its position), 1 shown
    std::vector<int32_t> modeValues;   // the mode's byte in the device's settings block
    std::vector<std::string> areaNames;
    std::vector<std::string> userEffectNames;
};

// Where LoadNameLists reads from. All strings are UTF-8.
struct NameListSources {
    int32_t family = kPresetFamilyKeyboard;
    std::filesystem::path macroListFile;    // the device's macro list
    std::filesystem::path presetFile;       // DefaultData/default_light.json
    std::filesystem::path lightConfigFile;  // the device's telmo_light.config
};

// "macro.config" for keyboards and mice, "telmo_macro.config" for the others.
std::string_view MacroListFileName(int32_t family);
// <program folder>/DefaultData/default_light.json
std::filesystem::path PresetFilePath(const std::filesystem::path& programFolder);
// The sources of a device whose data folder (the user's per-family folder) is
// `dataFolder`.
NameListSources NameListSourcesFor(int32_t family, const std::filesystem::path& programFolder,
                                   const std::filesystem::path& dataFolder);

// (Re)loads the six lists. Each file is read anew. The macro names are always
// replaced (a missing macro list empties them); the mode lists, the area names
// and the user effect names are replaced only when their file has an entry for
// the family, so a missing or broken file keeps what the last good load gave.
void LoadNameLists(LightingNameLists& lists, const NameListSources& sources, const CJsonFile& files);

// Page → device: the byte to write for page mode `pageMode`; nullopt when the
// mode has no device value (beyond the list, or a value that is not a byte).
std::optional<uint8_t> DeviceModeOfPage(const std::vector<int32_t>& modeValues, int32_t pageMode);
// Device → page: the first position whose value equals `deviceByte`; a byte no
// mode has stays as it is.
int32_t PageModeOfDevice(const std::vector<int32_t>& modeValues, int32_t deviceByte);

// The name the mouse shows for its current mode: mode name m below 12, user
// effect name m − 12 from there on; empty when the list has no such entry.
std::string MouseModeName(const LightingNameLists& lists, int32_t mode);

}  // namespace pinecrest::profiles
