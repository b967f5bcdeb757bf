#pragma once
// Control names of the key assignment page of the keyboard and the mouse, as
// the device layouts spell them (stored skins rely on the spelling, typos
// included). Names ending in "_" are prefixes of numbered controls.
namespace pinecrest::ui::key_controls {

inline constexpr char kKeyPage[] = "key_page";  // the key tab's page of the device page
inline constexpr char kEditor[] = "keyset_layout";
inline constexpr char kSelectHint[] = "keyset_select_hint";  // shown while no key is selected
inline constexpr char kFunction[] = "keyset_function_combo";
inline constexpr char kFunctionTabs[] = "function_switch_tablayout";
inline constexpr char kApply[] = "key_butt_keysave";
inline constexpr char kCancel[] = "key_butt_keycancel";
inline constexpr char kSave[] = "key_butt_prosave";
inline constexpr char kDefault[] = "key_butt_keydefalut";
inline constexpr char kMouseButton[] = "keyset_mousekey_combo";
inline constexpr char kSwingDirection[] = "keyset_mouseswing_combo";
inline constexpr char kSwingCount[] = "keyset_mouseswing_num_edit";
inline constexpr char kSwingDelay[] = "keyset_mouseswing_delay_edit";
inline constexpr char kSwingSpeed[] = "keyset_mouseswing_speed_edit";
inline constexpr char kWheelDirection[] = "keyset_mousewheel_combo";
inline constexpr char kWheelCount[] = "keyset_mousewheel_num_edit";
inline constexpr char kWheelDelay[] = "keyset_mousewheel_delay_edit";
inline constexpr char kWheelSpeed[] = "keyset_mousewheel_speed_edit";
inline constexpr char kDpi[] = "keyset_mousedpi_combo";
inline constexpr char kFireInterval[] = "keyset_mousefire_interval_edit";
inline constexpr char kFireCount[] = "keyset_mousefire_num_edit";
inline constexpr char kModifier[] = "key_ComBox_check_";  // 0 none, 1 Ctrl, 2 Shift, 3 Alt, 4 Win
inline constexpr char kKeyText[] = "keyset_keyboard_text_edit";
inline constexpr char kMedia[] = "keyset_media_combo";
inline constexpr char kSystem[] = "keyset_system_combo";
inline constexpr char kMacro[] = "keyset_macro_combo";
inline constexpr char kPlayMode[] = "keyset_macro_over_combo";
inline constexpr char kRepeatArea[] = "keyset_macro_cycle_layout";
inline constexpr char kRepeatCount[] = "keyset_macro_cycle_edit";
inline constexpr char kGun[] = "keyset_gunkey_combo";
inline constexpr char kShortcut[] = "keyset_combokey_combo";
inline constexpr int kModifierOptions = 5;

}  // namespace pinecrest::ui::key_controls
