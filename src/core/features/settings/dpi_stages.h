#pragma once
// The mouse's DPI page as plain decisions: how the five stage rows change the
// profile's stage list (enable, select, slider, typed DPI, colour), and what
// the page shows for a stored list, with the mouse's own conversion between
// slider positions and DPI values.
//
// The stored list may hold fewer than five stages (older or hand-made
// profiles). Moving a slider or picking a colour grows the list to that
// stage, with zeroed stages before it; enabling a stage needs it to exist,
// because a zeroed stage switched on would send a DPI of the lowest value.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core/devices/mouse/mouse_info.h"
#include "core/profiles/profile_records.h"

namespace pinecrest::features::settings {

inline constexpr int kDpiStageCount = 5;
// The fixed range of the reference DPI edits beside the stage rows.
inline constexpr int kTelmoDpiMin = 200;
inline constexpr int kTelmoDpiMax = 6500;

// The text read as a decimal integer (not a number: the minimum), clamped to
// kTelmoDpiMin … kTelmoDpiMax.
int ClampTelmoDpiText(std::string_view text);

// 0xRRGGBB of a stage.
uint32_t StageColour(const profiles::DpiStage& stage);
// The colour of stage n, 0 when the list has no such stage.
uint32_t StageColour(const std::vector<profiles::DpiStage>& stages, int n);

// Each edit returns false and leaves the list alone when n is not a stage
// the page has (0 … 4), or for SetStageActive when the list lacks it.
bool SetStagePosition(std::vector<profiles::DpiStage>& stages, int n, int position);
bool SetStageActive(std::vector<profiles::DpiStage>& stages, int n, bool active);
bool SetStageColour(std::vector<profiles::DpiStage>& stages, int n, uint32_t rgb);
// Ticking stage n takes the sliders' positions into the stages (std::nullopt:
// a slider the page lacks, its stored position stays); the list grows to the
// number of sliders given, at most five. The caller makes n the active stage.
bool SelectStage(std::vector<profiles::DpiStage>& stages, int n, std::span<const std::optional<int>> positions);

// What one stage row shows.
struct DpiStageView {
    int position = 0;      // slider position
    int dpi = 0;           // the edit's value for that position
    bool enabled = false;  // the row (all but its enable check) can be used
    uint32_t colour = 0;   // 0xRRGGBB swatch
};
struct DpiPageView {
    std::array<DpiStageView, kDpiStageCount> stages{};
    int selected = 0;       // the ticked stage
    int sliderMaximum = 0;  // 0: the mouse has not told its range (the layout's stays)
};
DpiPageView DpiPageViewOf(const std::vector<profiles::DpiStage>& stages, int activeStage,
                          const devices::MouseDpiFacts& facts);

}  // namespace pinecrest::features::settings
