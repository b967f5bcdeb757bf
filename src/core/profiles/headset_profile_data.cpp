#include "core/profiles/headset_profile_data.h"

#include <optional>

#include "core/profiles/json_value_access.h"

namespace pinecrest::profiles {
using json::IntMember;

namespace {

// Built-in preset index for an EQ type; none for the user-preset type.
std::optional<std::int32_t> PresetIndexOf(std::int32_t eqType) {
    if (eqType == CHs6533Profiledata::kCustomEqType) return std::nullopt;
    return (eqType >= 1 && eqType <= 12) ? eqType : 1;
}

bool UsableIndex(std::int32_t index) { return index >= 0 && static_cast<std::uint32_t>(index) <= json::kMaxIndex; }

}  // namespace

HeadsetSettings CHs6533Profiledata::GetHeadsetSettings() {
    HeadsetSettings h;
    Json::Value* s = json::Member(Document(), "SystemSetStages");
    if (s && s->isObject()) {
        h.MagicEnable = IntMember(*s, "MagicEnable");
        h.MagicType = IntMember(*s, "MagicType");
        h.EqType = IntMember(*s, "EqType");
        h.CustomEqSeletIndex = IntMember(*s, "CustomEqSeletIndex");
        h.MicInSelect = IntMember(*s, "MicInSelect");
        h.MicInValue = IntMember(*s, "MicInValue");
        h.MicMoniterSelect = IntMember(*s, "MicMoniterSelect");
        h.MicMoniterValue = IntMember(*s, "MicMoniterValue");
    }
    settings_ = h;
    return h;
}

void CHs6533Profiledata::SetHeadsetSettings(const HeadsetSettings& h) {
    settings_ = h;
    Json::Value& s = json::WritableMember(Document(), "SystemSetStages");
    json::WritableMember(s, "MagicEnable") = h.MagicEnable;
    json::WritableMember(s, "MagicType") = h.MagicType;
    json::WritableMember(s, "EqType") = h.EqType;
    json::WritableMember(s, "CustomEqSeletIndex") = h.CustomEqSeletIndex;
    json::WritableMember(s, "MicInSelect") = h.MicInSelect;
    json::WritableMember(s, "MicInValue") = h.MicInValue;
    json::WritableMember(s, "MicMoniterSelect") = h.MicMoniterSelect;
    json::WritableMember(s, "MicMoniterValue") = h.MicMoniterValue;
}

std::vector<std::int32_t> CHs6533Profiledata::ReadBands(const char* section, std::int32_t index) {
    std::vector<std::int32_t> bands;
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
        if (values->isNull()) {
            json::WritableMember(*json::WritableElement(*values, i), "value") = 0;
            bands.push_back(0);
            continue;
        }
        Json::Value* band = json::Element(*values, i);
        bands.push_back(band ? IntMember(*band, "value") : 0);
    }
    return bands;
}

void CHs6533Profiledata::WriteBands(const char* section, const std::vector<std::int32_t>& bands, std::int32_t index) {
    if (!UsableIndex(index)) return;
    Json::Value* values =
        json::WritableElement(json::WritableMember(Document(), section), static_cast<Json::ArrayIndex>(index));
    if (!values) return;
    for (std::size_t i = 0; i < kEqBandCount && i < bands.size(); ++i) {
        Json::Value* band = json::WritableElement(*values, static_cast<Json::ArrayIndex>(i));
        json::WritableMember(*band, "value") = bands[i];
    }
}

std::vector<std::int32_t> CHs6533Profiledata::GetEqBands(std::int32_t eqType) {
    const auto preset = PresetIndexOf(eqType);
    return preset ? ReadBands("EQHzValueInfo", *preset) : std::vector<std::int32_t>{};
}

void CHs6533Profiledata::SetEqBands(const std::vector<std::int32_t>& bands, std::int32_t eqType) {
    if (const auto preset = PresetIndexOf(eqType)) WriteBands("EQHzValueInfo", bands, *preset);
}

std::vector<std::int32_t> CHs6533Profiledata::GetCustomEqBands(std::int32_t index) {
    return ReadBands("CustomEQHzValueInfo", index);
}

void CHs6533Profiledata::SetCustomEqBands(const std::vector<std::int32_t>& bands, std::int32_t index) {
    WriteBands("CustomEQHzValueInfo", bands, index);
}

std::vector<std::string> CHs6533Profiledata::GetCustomEqNames() {
    std::vector<std::string> names;
    Json::Value* list = json::Member(Document(), "CustomEQNameInfo");
    if (list && list->isArray()) {
        const Json::ArrayIndex size = std::min<Json::ArrayIndex>(list->size(), json::kMaxIndex + 1);
        for (Json::ArrayIndex i = 0; i < size; ++i) {
            Json::Value* name = json::Member((*list)[i], "Name");
            names.push_back(name ? json::ToString(*name) : std::string());
        }
    }
    return names;
}

void CHs6533Profiledata::SetCustomEqNames(const std::vector<std::string>& names) {
    Json::Value list(Json::arrayValue);
    for (const std::string& name : names) {
        Json::Value entry(Json::objectValue);
        entry["Name"] = name;
        list.append(std::move(entry));
    }
    json::WritableMember(Document(), "CustomEQNameInfo") = std::move(list);
}

}  // namespace pinecrest::profiles
