#pragma once
// The colour picker's file ("color_option_info.config" in the user data
// folder): the preset colours, the user's collected colours and the last
// selected slot of each.
#include <cstdint>
#include <string>
#include <vector>

#include <QString>

namespace pinecrest::ui {

inline constexpr int kPresetColorCount = 20;
inline constexpr int kCollectedColorCount = 10;

struct ColorOptions {
    std::vector<uint32_t> presets;    // 0xRRGGBB, kPresetColorCount of them
    std::vector<uint32_t> collected;  // 0xRRGGBB, at most kCollectedColorCount
    int presetSelected = 0;
    int collectSelected = 0;

    static ColorOptions Defaults();
};

// Hexadecimal colour text ("ff8000", "0xFF8000", "#ff8000") → 0xRRGGBB;
// anything that is not wholly hexadecimal gives 0 (black).
uint32_t ParseHexColor(const std::string& text);
std::string FormatHexColor(uint32_t rgb);

// A missing or unreadable file gives the defaults; missing or damaged parts of
// a readable file fall back part by part.
ColorOptions ReadColorOptions(const QString& path);
bool WriteColorOptions(const QString& path, const ColorOptions& options);

// Puts `rgb` first among the collected colours (once), dropping the oldest
// beyond the limit.
void CollectColor(ColorOptions& options, uint32_t rgb);

}  // namespace pinecrest::ui
