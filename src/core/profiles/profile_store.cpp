/*
 * Keeps a device's profiles on disk: one JSON document per profile, whose file stem is its
 * time-stamp id, and a list document holding each entry's name and id plus the stored selection.
 * Most operations start with ReadList, which re-reads the list file, drops unusable entries and
 * clamps the selection. They then change that copy, save it with WriteList and call Mirror to
 * refresh names_ and selected_. selected_ is the current choice and can differ from the stored
 * selection, since AddProfile records its new profile for the next start only. InitProfilePage
 * sets selected_ and must run before the operations that need a selection.
 */
#include "core/profiles/profile_store.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <system_error>

#include "core/platform/debug_log.h"
#include "core/profiles/json_value_access.h"
#include "core/profiles/safe_file_name.h"
#include "core/profiles/unreadable_file.h"

namespace pinecrest::profiles {
namespace fs = std::filesystem;

namespace {

// ResetProfile compares deviceKind_ with this value to decide whether custom EQ presets survive a
// reset.
constexpr std::int32_t kHeadsetKind = 7;

// Folds case byte by byte with std::tolower, so "Profile1" equals "PROFILE1"; bytes of multibyte
// UTF-8 characters are compared as they are.
bool EqualIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// An empty string counts as blank, since all_of over nothing is true.
bool IsBlank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; });
}

// Builds the list entry for a new or adopted profile; the link members start unset.
Json::Value MakeEntry(const std::string& name, const std::string& uuid) {
    Json::Value entry(Json::objectValue);
    entry["profilename"] = name;
    entry["profileUUID"] = uuid;
    entry["profileislink"] = 0;
    entry["profilelinkmame"] = "";
    return entry;
}

// Sets the identity members of a profile document; a document of another
// kind than object cannot carry them and is started afresh.
void Stamp(Json::Value& document, const std::string& name, const std::string& uuid) {
    // A document that is not an object is replaced by an empty one, losing its contents.
    if (!document.isObject()) document = Json::Value(Json::objectValue);
    document["profilename"] = name;
    document["profileUUID"] = uuid;
}

void KeepCopyOf(const fs::path& file, const char* why) {
    fs::path copy = file;
    copy += std::string(".") + why + "-" + CJsonFile::MakeTimeStampId();
    std::error_code ec;
    // The error_code overload does not throw, and skip_existing never overwrites an earlier copy;
    // failures are ignored.
    fs::copy_file(file, copy, fs::copy_options::skip_existing, ec);
    if (DebugEnabled("profiles")) DebugWrite("profiles", "kept " + file.string() + " as " + copy.string());
}

}  // namespace

ProfileStore::ProfileStore(fs::path deviceFolder, fs::path templatePath, std::int32_t deviceKind)
    : deviceFolder_(std::move(deviceFolder)), templatePath_(std::move(templatePath)), deviceKind_(deviceKind) {}

// Only the paths change; the cached list document stays until the next ReadList or WriteList.
void ProfileStore::SetFolders(fs::path deviceFolder, fs::path templatePath) {
    deviceFolder_ = std::move(deviceFolder);
    templatePath_ = std::move(templatePath);
}

Json::Value ProfileStore::ReadTemplate() const { return jsonFile_.ReadJson(templatePath_); }

