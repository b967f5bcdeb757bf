/*
 * Converts three-byte key assignments to and from a short text form. Parsing lowercases the input
 * (macro names excepted) and treats text without a colon as "default", "none" or a key/modifier
 * combination named after the key table's captions. Text with a colon is dispatched on the word
 * before it to a word list that picks a code-table row by position. Rendering walks the same
 * tables and lists the other way and falls back to the raw bytes in hex. A macro is named through
 * the caller's list, whose index is the number sent to the device.
 */
#include "core/keycodes/readable_assignment.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <vector>

#include "core/keycodes/key_code_tables.h"

namespace pinecrest::keycodes {

namespace {

namespace kt = assignment_type;

// Goes through unsigned char because std::tolower on a negative char is undefined.
std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// Key captions whose language id is a symbol, a transliteration or a typo get
// a plain word instead; the rest are the id's tail in lower case without spaces.
struct NameOverride {
    std::string_view derived;
    std::string_view name;
};
// Matched against RowName's derived text, so each left side must be the lowercased, space-free
// form, e.g. "Caplk" arrives here as "caplk".
constexpr std::array<NameOverride, 19> kNameOverrides = {{
    {"-", "minus"},        {"=", "equal"},           {"[", "lbracket"},    {"]", "rbracket"},
    {"xiegang", "backslash"}, {";", "semicolon"},    {"'", "quote"},       {"`", "grave"},
    {"<", "comma"},        {".", "period"},          {"/", "slash"},       {"caplk", "capslock"},
    {"num/", "numslash"},  {"num*", "numstar"},      {"num-", "numminus"}, {"num+", "numplus"},
    {"printscr", "printscreen"}, {"browaerhome", "browserhome"}, {"wed_stop", "browserstop"},
}};

// Strips "keyboard_key_" when present, lowercases, drops spaces, then applies the overrides:
// "keyboard_key_Page Up" gives "pageup", "keyboard_key_Num /" gives "num/" and then "numslash",
// and the unprefixed "wed_stop" gives "browserstop". User words are compared with this, so "page
// up" does not match.
std::string RowName(const KeyCodeRow& row) {
    constexpr std::string_view kPrefix = "keyboard_key_";
    std::string_view id = row.languageId;
    if (id.substr(0, kPrefix.size()) == kPrefix) id.remove_prefix(kPrefix.size());
    std::string name;
    for (char c : Lower(id)) {
        if (c != ' ') name += c;
    }
    for (const NameOverride& o : kNameOverrides) {
        if (name == o.derived) return std::string(o.name);
    }
    return name;
}

// Modifier words in mask-bit order; the left-hand keys also answer to the
// plain word, which is what a user types.
constexpr std::array<std::string_view, 8> kModifierWords = {"ctrl", "shift", "alt", "win",
                                                            "rctrl", "rshift", "ralt", "rwin"};

// The position in kModifierWords gives the bit, so "ralt" is 1 << 6 = 0x40; "lctrl" to "lwin"
// alias bits 0-3, and "control", "super" and "meta" alias left keys only.
std::optional<uint8_t> ModifierBit(std::string_view word) {
    for (size_t i = 0; i < kModifierWords.size(); ++i) {
        if (word == kModifierWords[i]) return static_cast<uint8_t>(1u << i);
    }
    constexpr std::array<std::string_view, 4> kLeftWords = {"lctrl", "lshift", "lalt", "lwin"};
    for (size_t i = 0; i < kLeftWords.size(); ++i) {
        if (word == kLeftWords[i]) return static_cast<uint8_t>(1u << i);
    }
    if (word == "control") return modifier::kLeftCtrl;
    if (word == "super" || word == "meta") return modifier::kLeftWin;
    return std::nullopt;
}

// Words of the list tables, in their table order.
constexpr std::array<std::string_view, 5> kMouseButtonWords = {"left", "middle", "right", "forward", "back"};
// Like the mouse words, each list is matched by position to its code table, so "up" is
// DpiActionTable row 0; reordering one side without the other swaps meanings.
constexpr std::array<std::string_view, 3> kDpiWords = {"up", "down", "cycle"};
// "player" is MediaKeyTable row 0 (usage 0x183) and "calculator" row 16 (usage 0x192).
constexpr std::array<std::string_view, 18> kMediaWords = {
    "player",   "play",     "stop",        "prev",      "next",   "volume-down", "volume-up", "mute",       "browser",
    "refresh",  "web-stop", "web-back",    "web-forward", "favorites", "search", "computer",  "calculator", "mail"};
constexpr std::array<std::string_view, 3> kSystemWords = {"power", "sleep", "wake"};
constexpr std::array<std::string_view, 11> kShortcutWords = {"open", "new",   "undo",       "save",     "copy",   "cut",
                                                             "paste", "find", "select-all", "zoom-out", "zoom-in"};
// The position is the play mode stored in code2: "once" 0 to "until-key" 3.
constexpr std::array<std::string_view, 4> kPlayModeWords = {"once", "hold", "toggle", "until-key"};
// Follows the mouse's on-screen position order (left, right, middle, ...), not kMouseButtonWords,
// where middle comes second.
constexpr std::array<std::string_view, kNamedMouseButtons> kMousePositionNames = {
    "left", "right", "middle", "forward", "back", "dpi-up", "dpi-down", "dpi-cycle", "gm", "dpi-shift", "fire"};

template <size_t N>
std::optional<size_t> IndexOf(const std::array<std::string_view, N>& words, std::string_view word) {
    for (size_t i = 0; i < N; ++i) {
        if (words[i] == word) return i;
    }
    return std::nullopt;
}

// Joins the words for error messages, e.g. "up, down, cycle".
template <size_t N>
std::string Choices(const std::array<std::string_view, N>& words) {
    std::string out;
    for (size_t i = 0; i < N; ++i) {
        if (i) out += ", ";
        out += words[i];
    }
    return out;
}

// Accepts only a decimal integer filling the whole text within [low, high]: "3" passes, "3x", ""
// and "+3" fail, and "-1" parses but fails a range starting at 1.
std::optional<int> Number(std::string_view text, int low, int high) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high) return std::nullopt;
    return value;
}

