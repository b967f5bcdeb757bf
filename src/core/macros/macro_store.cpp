/*
 * Keeps a device's macros: a list file whose "MacroInfo" array holds each macro's name and Guid,
 * and one ".mac" file per macro, named by its Guid, in folder_. Methods that change the list
 * re-read it from disk, edit that document and write it through WriteList, which also refreshes
 * the cached entries_. MacroNames, NameTaken, MacroFile, LoadMacroEvents, SaveMacro and
 * ExportMacro use the cache as it stands, so the list must be loaded before them, and their
 * indices refer to that load.
 */
#include "core/macros/macro_store.h"

#include <algorithm>
#include <system_error>

#include "core/macros/file_copy.h"
#include "core/macros/macro_guid.h"
#include "core/profiles/json_value_access.h"
#include "core/profiles/unreadable_file.h"

namespace pinecrest::macros {

namespace fs = std::filesystem;
namespace json = profiles::json;

namespace {

// Folds only ASCII letters, so "Macro_1" and "MACRO_1" match, while all other bytes must be equal.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

bool IsBlank(std::string_view s) {
    // An empty string counts as blank too, since all_of over nothing is true.
    return std::all_of(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
}

Json::Value MacroDocument(const MacroEntry& entry, const std::vector<MacroEvent>& steps) {
    Json::Value doc(Json::objectValue);
    doc["MacroName"] = entry.name;
    doc["Guid"] = entry.guid;
    Json::Value& events = doc["Events"] = Json::Value(Json::arrayValue);
    for (const auto& step : steps) events.append(MacroEventToJson(step));
    doc["Version"] = kMacroFileVersion;
    return doc;
}

}  // namespace

MacroStore::MacroStore(fs::path folder, std::string listFileName)
    : folder_(std::move(folder)), listFileName_(std::move(listFileName)) {}

Json::Value MacroStore::ReadList() const { return json_.ReadJson(ListFilePath()); }

bool MacroStore::WriteList(const Json::Value& doc) {
    std::error_code ec;
    fs::create_directories(folder_, ec);
    // A list file that does not parse read as empty; keep it aside rather
    // than replace the only copy of a damaged or hand-edited list.
    if (json_.ReadJson(ListFilePath()).isNull() && !profiles::SetAsideUnreadableFile(ListFilePath())) return false;
    if (!json_.WriteJson(ListFilePath(), doc)) return false;
    // Refresh the cache from the document just written; AppendEntry relies on this to return the
    // new index.
    LoadFrom(doc);
    return true;
}

void MacroStore::LoadFrom(const Json::Value& doc) {
    entries_.clear();
    const Json::Value& list = json::Peek(doc, "MacroInfo");
    // A list without a "MacroInfo" array leaves the cache empty.
    if (!list.isArray()) return;
    for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
        const Json::Value& item = list[i];
        entries_.push_back({json::ToString(json::Peek(item, "MacroName")), json::ToString(json::Peek(item, "Guid"))});
    }
}

const std::vector<MacroEntry>& MacroStore::LoadMacroList() {
    LoadFrom(ReadList());
    return entries_;
}

bool MacroStore::TryLoadMacroList() {
    const Json::Value doc = ReadList();
    LoadFrom(doc);
    // Unlike LoadMacroList, this reports false when the list read as null; the cache is replaced
    // either way.
    return !doc.isNull();
}

std::vector<std::string> MacroStore::MacroNames() const {
    std::vector<std::string> names;
    names.reserve(entries_.size());
    for (const auto& e : entries_) names.push_back(e.name);
    return names;
}

bool MacroStore::NameTaken(const std::string& name) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const MacroEntry& e) { return EqualsIgnoringCase(e.name, name); });
}

std::string MacroStore::NewGuid() const {
    // Time stamps are unique within the process; another program writing the
    // same folder could still have taken one, so look before using it.
    std::string guid;
    // Gives up after 1000 tries and returns the last candidate, even if that one is taken.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        guid = profiles::CJsonFile::MakeTimeStampId();
        const bool listed = std::any_of(entries_.begin(), entries_.end(), [&](const MacroEntry& e) { return e.guid == guid; });
        std::error_code ec;
        const auto file = MacroFilePath(folder_, guid);
        if (!listed && file && !fs::exists(*file, ec)) return guid;
    }
    return guid;
}

std::optional<size_t> MacroStore::AppendEntry(const std::string& name, bool writeEmptyFile) {
    Json::Value doc = ReadList();
    LoadFrom(doc);
    // At most kMaxMacros (50) entries; the 51st add fails before anything is written.
    if (entries_.size() >= kMaxMacros) return std::nullopt;
    const MacroEntry entry{name, NewGuid()};
    // The empty macro file is written before the list, so a listed macro has a file; if the list
    // write then fails, the file is removed again.
    if (writeEmptyFile) {
        std::error_code ec;
        fs::create_directories(folder_, ec);
        if (!json_.WriteJson(*MacroFilePath(folder_, entry.guid), MacroDocument(entry, {}))) return std::nullopt;
    }
    Json::Value& list = json::WritableMember(doc, "MacroInfo");
    if (!list.isArray()) list = Json::Value(Json::arrayValue);
    Json::Value item(Json::objectValue);
    item["MacroName"] = entry.name;
    item["Guid"] = entry.guid;
    list.append(item);
    if (!WriteList(doc)) {
        if (writeEmptyFile) {
            std::error_code ec;
            fs::remove(*MacroFilePath(folder_, entry.guid), ec);
        }
        return std::nullopt;
    }
    // WriteList reloaded entries_ from the written document, so the new entry is the last one.
    return entries_.size() - 1;
}

