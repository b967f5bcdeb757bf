/*
 * Reads and writes the palette dialog's color options as JSON: the preset colors, a newest-first
 * list of collected colors, and the selected slot in each. Colors are stored as six-digit
 * lowercase hex strings in objects with a "color" key. Reading starts from the defaults and
 * overrides only what the file holds, so an unreadable file gives the default presets, no
 * collected colors and slot 0.
 */
#include "ui/windows/color_options.h"

#include <algorithm>
#include <cstdio>

#include "core/profiles/json_file.h"

namespace pinecrest::ui {
namespace {

constexpr uint32_t kDefaultPresets[kPresetColorCount] = {
    0xFF0000, 0xFF4500, 0xFF8000, 0xFFBF00, 0xFFFF00, 0x80FF00, 0x00FF00, 0x00FF80, 0x00FFFF, 0x0080FF,
    0x0000FF, 0x4000FF, 0x8000FF, 0xBF00FF, 0xFF00FF, 0xFF0080, 0xFFFFFF, 0xC0C0C0, 0x808080, 0x202020};

std::vector<uint32_t> ReadColorArray(const Json::Value& array, size_t limit) {
    std::vector<uint32_t> colors;
    if (!array.isArray()) return colors;
    for (const Json::Value& element : array) {
        // At most `limit` elements are read. An element that is not an object with a string
        // "color" still takes a slot, as 0.
        if (colors.size() == limit) break;
        const Json::Value& color = element.isObject() ? element["color"] : Json::Value();
        colors.push_back(color.isString() ? ParseHexColor(color.asString()) : 0);
    }
    return colors;
}

Json::Value ColorArray(const std::vector<uint32_t>& colors) {
    Json::Value array(Json::arrayValue);
    for (uint32_t rgb : colors) {
        Json::Value element(Json::objectValue);
        element["color"] = FormatHexColor(rgb);
        array.append(element);
    }
    return array;
}

int ReadSlot(const Json::Value& value, int limit) {
    // Non-integers, values that do not fit an int, and slots outside [0, limit) all read as 0. For
    // example, -1 or limit itself both give 0.
    if (!value.isIntegral() || !value.isConvertibleTo(Json::intValue)) return 0;
    const int slot = value.asInt();
    return slot >= 0 && slot < limit ? slot : 0;
}

}  // namespace

ColorOptions ColorOptions::Defaults() {
    ColorOptions options;
    options.presets.assign(std::begin(kDefaultPresets), std::end(kDefaultPresets));
    return options;
}

uint32_t ParseHexColor(const std::string& text) {
    std::string_view digits(text);
    if (!digits.empty() && digits.front() == '#') digits.remove_prefix(1);
    // "0x" is stripped only when digits follow it, so "0x" alone stays and fails on the 'x'.
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) digits.remove_prefix(2);
    if (digits.empty() || digits.size() > 8) return 0;
    uint32_t value = 0;
    for (char c : digits) {
        uint32_t nibble;
        if (c >= '0' && c <= '9') nibble = static_cast<uint32_t>(c - '0');
        else if (c >= 'a' && c <= 'f') nibble = static_cast<uint32_t>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F') nibble = static_cast<uint32_t>(c - 'A' + 10);
        else return 0;
        value = value << 4 | nibble;
    }
    // Up to eight digits are accepted and only the low 24 bits are kept. So "#80FF0000" gives
    // 0xFF0000, "12" gives 0x000012, and any non-hex character gives 0.
    return value & 0xFFFFFF;
}

std::string FormatHexColor(uint32_t rgb) {
    char text[8];
    // The value is masked first, so six digits plus the terminator always fit; for example,
    // 0xFF8000 becomes "ff8000".
    std::snprintf(text, sizeof text, "%06x", rgb & 0xFFFFFF);
    return text;
}

ColorOptions ReadColorOptions(const QString& path) {
    ColorOptions options = ColorOptions::Defaults();
    const Json::Value root = profiles::CJsonFile().ReadJson(path.toStdString());
    const Json::Value& info = root.isObject() ? root["coloroptioninfo"] : Json::Value();
    if (!info.isObject()) return options;
    std::vector<uint32_t> presets = ReadColorArray(info["palletDialogcoloroption"], kPresetColorCount);
    // A short preset list overwrites only the first entries; the rest keep their defaults.
    for (size_t i = 0; i < presets.size(); ++i) options.presets[i] = presets[i];
    options.collected = ReadColorArray(info["palletDialogcollectcoloroption"], kCollectedColorCount);
    options.presetSelected = ReadSlot(info["palletDialogcoloroption_selectitem"], kPresetColorCount);
    options.collectSelected = ReadSlot(info["palletDialogcollectcoloroption_selectitem"], kCollectedColorCount);
    return options;
}

bool WriteColorOptions(const QString& path, const ColorOptions& options) {
    Json::Value info(Json::objectValue);
    info["palletDialogcoloroption"] = ColorArray(options.presets);
    info["palletDialogcollectcoloroption"] = ColorArray(options.collected);
    info["palletDialogcoloroption_selectitem"] = options.presetSelected;
    info["palletDialogcollectcoloroption_selectitem"] = options.collectSelected;
    Json::Value root(Json::objectValue);
    root["coloroptioninfo"] = info;
    return profiles::CJsonFile().WriteJson(path.toStdString(), root);
}

void CollectColor(ColorOptions& options, uint32_t rgb) {
    rgb &= 0xFFFFFF;
    auto& collected = options.collected;
    // Any earlier copy is removed first, so collecting a color again moves it to the front instead
    // of duplicating it. The list is then cut to kCollectedColorCount, and the selection moves to
    // the newest color.
    collected.erase(std::remove(collected.begin(), collected.end(), rgb), collected.end());
    collected.insert(collected.begin(), rgb);
    if (collected.size() > static_cast<size_t>(kCollectedColorCount)) collected.resize(kCollectedColorCount);
    options.collectSelected = 0;
}

}  // namespace pinecrest::ui