// The key table row called `name` (type, code1 and code2 as the key sends them).
std::optional<KeyAssignment> KeyByName(std::string_view name) {
    // Recomputes every row's name per call; the first match wins, and the row may be of any type,
    // not only a keyboard usage.
    for (const KeyCodeRow& row : KeyCodeTable()) {
        if (RowName(row) == name) return row.code;
    }
    return std::nullopt;
}

ReadableParse Fail(std::string message) {
    ReadableParse p;
    p.error = std::move(message);
    return p;
}

ReadableParse Give(KeyAssignment code) {
    ReadableParse p;
    p.assignment = code;
    return p;
}

// Splits on every '+', so "ctrl+shift+a" gives three parts and "ctrl+" an empty last part; the
// leading parts' bits are ORed, so a repeated modifier is harmless.
ReadableParse ParseKeyboardCombo(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t plus = text.find('+', start);
        parts.push_back(text.substr(start, plus == std::string::npos ? std::string::npos : plus - start));
        if (plus == std::string::npos) break;
        start = plus + 1;
    }
    uint8_t mask = 0;
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        const std::optional<uint8_t> bit = ModifierBit(parts[i]);
        if (!bit) return Fail("\"" + parts[i] + "\" is not a modifier (ctrl, shift, alt, win, rctrl, rshift, ralt, rwin)");
        mask |= *bit;
    }
    const std::string& last = parts.back();
    if (last.empty()) return Fail("\"" + text + "\" ends without a key");
    // A modifier as the last part gives a modifier-only code with code2 0: "ctrl+shift" is {0x20,
    // 0x03, 0}, and a lone "lshift" is {0x20, 0x02, 0}, the left Shift row's bytes.
    if (const std::optional<uint8_t> bit = ModifierBit(last)) return Give({kt::kKeyboard, uint8_t(mask | *bit), 0});
    const std::optional<KeyAssignment> key = KeyByName(last);
    if (!key) return Fail("no key is called \"" + last + "\"");
    // A lone key keeps its row's code whatever the type, so "m1", "fn" or "power" work without a
    // kind prefix.
    if (parts.size() == 1) return Give(*key);
    // With modifiers the key must be a plain usage: "ctrl+shift+a" gives {0x20, 0x03, 0x04},
    // "ctrl+m1" fails.
    if (key->type != kt::kKeyboard || key->code1 != 0)
        return Fail("\"" + last + "\" cannot be combined with modifiers");
    return Give({kt::kKeyboard, mask, key->code2});
}

// Exact match first, then a case-insensitive one that must be unique: with "Boss" and "boss" both
// listed, "BOSS" finds nothing while "boss" finds its exact entry.
std::optional<size_t> FindMacro(std::span<const std::string> names, std::string_view name) {
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) return i;
    }
    std::optional<size_t> found;
    for (size_t i = 0; i < names.size(); ++i) {
        if (Lower(names[i]) == Lower(name)) {
            if (found) return std::nullopt;  // two names differ only in case: say which one exactly
            found = i;
        }
    }
    return found;
}

