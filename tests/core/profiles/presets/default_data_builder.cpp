#include "core/profiles/presets/default_data_builder.h"

#include <string>

#include "core/keycodes/keyboard_layout_key_table.h"
#include "core/profiles/headset_eq_presets.h"
#include "core/profiles/profile_record_fields.h"

namespace pinecrest::profiles::defaults {
namespace {

// Mode names are language text ids: the lighting page shows them through the
// language table. Every device numbers its modes as the page does, so each
// value equals its position; the presets stay data so a firmware with another
// numbering only needs a new file.
//
// Keyboard modes the host cannot draw on screen (no effect of its own, so the
// on-screen keyboard would only replay presets) are installed hidden: 0, the
// device-only modes 10-12, and the unused numbers 25 and 31-39.
std::vector<ModePreset> BuildKeyboardModes() {
    std::vector<ModePreset> modes = {
        {"light_mode_playback", false, 0},
        {"light_mode_wave", true, 1},
        {"light_mode_surf", true, 2},
        {"light_mode_rings", true, 3},
        {"light_mode_serpentine", true, 4},
        {"light_mode_static", true, 5},
        {"light_mode_breathing", true, 6},
        {"light_mode_gradient", true, 7},
        {"light_mode_reactive", true, 8},
        {"light_mode_ripple", true, 9},
        {"light_mode_raindrop", false, 10},
        {"light_mode_aurora", false, 11},
        {"light_mode_fireworks", false, 12},
        {"light_mode_opening", true, 13},
        {"light_mode_stream", true, 14},
        {"light_mode_twinkle", true, 15},
        {"light_mode_ripple_fade", true, 16},
        {"light_mode_starlight", true, 17},
        {"light_mode_glitter", true, 18},
        {"light_mode_tide", true, 19},
        {"light_mode_twinkle_slow", true, 20},
        {"light_mode_custom", true, 21},
        {"light_mode_off", true, 22},
        {"light_mode_blink", true, 23},
        {"light_mode_snake", true, 24},
        {"light_mode_reserved_25", false, 25},
        {"light_mode_breathing_cycle", true, 26},
        {"light_mode_blink_cycle", true, 27},
        {"light_mode_edge_ripple", true, 28},
        {"light_mode_audio", true, 29},
        {"light_mode_host_colour", true, 30},
    };
    static const char* const kReserved[] = {
        "light_mode_reserved_31", "light_mode_reserved_32", "light_mode_reserved_33",
        "light_mode_reserved_34", "light_mode_reserved_35", "light_mode_reserved_36",
        "light_mode_reserved_37", "light_mode_reserved_38", "light_mode_reserved_39",
    };
    for (int32_t i = 0; i < 9; ++i) modes.push_back({kReserved[i], false, 31 + i});
    modes.insert(modes.end(), {
                                  {"light_mode_spectrum", true, 40},
                                  {"light_mode_rainbow_wave", true, 41},
                                  {"light_mode_colour_drift", true, 42},
                                  {"light_mode_show", true, 43},
                                  {"light_mode_side_ripple", true, 44},
                                  {"light_mode_single_colour", true, 45},
                              });
    return modes;
}

// Mode 9 takes its colour from the active DPI stage, which is why the lighting
// page leaves every control of it disabled; 11 is the audio mode.
std::vector<ModePreset> BuildMouseModes() {
    return {
        {"light_mode_flow", true, 0},       {"light_mode_spectrum", true, 1},
        {"light_mode_breathing", true, 2},  {"light_mode_static", true, 3},
        {"light_mode_blink", true, 4},      {"light_mode_wave", true, 5},
        {"light_mode_reactive", true, 6},   {"light_mode_breathing_cycle", true, 7},
        {"light_mode_blink_cycle", true, 8}, {"light_mode_dpi_colour", true, 9},
        {"light_mode_off", true, 10},       {"light_mode_audio", true, 11},
    };
}

// Mouse pad and headset share the lighting page's table and their effects:
// 5 plays the user's own effect, 8 is off.
std::vector<ModePreset> BuildPadModes() {
    return {
        {"light_mode_flow", true, 0},        {"light_mode_spectrum", true, 1},  {"light_mode_breathing", true, 2},
        {"light_mode_static", true, 3},      {"light_mode_blink", true, 4},     {"light_mode_user_effect", true, 5},
        {"light_mode_ripple", true, 6},      {"light_mode_mirror_wave", true, 7}, {"light_mode_off", true, 8},
    };
}

// The profile's record written through the same table the program reads it with.
template <class Record, std::size_t N>
Json::Value Stored(const Record& record, const std::array<fields::Field<Record>, N>& table) {
    Json::Value object(Json::objectValue);
    fields::WriteRecord(object, record, table);
    return object;
}

// A key starts on its factory assignment, which is also what a reset restores.
Json::Value KeyEntry(uint8_t type, uint8_t code1, uint8_t code2) {
    KeyListEntry entry;
    entry.assignment = keycodes::KeyAssignment{type, code1, code2};
    entry.defaultAssignment = entry.assignment;
    return Stored(entry, fields::kKeyListEntryFields);
}

struct Lighting {
    int32_t mode, brightness, speed, direction, colourful, red, green, blue;
};

Json::Value StoredLightInfo(const Lighting& l) {
    LightInfo info;
    info.SelectItem = static_cast<uint8_t>(l.mode);
    info.Light = static_cast<uint8_t>(l.brightness);
    info.Speed = static_cast<uint8_t>(l.speed);
    info.Fx = static_cast<uint8_t>(l.direction);
    info.MultiColor = l.colourful != 0;
    info.Red = static_cast<uint8_t>(l.red);
    info.Green = static_cast<uint8_t>(l.green);
    info.Blue = static_cast<uint8_t>(l.blue);
    return Stored(info, fields::kLightInfoFields);
}

// Audio-reactive lighting starts in style 0, seven colours over a dark background.
Json::Value StoredAudioLightInfo() {
    AudioLightInfo info;
    info.FgColorR = 255;
    info.SevenColorFlags = true;
    info.ColorTypeFlags = true;
    return Stored(info, fields::kAudioLightInfoFields);
}

// Sections every family reads. The per-light list starts empty: no light has
// an override of its own.
Json::Value CommonDevice(const Lighting& lighting) {
    Json::Value device(Json::objectValue);
    device[fields::kLightInfoSection] = StoredLightInfo(lighting);
    device[fields::kAudioLightInfoSection] = StoredAudioLightInfo();
    device[fields::kLightListSection] = Json::Value(Json::arrayValue);
    return device;
}

Json::Value Template(Json::Value device) {
    Json::Value root(Json::objectValue);
    root["Device"].append(std::move(device));
    return root;
}

Json::Value ModeEntries(const std::vector<ModePreset>& modes) {
    Json::Value list(Json::arrayValue);
    for (const ModePreset& m : modes) {
        Json::Value entry(Json::objectValue);
        entry["LightName"] = m.name;
        entry["visible"] = m.visible;
        entry["value"] = m.value;
        list.append(std::move(entry));
    }
    return list;
}

Json::Value AreaEntries(std::initializer_list<const char*> names) {
    Json::Value list(Json::arrayValue);
    for (const char* name : names) {
        Json::Value entry(Json::objectValue);
        entry["LightName"] = name;
        list.append(std::move(entry));
    }
    return list;
}

Json::Value Bands(const std::array<int32_t, 10>& gains) {
    Json::Value bands(Json::arrayValue);
    for (int32_t gain : gains) {
        Json::Value band(Json::objectValue);
        band[fields::kEqBandValueKey] = gain;
        bands.append(std::move(band));
    }
    return bands;
}

}  // namespace

const std::vector<ModePreset>& KeyboardModes() {
    static const auto modes = BuildKeyboardModes();
    return modes;
}
const std::vector<ModePreset>& MouseModes() {
    static const auto modes = BuildMouseModes();
    return modes;
}
const std::vector<ModePreset>& MousePadModes() {
    static const auto modes = BuildPadModes();
    return modes;
}
const std::vector<ModePreset>& HeadsetModes() { return MousePadModes(); }

const std::array<MouseKeyCode, keycodes::kMousePositions>& MouseLayoutKeyTable() {
    return keycodes::kMouseLayoutKeyTable;
}

const std::array<std::array<int32_t, 10>, 12>& BuiltInEqPresets() { return profiles::kBuiltInEqPresets; }

Json::Value KeyboardTemplate() {
    // Rainbow wave at full brightness and middle speed.
    Json::Value device = CommonDevice({41, 4, 2, 1, 1, 255, 0, 0});

    Json::Value& keys = device[fields::kKeyListSection] = Json::Value(Json::arrayValue);
    for (const auto& row : keycodes::KeyboardLayoutKeyTable()) keys.append(KeyEntry(row.type, row.code1, row.code2));

    // Windows-like key repeat (fastest rate, 500 ms delay), full key rollover
    // off, first polling-rate option, Windows key not locked.
    KeyboardSystemStages system;
    system.Repeat = 31;
    system.RepeatDelay = 1;
    device[fields::kSystemStagesSection] = Stored(system, fields::kKeyboardSystemStagesFields);

    // The factory custom frames live in the keyboard; the user's groups start
    // dark, which is also what reading a group that is not there yields. Keeping
    // them out keeps every profile made from this template small.
    Json::Value& custom = device[fields::kCustomLightModeSection];
    custom[fields::kCustomGroupIndexKey] = 0;
    custom[fields::kLightColorInfoKey] = Json::Value(Json::arrayValue);
    return Template(std::move(device));
}

Json::Value MouseTemplate() {
    Json::Value device = CommonDevice({0, 4, 2, 1, 1, 255, 0, 0});

    Json::Value& keys = device[fields::kKeyListSection] = Json::Value(Json::arrayValue);
    for (const auto& row : MouseLayoutKeyTable()) keys.append(KeyEntry(row.type, row.code1, row.code2));

    // Stage values are slider positions. On the mouse's sensor (code 13093:
    // 100 DPI per position from 100, then 200 per position above position 48)
    // they are 400, 800, 1600, 3200 and 6500 DPI.
    struct Stage {
        uint16_t position;
        uint8_t red, green, blue;
    };
    static constexpr Stage kStages[] = {
        {3, 255, 0, 0}, {7, 0, 255, 0}, {15, 0, 0, 255}, {31, 255, 255, 0}, {56, 255, 0, 255},
    };
    Json::Value& dpi = device[fields::kDpiStagesSection];
    dpi[fields::kActiveDpiStageKey] = 2;
    Json::Value& stages = dpi[fields::kDpiStageListKey] = Json::Value(Json::arrayValue);
    for (const Stage& s : kStages) {
        DpiStage stage;
        stage.StageActive = 1;
        stage.StageDPIX = s.position;
        stage.StageDPIY = s.position;
        stage.StageColorR = s.red;
        stage.StageColorG = s.green;
        stage.StageColorB = s.blue;
        stages.append(Stored(stage, fields::kDpiStageFields));
    }

    // The Windows defaults: 500 ms double click, pointer speed 10 of 20,
    // enhanced precision on, three lines per wheel notch.
    MouseSystemStages system;
    system.DoubleClickTime = 500;
    system.MouseSpeed = 10;
    system.PointerPrecision = 1;
    system.WheelScrollLines = 3;
    device[fields::kSystemStagesSection] = Stored(system, fields::kMouseSystemStagesFields);
    device[fields::kReportStagesSection] = Stored(system, fields::kMouseReportStageFields);

    // Angle correction choices, none selected (the mouse then gets zeros).
    static const CorrectInfoEntry kCorrections[] = {{10, 4, 0, "Low"}, {20, 9, 0, "Medium"}, {40, 16, 0, "High"}};
    Json::Value& corrections = device[fields::kCorrectInfoSection] = Json::Value(Json::arrayValue);
    for (const CorrectInfoEntry& c : kCorrections) corrections.append(Stored(c, fields::kCorrectInfoEntryFields));
    return Template(std::move(device));
}

Json::Value MousePadTemplate() { return Template(CommonDevice({0, 4, 2, 1, 1, 255, 0, 0})); }

Json::Value HeadsetTemplate() {
    Json::Value device = CommonDevice({0, 4, 2, 1, 1, 255, 0, 0});

    // Flat equaliser (preset 5), no user preset, microphone on at 80 %,
    // monitoring muted at 50 %, voice changer off with its first effect.
    HeadsetSettings settings;
    settings.MagicType = 1;
    settings.EqType = 5;
    settings.CustomEqSelectIndex = -1;
    settings.MicInSelect = 1;
    settings.MicInValue = 80;
    settings.MicMonitorValue = 50;
    device[fields::kHeadsetSettingsSection] = Stored(settings, fields::kHeadsetSettingsFields);

    // Index 0 is never read (preset number 0 reads preset 1); it holds flat
    // gains rather than a null so every element has the same shape.
    Json::Value& eq = device[fields::kEqPresetsSection] = Json::Value(Json::arrayValue);
    eq.append(Bands({}));
    for (const auto& gains : BuiltInEqPresets()) eq.append(Bands(gains));
    device[fields::kCustomEqNamesSection] = Json::Value(Json::arrayValue);
    device[fields::kCustomEqPresetsSection] = Json::Value(Json::arrayValue);
    return Template(std::move(device));
}

Json::Value LightPresets() {
    Json::Value root(Json::objectValue);
    Json::Value& modes = root["DefaultLightName"] = Json::Value(Json::arrayValue);
    modes.append(ModeEntries(KeyboardModes()));
    modes.append(ModeEntries(MouseModes()));
    modes.append(ModeEntries(MousePadModes()));
    modes.append(ModeEntries(HeadsetModes()));
    Json::Value& areas = root["AreaLightName"] = Json::Value(Json::arrayValue);
    areas.append(AreaEntries({"light_area_keys"}));
    areas.append(AreaEntries({"light_area_logo", "light_area_wheel"}));
    areas.append(AreaEntries({"light_area_edge"}));
    areas.append(AreaEntries({"light_area_earcups"}));
    return root;
}

Json::Value LanguageList() {
    struct Language {
        int32_t id;
        const char* name;
        const char* file;
        const char* text;
    };
    // The first entry is also the language chosen when nothing is stored.
    static constexpr Language kLanguages[] = {
        {kDefaultLanguageId, "en", "lan_en.xml", "English"},
        {2052, "cn", "lan_cn.xml", "简体中文"},
    };
    Json::Value root(Json::objectValue);
    Json::Value& list = root["Language"] = Json::Value(Json::arrayValue);
    for (const Language& l : kLanguages) {
        Json::Value entry(Json::objectValue);
        entry["Language_ID"] = l.id;
        entry["Language_name"] = l.name;
        entry["Language_file"] = l.file;
        entry["Language_text"] = l.text;
        list.append(std::move(entry));
    }
    return root;
}

Json::Value DefaultAudioStyles() {
    // Four styles in red, green, blue and yellow; the window edits 0-9 per
    // component. The names are the ones the window restores for an empty name.
    static const char* const kNames[] = {"第一组", "第二组", "第三组", "第四组"};
    static constexpr int32_t kColours[4][3] = {{9, 0, 0}, {0, 9, 0}, {0, 0, 9}, {9, 9, 0}};
    Json::Value info(Json::objectValue);
    info["nAudioStyle"] = 0;
    for (int i = 0; i < 4; ++i) {
        info["nStyleName" + std::to_string(i + 1)] = kNames[i];
        info["nStyleR" + std::to_string(i)] = kColours[i][0];
        info["nStyleG" + std::to_string(i)] = kColours[i][1];
        info["nStyleB" + std::to_string(i)] = kColours[i][2];
    }
    Json::Value root(Json::objectValue);
    root["Device"]["AudioLightInfo"] = std::move(info);
    return root;
}

std::vector<InstalledFile> InstalledFiles() {
    return {
        {"keyboard.Json", KeyboardTemplate()},   {"mouse.Json", MouseTemplate()},
        {"MousePad.Json", MousePadTemplate()},   {"HD.Json", HeadsetTemplate()},
        {"default_light.json", LightPresets()},  {"Language.config", LanguageList()},
        {"AudioFile.json", DefaultAudioStyles()},
    };
}

}  // namespace pinecrest::profiles::defaults
