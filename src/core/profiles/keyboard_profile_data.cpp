/*
 * Reads and writes the keyboard-only parts of a profile document: the keyboard system settings
 * record, the per-key colours of one custom lighting group, and the custom group index. Each
 * getter reads from Document() through the field tables of profile_record_fields.h and also stores
 * what it read in the matching cached member. Each setter updates the cache first and then writes
 * into the document under the same keys the getter reads.
 */
#include "core/profiles/keyboard_profile_data.h"

#include "core/profiles/json_value_access.h"
#include "core/profiles/profile_record_fields.h"

namespace pinecrest::profiles {

KeyboardSystemStages CKeyboardProfiledata::GetSystemStages() {
    KeyboardSystemStages stages;
    // With no "SystemStages" section, `stages` stays default-constructed, so every setting reads
    // as zero.
    if (Json::Value* s = json::Member(Document(), fields::kSystemStagesSection))
        fields::ReadRecord(*s, stages, fields::kKeyboardSystemStagesFields);
    // The cache is refreshed even when the section is missing, so it always matches the last value
    // returned.
    systemStages_ = stages;
    return stages;
}

void CKeyboardProfiledata::SetSystemStages(const KeyboardSystemStages& stages) {
    systemStages_ = stages;
    fields::WriteRecord(json::WritableMember(Document(), fields::kSystemStagesSection), stages,
                        fields::kKeyboardSystemStagesFields);
}

std::vector<PerKeyColor> CKeyboardProfiledata::GetPerKeyColors(std::int32_t group, std::int32_t count) {
    std::vector<PerKeyColor> colors;
    // A zero or negative count gives an empty result and also empties the cache.
    if (count <= 0) {
        perKeyColors_ = colors;
        return colors;
    }
    // The comparison is done in 64 bits, so neither `count` nor kMaxIndex + 1 wraps; for example,
    // a count of 104 gives 104 colours.
    const auto n = static_cast<Json::ArrayIndex>(std::min<std::int64_t>(count, json::kMaxIndex + 1));
    // Every colour starts all zero (black), so any position the loop does not reach stays black.
    colors.resize(n);
    Json::Value* groupArray = nullptr;
    // A negative group never looks up an array, so the result is `n` black keys.
    if (group >= 0) {
        Json::Value* mode = json::Member(Document(), fields::kCustomLightModeSection);
        Json::Value* info = mode ? json::Member(*mode, fields::kLightColorInfoKey) : nullptr;
        groupArray = info ? json::Element(*info, static_cast<Json::ArrayIndex>(group)) : nullptr;
    }
    for (Json::ArrayIndex i = 0; groupArray && i < n; ++i) {
        Json::Value* key = json::Element(*groupArray, i);
        if (!key) break;  // the group holds something other than an array: read as black
        // A null key is replaced in the document by black written with only the first four fields,
        // so this getter can change the document; colors[i] stays black.
        if (key->isNull()) {
            fields::WriteRecord(*key, PerKeyColor{}, fields::kBlackKeyFields);
            continue;
        }
        fields::ReadRecord(*key, colors[i], fields::kPerKeyColorFields);  // other kinds read as black
    }
    // The cache holds the padded, clamped vector, not the raw document contents.
    perKeyColors_ = colors;
    return colors;
}

void CKeyboardProfiledata::SetPerKeyColors(const std::vector<PerKeyColor>& colors, std::int32_t group) {
    perKeyColors_ = colors;
    // A group outside the index range still updates the cache but leaves the document untouched.
    if (group < 0 || static_cast<std::uint32_t>(group) > json::kMaxIndex) return;
    Json::Value& info =
        json::WritableMember(json::WritableMember(Document(), fields::kCustomLightModeSection), fields::kLightColorInfoKey);
    Json::Value* groupArray = json::WritableElement(info, static_cast<Json::ArrayIndex>(group));
    if (!groupArray) return;
    // All five fields are written, IsBright included; document keys past colors.size() keep
    // whatever they held.
    for (std::size_t i = 0; i < colors.size() && i <= json::kMaxIndex; ++i) {
        Json::Value* key = json::WritableElement(*groupArray, static_cast<Json::ArrayIndex>(i));
        if (!key) break;
        fields::WriteRecord(*key, colors[i], fields::kPerKeyColorFields);
    }
}

std::int32_t CKeyboardProfiledata::GetCustomGroupIndex() {
    Json::Value* mode = json::Member(Document(), fields::kCustomLightModeSection);
    // A missing "CustomLightMode" section reads as group 0.
    customGroupIndex_ = mode ? json::IntMember(*mode, fields::kCustomGroupIndexKey) : 0;
    return customGroupIndex_;
}

void CKeyboardProfiledata::SetCustomGroupIndex(std::int32_t index) {
    // The cache changes before the write, matching the other setters.
    customGroupIndex_ = index;
    json::WritableMember(json::WritableMember(Document(), fields::kCustomLightModeSection),
                         fields::kCustomGroupIndexKey) = index;
}

}  // namespace pinecrest::profiles
