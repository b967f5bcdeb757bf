#pragma once
// Where each profile record is stored in a device document: the section names
// and, per record, the table of its members. Keys keep the spelling stored
// files and the installed templates already use ("ScorllPage", "Cyle", ...);
// only the C++ members got correct names.
#include <array>
#include <string_view>

#include "core/profiles/profile_records.h"
#include "core/profiles/record_fields.h"

namespace pinecrest::profiles::fields {

// Sections of a device document, and the members that are not records.
inline constexpr const char* kLightInfoSection = "LightInfo";
inline constexpr const char* kAudioLightInfoSection = "AudioLightInfo";
inline constexpr const char* kLightListSection = "LightList";
inline constexpr const char* kKeyListSection = "KeyList";
inline constexpr const char* kSystemStagesSection = "SystemStages";  // keyboard and mouse
inline constexpr const char* kCustomLightModeSection = "CustomLightMode";
inline constexpr const char* kCustomGroupIndexKey = "CustomLightModeGroupIndex";
inline constexpr const char* kLightColorInfoKey = "LightColorInfo";
inline constexpr const char* kDpiStagesSection = "DPIStages";
inline constexpr const char* kActiveDpiStageKey = "StageActive";
inline constexpr const char* kDpiStageListKey = "StageDPIs";
inline constexpr const char* kReportStagesSection = "ReportStages";
inline constexpr const char* kCorrectInfoSection = "CorrectInfo";
inline constexpr const char* kHeadsetSettingsSection = "SystemSetStages";
inline constexpr const char* kEqPresetsSection = "EQHzValueInfo";
inline constexpr const char* kCustomEqNamesSection = "CustomEQNameInfo";
inline constexpr const char* kCustomEqPresetsSection = "CustomEQHzValueInfo";
inline constexpr const char* kEqBandValueKey = "value";
inline constexpr const char* kCustomEqNameKey = "Name";
// Of the light configuration document ("LightInfo"[device][entry] > "Guid")
// and of the effect files it names.
inline constexpr const char* kLightConfigEntriesKey = "LightInfo";
inline constexpr const char* kEffectFileKey = "Guid";
inline constexpr const char* kEffectFramesKey = "LEDEffectList";

inline constexpr std::array kLightInfoFields = {
    Bind<&LightInfo::SelectItem>("SelectItem"),   Bind<&LightInfo::Light>("Light"),
    Bind<&LightInfo::Speed>("Speed"),             Bind<&LightInfo::MultiColor>("MultiColor"),
    Bind<&LightInfo::Red>("Red"),                 Bind<&LightInfo::Green>("Green"),
    Bind<&LightInfo::Blue>("Blue"),               Bind<&LightInfo::Fx>("Fx"),
    Bind<&LightInfo::ZZCCLedMode>("ZZCCLedMode"), Bind<&LightInfo::CustomGroup>("CustomGroup"),
    Bind<&LightInfo::OldLedMode>("OldLedmode"),
};

inline constexpr std::array kAudioLightInfoFields = {
    Bind<&AudioLightInfo::AudioMode>("AudioMode"),
    Bind<&AudioLightInfo::BkColorR>("BkColorR"),
    Bind<&AudioLightInfo::BkColorG>("BkColorG"),
    Bind<&AudioLightInfo::BkColorB>("BkColorB"),
    Bind<&AudioLightInfo::FgColorR>("FgColorR"),
    Bind<&AudioLightInfo::FgColorG>("FgColorG"),
    Bind<&AudioLightInfo::FgColorB>("FgColorB"),
    Bind<&AudioLightInfo::SevenColorFlags>("7ColorFlags"),
    Bind<&AudioLightInfo::ColorTypeFlags>("ColorTypeFlags"),
};

// `valid` is not stored: it tells a present element from a null one.
inline constexpr std::array kLightListEntryFields = {
    Bind<&LightListEntry::LEDREGMode>("LEDREGMode"),       Bind<&LightListEntry::LEDBrightness>("LEDBrightness"),
    Bind<&LightListEntry::LEDSpeed>("LEDSpeed"),           Bind<&LightListEntry::LEDMultiColor>("LEDMultiColor"),
    Bind<&LightListEntry::LEDDirection>("LEDDirection"),   Bind<&LightListEntry::red>("red"),
    Bind<&LightListEntry::green>("green"),                 Bind<&LightListEntry::blue>("blue"),
};

inline constexpr std::array kLightEffectFrameFields = {
    Bind<&LightEffectFrame::LEDREGMode>("LEDREGMode"),       Bind<&LightEffectFrame::LEDDirection>("LEDDirection"),
    Bind<&LightEffectFrame::LEDBrightness>("LEDBrightness"), Bind<&LightEffectFrame::LEDSpeed>("LEDSpeed"),
    Bind<&LightEffectFrame::LEDMultiColor>("LEDMultiColor"), Bind<&LightEffectFrame::red>("red"),
    Bind<&LightEffectFrame::green>("green"),                 Bind<&LightEffectFrame::blue>("blue"),
    Bind<&LightEffectFrame::Time>("Time"),                   Bind<&LightEffectFrame::Cycle>("Cyle"),
};

// The indexes are the element's position, not stored members.
inline constexpr std::array kKeyListEntryFields = {
    Bind<&KeyListEntry::assignment>("Assignment"),
    Bind<&KeyListEntry::defaultAssignment>("DefaultAssignment"),
};
// Saving a key list writes the assignments only: the factory defaults a
// profile was made with stay as they are.
inline constexpr FieldTable<KeyListEntry> kKeyAssignmentFields = std::span(kKeyListEntryFields).first<1>();
static_assert(std::string_view(kKeyAssignmentFields[0].jsonKey) == "Assignment");

inline constexpr std::array kKeyboardSystemStagesFields = {
    Bind<&KeyboardSystemStages::Repeat>("Repeat"),           Bind<&KeyboardSystemStages::RepeatDelay>("RepeatDelay"),
    Bind<&KeyboardSystemStages::Key6Flag>("Key6Flag"),       Bind<&KeyboardSystemStages::PollingRate>("PollingRate"),
    Bind<&KeyboardSystemStages::WFlag>("WFlag"),             Bind<&KeyboardSystemStages::WinFlag>("WinFlag"),
};

inline constexpr std::array kPerKeyColorFields = {
    Bind<&PerKeyColor::Red>("Red"),     Bind<&PerKeyColor::Green>("Green"),
    Bind<&PerKeyColor::Blue>("Blue"),   Bind<&PerKeyColor::Alpha>("Alpha"),
    Bind<&PerKeyColor::IsBright>("IsBright"),
};
// A key the document lacks is filled in as black without "IsBright", as
// profiles written so far have it.
inline constexpr FieldTable<PerKeyColor> kBlackKeyFields = std::span(kPerKeyColorFields).first<4>();
static_assert(std::string_view(kPerKeyColorFields[4].jsonKey) == "IsBright");

inline constexpr std::array kDpiStageFields = {
    Bind<&DpiStage::StageActive>("StageActive"), Bind<&DpiStage::StageXY>("StageXY"),
    Bind<&DpiStage::StageDPIX>("StageDPIX"),     Bind<&DpiStage::StageDPIY>("StageDPIY"),
    Bind<&DpiStage::StageColorR>("StageColorR"), Bind<&DpiStage::StageColorG>("StageColorG"),
    Bind<&DpiStage::StageColorB>("StageColorB"),
};

// The mouse's system settings span two sections: these five live in
// "SystemStages", the report rate stage in "ReportStages".
inline constexpr std::array kMouseSystemStagesFields = {
    Bind<&MouseSystemStages::DoubleClickTime>("DoubleClickTime"),
    Bind<&MouseSystemStages::MouseSpeed>("MouseSpeed"),
    Bind<&MouseSystemStages::PointerPrecision>("PointerPrecision"),
    Bind<&MouseSystemStages::ScrollPage>("ScorllPage"),
    Bind<&MouseSystemStages::WheelScrollLines>("WheelScorlllinse"),
};
inline constexpr std::array kMouseReportStageFields = {
    Bind<&MouseSystemStages::ReportStage>("StageActive"),
};

inline constexpr std::array kCorrectInfoEntryFields = {
    Bind<&CorrectInfoEntry::CorrectPixThresh>("CorrectPixThresh"),
    Bind<&CorrectInfoEntry::CorrectMinSq>("CorrectMinSq"),
    Bind<&CorrectInfoEntry::CorrectSelect>("CorrectSelect"),
    Bind<&CorrectInfoEntry::CorrectName>("CorrectName"),
};

inline constexpr std::array kHeadsetSettingsFields = {
    Bind<&HeadsetSettings::MagicEnable>("MagicEnable"),
    Bind<&HeadsetSettings::MagicType>("MagicType"),
    Bind<&HeadsetSettings::EqType>("EqType"),
    Bind<&HeadsetSettings::CustomEqSelectIndex>("CustomEqSeletIndex"),
    Bind<&HeadsetSettings::MicInSelect>("MicInSelect"),
    Bind<&HeadsetSettings::MicInValue>("MicInValue"),
    Bind<&HeadsetSettings::MicMonitorSelect>("MicMoniterSelect"),
    Bind<&HeadsetSettings::MicMonitorValue>("MicMoniterValue"),
};

}  // namespace pinecrest::profiles::fields