std::optional<size_t> MacroStore::AddMacro() {
    LoadMacroList();
    std::string name;
    // Picks the first free "macro_N": with "macro_1" and "Macro_2" present, the name becomes
    // "macro_3".
    for (size_t n = 1;; ++n) {
        name = "macro_" + std::to_string(n);
        if (!NameTaken(name)) break;
    }
    return AppendEntry(name, /*writeEmptyFile=*/true);
}

std::optional<size_t> MacroStore::AddImportedMacro(const fs::path& path) {
    LoadMacroList();
    std::string name = profiles::CJsonFile::FileTitleOf(path);
    if (IsBlank(name)) name = "macro";
    // Suffixes pile up: if "song" and "song_1" are taken, the next name tried is "song_1_2".
    for (size_t counter = 1; NameTaken(name); ++counter) name += "_" + std::to_string(counter);
    return AppendEntry(name, /*writeEmptyFile=*/false);
}

RenameResult MacroStore::RenameMacro(size_t index, const std::string& newName) {
    Json::Value doc = ReadList();
    LoadFrom(doc);
    if (index >= entries_.size()) return RenameResult::NoSuchMacro;
    if (IsBlank(newName)) return RenameResult::Blank;
    // The name is compared with every entry, its own included, so a change of case alone is
    // refused as Duplicate.
    if (NameTaken(newName)) return RenameResult::Duplicate;
    Json::Value* item = json::WritableElement(json::WritableMember(doc, "MacroInfo"), static_cast<Json::ArrayIndex>(index));
    if (!item) return RenameResult::NoSuchMacro;
    json::WritableMember(*item, "MacroName") = newName;
    return WriteList(doc) ? RenameResult::Renamed : RenameResult::WriteFailed;
}

bool MacroStore::DeleteMacro(size_t index) {
    Json::Value doc = ReadList();
    LoadFrom(doc);
    if (index >= entries_.size()) return false;
    // The file path is taken before the entry leaves the list, while its Guid is still at hand.
    const auto file = MacroFilePath(folder_, entries_[index].guid);
    Json::Value& list = json::WritableMember(doc, "MacroInfo");
    Json::Value removed;
    if (!list.removeIndex(static_cast<Json::ArrayIndex>(index), &removed)) return false;
    // The list goes first: a macro file without an entry is harmless, an entry
    // without its file would show an empty macro.
    if (!WriteList(doc)) return false;
    if (file) {
        std::error_code ec;
        // A file that cannot be removed is left behind, and the deletion still counts as done.
        fs::remove(*file, ec);
    }
    return true;
}

std::optional<fs::path> MacroStore::MacroFile(size_t index) const {
    if (index >= entries_.size()) return std::nullopt;
    return MacroFilePath(folder_, entries_[index].guid);
}

std::optional<std::vector<MacroEvent>> MacroStore::LoadMacroEvents(size_t index) const {
    const auto file = MacroFile(index);
    if (!file) return std::nullopt;
    std::vector<MacroEvent> steps;
    const Json::Value doc = json_.ReadJson(*file);
    const Json::Value& events = json::Peek(doc, "Events");
    // A file without an "Events" array gives an empty step list rather than nothing.
    if (events.isArray()) {
        steps.reserve(events.size());
        for (Json::ArrayIndex i = 0; i < events.size(); ++i) steps.push_back(MacroEventFromJson(events[i]));
    }
    return steps;
}

SaveResult MacroStore::SaveMacro(size_t index, const std::vector<MacroEvent>& steps) const {
    if (index >= entries_.size()) return SaveResult::NoSuchMacro;
    // Checks run in this order: index, step count (at most 4000), Guid, then the write.
    if (steps.size() > kMaxMacroSteps) return SaveResult::TooManySteps;
    const auto file = MacroFile(index);
    if (!file) return SaveResult::BadGuid;
    std::error_code ec;
    fs::create_directories(folder_, ec);
    return json_.WriteJson(*file, MacroDocument(entries_[index], steps)) ? SaveResult::Saved : SaveResult::WriteFailed;
}

bool MacroStore::ExportMacro(size_t index, const fs::path& target) const {
    const auto file = MacroFile(index);
    // The macro file is copied byte for byte, so the export carries the name and Guid stored
    // inside it.
    return file && CopyFileAtomically(*file, target);
}

std::optional<size_t> MacroStore::ImportMacro(const fs::path& source) {
    std::error_code ec;
    // Only a regular file that parses as a JSON object is accepted; its steps are not checked
    // here.
    if (!fs::is_regular_file(source, ec) || !json_.ReadJson(source).isObject()) return std::nullopt;
    const auto index = AddImportedMacro(source);
    if (!index) return std::nullopt;
    const auto file = MacroFile(*index);
    // The copied file keeps its own "MacroName" and "Guid" inside, while the list entry holds the
    // new name and Guid.
    if (file && CopyFileAtomically(source, *file)) return index;
    DeleteMacro(*index);  // keep no entry whose steps never arrived
    return std::nullopt;
}

}  // namespace pinecrest::macros
