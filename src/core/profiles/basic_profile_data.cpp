#include "core/profiles/basic_profile_data.h"

#include <algorithm>

#include "core/profiles/json_value_access.h"
#include "core/profiles/safe_file_name.h"
#include "core/profiles/unreadable_file.h"

namespace pinecrest::profiles {
namespace fs = std::filesystem;
using json::BoolMember;
using json::IntMember;

namespace {

std::uint8_t U8(Json::Value& parent, const char* key) { return static_cast<std::uint8_t>(IntMember(parent, key)); }

// The section of `document`, or nullptr when it is absent, null or of another kind
// (an absent section is left behind as a null member).
Json::Value* Section(Json::Value& document, const char* key, Json::ValueType kind) {
    Json::Value* section = json::Member(document, key);
    return (section && section->type() == kind) ? section : nullptr;
}

KeyAssignment UnpackMember(Json::Value& entry, const char* key) {
    return keycodes::UnpackAssignment(static_cast<std::uint32_t>(IntMember(entry, key)));
}

}  // namespace

bool CBasicProfiledata::SaveProfile() { return SaveDocument(document_, profilePath_); }

bool CBasicProfiledata::SaveDocument(Json::Value document, fs::path path) {
    Json::Value file = jsonFile_.ReadJson(path);
    if (!file.isObject()) {
        // Never replace a file we could not read without keeping it.
        if (!SetAsideUnreadableFile(path)) return false;
        file = Json::Value(Json::objectValue);
    }
    Json::Value* slot = json::WritableElement(json::WritableMember(file, "Device"), DeviceSlot());
    if (!slot) return false;
    *slot = std::move(document);
    return WriteDocument(file, std::move(path));
}

bool CBasicProfiledata::SaveOtherProfile(fs::path path) { return SaveDocument(otherDocument_, std::move(path)); }

bool CBasicProfiledata::WriteDocument(const Json::Value& value, fs::path path) {
    return jsonFile_.WriteJson(path, value);
}

void CBasicProfiledata::SetTemplatePath(const fs::path& path) {
    if (!path.empty()) templatePath_ = path;
}

void CBasicProfiledata::SetProfilePath(const fs::path& path) {
    if (!path.empty()) profilePath_ = path;
}

Json::ArrayIndex CBasicProfiledata::DeviceSlot() const {
    return static_cast<Json::ArrayIndex>(std::max<std::int32_t>(deviceIndex_, 0));
}

Json::Value CBasicProfiledata::Load(const fs::path& path, Json::Value& target) {
    Json::Value file = jsonFile_.ReadJson(path);
    const Json::Value& element = json::Peek(json::Peek(file, "Device"), DeviceSlot());
    if (file.isObject() && !element.isNull()) {
        target = element;
        return target;
    }
    const Json::Value templ = jsonFile_.ReadJson(templatePath_);
    target = json::Peek(json::Peek(templ, "Device"), DeviceSlot());
    if (!file.isObject()) {
        if (!SetAsideUnreadableFile(path)) return target;
        file = Json::Value(Json::objectValue);
    }
    if (Json::Value* slot = json::WritableElement(json::WritableMember(file, "Device"), DeviceSlot())) {
        *slot = target;
        jsonFile_.WriteJson(path, file);
    }
    return target;
}

Json::Value CBasicProfiledata::LoadProfile(const fs::path& path) { return Load(path, document_); }

Json::Value CBasicProfiledata::LoadOtherProfile(const fs::path& path) { return Load(path, otherDocument_); }

Json::Value CBasicProfiledata::LoadLightConfig(const fs::path& path) {
    lightConfig_ = jsonFile_.ReadJson(path);
    return lightConfig_;
}

LightInfo CBasicProfiledata::GetLightInfo() {
    Json::Value* s = Section(document_, "LightInfo", Json::objectValue);
    if (!s) {
        lightInfo_ = defaultLightInfo_;
        return lightInfo_;
    }
    LightInfo info;
    info.SelectItem = U8(*s, "SelectItem");
    info.Light = U8(*s, "Light");
    info.Speed = U8(*s, "Speed");
    info.MultiColor = BoolMember(*s, "MultiColor");
    info.Red = U8(*s, "Red");
    info.Green = U8(*s, "Green");
    info.Blue = U8(*s, "Blue");
    info.Fx = U8(*s, "Fx");
    info.ZZCCLedMode = U8(*s, "ZZCCLedMode");
    info.CustomGroup = U8(*s, "CustomGroup");
    info.OldLedmode = U8(*s, "OldLedmode");
    lightInfo_ = info;
    return info;
}

void CBasicProfiledata::SetLightInfo(const LightInfo& info) {
    lightInfo_ = info;
    Json::Value s(Json::objectValue);
    s["SelectItem"] = info.SelectItem;
    s["Light"] = info.Light;
    s["Speed"] = info.Speed;
    s["MultiColor"] = info.MultiColor ? 1 : 0;
    s["Red"] = info.Red;
    s["Green"] = info.Green;
    s["Blue"] = info.Blue;
    s["Fx"] = info.Fx;
    s["ZZCCLedMode"] = info.ZZCCLedMode;
    s["CustomGroup"] = info.CustomGroup;
    s["OldLedmode"] = info.OldLedmode;
    json::WritableMember(document_, "LightInfo") = std::move(s);
}

AudioLightInfo CBasicProfiledata::GetAudioLightInfo() {
    Json::Value* s = Section(document_, "AudioLightInfo", Json::objectValue);
    AudioLightInfo info;
    if (s) {
        info.AudioMode = U8(*s, "AudioMode");
        info.BkColorR = U8(*s, "BkColorR");
        info.BkColorG = U8(*s, "BkColorG");
        info.BkColorB = U8(*s, "BkColorB");
        info.FgColorR = U8(*s, "FgColorR");
        info.FgColorG = U8(*s, "FgColorG");
        info.FgColorB = U8(*s, "FgColorB");
        info.SevenColorFlags = BoolMember(*s, "7ColorFlags");
        info.ColorTypeFlags = BoolMember(*s, "ColorTypeFlags");
    }
    audioLightInfo_ = info;
    return info;
}

void CBasicProfiledata::SetAudioLightInfo(const AudioLightInfo& info) {
    audioLightInfo_ = info;
    Json::Value s(Json::objectValue);
    s["AudioMode"] = info.AudioMode;
    s["BkColorR"] = info.BkColorR;
    s["BkColorG"] = info.BkColorG;
    s["BkColorB"] = info.BkColorB;
    s["FgColorR"] = info.FgColorR;
    s["FgColorG"] = info.FgColorG;
    s["FgColorB"] = info.FgColorB;
    s["7ColorFlags"] = info.SevenColorFlags ? 1 : 0;
    s["ColorTypeFlags"] = info.ColorTypeFlags ? 1 : 0;
    json::WritableMember(document_, "AudioLightInfo") = std::move(s);
}

std::vector<LightListEntry> CBasicProfiledata::GetLightList() {
    std::vector<LightListEntry> list;
    if (Json::Value* s = Section(document_, "LightList", Json::arrayValue)) {
        const Json::ArrayIndex size = std::min<Json::ArrayIndex>(s->size(), json::kMaxIndex + 1);
        list.reserve(size);
        for (Json::ArrayIndex i = 0; i < size; ++i) {
            Json::Value& e = (*s)[i];
            LightListEntry entry;
            if (e.isObject()) {
                entry.LEDREGMode = U8(e, "LEDREGMode");
                entry.LEDBrightness = U8(e, "LEDBrightness");
                entry.LEDSpeed = U8(e, "LEDSpeed");
                entry.LEDMultiColor = BoolMember(e, "LEDMultiColor");
                entry.LEDDirection = BoolMember(e, "LEDDirection");
                entry.red = U8(e, "red");
                entry.green = U8(e, "green");
                entry.blue = U8(e, "blue");
                entry.valid = true;
            }
            list.push_back(entry);
        }
    }
    lightList_ = list;
    return list;
}

std::vector<LightEffectFrame> CBasicProfiledata::GetCustomLightFrames() {
    std::vector<LightEffectFrame> frames;
    if (lightConfig_.isNull()) return frames;
    const Json::Value& entry =
        json::Peek(json::Peek(json::Peek(lightConfig_, "LightInfo"), DeviceSlot()), lightInfo_.SelectItem);
    const std::string guid = json::ToString(json::Peek(entry, "Guid"));
    // The name comes from a document; it must stay a plain file name beside
    // the light configuration, never a path of its own.
    if (!IsSafeFileName(guid)) return frames;
    Json::Value effect = jsonFile_.ReadJson(lightConfigPath_.parent_path() / (guid + ".light"));
    Json::Value* list = Section(effect, "LEDEffectList", Json::arrayValue);
    if (!list) return frames;
    const Json::ArrayIndex size = std::min<Json::ArrayIndex>(list->size(), json::kMaxIndex + 1);
    frames.reserve(size);
    for (Json::ArrayIndex i = 0; i < size; ++i) {
        Json::Value& e = (*list)[i];
        LightEffectFrame f;
        if (e.isObject()) {
            f.LEDREGMode = U8(e, "LEDREGMode");
            f.LEDDirection = U8(e, "LEDDirection");
            f.LEDBrightness = U8(e, "LEDBrightness");
            f.LEDSpeed = U8(e, "LEDSpeed");
            f.LEDMultiColor = U8(e, "LEDMultiColor");
            f.red = U8(e, "red");
            f.green = U8(e, "green");
            f.blue = U8(e, "blue");
            f.Time = IntMember(e, "Time");
            f.Cyle = IntMember(e, "Cyle");
        }
        frames.push_back(f);
    }
    customFrames_ = frames;
    return frames;
}

std::vector<KeyListEntry> CBasicProfiledata::ReadKeyList(Json::Value& document) {
    std::vector<KeyListEntry> keys;
    Json::Value* s = Section(document, "KeyList", Json::arrayValue);
    if (!s) return keys;
    const Json::ArrayIndex size = std::min<Json::ArrayIndex>(s->size(), json::kMaxIndex + 1);
    keys.reserve(size);
    for (Json::ArrayIndex i = 0; i < size; ++i) {
        Json::Value& e = (*s)[i];
        KeyListEntry entry;
        entry.index = static_cast<std::uint16_t>(i);
        entry.defaultIndex = static_cast<std::uint16_t>(i);
        if (e.isObject()) {
            entry.assignment = UnpackMember(e, "Assignment");
            entry.defaultAssignment = UnpackMember(e, "DefaultAssignment");
        }
        keys.push_back(entry);
    }
    return keys;
}

void CBasicProfiledata::WriteKeyList(Json::Value& document, const std::vector<KeyListEntry>& keys) {
    Json::Value& list = json::WritableMember(document, "KeyList");
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (i > json::kMaxIndex) break;
        Json::Value* e = json::WritableElement(list, static_cast<Json::ArrayIndex>(i));
        if (!e) break;
        json::WritableMember(*e, "Assignment") = static_cast<Json::Int>(keycodes::PackAssignment(keys[i].assignment));
    }
}

std::vector<KeyListEntry> CBasicProfiledata::GetKeyList() {
    keyList_ = ReadKeyList(document_);
    return keyList_;
}

void CBasicProfiledata::SetKeyList(const std::vector<KeyListEntry>& keys) {
    keyList_ = keys;
    WriteKeyList(document_, keys);
}

std::vector<KeyListEntry> CBasicProfiledata::GetOtherKeyList() {
    otherKeyList_ = ReadKeyList(otherDocument_);
    return otherKeyList_;
}

void CBasicProfiledata::SetOtherKeyList(const std::vector<KeyListEntry>& keys) {
    otherKeyList_ = keys;
    WriteKeyList(otherDocument_, keys);
}

}  // namespace pinecrest::profiles
