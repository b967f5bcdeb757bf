/*
 * Reads and writes the headset's sections of the in-memory profile document: the settings record,
 * the built-in EQ presets, and the user EQ presets with their names. Built-in presets are picked
 * by EQ type through PresetIndexOf and user presets by their own index. Both kinds go through
 * ReadBands and WriteBands, which share one index check and one layout: an array of presets, each
 * an array of band objects. Reads may add null or zero entries to the document, and writes replace
 * containers of the wrong kind.
 */
#include "core/profiles/headset_profile_data.h"

#include <optional>

#include "core/profiles/json_value_access.h"
#include "core/profiles/profile_record_fields.h"

namespace pinecrest::profiles {

namespace {

// Built-in preset index for an EQ type; none for the user-preset type.
std::optional<std::int32_t> PresetIndexOf(std::int32_t eqType) {
    // Example: type 13 gives none and 7 gives preset 7, while 0, -1 and 20 all fall back to preset
    // 1.
    if (eqType == CHs6533Profiledata::kCustomEqType) return std::nullopt;
    return (eqType >= 1 && eqType <= 12) ? eqType : 1;
}

// Same range that json::Element accepts, 0 to 65535, so a negative index never reaches the
// unsigned cast.
bool UsableIndex(std::int32_t index) { return index >= 0 && static_cast<std::uint32_t>(index) <= json::kMaxIndex; }

}  // namespace

HeadsetSettings CHs6533Profiledata::GetHeadsetSettings() {
    HeadsetSettings h;
    if (Json::Value* s = json::Member(Document(), fields::kHeadsetSettingsSection))
        fields::ReadRecord(*s, h, fields::kHeadsetSettingsFields);
    // Cached even when the section is absent or of another kind and a default-constructed record
    // is returned.
    settings_ = h;
    return h;
}

void CHs6533Profiledata::SetHeadsetSettings(const HeadsetSettings& h) {
    settings_ = h;
    fields::WriteRecord(json::WritableMember(Document(), fields::kHeadsetSettingsSection), h,
                        fields::kHeadsetSettingsFields);
}

std::vector<std::int32_t> CHs6533Profiledata::ReadBands(const char* section, std::int32_t index) {
    std::vector<std::int32_t> bands;
    // A bad index yields an empty vector rather than ten zeros.
    if (!UsableIndex(index)) return bands;
    const auto preset = static_cast<Json::ArrayIndex>(index);
    bands.reserve(kEqBandCount);
    for (Json::ArrayIndex i = 0; i < kEqBandCount; ++i) {
        // Looked up afresh for every band: the first band may have just
        // created the preset.
        Json::Value* presets = json::Member(Document(), section);
        Json::Value* values = presets ? json::Element(*presets, preset) : nullptr;
        if (!values) {  // a section or preset of another kind: nothing to read
            bands.push_back(0);
            continue;
        }
        // A null preset becomes an array whose band 0 holds 0; later bands of the same call are
        // added as null elements and read as 0.
        if (values->isNull()) {
            json::WritableMember(*json::WritableElement(*values, i), fields::kEqBandValueKey) = 0;
            bands.push_back(0);
            continue;
        }
        Json::Value* band = json::Element(*values, i);
        // A band that is not an object, or whose value is missing or not a number, reads as 0.
        bands.push_back(band ? json::IntMember(*band, fields::kEqBandValueKey) : 0);
    }
    return bands;
}

void CHs6533Profiledata::WriteBands(const char* section, const std::vector<std::int32_t>& bands, std::int32_t index) {
    if (!UsableIndex(index)) return;
    Json::Value* values =
        json::WritableElement(json::WritableMember(Document(), section), static_cast<Json::ArrayIndex>(index));
    if (!values) return;
    // Values beyond ten are ignored; a section, preset or band of another kind is first replaced
    // by an empty container, losing its old content.
    for (std::size_t i = 0; i < kEqBandCount && i < bands.size(); ++i) {
        Json::Value* band = json::WritableElement(*values, static_cast<Json::ArrayIndex>(i));
        json::WritableMember(*band, fields::kEqBandValueKey) = bands[i];
    }
}

std::vector<std::int32_t> CHs6533Profiledata::GetEqBands(std::int32_t eqType) {
    const auto preset = PresetIndexOf(eqType);
    return preset ? ReadBands(fields::kEqPresetsSection, *preset) : std::vector<std::int32_t>{};
}

void CHs6533Profiledata::SetEqBands(const std::vector<std::int32_t>& bands, std::int32_t eqType) {
    if (const auto preset = PresetIndexOf(eqType)) WriteBands(fields::kEqPresetsSection, bands, *preset);
}

std::vector<std::int32_t> CHs6533Profiledata::GetCustomEqBands(std::int32_t index) {
    return ReadBands(fields::kCustomEqPresetsSection, index);
}

void CHs6533Profiledata::SetCustomEqBands(const std::vector<std::int32_t>& bands, std::int32_t index) {
    WriteBands(fields::kCustomEqPresetsSection, bands, index);
}

std::vector<std::string> CHs6533Profiledata::GetCustomEqNames() {
    std::vector<std::string> names;
    Json::Value* list = json::Member(Document(), fields::kCustomEqNamesSection);
    if (list && list->isArray()) {
        const Json::ArrayIndex size = std::min<Json::ArrayIndex>(list->size(), json::kMaxIndex + 1);
        for (Json::ArrayIndex i = 0; i < size; ++i) {
            Json::Value* name = json::Member((*list)[i], fields::kCustomEqNameKey);
            // A non-object entry or a non-string name gives "", so each name stays at its list
            // position.
            names.push_back(name ? json::ToString(*name) : std::string());
        }
    }
    return names;
}

void CHs6533Profiledata::SetCustomEqNames(const std::vector<std::string>& names) {
    Json::Value list(Json::arrayValue);
    for (const std::string& name : names) {
        Json::Value entry(Json::objectValue);
        entry[fields::kCustomEqNameKey] = name;
        list.append(std::move(entry));
    }
    // Replaces the whole list, so an empty vector leaves an empty array.
    json::WritableMember(Document(), fields::kCustomEqNamesSection) = std::move(list);
}

}  // namespace pinecrest::profiles
