/*
 * Edits a profile's DPI stage list and builds what the DPI page shows. The setters check the stage
 * number against kDpiStageCount. All of them except SetStageActive grow the vector with default
 * stages, so a later stage can be written before earlier ones exist. DpiPageViewOf reads the list
 * back through the mouse's DPI facts and fills every row, including rows for stages the profile
 * lacks.
 */
#include "core/features/settings/dpi_stages.h"

#include <algorithm>
#include <charconv>

#include "core/features/settings/system_settings.h"

namespace pinecrest::features::settings {
namespace {

bool IsStage(int n) { return n >= 0 && n < kDpiStageCount; }
// Clamped, not wrapped: −5 stores 0 and 70000 stores 65535.
uint16_t Word(int value) { return static_cast<uint16_t>(std::clamp(value, 0, 0xFFFF)); }

void GrowTo(std::vector<profiles::DpiStage>& stages, size_t count) {
    if (stages.size() < count) stages.resize(count);
}

std::string_view Trimmed(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n\f\v";
    const size_t first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    // For example, "  800\n" yields "800", and all-blank text yields an empty view.
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

}  // namespace

int ClampTelmoDpiText(std::string_view text) {
    text = Trimmed(text);
    // from_chars accepts no leading '+', so one is dropped here; a '-' is left for from_chars.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    // Empty text, a non-digit or trailing characters give kTelmoDpiMin. For example, "12ab" fails
    // because end stops at 'a'.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return kTelmoDpiMin;
    return static_cast<int>(std::clamp<long long>(value, kTelmoDpiMin, kTelmoDpiMax));
}

uint32_t StageColour(const profiles::DpiStage& s) {
    // Packs the colour as 0xRRGGBB, the same layout that SetStageColour unpacks.
    return (uint32_t{s.StageColorR} << 16) | (uint32_t{s.StageColorG} << 8) | s.StageColorB;
}

uint32_t StageColour(const std::vector<profiles::DpiStage>& stages, int n) {
    if (n < 0 || static_cast<size_t>(n) >= stages.size()) return 0;
    return StageColour(stages[static_cast<size_t>(n)]);
}

bool SetStagePosition(std::vector<profiles::DpiStage>& stages, int n, int position) {
    if (!IsStage(n)) return false;
    GrowTo(stages, static_cast<size_t>(n) + 1);
    stages[static_cast<size_t>(n)].StageDPIX = Word(position);
    return true;
}

bool SetStageActive(std::vector<profiles::DpiStage>& stages, int n, bool active) {
    // Unlike the other setters this does not grow the list, so a stage the profile lacks cannot be
    // switched on.
    if (!IsStage(n) || static_cast<size_t>(n) >= stages.size()) return false;
    stages[static_cast<size_t>(n)].StageActive = active ? 1 : 0;
    return true;
}

bool SetStageColour(std::vector<profiles::DpiStage>& stages, int n, uint32_t rgb) {
    if (!IsStage(n)) return false;
    GrowTo(stages, static_cast<size_t>(n) + 1);
    profiles::DpiStage& stage = stages[static_cast<size_t>(n)];
    stage.StageColorR = static_cast<uint8_t>(rgb >> 16);
    stage.StageColorG = static_cast<uint8_t>(rgb >> 8);
    stage.StageColorB = static_cast<uint8_t>(rgb);
    return true;
}

bool SelectStage(std::vector<profiles::DpiStage>& stages, int n, std::span<const std::optional<int>> positions) {
    if (!IsStage(n)) return false;
    // Only the first kDpiStageCount positions are used, and a slider with no value keeps the
    // stored position.
    const size_t sliders = std::min<size_t>(positions.size(), kDpiStageCount);
    GrowTo(stages, sliders);
    for (size_t i = 0; i < sliders; ++i) {
        if (positions[i]) stages[i].StageDPIX = Word(*positions[i]);
    }
    return true;
}

DpiPageView DpiPageViewOf(const std::vector<profiles::DpiStage>& stages, int activeStage,
                          const devices::MouseDpiFacts& facts) {
    DpiPageView view;
    view.sliderMaximum = facts.SliderMaximum();
    for (size_t i = 0; i < view.stages.size(); ++i) {
        const bool exists = i < stages.size();
        const profiles::DpiStage stage = exists ? stages[i] : profiles::DpiStage{};
        DpiStageView& row = view.stages[i];
        // A stored position beyond the mouse's range shows at the range's end.
        row.position = view.sliderMaximum > 0 ? std::min<int>(stage.StageDPIX, view.sliderMaximum) : stage.StageDPIX;
        row.dpi = facts.DpiOfPosition(row.position);
        // A stage the profile lacks shows as disabled, with the default position and colour.
        row.enabled = exists && stage.StageActive != 0;
        row.colour = StageColour(stage);
    }
    // The selection comes from activeStage, not from any stage's StageActive flag.
    view.selected = ClampOptionIndex(activeStage, kDpiStageCount);
    return view;
}

}  // namespace pinecrest::features::settings