ProfileStore::List ProfileStore::ReadList() {
    // A missing or unparsable list file, or one that is not an object, takes the fallback path
    // below.
    Json::Value document = jsonFile_.ReadJson(ListFilePath());
    if (!document.isObject()) {
        // Keep whatever is there, then carry on with the last list we knew.
        SetAsideUnreadableFile(ListFilePath());
        // listDocument_ is the last list this store read or wrote.
        document = listDocument_;
    }
    List list;
    std::set<std::string> seen;
    const Json::Value& entries = json::Peek(document, "profilelist");
    // A list that is no array (an object, a number, missing) holds nothing we
    // can use; the rewrite that follows must not be the end of it.
    bool dropped = !entries.isArray();
    for (Json::ArrayIndex i = 0; i < entries.size() && entries.isArray(); ++i) {
        const Json::Value& raw = entries[i];
        // The raw entry is kept so that members this code does not know survive a rewrite.
        Entry entry{json::ToString(json::Peek(raw, "profilename")), json::ToString(json::Peek(raw, "profileUUID")), raw};
        // Entries are dropped when they are not objects, when their id is not a time-stamp id, or
        // when they repeat an id; with ids A, B, A the third entry goes.
        if (!raw.isObject() || !IsTimeStampId(entry.uuid) || !seen.insert(entry.uuid).second) {
            dropped = true;
            continue;
        }
        list.entries.push_back(std::move(entry));
    }
    // The broken file is copied once, until a successful WriteList resets brokenListKept_.
    if (dropped && !brokenListKept_ && fs::exists(ListFilePath())) {
        KeepCopyOf(ListFilePath(), "broken");
        brokenListKept_ = true;
    }
    list.select = json::ToInt(json::Peek(document, "profileselect"));
    // An out-of-range selection becomes 0, also when the list is empty.
    if (list.select < 0 || static_cast<std::size_t>(list.select) >= list.entries.size()) list.select = 0;
    listDocument_ = document;
    return list;
}

bool ProfileStore::WriteList(const List& list) {
    Json::Value document(Json::objectValue);
    // Entries are written from `raw`, so a change to a name must also reach `raw`, as
    // RenameProfile does.
    Json::Value& entries = document["profilelist"] = Json::Value(Json::arrayValue);
    for (const Entry& e : list.entries) entries.append(e.raw);
    document["profileselect"] = list.select;
    // Updated before the write, so a failed write still leaves this document as the fallback for
    // an unreadable file.
    listDocument_ = document;
    const bool written = jsonFile_.WriteJson(ListFilePath(), document);
    if (written) brokenListKept_ = false;
    return written;
}

void ProfileStore::Mirror(const List& list) {
    names_.clear();
    for (const Entry& e : list.entries) names_.push_back(e.name);
    // selected_ is kept while it is in range; otherwise it becomes 0, or -1 when there are no
    // names.
    if (selected_ >= static_cast<int>(names_.size())) selected_ = names_.empty() ? -1 : 0;
}

std::string ProfileStore::NewUuid(const List& list) const {
    // Ids are unique within the process; this also steps past files left by
    // another run that happened to use the same millisecond.
    for (;;) {
        // The loop ends only with an id that is neither listed nor already on disk; an error from
        // exists counts as absent.
        std::string uuid = CJsonFile::MakeTimeStampId();
        std::error_code ec;
        const bool listed = std::any_of(list.entries.begin(), list.entries.end(),
                                        [&](const Entry& e) { return e.uuid == uuid; });
        if (!listed && !fs::exists(ProfileFilePath(uuid), ec)) return uuid;
    }
}

// `except` is the position to skip, so RenameProfile does not find a clash with the profile's own
// name.
bool ProfileStore::NameTaken(const List& list, const std::string& name, int except) const {
    for (std::size_t i = 0; i < list.entries.size(); ++i) {
        if (static_cast<int>(i) != except && EqualIgnoringCase(list.entries[i].name, name)) return true;
    }
    return false;
}

// The entry is added and the list is written even when the profile file failed; the result is true
// only if both writes succeeded.
bool ProfileStore::AppendProfile(List& list, const std::string& name, Json::Value document, bool recordAsSelected) {
    const std::string uuid = NewUuid(list);
    Stamp(document, name, uuid);
    // The profile file first: a list entry must never point at nothing.
    const bool fileWritten = jsonFile_.WriteJson(ProfileFilePath(uuid), document);
    list.entries.push_back(Entry{name, uuid, MakeEntry(name, uuid)});
    // With the flag set, only the stored selection moves, while selected_ is left for Mirror to
    // clamp.
    if (recordAsSelected) list.select = static_cast<int>(list.entries.size()) - 1;
    const bool listWritten = WriteList(list);
    Mirror(list);
    return fileWritten && listWritten;
}

