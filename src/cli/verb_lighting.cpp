// lighting <device> [mode NAME|N] [brightness 0-4] [speed 0-4] [colour RRGGBB]
//   no arguments   the current effect, its settings and the effects on offer
//   otherwise      changes what is given, stores it in the selected profile
//                  and writes it to the device, as the lighting page does
// Effects are named as the lighting page lists them ("wave", "static", ...)
// or by their number in that list.
#include <cctype>
#include <charconv>
#include <cstdio>
#include <optional>
#include <ostream>

#include "cli/cli_app.h"
#include "cli/json_output.h"
#include "cli/verb_arguments.h"
#include "cli/verbs.h"
#include "core/devices/common/usb_device.h"
#include "core/features/lighting/lighting_operations.h"

namespace pinecrest::cli {

namespace {

namespace lt = features::lighting;

// Brightness and speed are both accepted from 0 up to this level.
inline constexpr int kHighestLevel = 4;

// "light_mode_wave" → "wave": what the user types for it.
std::string ModeWord(const std::string& languageId) {
    constexpr std::string_view kPrefix = "light_mode_";
    // Only a leading prefix is stripped; an id without it is used whole. The result is lowercased
    // either way.
    std::string word = languageId.rfind(kPrefix, 0) == 0 ? languageId.substr(kPrefix.size()) : languageId;
    for (char& ch : word) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return word;
}

// A mode is offered when it has a name, and either no visibility entry exists for it or that entry
// is nonzero. So a modeVisible list shorter than modeNames leaves the remaining modes offered.
bool ModeOffered(const profiles::LightingNameLists& lists, size_t mode) {
    return mode < lists.modeNames.size() && (mode >= lists.modeVisible.size() || lists.modeVisible[mode] != 0);
}

std::optional<int> FindMode(const profiles::LightingNameLists& lists, const std::string& text) {
    // A number is tried first, limited to the name list's indices. A number naming a hidden mode
    // fails outright rather than being tried as a name.
    if (const std::optional<int> n = ParseNumber(text, 0, static_cast<int>(lists.modeNames.size()) - 1)) {
        return ModeOffered(lists, static_cast<size_t>(*n)) ? n : std::nullopt;
    }
    // Names are matched case-insensitively against ModeWord of each offered mode; the first match
    // wins.
    std::string word = text;
    for (char& ch : word) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    for (size_t i = 0; i < lists.modeNames.size(); ++i) {
        if (ModeOffered(lists, i) && ModeWord(lists.modeNames[i]) == word) return static_cast<int>(i);
    }
    return std::nullopt;
}

std::optional<uint32_t> ParseColour(std::string_view text) {
    // One leading '#' is allowed, so "#ff8800" and "FF8800" both give 0xFF8800.
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    if (text.size() != 6) return std::nullopt;
    uint32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    // Base-16 from_chars accepts either case of hex digit. The end check rejects text such as
    // "12345g", which has the right length but stops early.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string HexColour(uint32_t rgb) {
    char text[8];
    // Masked to 24 bits so the result is always six digits and fits the buffer with its
    // terminator.
    std::snprintf(text, sizeof text, "%06X", rgb & 0xFFFFFFu);
    return text;
}

// An index outside the name list falls back to the bare number; for example, mode 9 with five
// names prints "9".
std::string ModeName(const profiles::LightingNameLists& lists, int mode) {
    return mode >= 0 && static_cast<size_t>(mode) < lists.modeNames.size() ? ModeWord(lists.modeNames[mode])
                                                                           : std::to_string(mode);
}

int ShowLighting(VerbContext& c, devices::Lighting& lighting) {
    const profiles::LightingNameLists& lists = c.session.Device().NameLists();
    // The settings are read once, and both output forms use this one copy.
    const profiles::LightInfo info = lighting.GetLightInfo();
    if (c.json) {
        Json::Value doc;
        doc["device"] = c.session.Name();
        doc["mode"] = info.SelectItem;
        doc["modeName"] = ModeName(lists, info.SelectItem);
        doc["brightness"] = info.Light;
        doc["speed"] = info.Speed;
        doc["colour"] = HexColour(lt::ColourOf(info));
        doc["sevenColour"] = info.MultiColor;
        doc["modes"] = Json::arrayValue;
        for (size_t i = 0; i < lists.modeNames.size(); ++i) {
            if (!ModeOffered(lists, i)) continue;
            Json::Value mode;
            mode["number"] = static_cast<int>(i);
            mode["name"] = ModeWord(lists.modeNames[i]);
            doc["modes"].append(mode);
        }
        PrintJson(c.out, doc);
        return kExitOk;
    }
    // int{} makes the small integer fields print as numbers rather than as characters.
    c.out << c.session.Name() << ": mode " << int{info.SelectItem} << " " << ModeName(lists, info.SelectItem)
          << ", brightness " << int{info.Light} << ", speed " << int{info.Speed} << ", colour "
          << (info.MultiColor ? "seven-colour cycle" : HexColour(lt::ColourOf(info))) << "\nmodes:";
    // Only offered modes are listed, each with its index in the full name list; that index is what
    // "mode N" accepts.
    for (size_t i = 0; i < lists.modeNames.size(); ++i) {
        if (ModeOffered(lists, i)) c.out << "  " << i << " " << ModeWord(lists.modeNames[i]);
    }
    c.out << "\n";
    return kExitOk;
}

}  // namespace

int RunLightingVerb(VerbContext& c) {
    devices::CUlviraUSBDevice& device = c.session.Device();
    devices::Lighting* lighting = lt::LightingOf(&device);
    if (!lighting) {
        c.err << "pinecrestctl: the " << c.session.Name() << " has no lighting\n";
        return kExitUsage;
    }
    if (c.args.empty()) return ShowLighting(c, *lighting);

    lt::LightingChange change;
    // Arguments are keyword/value pairs, each keyword at most once. "color" is accepted as another
    // spelling of "colour". Any bad value stops the verb before anything changes.
    for (size_t i = 0; i < c.args.size(); i += 2) {
        const std::string& what = c.args[i];
        if (i + 1 >= c.args.size()) {
            c.err << "pinecrestctl: lighting: " << what << " needs a value\n";
            return kExitUsage;
        }
        const std::string& value = c.args[i + 1];
        if (what == "mode" && !change.mode) {
            change.mode = FindMode(device.NameLists(), value);
            if (!change.mode) {
                c.err << "pinecrestctl: lighting: the " << c.session.Name() << " offers no mode \"" << value
                      << "\" (pinecrestctl lighting " << c.session.Name() << " lists them)\n";
                return kExitUsage;
            }
        } else if (what == "brightness" && !change.brightness) {
            change.brightness = ParseNumber(value, 0, kHighestLevel);
            if (!change.brightness) {
                c.err << "pinecrestctl: lighting: brightness is 0 to " << kHighestLevel << ", not " << value << "\n";
                return kExitUsage;
            }
        } else if (what == "speed" && !change.speed) {
            change.speed = ParseNumber(value, 0, kHighestLevel);
            if (!change.speed) {
                c.err << "pinecrestctl: lighting: speed is 0 to " << kHighestLevel << ", not " << value << "\n";
                return kExitUsage;
            }
        } else if ((what == "colour" || what == "color") && !change.colour) {
            change.colour = ParseColour(value);
            if (!change.colour) {
                c.err << "pinecrestctl: lighting: a colour is six hex digits RRGGBB, not " << value << "\n";
                return kExitUsage;
            }
        } else {
            c.err << "pinecrestctl: lighting: expected mode, brightness, speed or colour, each once\n";
            return kExitUsage;
        }
    }
    // All arguments are checked before the change is applied, so a bad argument leaves both
    // profile and device untouched.
    lt::ChangeLighting(device, change);
    const int code = ReportWrite(lt::WriteLighting(device), "writing the lighting", c.err);
    if (code != kExitOk) return code;
    // The settings are read back after the write so the line shows the resulting values, including
    // those not given. This line always prints a hex colour, even in seven-colour mode.
    const profiles::LightInfo info = lighting->GetLightInfo();
    c.out << c.session.Name() << ": mode " << int{info.SelectItem} << " " << ModeName(device.NameLists(), info.SelectItem)
          << ", brightness " << int{info.Light} << ", speed " << int{info.Speed} << ", colour "
          << HexColour(lt::ColourOf(info)) << "\n";
    return kExitOk;
}

}  // namespace pinecrest::cli
