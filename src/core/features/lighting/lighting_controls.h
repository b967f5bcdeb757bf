#pragma once
// Which of the lighting page's controls a lighting mode offers. Every family
// has its own table of modes: an effect without a colour greys out the colour
// controls, an effect the device drives itself hides the speed slider, and so
// on. The page only applies what LightingControlsFor says, so the whole
// decision is checked here without widgets.
#include <cstdint>

#include "core/detection/family.h"

namespace pinecrest::features::lighting {

using detection::Family;

enum class ControlState : uint8_t { Enabled, Disabled, Hidden };

// Which colours the colour area's tab edits: the effect's own colour or the
// audio-reactive mode's background / foreground colours.
enum class ColourTab : uint8_t { Plain, Audio };

// The texts of the direction option pair, left option / right option.
enum class DirectionTexts : uint8_t {
    RightToLeft,    // "light_set_right_to_left_text" / "light_set_left_to_right_text"
    OutsideToInside,  // "light_set_outside_to_inside_text" / "light_set_inside_to_outside_text"
    DownToUp,       // "light_set_down_to_up_text" / "light_set_up_to_down_text"
};

// What the page shows for one mode. The effect list ("lighteffect_layout")
// is always enabled and so has no member here.
struct LightingControls {
    ControlState sevenColour = ControlState::Enabled;    // "deng_7color_check"
    ControlState colour = ControlState::Enabled;         // "deng_color_layout"
    ControlState palette = ControlState::Enabled;        // "colorpallet_layout"
    ControlState brightness = ControlState::Enabled;     // "deng_light_layout"
    ControlState speed = ControlState::Enabled;          // "deng_speed_layout"
    ControlState direction = ControlState::Enabled;      // "deng_fx_layout"
    ControlState colourArea = ControlState::Enabled;     // "light_color_layout"
    ControlState customArea = ControlState::Hidden;      // "lightcustom_layout"
    // "custom_bright_color_btn" and "custom_off_color_btn"
    ControlState customButtons = ControlState::Hidden;
    ControlState zzccList = ControlState::Hidden;        // "light_combo_ZZCCmodeSelectLayout"
    ControlState audioModeList = ControlState::Hidden;   // "light_combo_AudiomodeSelectLayout"
    ControlState sameMode = ControlState::Hidden;        // "deng_same_mode"
    ColourTab colourTab = ColourTab::Plain;              // "light_color_tablayout"
    DirectionTexts directionTexts = DirectionTexts::RightToLeft;

    friend bool operator==(const LightingControls&, const LightingControls&) = default;
};

// What else besides the mode decides the page.
struct LightingPageContext {
    // The keyboard's selected custom lighting entry; entries 8 and up are the
    // user's own, whose keys the two custom buttons may repaint.
    int customEntry = -1;
    // The device lets the page offer "apply this effect to every device".
    bool sameModeFlag = false;
};

inline constexpr int kFirstUserCustomEntry = 8;

// The controls of page mode `mode` (the mode list's position) for `family`.
// A mode the family does not know disables everything but the effect list.
LightingControls LightingControlsFor(Family family, int mode, const LightingPageContext& context = {});

}  // namespace pinecrest::features::lighting
