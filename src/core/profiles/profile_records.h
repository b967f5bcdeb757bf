/*
 * Declares the value records that profile sections are read into and written from. The field
 * tables in profile_record_fields.h bind each stored member to its JSON key, and the keyboard and
 * mouse profile classes fill these records from a device document. Every integer and bool member
 * starts at zero or false and every string empty, so a record that nothing is read into holds
 * zeros. Each record has a defaulted ==, which compares all members in declaration order.
 */
#pragma once
// Plain value records of a profile's sections. Integer widths follow what the
// devices receive; strings are UTF-8. The JSON key of each stored member is in
// profile_record_fields.h.
#include <cstdint>
#include <string>

#include "core/keycodes/key_assignment.h"

namespace pinecrest::profiles {

using keycodes::KeyAssignment;

// Only the two assignments are stored; the two indexes come from the element's position in the
// list, and saving writes `assignment` alone.
struct KeyListEntry {
    std::uint16_t index = 0;
    KeyAssignment assignment;
    std::uint16_t defaultIndex = 0;
    KeyAssignment defaultAssignment;
    friend bool operator==(const KeyListEntry&, const KeyListEntry&) = default;
};

// SelectItem is the page mode number the lighting page shows, not the device byte; as a byte it
// holds page modes 0 to 255.
struct LightInfo {
    std::uint8_t SelectItem = 0;
    std::uint8_t Light = 0;
    std::uint8_t Speed = 0;
    std::uint8_t Fx = 0;
    bool MultiColor = false;
    std::uint8_t Red = 0;
    std::uint8_t Green = 0;
    std::uint8_t Blue = 0;
    std::uint8_t ZZCCLedMode = 0;
    std::uint8_t CustomGroup = 0;
    std::uint8_t OldLedMode = 0;
    friend bool operator==(const LightInfo&, const LightInfo&) = default;
};

// The background and foreground colours are kept as separate byte channels, and the two flags as
// bools.
struct AudioLightInfo {
    std::uint8_t AudioMode = 0;
    std::uint8_t BkColorR = 0;
    std::uint8_t BkColorG = 0;
    std::uint8_t BkColorB = 0;
    std::uint8_t FgColorR = 0;
    std::uint8_t FgColorG = 0;
    std::uint8_t FgColorB = 0;
    bool SevenColorFlags = false;  // "7ColorFlags"
    bool ColorTypeFlags = false;
    friend bool operator==(const AudioLightInfo&, const AudioLightInfo&) = default;
};

// The member order differs from the field table's, which does not affect reading or writing;
// `valid` has no key.
struct LightListEntry {
    std::uint8_t LEDREGMode = 0;
    std::uint8_t LEDBrightness = 0;
    std::uint8_t LEDSpeed = 0;
    bool LEDDirection = false;
    bool LEDMultiColor = false;
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    bool valid = false;  // false for a null element of the list
    friend bool operator==(const LightListEntry&, const LightListEntry&) = default;
};

// Cycle is stored under "Cyle". Time and Cycle are signed 32-bit, while LEDDirection is a byte
// here but a bool in LightListEntry.
struct LightEffectFrame {
    std::uint8_t LEDREGMode = 0;
    std::uint8_t LEDBrightness = 0;
    std::uint8_t LEDSpeed = 0;
    std::uint8_t LEDDirection = 0;
    std::uint8_t LEDMultiColor = 0;
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::int32_t Time = 0;
    std::int32_t Cycle = 0;
    friend bool operator==(const LightEffectFrame&, const LightEffectFrame&) = default;
};

// All six settings are 16-bit, so values above 65535 cannot be held.
struct KeyboardSystemStages {
    std::uint16_t Repeat = 0;
    std::uint16_t RepeatDelay = 0;
    std::uint16_t Key6Flag = 0;
    std::uint16_t PollingRate = 0;
    std::uint16_t WFlag = 0;
    std::uint16_t WinFlag = 0;
    friend bool operator==(const KeyboardSystemStages&, const KeyboardSystemStages&) = default;
};

// The all-zero default is the black that missing keys are filled with, and then IsBright is not
// written.
struct PerKeyColor {
    std::uint8_t Red = 0;
    std::uint8_t Green = 0;
    std::uint8_t Blue = 0;
    std::uint8_t Alpha = 0;
    std::uint8_t IsBright = 0;
    friend bool operator==(const PerKeyColor&, const PerKeyColor&) = default;
};

// DPI values are 16-bit, up to 65535 per axis. StageActive is a member of each stage, distinct
// from the section's active stage index.
struct DpiStage {
    std::uint8_t StageActive = 0;
    std::uint8_t StageXY = 0;
    std::uint16_t StageDPIX = 0;
    std::uint16_t StageDPIY = 0;
    std::uint8_t StageColorR = 0;
    std::uint8_t StageColorG = 0;
    std::uint8_t StageColorB = 0;
    friend bool operator==(const DpiStage&, const DpiStage&) = default;
};

// ScrollPage and WheelScrollLines are stored under misspelled keys, and ReportStage lives in a
// different section from the other five.
struct MouseSystemStages {
    std::uint16_t DoubleClickTime = 0;
    std::uint16_t MouseSpeed = 0;
    std::uint16_t PointerPrecision = 0;
    std::uint16_t ScrollPage = 0;
    std::uint16_t WheelScrollLines = 0;
    std::uint16_t ReportStage = 0;  // "ReportStages" > "StageActive"
    friend bool operator==(const MouseSystemStages&, const MouseSystemStages&) = default;
};

// This is the only record with a string member, so its == also compares the name text.
struct CorrectInfoEntry {
    std::uint8_t CorrectPixThresh = 0;
    std::uint8_t CorrectMinSq = 0;
    std::uint8_t CorrectSelect = 0;
    std::string CorrectName;
    friend bool operator==(const CorrectInfoEntry&, const CorrectInfoEntry&) = default;
};

// Unlike the other records, these settings are signed 32-bit; CustomEqSelectIndex is stored under
// "CustomEqSeletIndex".
struct HeadsetSettings {
    std::int32_t MagicEnable = 0;
    std::int32_t MagicType = 0;
    std::int32_t EqType = 0;
    std::int32_t CustomEqSelectIndex = 0;
    std::int32_t MicInSelect = 0;
    std::int32_t MicInValue = 0;
    std::int32_t MicMonitorSelect = 0;
    std::int32_t MicMonitorValue = 0;
    friend bool operator==(const HeadsetSettings&, const HeadsetSettings&) = default;
};

}  // namespace pinecrest::profiles
