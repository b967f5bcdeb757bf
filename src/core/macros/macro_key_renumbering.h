#pragma once
// What deleting a macro does to the keys bound to macros: a key bound to the
// deleted macro gets its default assignment back, a key bound to a later
// macro follows its macro down by one, in every profile of the device.
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include <json/value.h>

#include "core/keycodes/key_assignment.h"

namespace pinecrest::macros {

// One key. True when `current` changed.
bool RenumberAfterMacroDeleted(keycodes::KeyAssignment& current, const keycodes::KeyAssignment& defaultAssignment,
                               size_t deletedMacro);
bool UsesMacro(const keycodes::KeyAssignment& current, size_t macro);

// The same over a profile's "KeyList" array ("Assignment" / "DefaultAssignment"
// packed codes). True when any "Assignment" changed.
bool RenumberKeyListAfterMacroDeleted(Json::Value& keyList, size_t deletedMacro);
bool KeyListUsesMacro(const Json::Value& keyList, size_t macro);

// The profile files of the device in `folder`, as its "ProfileList.ini" names
// them ("<profileUUID>.Json"); identifiers that are not time stamps of ours are
// skipped, as the profile store skips them.
std::vector<std::filesystem::path> ProfileFilesOfDevice(const std::filesystem::path& folder);

class MacroStore;

enum class MacroDeletion { Deleted, Declined, NoSuchMacro, Failed };

// Deletes macro `index` of `store` and renumbers the macro keys of every
// profile file. When the current profile binds a key to the macro,
// `confirmCurrentUse` is asked first; declining changes nothing anywhere.
// Profiles are only rewritten when a key changed. A caller holding the current
// profile in memory saves it before and reloads it after.
MacroDeletion DeleteMacroEverywhere(MacroStore& store, size_t index,
                                    const std::vector<std::filesystem::path>& profileFiles,
                                    const std::filesystem::path& currentProfile,
                                    const std::function<bool()>& confirmCurrentUse);

}  // namespace pinecrest::macros
