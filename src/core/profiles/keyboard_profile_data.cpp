#include "core/profiles/keyboard_profile_data.h"

#include "core/profiles/json_value_access.h"

namespace pinecrest::profiles {
using json::IntMember;

namespace {
std::uint8_t U8(Json::Value& parent, const char* key) { return static_cast<std::uint8_t>(IntMember(parent, key)); }
std::uint16_t U16(Json::Value& parent, const char* key) { return static_cast<std::uint16_t>(IntMember(parent, key)); }
}  // namespace

KeyboardSystemStages CKeyboardProfiledata::GetSystemStages() {
    KeyboardSystemStages stages;
    Json::Value* s = json::Member(Document(), "SystemStages");
    if (s && s->isObject()) {
        stages.Repeat = U16(*s, "Repeat");
        stages.RepeatDelay = U16(*s, "RepeatDelay");
        stages.Key6Flag = U16(*s, "Key6Flag");
        stages.PollingRate = U16(*s, "PollingRate");
        stages.WFlag = U16(*s, "WFlag");
        stages.WinFlag = U16(*s, "WinFlag");
    }
    systemStages_ = stages;
    return stages;
}

void CKeyboardProfiledata::SetSystemStages(const KeyboardSystemStages& stages) {
    systemStages_ = stages;
    Json::Value& s = json::WritableMember(Document(), "SystemStages");
    json::WritableMember(s, "Repeat") = stages.Repeat;
    json::WritableMember(s, "RepeatDelay") = stages.RepeatDelay;
    json::WritableMember(s, "Key6Flag") = stages.Key6Flag;
    json::WritableMember(s, "PollingRate") = stages.PollingRate;
    json::WritableMember(s, "WFlag") = stages.WFlag;
    json::WritableMember(s, "WinFlag") = stages.WinFlag;
}

std::vector<PerKeyColor> CKeyboardProfiledata::GetPerKeyColors(std::int32_t group, std::int32_t count) {
    std::vector<PerKeyColor> colors;
    if (count <= 0) {
        perKeyColors_ = colors;
        return colors;
    }
    const auto n = static_cast<Json::ArrayIndex>(std::min<std::int64_t>(count, json::kMaxIndex + 1));
    colors.resize(n);
    Json::Value* groupArray = nullptr;
    if (group >= 0) {
        Json::Value* mode = json::Member(Document(), "CustomLightMode");
        Json::Value* info = mode ? json::Member(*mode, "LightColorInfo") : nullptr;
        groupArray = info ? json::Element(*info, static_cast<Json::ArrayIndex>(group)) : nullptr;
    }
    for (Json::ArrayIndex i = 0; groupArray && i < n; ++i) {
        Json::Value* key = json::Element(*groupArray, i);
        if (!key) break;  // the group holds something other than an array: read as black
        if (key->isNull()) {
            (*key)["Red"] = 0;
            (*key)["Green"] = 0;
            (*key)["Blue"] = 0;
            (*key)["Alpha"] = 0;
            continue;
        }
        if (!key->isObject()) continue;
        PerKeyColor& c = colors[i];
        c.Red = U8(*key, "Red");
        c.Green = U8(*key, "Green");
        c.Blue = U8(*key, "Blue");
        c.Alpha = U8(*key, "Alpha");
        c.IsBright = U8(*key, "IsBright");
    }
    perKeyColors_ = colors;
    return colors;
}

void CKeyboardProfiledata::SetPerKeyColors(const std::vector<PerKeyColor>& colors, std::int32_t group) {
    perKeyColors_ = colors;
    if (group < 0 || static_cast<std::uint32_t>(group) > json::kMaxIndex) return;
    Json::Value& info = json::WritableMember(json::WritableMember(Document(), "CustomLightMode"), "LightColorInfo");
    Json::Value* groupArray = json::WritableElement(info, static_cast<Json::ArrayIndex>(group));
    if (!groupArray) return;
    for (std::size_t i = 0; i < colors.size() && i <= json::kMaxIndex; ++i) {
        Json::Value* key = json::WritableElement(*groupArray, static_cast<Json::ArrayIndex>(i));
        if (!key) break;
        json::WritableMember(*key, "Red") = colors[i].Red;
        json::WritableMember(*key, "Green") = colors[i].Green;
        json::WritableMember(*key, "Blue") = colors[i].Blue;
        json::WritableMember(*key, "Alpha") = colors[i].Alpha;
        json::WritableMember(*key, "IsBright") = colors[i].IsBright;
    }
}

std::int32_t CKeyboardProfiledata::GetCustomGroupIndex() {
    Json::Value* mode = json::Member(Document(), "CustomLightMode");
    customGroupIndex_ = mode ? IntMember(*mode, "CustomLightModeGroupIndex") : 0;
    return customGroupIndex_;
}

void CKeyboardProfiledata::SetCustomGroupIndex(std::int32_t index) {
    customGroupIndex_ = index;
    json::WritableMember(json::WritableMember(Document(), "CustomLightMode"), "CustomLightModeGroupIndex") = index;
}

}  // namespace pinecrest::profiles
