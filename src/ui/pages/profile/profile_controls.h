#pragma once
// Control names of the profile page, as its routes and the device layouts
// spell them ("DeviceProfileItem" is the layout's place for the page).
#include "core/features/profile/profile_page.h"

namespace pinecrest::ui::profile_controls {

inline constexpr char kPage[] = "DeviceProfileItem";
inline constexpr char kPagePlaceholderClass[] = "DeviceProfile";
inline constexpr char kCombo[] = "device_profile_combo";
inline constexpr char kNameEdit[] = "device_profile_name_edit";
inline constexpr char kSaveName[] = "device_profile_edit_save_btn";
inline constexpr char kMenu[] = "profile_menu_layout";
inline constexpr char kSpread[] = "profile_fun_spread_btn";  // compared case-sensitively
inline constexpr char kAdd[] = "device_add_btn";
inline constexpr char kDelete[] = "device_sub_btn";
inline constexpr char kCopy[] = "device_copy_btn";
inline constexpr char kImport[] = "device_import_btn";
inline constexpr char kExport[] = "device_export_btn";
inline constexpr char kReset[] = "device_reset_btn";

// The function tabs in the order of their numbers 1 … 8, with their text ids.
struct TabControl {
    const char* name;
    const char* textId;
};
inline constexpr TabControl kTabs[features::profile::kTabCount] = {
    {"deng_Op_tab", "tab_light_text"},         {"key_Op_tab", "tab_key_text"},
    {"macro_Op_tab", "tab_macro_text"},        {"system_Op_tab", "tab_system_text"},
    {"cursor_Op_tab", "tab_dpi_text"},         {"6533_voice_Op_tab", "tab_voice_text"},
    {"magic_Op_tab", "tab_magic_text"},        {"Virtual7.1_Op_tab", "tab_virtual_text"},
};

}  // namespace pinecrest::ui::profile_controls
