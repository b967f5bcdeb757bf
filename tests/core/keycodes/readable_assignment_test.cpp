// Assignments as words: the forms a user types become the right three bytes,
// and every code the editor's tables hold prints as words that read back to it.
#include <gtest/gtest.h>

#include <set>

#include "core/keycodes/key_code_tables.h"
#include "core/keycodes/keyboard_layout_key_table.h"
#include "core/keycodes/readable_assignment.h"

namespace pinecrest::keycodes {
namespace {

// Macro names by index 0 to 2; the cases show that lookup ignores case and that a name may hold
// ':' and spaces.
const std::vector<std::string> kMacros = {"Reload", "Build: all", "reload twice"};

// Parses typed text under a device family into three bytes. Modifier words add bits to code1:
// rctrl 0x10, shift 0x02, alt 0x04 and win 0x08 make 0x1E, and ctrl+shift gives 0x01 + 0x02 =
// 0x03. A macro becomes type 0x70 with its list index in code1; ':hold' puts 1 in code2, and ':x3'
// switches to type 0x71 with the count in code2.
TEST(ReadableAssignment, WordsBecomeTheDeviceCodes) {
    struct Case {
        const char* text;
        ReadableFamily family;
        KeyAssignment code;
    };
    const Case cases[] = {
        {"a", ReadableFamily::Keyboard, {0x20, 0x00, 0x04}},
        {"Ctrl+A", ReadableFamily::Keyboard, {0x20, 0x01, 0x04}},
        {"rctrl+shift+alt+win+f12", ReadableFamily::Keyboard, {0x20, 0x1E, 0x45}},
        {"ctrl", ReadableFamily::Keyboard, {0x20, 0x01, 0x00}},
        {"ctrl+shift", ReadableFamily::Keyboard, {0x20, 0x03, 0x00}},
        {"numplus", ReadableFamily::Keyboard, {0x20, 0x00, 0x57}},
        {"backslash", ReadableFamily::Keyboard, {0x20, 0x00, 0x31}},
        {"mouse:left", ReadableFamily::Mouse, {0x10, 0x01, 0x00}},
        {"mouse:back", ReadableFamily::Keyboard, {0x10, 0x08, 0x00}},
        {"media:mute", ReadableFamily::Keyboard, {0x30, 0xE2, 0x00}},
        {"media:volume-up", ReadableFamily::Mouse, {0x30, 0xE9, 0x00}},
        {"system:sleep", ReadableFamily::Keyboard, {0x40, 0x02, 0x00}},
        {"shortcut:copy", ReadableFamily::Keyboard, {0x20, 0x10, 0x06}},
        {"dpi:cycle", ReadableFamily::Mouse, {0x13, 0x03, 0x00}},
        {"gun:2", ReadableFamily::Mouse, {0x72, 0x01, 0x00}},
        {"macro:Reload", ReadableFamily::Keyboard, {0x70, 0x00, 0x00}},
        {"macro:reload twice:hold", ReadableFamily::Keyboard, {0x70, 0x02, 0x01}},
        // A name with ':' in it; the part after the last ':' is no play mode.
        {"macro:Build: all", ReadableFamily::Keyboard, {0x70, 0x01, 0x00}},
        {"macro:RELOAD:x3", ReadableFamily::Mouse, {0x71, 0x00, 0x03}},
        {"fn", ReadableFamily::Keyboard, {0xA0, 0x01, 0x00}},
        {"m3", ReadableFamily::Keyboard, {0xD0, 0xA2, 0x03}},
        {"none", ReadableFamily::Mouse, {0x00, 0x00, 0x00}},
    };
    // Each case must parse without error and yield an assignment equal to the expected bytes.
    for (const Case& c : cases) {
        const ReadableParse p = ParseReadableAssignment(c.text, c.family, kMacros);
        ASSERT_TRUE(p.Ok()) << c.text << ": " << p.error;
        ASSERT_TRUE(p.assignment) << c.text;
        EXPECT_EQ(*p.assignment, c.code) << c.text;
    }
    // "Default" is reported through isDefault rather than as three bytes.
    EXPECT_TRUE(ParseReadableAssignment("Default", ReadableFamily::Keyboard, kMacros).isDefault);
}

// Each bad text must fail, give no assignment and carry an error containing the listed phrase. DPI
// and gun forms fail under the keyboard family and the m keys fail under the mouse family. Repeat
// counts outside 1 to 255 fail, as 0 and 300 show.
TEST(ReadableAssignment, BadWordsSayWhatIsWrong) {
    struct Case {
        const char* text;
        ReadableFamily family;
        const char* message;
    };
    const Case cases[] = {
        {"", ReadableFamily::Keyboard, "empty"},
        {"ctrl+", ReadableFamily::Keyboard, "ends without a key"},
        {"a+b", ReadableFamily::Keyboard, "\"a\" is not a modifier"},
        {"ctrl+media", ReadableFamily::Keyboard, "no key is called \"media\""},
        {"ctrl+m1", ReadableFamily::Keyboard, "cannot be combined"},
        {"dpi:up", ReadableFamily::Keyboard, "no DPI actions"},
        {"gun:1", ReadableFamily::Keyboard, "no gun presets"},
        {"gun:0", ReadableFamily::Mouse, "1 to 4"},
        {"mouse:wheel", ReadableFamily::Mouse, "mouse: takes left"},
        {"macro:", ReadableFamily::Keyboard, "needs the macro's name"},
        {"macro:Nothing", ReadableFamily::Keyboard, "no macro called \"Nothing\""},
        {"macro:Reload:x0", ReadableFamily::Keyboard, "1 to 255 times"},
        {"macro:Reload:x300", ReadableFamily::Keyboard, "1 to 255 times"},
        {"m1", ReadableFamily::Mouse, "keyboard's"},
        {"laser:on", ReadableFamily::Mouse, "not a kind of assignment"},
    };
    for (const Case& c : cases) {
        const ReadableParse p = ParseReadableAssignment(c.text, c.family, kMacros);
        EXPECT_FALSE(p.Ok()) << c.text;
        EXPECT_FALSE(p.assignment) << c.text;
        EXPECT_NE(p.error.find(c.message), std::string::npos) << c.text << ": " << p.error;
    }
}

TEST(ReadableAssignment, EveryTableCodeReadsBackAsItself) {
    std::vector<KeyAssignment> codes;
    // Every code held by these six tables must print as words and parse back unchanged.
    for (const auto table : {KeyCodeTable(), MouseButtonTable(), DpiActionTable(), MediaKeyTable(), SystemKeyTable(),
                             ShortcutTable()}) {
        for (const KeyCodeRow& row : table) codes.push_back(row.code);
    }
    // Macro codes for each listed index are added, plus one code of type 0x71 and one of type
    // 0x72.
    for (uint8_t n = 0; n < 3; ++n) codes.push_back({0x70, n, 2});
    codes.push_back({0x71, 1, 9});
    codes.push_back({0x72, 3, 0});
    for (const KeyAssignment& code : codes) {
        const std::string words = ReadableAssignment(code, kMacros);
        // Consumer keys only the keyboard's own media keys send have no words.
        if (words.rfind("0x", 0) == 0) {
            EXPECT_EQ(code.type, 0x30) << words;
            continue;
        }
        // DPI (0x13) and gun (0x72) codes parse only under the mouse family, so they are read back
        // that way; everything else uses the keyboard family.
        const bool mouseOnly = code.type == 0x13 || code.type == 0x72;
        const ReadableParse p =
            ParseReadableAssignment(words, mouseOnly ? ReadableFamily::Mouse : ReadableFamily::Keyboard, kMacros);
        ASSERT_TRUE(p.assignment) << words << ": " << p.error;
        EXPECT_EQ(*p.assignment, code) << words;
    }
    // A type with no words, and a macro index past the list, both print as the three bytes in hex
    // joined by ':'.
    EXPECT_EQ(ReadableAssignment({0x15, 1, 2}, kMacros), "0x15:01:02");
    EXPECT_EQ(ReadableAssignment({0x70, 7, 0}, kMacros), "0x70:07:00") << "a macro the list does not hold";
}

TEST(ReadableAssignment, EveryKeyboardKeyHasItsOwnName) {
    // names collects each non-empty name; if two keys share a name, the set ends up smaller than
    // the count of named keys.
    std::set<std::string> names;
    size_t named = 0;
    for (const LayoutKeyCode& key : KeyboardLayoutKeyTable()) {
        // Only all-zero entries are skipped here; a key with an empty name is skipped next without
        // being counted.
        if (key.type == 0 && key.code1 == 0 && key.code2 == 0) continue;
        const std::string name = KeyboardKeyName({key.type, key.code1, key.code2});
        if (name.empty()) continue;
        ++named;
        // Space, '+' and ':' separate the parts of typed text, so a name holding one of them could
        // not be parsed as a single key.
        EXPECT_EQ(name.find_first_of(" +:"), std::string::npos) << name << " must be typeable as one word";
        names.insert(name);
    }
    EXPECT_EQ(names.size(), named) << "two keys share a name";
    // At least 104 keys must have names.
    EXPECT_GE(named, 104u);
}

}  // namespace
}  // namespace pinecrest::keycodes
