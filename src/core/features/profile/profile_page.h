#pragma once
// The profile page's decisions without widgets: which function tabs a device
// family shows, when the destructive buttons may act, and what the user is
// told after a rename. The page's view (src/ui/pages/profile/view) shows what
// these say; the device's ProfileStore holds the profiles themselves.
#include <array>
#include <optional>
#include <string_view>

namespace pinecrest::features::profile {

// The function tabs in the order of their numbers 1 … 8 (the number is what
// the device page's SetFunctionPage takes).
enum class FunctionTab { Lighting = 1, Keys, Macros, System, Dpi, Voice, Magic, Virtual71 };
inline constexpr int kTabCount = 8;

// Visible tabs of a family by its family type (1 keyboard, 2 mouse, 3 pad,
// 4 and 5 the lighting-only kinds, 7 headset), index = tab number − 1. The
// headset's own tabs show on the headset only; an unknown kind shows the
// mouse's set.
std::array<bool, kTabCount> VisibleTabs(int kind);
// Language id of tab `tab`'s caption on a family, or empty for the tab's
// usual caption. The mouse's tab 7 opens its recoil patterns, not a voice
// changer, and says so.
std::string_view TabTextIdFor(int kind, int tab);

// Delete needs a selection and leaves at least one profile.
bool CanDelete(int selected, int count);
// Import and export act on the selected profile.
bool CanTransfer(int selected);

// What ProfileStore::RenameProfile's result tells the user: the message text
// id for a name another profile has or a blank name; nothing when renamed.
std::optional<std::string_view> RenameNotice(int result);

}  // namespace pinecrest::features::profile
