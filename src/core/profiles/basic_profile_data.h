#pragma once
// The profile object of one device: the device's element of its current
// profile file held in memory, with typed views of the sections every device
// family shares. Getters return copies and keep the last result as a cache;
// setters change the in-memory document only, until SaveProfile.
// Not thread-safe: the owning device confines it to one thread.
#include <cstdint>
#include <filesystem>
#include <vector>

#include <json/value.h>

#include "core/profiles/json_file.h"
#include "core/profiles/profile_records.h"

namespace pinecrest::profiles {

class CBasicProfiledata {
public:
    CBasicProfiledata() = default;
    virtual ~CBasicProfiledata() = default;
    CBasicProfiledata(const CBasicProfiledata&) = default;
    CBasicProfiledata& operator=(const CBasicProfiledata&) = default;

    // Saving. Each returns false when the file could not be written; the
    // in-memory document keeps the change either way.
    virtual bool SaveProfile();
    // Puts `document` into element DeviceIndex of the file's "Device" array;
    // every other member of the file stays as it is.
    virtual bool SaveDocument(Json::Value document, std::filesystem::path path);
    virtual bool SaveOtherProfile(std::filesystem::path path);
    // Writes `value` as the whole content of the file.
    virtual bool WriteDocument(const Json::Value& value, std::filesystem::path path);

    // Set-up. Empty template and profile paths leave the old value.
    void SetTemplatePath(const std::filesystem::path& path);
    const std::filesystem::path& GetTemplatePath() const { return templatePath_; }
    void SetProfilePath(const std::filesystem::path& path);
    const std::filesystem::path& GetProfilePath() const { return profilePath_; }
    void SetLightConfigPath(const std::filesystem::path& path) { lightConfigPath_ = path; }
    const std::filesystem::path& GetLightConfigPath() const { return lightConfigPath_; }
    void SetDeviceIndex(std::int32_t index) { deviceIndex_ = index; }
    std::int32_t GetDeviceIndex() const { return deviceIndex_; }

    // Loads the device element of the file; when the file has none (missing,
    // unreadable), takes the template's and writes it into the file.
    Json::Value LoadProfile(const std::filesystem::path& path);
    Json::Value LoadOtherProfile(const std::filesystem::path& path);
    Json::Value LoadLightConfig(const std::filesystem::path& path);

    // The in-memory documents, for callers that inspect them.
    const Json::Value& ProfileDocument() const { return document_; }
    const Json::Value& OtherProfileDocument() const { return otherDocument_; }

    LightInfo GetLightInfo();
    void SetLightInfo(const LightInfo& info);
    AudioLightInfo GetAudioLightInfo();
    void SetAudioLightInfo(const AudioLightInfo& info);
    std::vector<LightListEntry> GetLightList();
    // Frames of the user lighting effect chosen by LightInfo.SelectItem, read
    // from the effect file named in the light configuration document.
    std::vector<LightEffectFrame> GetCustomLightFrames();
    std::vector<KeyListEntry> GetKeyList();
    // Writes only "Assignment" of each position; "DefaultAssignment" stays.
    void SetKeyList(const std::vector<KeyListEntry>& keys);
    std::vector<KeyListEntry> GetOtherKeyList();
    void SetOtherKeyList(const std::vector<KeyListEntry>& keys);

protected:
    // Position in "Device" of this device's element (a negative index counts as 0).
    Json::ArrayIndex DeviceSlot() const;
    Json::Value& Document() { return document_; }

private:
    Json::Value Load(const std::filesystem::path& path, Json::Value& target);
    static std::vector<KeyListEntry> ReadKeyList(Json::Value& document);
    static void WriteKeyList(Json::Value& document, const std::vector<KeyListEntry>& keys);

    std::filesystem::path profilePath_;
    std::filesystem::path templatePath_;
    LightInfo lightInfo_;
    LightInfo defaultLightInfo_;
    AudioLightInfo audioLightInfo_;
    std::vector<LightListEntry> lightList_;
    Json::Value document_;
    CJsonFile jsonFile_;
    Json::Value otherDocument_;
    std::filesystem::path lightConfigPath_;
    std::vector<LightEffectFrame> customFrames_;
    Json::Value lightConfig_;
    std::vector<KeyListEntry> keyList_;
    std::vector<KeyListEntry> otherKeyList_;
    std::int32_t deviceIndex_ = 0;
};

}  // namespace pinecrest::profiles
