/*
 * Checks AssignmentCaption, which turns a key assignment of type, code1 and code2 into a caption,
 * or none, for a keyboard or mouse family. Tr wraps every text that went through translation in
 * angle brackets. ExpectCaptions runs a table of cases against one family and one list of macro
 * names, tracing each code in hex.
 */
#include "core/keycodes/assignment_caption.h"

#include <gtest/gtest.h>

namespace pinecrest::keycodes {
namespace {

// Marks every translated id, so a test sees which texts went through the
// language layer and which were used as they stand.
std::string Tr(std::string_view id) { return "<" + std::string(id) + ">"; }

// A caption of nullopt means the assignment must get no caption at all.
struct CaptionCase {
    KeyAssignment code;
    std::optional<std::string> caption;
};

void ExpectCaptions(const std::vector<CaptionCase>& cases, CaptionFamily family,
                    const std::vector<std::string>& macros = {}) {
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << "code " << int(c.code.type) << " " << int(c.code.code1) << " "
                                        << int(c.code.code2));
        EXPECT_EQ(AssignmentCaption(c.code, macros, Tr, family), c.caption);
    }
}

// For type 0x20, code1 holds modifier bits and code2 a key usage. Bit 0x10 with usage 0x06 forms a
// shortcut with its own caption, while with usage 0x05 only the key is named.
TEST(AssignmentCaption, KeyboardCodes) {
    ExpectCaptions(
        {
            {{0x20, 0x00, 0x04}, "<keyboard_key_A>"},
            {{0x00, 0x00, 0x04}, "<keyboard_key_A>"},  // the exact pass ignores the type
            {{0x20, 0x01, 0x04}, "<keyboard_key_LCtrl>+<keyboard_key_A>"},
            {{0x20, 0x10, 0x06}, "<custem_copy>"},
            {{0x20, 0x10, 0x05}, "<keyboard_key_B>"},  // right Ctrl is the shortcut prefix
            {{0x20, 0x10, 0x00}, "<keyboard_key_RCtrl>"},
            {{0x20, 0x00, 0x00}, "<com_key_nothing>"},
            {{0x00, 0x00, 0x00}, "<com_key_nothing>"},
            {{0x20, 0x00, 0x92}, std::nullopt},        // unknown usage names nothing
            {{0x00, 0x01, 0x04}, std::nullopt},        // no key row is of type 0
        },
        CaptionFamily::Keyboard);
}

// Each set modifier bit adds its name before the key: 0x03 is bits 0x01 and 0x02, giving LCtrl
// then LShift. With 0x11 the extra LCtrl bit keeps 0x06 from naming the shortcut.
TEST(AssignmentCaption, SeveralModifiersNameEachHeldModifierOnce) {
    ExpectCaptions(
        {
            {{0x20, 0x03, 0x00}, "<keyboard_key_LCtrl>+<keyboard_key_LShift>"},
            {{0x20, 0x05, 0x06}, "<keyboard_key_LCtrl>+<keyboard_key_LAlt>+<keyboard_key_C>"},
            {{0x20, 0x11, 0x06}, "<keyboard_key_LCtrl>+<keyboard_key_RCtrl>+<keyboard_key_C>"},
        },
        CaptionFamily::Keyboard);
}

// Unknown sub-codes within a type give no caption, and type 0x99 yields a literal caption that
// bypasses Tr.
TEST(AssignmentCaption, MouseAndOtherFunctionCodes) {
    ExpectCaptions(
        {
            {{0x10, 0x04, 0}, "<mouse_key_middle>"},
            {{0x10, 0x40, 0}, std::nullopt},
            {{0x11, 0x35, 0x85}, "<mouse_key_right_Swing>"},
            {{0x11, 0x35, 0x05}, "<mouse_key_left_Swing>"},
            {{0x12, 0x00, 0xFD}, "<mouse_key_down_Swing>"},
            {{0x12, 0x00, 0x03}, "<mouse_key_up_Swing>"},
            {{0x13, 3, 0}, "<mouse_key_DPI_loop>"},
            {{0x13, 4, 0}, std::nullopt},
            {{0x14, 10, 3}, "<mouse_key_fire_key>"},
            {{0x16, 0, 0}, "<mouse_key_DPI_shift>"},
            {{0x22, 0, 4}, "<custem_copy>"},
            {{0x22, 0, 9}, std::nullopt},
            {{0x23, 0, 0}, "<show_window>"},
            {{0x23, 1, 0}, std::nullopt},
            {{0x30, 0xCD, 0x00}, "<media_play>"},
            {{0x30, 0xCE, 0x00}, std::nullopt},
            {{0x40, 0x02, 0}, "<system_sleep>"},
            {{0xA0, 0x00, 0}, "<com_key_nothing>"},
            {{0xA0, 0x02, 0}, "<mouse_key_smart_key>"},
            {{0xA0, 0x1B, 0}, "<keyboard_key_GM>"},
            {{0xA0, 0x05, 0}, std::nullopt},
            {{0xB0, 1, 2}, std::nullopt},
            {{0x15, 0, 0}, std::nullopt},
            {{0x99, 0, 0}, "关闭"},
        },
        CaptionFamily::Mouse);
}

// The same code reads differently by family: 0xD0 names an M key only for keyboards, and 0x72
// names a preset only for mice. The other family gets the literal caption instead.
TEST(AssignmentCaption, FamilyDecidesMKeysAndGunPresets) {
    ExpectCaptions({{{0xD0, 0xA2, 3}, "<keyboard_key_M3>"},
                    {{0xD0, 0xA2, 6}, std::nullopt},
                    {{0x72, 1, 0}, "关闭"}},
                   CaptionFamily::Keyboard);
    ExpectCaptions({{{0xD0, 0xA2, 3}, "关闭"}, {{0x72, 1, 0}, "<gun_2_txt>"}, {{0x72, 4, 0}, std::nullopt}},
                   CaptionFamily::Mouse);
}

// For 0x70 and 0x71, code1 indexes the macro names, and the name is returned untranslated; an
// index past the end of the list gives no caption.
TEST(AssignmentCaption, MacroCodesUseTheMacroNamesUntranslated) {
    const std::vector<std::string> three = {"one", "two", "宏三"};
    const std::vector<std::string> two = {"one", "two"};
    ExpectCaptions({{{0x70, 2, 0}, "宏三"}, {{0x71, 0, 5}, "one"}}, CaptionFamily::Keyboard, three);
    ExpectCaptions({{{0x70, 2, 0}, std::nullopt}}, CaptionFamily::Keyboard, two);
    ExpectCaptions({{{0x71, 0, 0}, std::nullopt}}, CaptionFamily::Keyboard, {});
}

}  // namespace
}  // namespace pinecrest::keycodes
