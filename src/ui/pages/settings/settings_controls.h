#pragma once
// Control names of the keyboard's and the mouse's system and DPI pages, as the
// device layouts spell them (stored skins rely on the spelling). Names ending
// in "_" are prefixes of numbered controls: prefix + index.
namespace pinecrest::ui::settings_controls {

// Both families' system pages.
inline constexpr char kPollingRateOption[] = "polling_rate_option_";
inline constexpr char kDefaults[] = "default_btn";
inline constexpr char kDesktopSettings[] = "windowdeviceset_";  // 0 keyboard, 1 mouse

// Keyboard system page.
inline constexpr char kRepeatDelayOption[] = "repeat_delay_check_";
inline constexpr char kRepeatDelayLabel[] = "repeat_delay_time_label1";
inline constexpr char kWinLock[] = "winlockflag_option";
inline constexpr char kWFlag[] = "wflag_option";
inline constexpr char kSixKey[] = "6flag_option";
inline constexpr char kRepeatRateSlider[] = "repeat_rate_slider";
inline constexpr char kRepeatTestReset[] = "reset_repeat_btn";
inline constexpr char kRepeatTestField[] = "repeat_input_richedit";

// Mouse system page.
inline constexpr char kPointerSpeedSlider[] = "pointer_speed_slider";
inline constexpr char kDoubleClickSlider[] = "double_click_slider";
inline constexpr char kScrollSpeedSlider[] = "scroll_speed_slider";
inline constexpr char kScrollsPage[] = "scrolls_page_check";
inline constexpr char kPointerPrecision[] = "pointer_precision_check";

// Mouse DPI page: one row per stage.
inline constexpr char kDpiRow[] = "DPI_layout_";
inline constexpr char kDpiEnable[] = "DPI_enable_check_";
inline constexpr char kDpiSelect[] = "DPI_select_check_";
inline constexpr char kDpiSlider[] = "DPI_slider_";
inline constexpr char kDpiEdit[] = "DPI_edit_";
inline constexpr char kDpiColour[] = "DPI_color_option_";
inline constexpr char kTelmoDpiSlider[] = "telmo_DPI_slider_";
inline constexpr char kTelmoDpiEdit[] = "telmo_DPI_edit_";

}  // namespace pinecrest::ui::settings_controls
