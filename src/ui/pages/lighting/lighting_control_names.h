/*
 * Gives the object names that the lighting routes and view use to find controls and to register
 * routes. Each name is an inline constexpr char array, so every including file shares one
 * definition. The routes wrap the names in QLatin1String when registering or comparing them. The
 * colour-option names are registered with the router's prefix flag set, so numbered option
 * controls share one handler.
 */
#pragma once
// Control names of the lighting page, as the device layouts spell them (stored
// skins rely on the spelling). Names ending in "_" are prefixes of numbered
// controls: prefix + index.
namespace pinecrest::ui::lighting_controls {

inline constexpr char kPage[] = "LightControlItem";

// Selecting a mode here relays out the page's controls for that mode and posts the mode change.
inline constexpr char kModeList[] = "light_combo_modeSelect";
// This slider and the speed slider each get their own coalesced drag state and two routes: move
// and release.
inline constexpr char kBrightnessSlider[] = "deng_light_slider";
inline constexpr char kSpeedSlider[] = "deng_speed_slider";
// On focus loss the three edits' text is applied to the light colour, and the edit shows the text
// that results.
inline constexpr char kEditR[] = "deng_edit_R";
inline constexpr char kEditG[] = "deng_edit_G";
inline constexpr char kEditB[] = "deng_edit_B";
inline constexpr char kPalette[] = "deng_Color_Pallet";
inline constexpr char kColourButton[] = "deng_colordp_btn";
inline constexpr char kColourOption[] = "color_option_";
// Checking or unchecking this box posts the multi-colour flag.
inline constexpr char kSevenColour[] = "deng_7color_check";
// Left maps to direction 1 and right to 0. Only the box that becomes checked posts anything.
inline constexpr char kDirectionLeft[] = "deng_FXL_check";
inline constexpr char kDirectionRight[] = "deng_FXR_check";
inline constexpr char kZzccList[] = "light_combo_ZZCCmodeSelect";
// Selecting an entry is ignored on devices without custom keys.
inline constexpr char kCustomList[] = "light_combo_custommodeSelect";
// This button and the one below paint every custom key on or off in the current colour.
inline constexpr char kCustomAllOn[] = "custom_bright_color_btn";
inline constexpr char kCustomAllOff[] = "custom_off_color_btn";
// A click starts lighting sync from this device to the others.
inline constexpr char kSameMode[] = "deng_same_mode";
inline constexpr char kAudioModeList[] = "light_combo_audiomodeSelect";
// The audio edits keep the typed text on the page after it is applied.
inline constexpr char kAudioEditR[] = "deng_audioedit_R";
inline constexpr char kAudioEditG[] = "deng_audioedit_G";
inline constexpr char kAudioEditB[] = "deng_audioedit_B";
inline constexpr char kAudioPalette[] = "deng_audioColor_Pallet";
inline constexpr char kAudioColourButton[] = "deng_audiocolordp_btn";
inline constexpr char kAudioColourOption[] = "audiocolor_option_";
inline constexpr char kAudioSevenColour[] = "deng_7audiocolor_check";
// This box and the next choose whether palette and option colours go to the background or the
// foreground.
inline constexpr char kAudioBackground[] = "audio_BkColor_check";
inline constexpr char kAudioForeground[] = "audio_FgColor_check";
// A click sets the audio background to black.
inline constexpr char kBlackBackground[] = "Close_bkColor_btn";
// A click opens the audio style window through the lighting services.
inline constexpr char kMusicSettings[] = "music_setting_btn";

// The keyboard's and the mouse's pictures report a finished drag selection.
inline constexpr char kKeyboardPicture[] = "device_key_light";
// The mouse picture shares the keyboard picture's selection route.
inline constexpr char kMousePicture[] = "mouse_device_key_light";

// Containers the mode table switches.
inline constexpr char kEffectLayout[] = "lighteffect_layout";
inline constexpr char kColourLayout[] = "deng_color_layout";
inline constexpr char kPaletteLayout[] = "colorpallet_layout";
inline constexpr char kBrightnessLayout[] = "deng_light_layout";
inline constexpr char kSpeedLayout[] = "deng_speed_layout";
inline constexpr char kDirectionLayout[] = "deng_fx_layout";
inline constexpr char kCustomLayout[] = "lightcustom_layout";
inline constexpr char kZzccLayout[] = "light_combo_ZZCCmodeSelectLayout";
inline constexpr char kColourArea[] = "light_color_layout";
inline constexpr char kAudioModeLayout[] = "light_combo_AudiomodeSelectLayout";
inline constexpr char kColourTabs[] = "light_color_tablayout";
inline constexpr char kAudioColourLayout[] = "light_audiocolor_layout";
inline constexpr char kAudioPaletteLayout[] = "audiocolorpallet_layout";

}  // namespace pinecrest::ui::lighting_controls
