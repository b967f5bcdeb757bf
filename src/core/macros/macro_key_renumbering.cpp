/*
 * Keeps key bindings pointing at the right macros when one is deleted. The single-key rules in
 * RenumberAfterMacroDeleted and UsesMacro are applied across a profile's "KeyList".
 * DeleteMacroEverywhere drives the whole deletion: it reloads the store's list, asks about the
 * current profile, deletes the macro, and then rewrites each profile whose keys changed.
 * ProfileFilesOfDevice supplies the profile paths.
 */
#include "core/macros/macro_key_renumbering.h"

#include <algorithm>

#include "core/macros/macro_store.h"
#include "core/profiles/json_file.h"
#include "core/profiles/json_value_access.h"
#include "core/profiles/safe_file_name.h"

namespace pinecrest::macros {

namespace fs = std::filesystem;
namespace json = profiles::json;
using keycodes::KeyAssignment;

namespace {

constexpr const char* kProfileListFile = "ProfileList.ini";

// Packed codes are stored as JSON ints; they pass through uint32 before unpacking, the reverse of
// the Json::Int cast used when writing.
KeyAssignment ReadCode(const Json::Value& entry, const char* key) {
    return keycodes::UnpackAssignment(static_cast<uint32_t>(json::ToInt(json::Peek(entry, key))));
}

// Returns null unless the profile's "Device" holds an object as its first element and that object
// has a "KeyList" array.
Json::Value* KeyListOf(Json::Value& profile) {
    Json::Value* device = json::Element(json::WritableMember(profile, "Device"), 0);
    if (!device || !device->isObject()) return nullptr;
    Json::Value* keys = json::Member(*device, "KeyList");
    return keys && keys->isArray() ? keys : nullptr;
}

}  // namespace

bool UsesMacro(const KeyAssignment& current, size_t macro) {
    return keycodes::IsMacroAssignment(current) && current.code1 == macro;
}

bool RenumberAfterMacroDeleted(KeyAssignment& current, const KeyAssignment& defaultAssignment, size_t deletedMacro) {
    if (!keycodes::IsMacroAssignment(current)) return false;
    // Example with macro 2 deleted: a key on macro 2 gets its default back, a key on macro 5 moves
    // to 4, and a key on macro 1 stays.
    if (current.code1 == deletedMacro) {
        current = defaultAssignment;
        return true;
    }
    if (current.code1 > deletedMacro) {
        --current.code1;
        return true;
    }
    return false;
}

bool RenumberKeyListAfterMacroDeleted(Json::Value& keyList, size_t deletedMacro) {
    if (!keyList.isArray()) return false;
    bool changed = false;
    for (Json::ArrayIndex i = 0; i < keyList.size(); ++i) {
        Json::Value& entry = keyList[i];
        if (!entry.isObject()) continue;
        KeyAssignment current = ReadCode(entry, "Assignment");
        // Each entry falls back to its own "DefaultAssignment"; entries that are not objects are
        // left alone, and only "Assignment" is ever written.
        if (!RenumberAfterMacroDeleted(current, ReadCode(entry, "DefaultAssignment"), deletedMacro)) continue;
        entry["Assignment"] = static_cast<Json::Int>(keycodes::PackAssignment(current));
        changed = true;
    }
    return changed;
}

bool KeyListUsesMacro(const Json::Value& keyList, size_t macro) {
    if (!keyList.isArray()) return false;
    for (Json::ArrayIndex i = 0; i < keyList.size(); ++i)
        if (UsesMacro(ReadCode(keyList[i], "Assignment"), macro)) return true;
    return false;
}

std::vector<fs::path> ProfileFilesOfDevice(const fs::path& folder) {
    std::vector<fs::path> files;
    const Json::Value list = profiles::CJsonFile().ReadJson(folder / kProfileListFile);
    const Json::Value& entries = json::Peek(list, "profilelist");
    if (!entries.isArray()) return files;
    for (Json::ArrayIndex i = 0; i < entries.size(); ++i) {
        const std::string uuid = json::ToString(json::Peek(entries[i], "profileUUID"));
        // The same rule as the profile store: only identifiers of ours name files.
        if (profiles::IsTimeStampId(uuid)) files.push_back(folder / (uuid + ".Json"));
    }
    return files;
}

MacroDeletion DeleteMacroEverywhere(MacroStore& store, size_t index, const std::vector<fs::path>& profileFiles,
                                    const fs::path& currentProfile, const std::function<bool()>& confirmCurrentUse) {
    // Reload the list so that `index` means the macro on disk now, not one in an older cache.
    store.LoadMacroList();
    if (index >= store.Macros().size()) return MacroDeletion::NoSuchMacro;

    const profiles::CJsonFile file;
    // Ask before touching anything: renumbering other profiles and then
    // keeping the macro would leave their keys pointing at the wrong macros.
    {
        Json::Value current = file.ReadJson(currentProfile);
        const Json::Value* keys = KeyListOf(current);
        // An empty confirmCurrentUse counts as a no.
        if (keys && KeyListUsesMacro(*keys, index) && !(confirmCurrentUse && confirmCurrentUse()))
            return MacroDeletion::Declined;
    }

    if (!store.DeleteMacro(index)) return MacroDeletion::Failed;

    std::vector<fs::path> all = profileFiles;
    // The current profile is renumbered even when the device's profile list does not name it.
    if (std::find(all.begin(), all.end(), currentProfile) == all.end()) all.push_back(currentProfile);
    bool ok = true;
    for (const auto& path : all) {
        Json::Value profile = file.ReadJson(path);
        Json::Value* keys = KeyListOf(profile);
        // One failed write does not stop the others; the macro is already deleted by then, so
        // Failed here means some profile kept its old numbers.
        if (keys && RenumberKeyListAfterMacroDeleted(*keys, index) && !file.WriteJson(path, profile)) ok = false;
    }
    return ok ? MacroDeletion::Deleted : MacroDeletion::Failed;
}

}  // namespace pinecrest::macros
