#pragma once
// The profiles of one device on disk: "ProfileList.ini" naming them in display
// order with the selected one, one "<uuid>.Json" file per profile, and the
// device template new profiles are made from. The profile page mirrors Names()
// and SelectedIndex() in its combo box.
//
// List entries whose "profileUUID" is not an identifier of ours (a path, an
// empty text, a duplicate) are never turned into file paths: they are dropped
// from the list, and the list file as it was is kept beside it first.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <json/value.h>

#include "core/profiles/json_file.h"

namespace pinecrest::profiles {

class ProfileStore {
public:
    static constexpr std::size_t kMaxAddedProfiles = 50;
    static constexpr const char* kListFileName = "ProfileList.ini";

    // Results of RenameProfile.
    enum RenameResult : int { kNameTaken = 0, kRenamed = 1, kNameBlank = 2 };

    ProfileStore() = default;
    ProfileStore(std::filesystem::path deviceFolder, std::filesystem::path templatePath, std::int32_t deviceKind);

    void SetDeviceKind(std::int32_t kind) { deviceKind_ = kind; }
    void SetFolders(std::filesystem::path deviceFolder, std::filesystem::path templatePath);

    // Reads the list (creating the folder and a first "Profile1" when there is
    // none) and selects the recorded profile.
    void InitProfilePage();

    const std::vector<std::string>& Names() const { return names_; }
    // The selected position, or -1 before InitProfilePage.
    int GetCurSelIndex() const { return selected_; }
    const std::string& GetCurrentUUID() const { return currentUuid_; }

    // Records `index` as the selected profile. False for an index not in the list.
    bool SelectProfile(int index);
    // Adds "profile<n>" from the template unless 50 profiles exist already.
    bool AddProfile();
    // Adds a copy of the selected profile named "<name> copy".
    bool CopyProfile();
    // True when `source` is a profile document of this family that
    // ImportProfile accepts.
    bool CanImport(const std::filesystem::path& source) const;
    // Adds the document at `source` named after its file title.
    bool ImportProfile(const std::filesystem::path& source);
    // Writes the selected profile's document to `destination`.
    bool ExportProfile(const std::filesystem::path& destination);
    // Removes the selected profile and its file; never the last one.
    bool DeleteProfile();
    int RenameProfile(const std::string& name);
    // Rebuilds the selected profile from the template (a headset keeps its own
    // EQ presets). False when the template cannot be read; the profile stays.
    bool ResetProfile();

    int GetProfileCount();
    // Path of the profile file at `index`; empty for an index not in the list.
    std::filesystem::path GetProfileFilePath(int index);

    std::filesystem::path ListFilePath() const { return deviceFolder_ / kListFileName; }
    std::filesystem::path ProfileFilePath(const std::string& uuid) const { return deviceFolder_ / (uuid + ".Json"); }

private:
    struct Entry {
        std::string name;
        std::string uuid;
        Json::Value raw;  // the entry as stored, so members we do not use survive
    };
    struct List {
        std::vector<Entry> entries;
        int select = 0;
    };

    List ReadList();
    // Profile files in the folder that no entry names (an add or delete that
    // was cut short) are taken back into `list`, in the order of their ids.
    // True when any was.
    bool AdoptUnlistedProfiles(List& list);
    bool WriteList(const List& list);
    void Mirror(const List& list);
    std::string NewUuid(const List& list) const;
    bool NameTaken(const List& list, const std::string& name, int except = -1) const;
    // Appends an entry named `name` and writes `document` as its file.
    bool AppendProfile(List& list, const std::string& name, Json::Value document, bool recordAsSelected);
    Json::Value ReadTemplate() const;
    // False when the document's device settings hold members the family's
    // template lacks (another family's profile).
    bool IsOfThisFamily(const Json::Value& document) const;

    std::filesystem::path deviceFolder_;
    std::filesystem::path templatePath_;
    std::int32_t deviceKind_ = 0;
    std::string currentUuid_;
    Json::Value listDocument_;  // last list read or written; stands in for an unreadable file
    std::vector<std::string> names_;
    int selected_ = -1;
    bool brokenListKept_ = false;  // a copy of the list with unusable entries exists since the last write
    CJsonFile jsonFile_;
};

}  // namespace pinecrest::profiles