// Gets the text after "macro:" with case kept. "Boss:hold" gives {0x70, n, 1}, "Boss:x3" gives
// {0x71, n, 3}, and "a:b" or "Boss:x" keep the whole text as the name.
ReadableParse ParseMacro(std::string_view rest, std::span<const std::string> names) {
    // A known play mode after the last ':' is the mode; anything else is part
    // of the name, so a macro may have ':' in its name.
    std::string_view name = rest;
    std::optional<uint8_t> mode;
    std::optional<int> repeat;
    if (const size_t colon = rest.rfind(':'); colon != std::string_view::npos) {
        const std::string tail = Lower(rest.substr(colon + 1));
        if (const auto m = IndexOf(kPlayModeWords, tail)) {
            mode = static_cast<uint8_t>(*m);
            name = rest.substr(0, colon);
        } else if (tail.size() > 1 && tail[0] == 'x' && std::isdigit(static_cast<unsigned char>(tail[1]))) {
            repeat = Number(std::string_view(tail).substr(1), 1, 255);
            if (!repeat) return Fail("a macro plays 1 to 255 times (x1 ... x255)");
            name = rest.substr(0, colon);
        }
    }
    if (name.empty()) return Fail("macro: needs the macro's name");
    const std::optional<size_t> index = FindMacro(names, name);
    if (!index) return Fail("the device has no macro called \"" + std::string(name) + "\"");
    // code1 holds the macro number in one byte, so only indices 0-255 can be assigned.
    if (*index > 255) return Fail("macro \"" + std::string(name) + "\" is beyond the 256 a key can name");
    const auto number = static_cast<uint8_t>(*index);
    if (repeat) return Give({kt::kMacroRepeat, number, static_cast<uint8_t>(*repeat)});
    return Give({kt::kMacroMode, number, mode.value_or(0)});
}

}  // namespace

// Splits at the first colon only, so "macro:a:b:toggle" hands "a:b:toggle" to ParseMacro.
// "default" sets only isDefault. The keyboard family refuses dpi and gun, the mouse family bare M
// keys; other kinds pass for both.
ReadableParse ParseReadableAssignment(std::string_view text, ReadableFamily family,
                                      std::span<const std::string> macroNames) {
    const bool mouse = family == ReadableFamily::Mouse;
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
        const std::string word = Lower(text);
        if (word.empty()) return Fail("an empty assignment");
        if (word == "default") {
            ReadableParse p;
            p.isDefault = true;
            return p;
        }
        if (word == "none") return Give({kt::kNone, 0, 0});
        if (word.size() == 2 && word[0] == 'm' && word[1] >= '1' && word[1] <= '5' && mouse)
            return Fail("the M keys are the keyboard's");
        return ParseKeyboardCombo(word);
    }
    const std::string kindWord = Lower(text.substr(0, colon));
    const std::string_view rawRest = text.substr(colon + 1);
    const std::string rest = Lower(rawRest);
    if (kindWord == "macro") return ParseMacro(rawRest, macroNames);
    if (kindWord == "mouse") {
        const auto i = IndexOf(kMouseButtonWords, rest);
        if (!i) return Fail("mouse: takes " + Choices(kMouseButtonWords));
        return Give(MouseButtonTable()[*i].code);
    }
    if (kindWord == "dpi") {
        if (!mouse) return Fail("a keyboard has no DPI actions");
        const auto i = IndexOf(kDpiWords, rest);
        if (!i) return Fail("dpi: takes " + Choices(kDpiWords));
        return Give(DpiActionTable()[*i].code);
    }
    if (kindWord == "media") {
        const auto i = IndexOf(kMediaWords, rest);
        if (!i) return Fail("media: takes " + Choices(kMediaWords));
        return Give(MediaKeyTable()[*i].code);
    }
    if (kindWord == "system") {
        const auto i = IndexOf(kSystemWords, rest);
        if (!i) return Fail("system: takes " + Choices(kSystemWords));
        return Give(SystemKeyTable()[*i].code);
    }
    if (kindWord == "shortcut") {
        const auto i = IndexOf(kShortcutWords, rest);
        if (!i) return Fail("shortcut: takes " + Choices(kShortcutWords));
        return Give(ShortcutTable()[*i].code);
    }
    if (kindWord == "gun") {
        if (!mouse) return Fail("a keyboard has no gun presets");
        const std::optional<int> n = Number(rest, 1, 4);
        if (!n) return Fail("gun: takes 1 to 4");
        // Users count presets from 1, the device from 0: "gun:1" gives code1 0.
        return Give({kt::kGunPreset, static_cast<uint8_t>(*n - 1), 0});
    }
    return Fail("\"" + kindWord + ":\" is not a kind of assignment (mouse, dpi, media, system, shortcut, gun, macro)");
}

