/*
 * Packs the profile's lighting, DPI stages, screen size and selected correction into the mouse's
 * fixed settings block, and unpacks a block's lighting bytes back into page settings. Both
 * directions use the same byte positions and convert modes through the same modeValues table.
 */
#include "core/devices/mouse/mouse_settings_block.h"

#include <algorithm>

#include "core/profiles/lighting_presets.h"

namespace pinecrest::devices {

namespace {

constexpr uint8_t kMaxLevel = 4;

void Put16(MouseSettingsBlock& block, size_t at, uint16_t value) {
    block[at] = static_cast<uint8_t>(value & 0xFF);
    block[at + 1] = static_cast<uint8_t>(value >> 8);
}

}  // namespace

MouseSettingsBlock BuildMouseSettingsBlock(const MouseSettingsInput& in, const std::vector<int32_t>& modeValues) {
    using namespace mouse_settings_byte;
    MouseSettingsBlock block{};
    block[kActiveProfile] = in.activeProfile;
    // Page modes at or past kMouseBuiltInModes, which are the user's own effects, are written as
    // page mode 0.
    const int32_t pageMode = in.light.SelectItem >= profiles::kMouseBuiltInModes ? 0 : in.light.SelectItem;
    // A page mode missing from the mode table is written as its own number.
    block[kMode] = profiles::DeviceModeOfPage(modeValues, pageMode).value_or(static_cast<uint8_t>(pageMode));
    block[kBrightness] = in.light.Light;
    // A speed beyond the slowest level would wrap the byte; it counts as level 4.
    block[kInverseSpeed] = static_cast<uint8_t>(kMaxLevel - std::min<uint8_t>(in.light.Speed, kMaxLevel));
    block[kDirection] = in.light.Fx;
    block[kColourful] = in.light.MultiColor ? 1 : 0;
    block[kRed] = in.light.Red;
    block[kGreen] = in.light.Green;
    block[kBlue] = in.light.Blue;
    // Only the low byte of ReportStage fits the block.
    block[kReportStage] = static_cast<uint8_t>(in.system.ReportStage & 0xFF);
    block[kActiveDpiStage] = static_cast<uint8_t>(in.activeDpiStage);
    // Stages past kMouseDpiStages are dropped, and missing stages leave their bytes at zero.
    const size_t stages = std::min(in.dpiStages.size(), kMouseDpiStages);
    for (size_t i = 0; i < stages; ++i) {
        const profiles::DpiStage& s = in.dpiStages[i];
        const size_t at = kFirstDpiStage + kMouseDpiStageBytes * i;
        block[at] = s.StageActive;
        block[at + 1] = s.StageXY;
        // Written low byte first, so 1600 DPI is stored as 0x40, 0x06.
        Put16(block, at + 2, s.StageDPIX);
        Put16(block, at + 4, s.StageDPIY);
        block[at + 6] = s.StageColorR;
        block[at + 7] = s.StageColorG;
        block[at + 8] = s.StageColorB;
    }
    block[kValue] = in.value;
    Put16(block, kWidth, in.width);
    Put16(block, kHeight, in.height);
    // Only the first selected correction is written. With none selected, both correction bytes
    // stay zero.
    const auto selected = std::find_if(in.corrections.begin(), in.corrections.end(),
                                       [](const profiles::CorrectInfoEntry& e) { return e.CorrectSelect != 0; });
    if (selected != in.corrections.end()) {
        block[kCorrectMinSq] = selected->CorrectMinSq;
        block[kCorrectPixThresh] = selected->CorrectPixThresh;
    }
    return block;
}

LightingSettings MouseLightingOfBlock(const MouseSettingsBlock& block, const std::vector<int32_t>& modeValues) {
    using namespace mouse_settings_byte;
    LightingSettings s;
    s.mode = static_cast<uint8_t>(profiles::PageModeOfDevice(modeValues, block[kMode]));
    s.brightness = block[kBrightness];
    // Undoes the inversion: byte 3 gives speed 1, and any byte above 4 counts as 4 and gives speed
    // 0.
    s.speed = static_cast<uint8_t>(kMaxLevel - std::min<uint8_t>(block[kInverseSpeed], kMaxLevel));
    s.direction = block[kDirection];
    s.colourful = block[kColourful];
    s.red = block[kRed];
    s.green = block[kGreen];
    s.blue = block[kBlue];
    return s;
}

}  // namespace pinecrest::devices