void ProfileStore::InitProfilePage() {
    std::error_code ec;
    // Errors are ignored; a folder that still cannot be used shows up as unreadable or unwritable
    // files later.
    fs::create_directories(deviceFolder_, ec);
    List list = ReadList();
    // Adopted entries are saved at once, so they are listed on the next read.
    if (AdoptUnlistedProfiles(list)) WriteList(list);
    if (list.entries.empty()) {
        // The list is rebuilt from a fresh List before the first profile is made.
        list = List{};
        const std::string uuid = NewUuid(list);
        list.entries.push_back(Entry{"Profile1", uuid, MakeEntry("Profile1", uuid)});
        Json::Value document = ReadTemplate();
        Stamp(document, "Profile1", uuid);
        // The template is stamped as "Profile1" with the new id; the write results are ignored.
        jsonFile_.WriteJson(ProfileFilePath(uuid), document);
        WriteList(list);
    }
    Mirror(list);
    // Reset first, so SelectProfile (the selection is in range after ReadList's clamp) sets
    // selected_ to the stored position.
    selected_ = -1;
    SelectProfile(list.select);
}

bool ProfileStore::AdoptUnlistedProfiles(List& list) {
    std::error_code ec;
    std::vector<fs::path> unlisted;
    // The error_code forms stop the loop on the first error; a missing folder yields nothing.
    for (fs::directory_iterator it(deviceFolder_, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& path = it->path();
        const std::string uuid = path.stem().string();
        // A file is taken only with the ".Json" extension, a time-stamp id stem and regular-file
        // status.
        if (path.extension() != ".Json" || !IsTimeStampId(uuid) || !it->is_regular_file(ec)) continue;
        const bool listed = std::any_of(list.entries.begin(), list.entries.end(),
                                        [&](const Entry& e) { return e.uuid == uuid; });
        if (!listed) unlisted.push_back(path);
    }
    // Sorting by path makes the order of adoption, and so the order of names, repeatable.
    std::sort(unlisted.begin(), unlisted.end());
    bool adopted = false;
    for (const fs::path& path : unlisted) {
        // Only what reads as a profile comes back; anything else is left
        // where it is, untouched.
        const Json::Value document = jsonFile_.ReadJson(path);
        if (!document.isObject()) continue;
        std::string name = json::ToString(json::Peek(document, "profilename"));
        // A blank name falls back to the file's id.
        if (IsBlank(name)) name = path.stem().string();
        // Suffixes build on each other: if "A" is taken the name becomes "A(1)", and if that is
        // taken too, "A(1)(2)".
        for (int n = 1; NameTaken(list, name); ++n) name += "(" + std::to_string(n) + ")";
        const std::string uuid = path.stem().string();
        list.entries.push_back(Entry{name, uuid, MakeEntry(name, uuid)});
        adopted = true;
        if (DebugEnabled("profiles")) DebugWrite("profiles", "took back unlisted profile " + path.string());
    }
    return adopted;
}

bool ProfileStore::SelectProfile(int index) {
    List list = ReadList();
    Mirror(list);
    // An out-of-range index returns false, leaving selected_ as Mirror clamped it.
    if (index < 0 || static_cast<std::size_t>(index) >= list.entries.size()) return false;
    selected_ = index;
    list.select = index;
    currentUuid_ = list.entries[static_cast<std::size_t>(index)].uuid;
    return WriteList(list);
}

bool ProfileStore::AddProfile() {
    List list = ReadList();
    // The cap counts every entry, whether added, imported or adopted.
    if (list.entries.size() >= kMaxAddedProfiles) return false;
    std::string name;
    for (int n = 1;; ++n) {
        // Picks the first free "profile<n>", compared without case, so an existing "Profile1"
        // makes it move on to profile2.
        name = "profile" + std::to_string(n);
        if (!NameTaken(list, name)) break;
    }
    // Recorded as selected for the next start; the current selection stays.
    return AppendProfile(list, name, ReadTemplate(), true);
}

bool ProfileStore::CopyProfile() {
    List list = ReadList();
    if (selected_ < 0 || static_cast<std::size_t>(selected_) >= list.entries.size()) return false;
    const Entry& source = list.entries[static_cast<std::size_t>(selected_)];
    // Gives "X copy", then "X copy copy", and so on, until the name is free.
    std::string name = source.name + " copy";
    while (NameTaken(list, name)) name += " copy";
    // An unreadable source becomes, after Stamp, an object holding only the new identity.
    Json::Value document = jsonFile_.ReadJson(ProfileFilePath(source.uuid));
    return AppendProfile(list, name, std::move(document), false);
}

bool ProfileStore::CanImport(const fs::path& source) const {
    const Json::Value document = jsonFile_.ReadJson(source);
    // The file must be an object with a non-null profilename and profileUUID, and must pass the
    // family check.
    return document.isObject() && !json::Peek(document, "profilename").isNull() &&
           !json::Peek(document, "profileUUID").isNull() && IsOfThisFamily(document);
}

bool ProfileStore::IsOfThisFamily(const Json::Value& document) const {
    // The settings only some families keep under "Device"[0]. A profile that
    // carries one this family's template lacks was made for another family:
    // taken in, it would give this device another device's settings. Other
    // unknown members (a newer program's additions) are let through.
    static constexpr const char* kFamilySettings[] = {
        "KeyList",    "CustomLightMode", "SystemStages",        "DPIStages",       "ReportStages",
        "CorrectInfo", "EQHzValueInfo",  "CustomEQHzValueInfo", "CustomEQNameInfo", "SystemSetStages"};
    const Json::Value templateDocument = ReadTemplate();
    const Json::Value& known = json::Peek(json::Peek(templateDocument, "Device"), Json::ArrayIndex{0});
    const Json::Value& settings = json::Peek(json::Peek(document, "Device"), Json::ArrayIndex{0});
    // When either side has no object at "Device"[0], the profile is accepted.
    if (!known.isObject() || !settings.isObject()) return true;  // nothing to compare with
    for (const char* member : kFamilySettings) {
        // For example, a template without "DPIStages" rejects a profile that has it.
        if (settings.isMember(member) && !known.isMember(member)) return false;
    }
    return true;
}

bool ProfileStore::ImportProfile(const fs::path& source) {
    // An import needs a current selection; the file is read once to check and again to take in.
    if (selected_ < 0 || !CanImport(source)) return false;
    Json::Value document = jsonFile_.ReadJson(source);
    List list = ReadList();
    // The name comes from the file title and is suffixed the same way as adopted profiles.
    std::string name = CJsonFile::FileTitleOf(source);
    for (int n = 1; NameTaken(list, name); ++n) name += "(" + std::to_string(n) + ")";
    // Stamp replaces the imported identity, so the source's id is never reused.
    return AppendProfile(list, name, std::move(document), false);
}

bool ProfileStore::ExportProfile(const fs::path& destination) {
    if (destination.empty()) return false;
    List list = ReadList();
    if (selected_ < 0 || static_cast<std::size_t>(selected_) >= list.entries.size()) return false;
    const Json::Value document = jsonFile_.ReadJson(ProfileFilePath(list.entries[static_cast<std::size_t>(selected_)].uuid));
    // An unreadable profile is not exported as "null" over the user's file.
    if (document.isNull()) return false;
    return jsonFile_.WriteJson(destination, document);
}

bool ProfileStore::DeleteProfile() {
    List list = ReadList();
    // Also refuses to delete the last remaining profile.
    if (selected_ < 0 || static_cast<std::size_t>(selected_) >= list.entries.size() || list.entries.size() <= 1)
        return false;
    // Deleting position 0 selects the new first entry; deleting position 3 selects position 2.
    const int next = selected_ == 0 ? 0 : selected_ - 1;
    const std::string uuid = list.entries[static_cast<std::size_t>(selected_)].uuid;
    list.entries.erase(list.entries.begin() + selected_);
    list.select = next;
    const bool written = WriteList(list);
    // Only after the list no longer names it.
    std::error_code ec;
    // Removal errors are ignored, and nothing is removed when the list could not be written.
    if (written) fs::remove(ProfileFilePath(uuid), ec);
    selected_ = next;
    // At least one entry remains, so `next` is a valid position.
    currentUuid_ = list.entries[static_cast<std::size_t>(next)].uuid;
    Mirror(list);
    return written;
}

int ProfileStore::RenameProfile(const std::string& name) {
    // Checked before the list is read, so blank names never touch the disk.
    if (IsBlank(name)) return kNameBlank;
    List list = ReadList();
    // A missing selection is reported as kNameTaken.
    if (selected_ < 0 || static_cast<std::size_t>(selected_) >= list.entries.size()) return kNameTaken;
    if (NameTaken(list, name, selected_)) return kNameTaken;
    Entry& entry = list.entries[static_cast<std::size_t>(selected_)];
    entry.name = name;
    // A raw entry that is not an object is rebuilt before the name is set.
    if (!entry.raw.isObject()) entry.raw = MakeEntry(name, entry.uuid);
    entry.raw["profilename"] = name;
    WriteList(list);
    Mirror(list);
    const fs::path file = ProfileFilePath(entry.uuid);
    Json::Value document = jsonFile_.ReadJson(file);
    if (!document.isObject()) {
        // If the unreadable file cannot be set aside it is left alone, but the rename of the list
        // entry still stands.
        if (!SetAsideUnreadableFile(file)) return kRenamed;
        document = Json::Value(Json::objectValue);
    }
    document["profilename"] = name;
    jsonFile_.WriteJson(file, document);
    return kRenamed;
}

bool ProfileStore::ResetProfile() {
    List list = ReadList();
    if (selected_ < 0 || static_cast<std::size_t>(selected_) >= list.entries.size()) return false;
    const Entry& entry = list.entries[static_cast<std::size_t>(selected_)];
    Json::Value document = ReadTemplate();
    // An unusable template leaves the profile unchanged and returns false.
    if (!document.isObject()) return false;
    Stamp(document, entry.name, entry.uuid);
    const fs::path file = ProfileFilePath(entry.uuid);
    // Headset profiles keep their own custom EQ names and values through a reset.
    if (deviceKind_ == kHeadsetKind) {
        const Json::Value current = jsonFile_.ReadJson(file);
        const Json::Value& device = json::Peek(json::Peek(current, "Device"), 0u);
        Json::Value* target = json::Element(json::WritableMember(document, "Device"), 0);
        if (target) {
            for (const char* key : {"CustomEQNameInfo", "CustomEQHzValueInfo"}) {
                // A profile without presets of its own keeps the template's.
                const Json::Value& own = json::Peek(device, key);
                // Only members the current profile actually has are copied over the template's.
                if (!own.isNull()) json::WritableMember(*target, key) = own;
            }
        }
    }
    return jsonFile_.WriteJson(file, document);
}

// Re-reads the list file on every call.
int ProfileStore::GetProfileCount() { return static_cast<int>(ReadList().entries.size()); }

fs::path ProfileStore::GetProfileFilePath(int index) {
    const List list = ReadList();
    // An out-of-range index gives an empty path.
    if (index < 0 || static_cast<std::size_t>(index) >= list.entries.size()) return {};
    return ProfileFilePath(list.entries[static_cast<std::size_t>(index)].uuid);
}

}  // namespace pinecrest::profiles