// fromTable pairs rows with words by index up to the shorter list and gives "" when no row equals
// the code. Types with no case here (swing, wheel, fire key, DPI shift, shortcut numbers) end in
// hex, and shortcut codes, being keyboard codes, come back as e.g. "rctrl+o".
std::string ReadableAssignment(const KeyAssignment& code, std::span<const std::string> macroNames) {
    const auto fromTable = [&](std::span<const KeyCodeRow> rows, auto words, std::string_view prefix) -> std::string {
        for (size_t i = 0; i < rows.size() && i < words.size(); ++i) {
            if (rows[i].code == code) return std::string(prefix) + std::string(words[i]);
        }
        return {};
    };
    std::string out;
    switch (code.type) {
        case kt::kNone:
            if (code.code1 == 0 && code.code2 == 0) return "none";
            break;
        case kt::kKeyboard: {
            std::string key;
            if (code.code2 != 0) {
                for (const KeyCodeRow& row : KeyCodeTable()) {
                    if (row.code.type == kt::kKeyboard && row.code.code1 == 0 && row.code.code2 == code.code2) {
                        key = RowName(row);
                        break;
                    }
                }
                if (key.empty()) break;
            } else if (code.code1 == 0) {
                break;
            }
            // {0x20, 0x05, 0x04} finds the A row and prints bits 0 and 2 as "ctrl+alt", giving
            // "ctrl+alt+a"; left bits print as the plain words, which parse back to the same bits.
            for (size_t i = 0; i < kModifierWords.size(); ++i) {
                if (code.code1 & (1u << i)) {
                    if (!out.empty()) out += '+';
                    out += kModifierWords[i];
                }
            }
            if (!key.empty()) out += (out.empty() ? "" : "+") + key;
            return out;
        }
        case kt::kMouseButton: out = fromTable(MouseButtonTable(), kMouseButtonWords, "mouse:"); break;
        case kt::kDpiAction: out = fromTable(DpiActionTable(), kDpiWords, "dpi:"); break;
        case kt::kConsumer: out = fromTable(MediaKeyTable(), kMediaWords, "media:"); break;
        case kt::kSystem: out = fromTable(SystemKeyTable(), kSystemWords, "system:"); break;
        case kt::kGunPreset:
            if (code.code1 < 4) out = "gun:" + std::to_string(code.code1 + 1);
            break;
        case kt::kMacroMode:
        case kt::kMacroRepeat:
            // A number beyond the caller's list ends in hex. Repeats always print ":x" and the
            // count; mode 0 adds nothing since the parser assumes "once", modes 1-3 add their
            // word, and a larger mode clears the text so hex shows it.
            if (code.code1 < macroNames.size()) {
                out = "macro:" + macroNames[code.code1];
                if (code.type == kt::kMacroRepeat) {
                    out += ":x" + std::to_string(code.code2);
                } else if (code.code2 > 0 && code.code2 < kPlayModeWords.size()) {
                    out += ":" + std::string(kPlayModeWords[code.code2]);
                } else if (code.code2 != 0) {
                    out.clear();
                }
            }
            break;
        case kt::kSpecial:
        case kt::kMKey:
            // Prints the key-table name, e.g. "fn" or "m3"; special codes without a row, such as
            // the smart key, end in hex.
            for (const KeyCodeRow& row : KeyCodeTable()) {
                if (row.code == code) return RowName(row);
            }
            break;
        default: break;
    }
    if (!out.empty()) return out;
    char raw[16];
    // "0x" plus three two-digit bytes and two colons is 10 characters, within the buffer: {0x11,
    // 0x35, 0x83} gives "0x11:35:83".
    std::snprintf(raw, sizeof raw, "0x%02X:%02X:%02X", code.type, code.code1, code.code2);
    return raw;
}

// Needs a row's exact three bytes, modifiers included; gives an empty string when none matches.
std::string KeyboardKeyName(const KeyAssignment& factoryCode) {
    for (const KeyCodeRow& row : KeyCodeTable()) {
        if (row.code == factoryCode) return RowName(row);
    }
    return {};
}

// Positions past the list give an empty view; the names are string literals, so views stay valid.
std::string_view MouseButtonName(size_t position) {
    return position < kMousePositionNames.size() ? kMousePositionNames[position] : std::string_view{};
}

}  // namespace pinecrest::keycodes
