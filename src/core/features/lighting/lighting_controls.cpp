#include "core/features/lighting/lighting_controls.h"

#include <cstdint>
#include <initializer_list>
#include <span>

namespace pinecrest::features::lighting {
namespace {

// One control as the page leaves it: the tables switch visibility and
// enabling separately (a direction pair can be disabled while a family's
// reset keeps it hidden), so both are tracked and only folded into one state
// at the end.
struct Widget {
    bool visible = true;
    bool enabled = true;
};

constexpr Widget kShown{true, true};
constexpr Widget kHidden{false, true};

// What one table cell does to a control. K leaves it as the family's reset
// put it.
enum Cell : uint8_t { K, E, D, EH, DH, S };

enum class SameMode : uint8_t { Keep, Hidden, IfFlag };

// The optional effects of a row besides its six main columns.
struct Also {
    Cell colourArea = K;
    Cell customArea = K;
    Cell zzccList = K;
    Cell audioModeList = K;
    bool audioTab = false;
    bool customButtonsForUserEntries = false;
    SameMode sameMode = SameMode::Keep;
    bool setTexts = false;
    DirectionTexts texts = DirectionTexts::RightToLeft;
};

struct Row {
    uint64_t modes;  // bit m: page mode m; 0 marks the row for every other mode
    Cell sevenColour, colour, palette, brightness, speed, direction;
    Also also{};
};

struct PageState {
    Widget sevenColour, colour, palette, brightness, speed, direction;
    Widget colourArea, customArea, customButtons, zzccList, audioModeList, sameMode;
    ColourTab tab = ColourTab::Plain;
    DirectionTexts texts = DirectionTexts::RightToLeft;
};

struct FamilyTable {
    PageState reset;
    std::span<const Row> rows;
};

constexpr uint64_t Modes(std::initializer_list<int> modes) {
    uint64_t mask = 0;
    for (int m : modes) mask |= uint64_t{1} << m;
    return mask;
}

constexpr uint64_t Range(int first, int last) {
    uint64_t mask = 0;
    for (int m = first; m <= last; ++m) mask |= uint64_t{1} << m;
    return mask;
}

// A mode whose effect takes no colour, brightness or speed leaves nothing to
// edit, so the colour area with its preset buttons goes grey as well: a click
// there would change a colour the device never shows.
constexpr Also kNothingToEdit{.colourArea = D};

constexpr Row kKeyboardRows[] = {
    {Modes({1, 2, 4}), E, E, E, E, E, S},
    {Modes({3}), D, D, D, E, E, S,
     {.colourArea = D, .setTexts = true, .texts = DirectionTexts::OutsideToInside}},
    {Modes({19, 24}), E, E, E, E, E, S, {.setTexts = true, .texts = DirectionTexts::DownToUp}},
    {Modes({5, 7}), D, E, E, E, DH, D},
    {Modes({6, 8, 9, 10, 20, 23, 28}) | Range(13, 18), E, E, E, E, E, D},
    {Modes({41, 43}), E, E, E, E, E, K},
    {Modes({11, 12, 40, 42}), D, D, D, E, E, D, {.colourArea = D}},
    {Modes({26, 27}), D, D, D, E, E, D},
    {Modes({30}), D, D, D, E, D, D, {.colourArea = D}},
    {Modes({21}), D, E, E, E, DH, D, {.customArea = S, .customButtonsForUserEntries = true}},
    {Modes({29}), E, E, E, E, DH, K, {.audioModeList = S, .audioTab = true}},
    {Modes({45}), D, D, D, E, EH, D, {.colourArea = D, .zzccList = S}},
    {Modes({22}), D, D, D, D, D, D, kNothingToEdit},
    {0, D, D, D, D, D, D, kNothingToEdit},
};

constexpr Row kMouseRows[] = {
    {Modes({0, 5}), E, E, E, E, E, K},
    {Modes({2, 4, 6}), E, E, E, E, E, D},
    {Modes({1, 7, 8}), D, D, D, E, E, D},
    {Modes({3}), D, E, E, E, D, D},
    {Modes({9, 10}), D, D, D, D, D, D, kNothingToEdit},
    {Modes({11}), E, E, E, E, DH, K, {.audioModeList = S, .audioTab = true}},
    {0, D, D, D, D, D, D, kNothingToEdit},
};

// The mouse pad and the headset share one table.
constexpr Row kPadRows[] = {
    {Modes({0}), E, E, E, E, E, K},
    {Modes({1}), D, D, D, E, E, D, {.sameMode = SameMode::IfFlag}},
    {Modes({2, 4}), E, E, E, E, E, D, {.sameMode = SameMode::IfFlag}},
    {Modes({3}), D, E, E, E, D, D, {.sameMode = SameMode::IfFlag}},
    {Modes({8}), D, D, D, D, D, D, {.colourArea = D, .sameMode = SameMode::IfFlag}},
    {0, D, D, D, D, D, D, kNothingToEdit},
};

// Each family's reset before its row applies. Controls a family's page does
// not have (the per-key custom area, the ZZCC list, the pad's audio list) stay
// hidden.
constexpr PageState CommonReset() {
    PageState s;
    s.customArea = kHidden;
    s.customButtons = kHidden;
    s.zzccList = kHidden;
    s.audioModeList = kHidden;
    s.sameMode = kHidden;
    return s;
}

constexpr PageState KeyboardReset() {
    PageState s = CommonReset();
    s.direction = kHidden;
    s.customButtons = kShown;
    return s;
}

constexpr PageState MouseReset() {
    PageState s = CommonReset();
    s.texts = DirectionTexts::DownToUp;
    return s;
}

FamilyTable TableOf(Family family) {
    switch (family) {
        case Family::Keyboard:
            return {KeyboardReset(), kKeyboardRows};
        case Family::Mouse:
            return {MouseReset(), kMouseRows};
        case Family::MousePad:
        case Family::Headset:
            break;
    }
    return {CommonReset(), kPadRows};
}

const Row& RowOf(std::span<const Row> rows, int mode) {
    const uint64_t bit = mode >= 0 && mode < 64 ? uint64_t{1} << mode : 0;
    for (const Row& row : rows) {
        if (row.modes & bit) return row;
    }
    return rows.back();
}

void Apply(Cell cell, Widget& w) {
    switch (cell) {
        case K:
            break;
        case E:
            w.enabled = true;
            break;
        case D:
            w.enabled = false;
            break;
        case EH:
            w = {false, true};
            break;
        case DH:
            w = {false, false};
            break;
        case S:
            w.visible = true;
            break;
    }
}

ControlState StateOf(Widget w) {
    if (!w.visible) return ControlState::Hidden;
    return w.enabled ? ControlState::Enabled : ControlState::Disabled;
}

}  // namespace

LightingControls LightingControlsFor(Family family, int mode, const LightingPageContext& context) {
    const FamilyTable table = TableOf(family);
    const Row& row = RowOf(table.rows, mode);
    PageState s = table.reset;
    Apply(row.sevenColour, s.sevenColour);
    Apply(row.colour, s.colour);
    Apply(row.palette, s.palette);
    Apply(row.brightness, s.brightness);
    Apply(row.speed, s.speed);
    Apply(row.direction, s.direction);
    Apply(row.also.colourArea, s.colourArea);
    Apply(row.also.customArea, s.customArea);
    Apply(row.also.zzccList, s.zzccList);
    Apply(row.also.audioModeList, s.audioModeList);
    if (row.also.audioTab) s.tab = ColourTab::Audio;
    if (row.also.setTexts) s.texts = row.also.texts;
    if (row.also.customButtonsForUserEntries) {
        // The built-in entries' colours are fixed; only the user's own
        // entries can be repainted wholesale.
        s.customButtons.visible = context.customEntry >= kFirstUserCustomEntry;
    }
    if (row.also.sameMode != SameMode::Keep) {
        s.sameMode.visible = row.also.sameMode == SameMode::IfFlag && context.sameModeFlag;
    }

    LightingControls c;
    c.sevenColour = StateOf(s.sevenColour);
    c.colour = StateOf(s.colour);
    c.palette = StateOf(s.palette);
    c.brightness = StateOf(s.brightness);
    c.speed = StateOf(s.speed);
    c.direction = StateOf(s.direction);
    c.colourArea = StateOf(s.colourArea);
    c.customArea = StateOf(s.customArea);
    c.customButtons = StateOf(s.customButtons);
    c.zzccList = StateOf(s.zzccList);
    c.audioModeList = StateOf(s.audioModeList);
    c.sameMode = StateOf(s.sameMode);
    c.colourTab = s.tab;
    c.directionTexts = s.texts;
    return c;
}

}  // namespace pinecrest::features::lighting
