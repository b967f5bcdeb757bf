#pragma once
// Control names of the headset's voice page and voice-changer page, as the
// device layout spells them (stored skins rely on the spelling, "Moniter"
// included). Names ending in "_" are prefixes of numbered controls.
namespace pinecrest::ui::headset_audio_controls {

inline constexpr char kVoicePage[] = "Voice6533ControlItem";
inline constexpr char kMagicPage[] = "MagicControlItem";

inline constexpr char kEqOption[] = "6533_eq_option_";  // 1-12 built-in presets, 13 the user presets
inline constexpr int kEqOptions = 13;
inline constexpr char kBandSlider[] = "6533_eq_hz_slider_";  // 0-9
inline constexpr int kBandSliders = 10;
inline constexpr char kUserPresetLayout[] = "custom_eq_option_layout";
inline constexpr char kPresetList[] = "custom_eq_name_combo";
inline constexpr char kPresetName[] = "custom_eq_name_edit";
inline constexpr char kSavePreset[] = "hs_EQ_btn_save";
inline constexpr char kDeletePreset[] = "hs_EQ_btn_delete";
inline constexpr char kMicOption[] = "6533_MicIn_option";
inline constexpr char kMicSlider[] = "6533_MicIn_slider";
inline constexpr char kMonitorOption[] = "6533_MicMoniter_option";
inline constexpr char kMonitorSlider[] = "6533_MicMoniter_slider";
inline constexpr char kVoiceReason[] = "hs_audio_reason_label";
// The equaliser's part of the voice page, greyed out as a whole when there
// is no equaliser behind it.
inline constexpr char kEqualiserCard[] = "hs_eq_card";

inline constexpr char kMagicEnable[] = "magic_enable_option";
inline constexpr char kMagicOptionLayout[] = "magic_option_layout";
inline constexpr char kMagicOption[] = "magic_option_";  // 1-4
inline constexpr int kMagicOptions = 4;
inline constexpr char kMagicReason[] = "magic_reason_label";

// Shown when saving a preset whose name another preset has.
inline constexpr char kDuplicateNameText[] = "message_text_5";

}  // namespace pinecrest::ui::headset_audio_controls
