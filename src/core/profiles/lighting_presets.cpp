/*
 * Builds the lighting name lists a device shows from three JSON files, and converts between page
 * mode numbers and device mode bytes. NameListSourcesFor derives the three paths from the family
 * and the two folders. LoadNameLists reads each file through CJsonFile and, in the preset and
 * light config files, picks the array element whose index is the family number. DeviceModeOfPage
 * and PageModeOfDevice translate through the modeValues list that LoadNameLists filled, and
 * MouseModeName picks a name from modeNames or userEffectNames.
 */
#include "core/profiles/lighting_presets.h"

#include <json/value.h>

#include "core/profiles/json_file.h"
#include "core/profiles/json_value_access.h"

namespace pinecrest::profiles {
namespace {

using json::Peek;
using json::ToInt;
using json::ToString;

// Any value json::ToBool treats as true becomes 1; everything else becomes 0.
int32_t ToFlag(const Json::Value& value) { return json::ToBool(value) ? 1 : 0; }

// Element `family` of the array `parent`; null for a negative family.
const Json::Value& FamilyEntry(const Json::Value& parent, int32_t family) {
    // A function-local static keeps the returned reference valid after the function returns.
    static const Json::Value null;
    return family < 0 ? null : Peek(parent, static_cast<Json::ArrayIndex>(family));
}

// "LightName" of every element of `entries`, in order. Elements that are not
// objects still take their place (with an empty name) so later positions keep
// their numbers.
std::vector<std::string> NamesOf(const Json::Value& entries, const char* key) {
    std::vector<std::string> names;
    names.reserve(entries.size());
    for (Json::ArrayIndex i = 0; i < entries.size(); ++i) names.push_back(ToString(Peek(entries[i], key)));
    return names;
}

}  // namespace

std::string_view MacroListFileName(int32_t family) {
    // Only families 0 and 1 use "macro.config"; any other number, negative or unknown ones
    // included, gets "telmo_macro.config".
    return family == kPresetFamilyKeyboard || family == kPresetFamilyMouse ? "macro.config" : "telmo_macro.config";
}

std::filesystem::path PresetFilePath(const std::filesystem::path& programFolder) {
    return programFolder / kDefaultDataFolder / kPresetFileName;
}

NameListSources NameListSourcesFor(int32_t family, const std::filesystem::path& programFolder,
                                   const std::filesystem::path& dataFolder) {
    NameListSources sources;
    sources.family = family;
    sources.macroListFile = dataFolder / MacroListFileName(family);
    // The preset file comes from the program folder rather than the data folder, so every device
    // of a family reads the same presets.
    sources.presetFile = PresetFilePath(programFolder);
    sources.lightConfigFile = dataFolder / kLightConfigFileName;
    return sources;
}

void LoadNameLists(LightingNameLists& lists, const NameListSources& sources, const CJsonFile& files) {
    const int32_t family = sources.family;

    // A missing macro list means the device has no macros: the list empties.
    const Json::Value macros = files.ReadJson(sources.macroListFile);
    const Json::Value& macroInfo = Peek(macros, "MacroInfo");
    // A missing file, or one whose "MacroInfo" is not an array, leaves an empty list.
    lists.macroNames = macroInfo.isArray() ? NamesOf(macroInfo, "MacroName") : std::vector<std::string>{};

    const Json::Value presets = files.ReadJson(sources.presetFile);
    const Json::Value& modes = FamilyEntry(Peek(presets, "DefaultLightName"), family);
    // The three lists are cleared and refilled together, so they keep the same length and stay
    // parallel.
    if (modes.isArray()) {
        lists.modeNames.clear();
        lists.modeVisible.clear();
        lists.modeValues.clear();
        // Element k of each list comes from entry k; a non-object entry still adds one element to
        // each list, holding whatever ToString, ToFlag and ToInt give for a missing member.
        for (Json::ArrayIndex k = 0; k < modes.size(); ++k) {
            const Json::Value& entry = modes[k];
            lists.modeNames.push_back(ToString(Peek(entry, "LightName")));
            lists.modeVisible.push_back(ToFlag(Peek(entry, "visible")));
            lists.modeValues.push_back(ToInt(Peek(entry, "value")));
        }
    }
    const Json::Value& areas = FamilyEntry(Peek(presets, "AreaLightName"), family);
    if (areas.isArray()) lists.areaNames = NamesOf(areas, "LightName");

    const Json::Value config = files.ReadJson(sources.lightConfigFile);
    // Here "LightInfo" is the light config document's array of families, not a profile's section
    // of that name.
    const Json::Value& effects = FamilyEntry(Peek(config, "LightInfo"), family);
    if (effects.isArray()) lists.userEffectNames = NamesOf(effects, "LightName");
}

std::optional<uint8_t> DeviceModeOfPage(const std::vector<int32_t>& modeValues, int32_t pageMode) {
    // Rejects page modes past the end of the list, and negative ones.
    if (pageMode < 0 || static_cast<size_t>(pageMode) >= modeValues.size()) return std::nullopt;
    const int32_t value = modeValues[static_cast<size_t>(pageMode)];
    // A value outside a byte would reach the device truncated, as some other mode.
    if (value < 0 || value > 0xFF) return std::nullopt;
    // For modeValues {0, 3, 7}, page mode 2 gives byte 7.
    return static_cast<uint8_t>(value);
}

int32_t PageModeOfDevice(const std::vector<int32_t>& modeValues, int32_t deviceByte) {
    // The first match wins; with {0, 3, 7}, device byte 3 gives page mode 1.
    for (size_t k = 0; k < modeValues.size(); ++k)
        if (modeValues[k] == deviceByte) return static_cast<int32_t>(k);
    // An unmatched byte comes back unchanged; with {0, 3, 7}, byte 9 gives 9, which need not be a
    // valid list position.
    return deviceByte;
}

std::string MouseModeName(const LightingNameLists& lists, int32_t mode) {
    if (mode < 0) return {};
    const auto pick = [](const std::vector<std::string>& names, int32_t i) {
        // `i` is non-negative here, so the cast cannot wrap; an index past the end gives an empty
        // name.
        return static_cast<size_t>(i) < names.size() ? names[static_cast<size_t>(i)] : std::string();
    };
    // Mode 5 gives modeNames[5], and mode 14 gives userEffectNames[2].
    return mode < kMouseBuiltInModes ? pick(lists.modeNames, mode) : pick(lists.userEffectNames, mode - kMouseBuiltInModes);
}

}  // namespace pinecrest::profiles
