/*
 * Keeps a device's profile document and a second "other" document, each one element of the
 * "Device" array in a JSON file, chosen by the device index. Loading takes that element from the
 * file or, when it is null, from the template file, and writes it back into the file. Saving
 * re-reads the whole file and replaces only that element, so other devices' elements survive.
 * Getters read typed records from sections of the in-memory document and keep copies in members.
 * Setters change only the in-memory document, so a save must follow before a change reaches disk.
 */
#include "core/profiles/basic_profile_data.h"

#include <algorithm>

#include "core/profiles/json_value_access.h"
#include "core/profiles/profile_record_fields.h"
#include "core/profiles/safe_file_name.h"
#include "core/profiles/unreadable_file.h"

namespace pinecrest::profiles {
namespace fs = std::filesystem;

namespace {

// The section of `document`, or nullptr when it is absent, null or of another kind
// (an absent section is left behind as a null member).
Json::Value* Section(Json::Value& document, const char* key, Json::ValueType kind) {
    Json::Value* section = json::Member(document, key);
    return (section && section->type() == kind) ? section : nullptr;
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
    // A null slot ends the save with false before anything is written.
    if (!slot) return false;
    *slot = std::move(document);
    return WriteDocument(file, std::move(path));
}

bool CBasicProfiledata::SaveOtherProfile(fs::path path) { return SaveDocument(otherDocument_, std::move(path)); }

bool CBasicProfiledata::WriteDocument(const Json::Value& value, fs::path path) {
    return jsonFile_.WriteJson(path, value);
}

void CBasicProfiledata::SetTemplatePath(const fs::path& path) {
    // An empty path is ignored and the previous one kept.
    if (!path.empty()) templatePath_ = path;
}

void CBasicProfiledata::SetProfilePath(const fs::path& path) {
    if (!path.empty()) profilePath_ = path;
}

Json::ArrayIndex CBasicProfiledata::DeviceSlot() const {
    // A negative device index uses slot 0: -1 gives 0, and 2 gives 2.
    return static_cast<Json::ArrayIndex>(std::max<std::int32_t>(deviceIndex_, 0));
}

Json::Value CBasicProfiledata::Load(const fs::path& path, Json::Value& target) {
    Json::Value file = jsonFile_.ReadJson(path);
    const Json::Value& element = json::Peek(json::Peek(file, "Device"), DeviceSlot());
    if (file.isObject() && !element.isNull()) {
        target = element;
        return target;
    }
    // The element is null or the file is not an object, so the template's element for the same
    // slot is used; that is null when the template lacks it.
    const Json::Value templ = jsonFile_.ReadJson(templatePath_);
    target = json::Peek(json::Peek(templ, "Device"), DeviceSlot());
    if (!file.isObject()) {
        // The template value is still returned, but the file is left untouched.
        if (!SetAsideUnreadableFile(path)) return target;
        file = Json::Value(Json::objectValue);
    }
    if (Json::Value* slot = json::WritableElement(json::WritableMember(file, "Device"), DeviceSlot())) {
        *slot = target;
        // The file is written back so the next load finds the element in the file itself.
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
    // Fields missing from the section keep their default light values; the audio record below
    // starts from its default constructor instead.
    LightInfo info = defaultLightInfo_;
    if (Json::Value* s = Section(document_, fields::kLightInfoSection, Json::objectValue))
        fields::ReadRecord(*s, info, fields::kLightInfoFields);
    // GetCustomLightFrames uses this copy's SelectItem, so GetLightInfo must run first for the
    // frames to match the current selection.
    lightInfo_ = info;
    return info;
}

void CBasicProfiledata::SetLightInfo(const LightInfo& info) {
    lightInfo_ = info;
    // The section is rebuilt from scratch, so any member outside kLightInfoFields is dropped from
    // it.
    Json::Value s(Json::objectValue);
    fields::WriteRecord(s, info, fields::kLightInfoFields);
    json::WritableMember(document_, fields::kLightInfoSection) = std::move(s);
}

AudioLightInfo CBasicProfiledata::GetAudioLightInfo() {
    AudioLightInfo info;
    if (Json::Value* s = Section(document_, fields::kAudioLightInfoSection, Json::objectValue))
        fields::ReadRecord(*s, info, fields::kAudioLightInfoFields);
    audioLightInfo_ = info;
    return info;
}

void CBasicProfiledata::SetAudioLightInfo(const AudioLightInfo& info) {
    audioLightInfo_ = info;
    Json::Value s(Json::objectValue);
    fields::WriteRecord(s, info, fields::kAudioLightInfoFields);
    json::WritableMember(document_, fields::kAudioLightInfoSection) = std::move(s);
}

std::vector<LightListEntry> CBasicProfiledata::GetLightList() {
    std::vector<LightListEntry> list;
    if (Json::Value* s = Section(document_, fields::kLightListSection, Json::arrayValue)) {
        // At most kMaxIndex + 1 entries are read.
        const Json::ArrayIndex size = std::min<Json::ArrayIndex>(s->size(), json::kMaxIndex + 1);
        list.reserve(size);
        for (Json::ArrayIndex i = 0; i < size; ++i) {
            LightListEntry entry;
            // An entry whose record did not read is kept with valid false, so each list position
            // still matches its array position.
            entry.valid = fields::ReadRecord((*s)[i], entry, fields::kLightListEntryFields);
            list.push_back(entry);
        }
    }
    lightList_ = list;
    return list;
}

std::vector<LightEffectFrame> CBasicProfiledata::GetCustomLightFrames() {
    std::vector<LightEffectFrame> frames;
    // Every early return leaves customFrames_ as it was; only a complete read replaces it.
    if (lightConfig_.isNull()) return frames;
    // Path: entries array, then the device slot, then the element at the selected item, then its
    // effect file name.
    const Json::Value& entry = json::Peek(
        json::Peek(json::Peek(lightConfig_, fields::kLightConfigEntriesKey), DeviceSlot()), lightInfo_.SelectItem);
    const std::string guid = json::ToString(json::Peek(entry, fields::kEffectFileKey));
    // The name comes from a document; it must stay a plain file name beside
    // the light configuration, never a path of its own.
    if (!IsSafeFileName(guid)) return frames;
    Json::Value effect = jsonFile_.ReadJson(lightConfigPath_.parent_path() / (guid + ".light"));
    Json::Value* list = Section(effect, fields::kEffectFramesKey, Json::arrayValue);
    if (!list) return frames;
    const Json::ArrayIndex size = std::min<Json::ArrayIndex>(list->size(), json::kMaxIndex + 1);
    frames.reserve(size);
    for (Json::ArrayIndex i = 0; i < size; ++i) {
        LightEffectFrame f;
        fields::ReadRecord((*list)[i], f, fields::kLightEffectFrameFields);
        frames.push_back(f);
    }
    customFrames_ = frames;
    return frames;
}

std::vector<KeyListEntry> CBasicProfiledata::ReadKeyList(Json::Value& document) {
    std::vector<KeyListEntry> keys;
    Json::Value* s = Section(document, fields::kKeyListSection, Json::arrayValue);
    if (!s) return keys;
    const Json::ArrayIndex size = std::min<Json::ArrayIndex>(s->size(), json::kMaxIndex + 1);
    keys.reserve(size);
    for (Json::ArrayIndex i = 0; i < size; ++i) {
        KeyListEntry entry;
        // Both start as the array position before the record is read.
        entry.index = static_cast<std::uint16_t>(i);
        entry.defaultIndex = static_cast<std::uint16_t>(i);
        fields::ReadRecord((*s)[i], entry, fields::kKeyListEntryFields);
        keys.push_back(entry);
    }
    return keys;
}

void CBasicProfiledata::WriteKeyList(Json::Value& document, const std::vector<KeyListEntry>& keys) {
    // Only the assignment fields are written, into the list's existing elements, one per key;
    // elements past the last key are not removed.
    Json::Value& list = json::WritableMember(document, fields::kKeyListSection);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // Stops at the same cap the read uses.
        if (i > json::kMaxIndex) break;
        Json::Value* e = json::WritableElement(list, static_cast<Json::ArrayIndex>(i));
        if (!e) break;
        fields::WriteRecord(*e, keys[i], fields::kKeyAssignmentFields);
    }
}

std::vector<KeyListEntry> CBasicProfiledata::GetKeyList() {
    // Each call reads the document again, replacing the cached list.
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
