#include "core/profiles/lighting_presets.h"

#include <cmath>
#include <limits>

#include <json/value.h>

#include "core/profiles/json_file.h"

namespace pinecrest::profiles {
namespace {

// The documents come from disk and may hold anything; jsoncpp throws when a
// value of the wrong kind is indexed or converted, so reads go through these.
const Json::Value& NullValue() {
    static const Json::Value null;
    return null;
}

const Json::Value& MemberOf(const Json::Value& parent, const char* key) {
    if (!parent.isObject()) return NullValue();
    const Json::Value* found = parent.find(key, key + std::char_traits<char>::length(key));
    return found ? *found : NullValue();
}

const Json::Value& ElementOf(const Json::Value& parent, int32_t index) {
    if (!parent.isArray() || index < 0 || static_cast<Json::ArrayIndex>(index) >= parent.size()) return NullValue();
    return parent[static_cast<Json::ArrayIndex>(index)];
}

int32_t ToInt(const Json::Value& value) {
    switch (value.type()) {
    case Json::intValue:
        return value.isInt() ? value.asInt() : 0;
    case Json::uintValue:
        return value.isInt() ? value.asInt() : 0;
    case Json::realValue: {
        const double d = value.asDouble();
        if (!std::isfinite(d) || d <= double(std::numeric_limits<int32_t>::min()) - 1.0 ||
            d >= double(std::numeric_limits<int32_t>::max()) + 1.0)
            return 0;
        return static_cast<int32_t>(d);
    }
    case Json::booleanValue:
        return value.asBool() ? 1 : 0;
    default:
        return 0;
    }
}

int32_t ToFlag(const Json::Value& value) {
    switch (value.type()) {
    case Json::booleanValue:
        return value.asBool() ? 1 : 0;
    case Json::intValue:
    case Json::uintValue:
    case Json::realValue:
        return value.asDouble() != 0.0 ? 1 : 0;
    default:
        return 0;
    }
}

std::string ToText(const Json::Value& value) { return value.isString() ? value.asString() : std::string(); }

// "LightName" of every element of `entries`, in order. Elements that are not
// objects still take their place (with an empty name) so later positions keep
// their numbers.
std::vector<std::string> NamesOf(const Json::Value& entries, const char* key) {
    std::vector<std::string> names;
    names.reserve(entries.size());
    for (Json::ArrayIndex i = 0; i < entries.size(); ++i) names.push_back(ToText(MemberOf(entries[i], key)));
    return names;
}

}  // namespace

std::string_view MacroListFileName(int32_t family) {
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
    sources.presetFile = PresetFilePath(programFolder);
    sources.lightConfigFile = dataFolder / kLightConfigFileName;
    return sources;
}

void LoadNameLists(LightingNameLists& lists, const NameListSources& sources, const CJsonFile& files) {
    const int32_t family = sources.family;

    // A missing macro list means the device has no macros: the list empties.
    const Json::Value macros = files.ReadJson(sources.macroListFile);
    const Json::Value& macroInfo = MemberOf(macros, "MacroInfo");
    lists.macroNames = macroInfo.isArray() ? NamesOf(macroInfo, "MacroName") : std::vector<std::string>{};

    const Json::Value presets = files.ReadJson(sources.presetFile);
    const Json::Value& modes = ElementOf(MemberOf(presets, "DefaultLightName"), family);
    if (modes.isArray()) {
        lists.modeNames.clear();
        lists.modeVisible.clear();
        lists.modeValues.clear();
        for (Json::ArrayIndex k = 0; k < modes.size(); ++k) {
            const Json::Value& entry = modes[k];
            lists.modeNames.push_back(ToText(MemberOf(entry, "LightName")));
            lists.modeVisible.push_back(ToFlag(MemberOf(entry, "visible")));
            lists.modeValues.push_back(ToInt(MemberOf(entry, "value")));
        }
    }
    const Json::Value& areas = ElementOf(MemberOf(presets, "AreaLightName"), family);
    if (areas.isArray()) lists.areaNames = NamesOf(areas, "LightName");

    const Json::Value config = files.ReadJson(sources.lightConfigFile);
    const Json::Value& effects = ElementOf(MemberOf(config, "LightInfo"), family);
    if (effects.isArray()) lists.userEffectNames = NamesOf(effects, "LightName");
}

std::optional<uint8_t> DeviceModeOfPage(const std::vector<int32_t>& modeValues, int32_t pageMode) {
    if (pageMode < 0 || static_cast<size_t>(pageMode) >= modeValues.size()) return std::nullopt;
    const int32_t value = modeValues[static_cast<size_t>(pageMode)];
    // A value outside a byte would reach the device truncated, as some other mode.
    if (value < 0 || value > 0xFF) return std::nullopt;
    return static_cast<uint8_t>(value);
}

int32_t PageModeOfDevice(const std::vector<int32_t>& modeValues, int32_t deviceByte) {
    for (size_t k = 0; k < modeValues.size(); ++k)
        if (modeValues[k] == deviceByte) return static_cast<int32_t>(k);
    return deviceByte;
}

std::string MouseModeName(const LightingNameLists& lists, int32_t mode) {
    if (mode < 0) return {};
    const auto pick = [](const std::vector<std::string>& names, int32_t i) {
        return static_cast<size_t>(i) < names.size() ? names[static_cast<size_t>(i)] : std::string();
    };
    return mode < kMouseBuiltInModes ? pick(lists.modeNames, mode) : pick(lists.userEffectNames, mode - kMouseBuiltInModes);
}

}  // namespace pinecrest::profiles
