/*
 * Tests the key editor's free functions. ShowAssignment turns a stored KeyRecord into EditorState
 * fields and a kind. ReadEditor turns those fields back into a three-byte KeyAssignment, and
 * CaptureKey fills the keyboard-key fields from a scan code. Most tests show a record, then read
 * the editor back, sometimes into a different record, so each byte must come from the editor or
 * from the record as the test arranges. The rest cover number parsing, which kinds each page
 * offers, the left-button guard, how a macro save result sets the message and Apply buttons, and
 * count formatting.
 */
#include "core/features/key_assignment/key_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pinecrest::features::key_assignment {
namespace {

// Captions come back as their language ids, so tests can see which row was used.
std::string Identity(std::string_view id) { return std::string(id); }

// Every record built by Record has this as its defaults, so a current code equal to it is shown as
// kind::kDefault.
constexpr KeyAssignment kDefaultA{0x20, 0x00, 0x04};  // the key's factory code: plain A
constexpr size_t kMacros = 3;

// The leading 5 is not looked at by these tests; only current and defaults matter here.
KeyRecord Record(KeyAssignment current) { return {5, current, kDefaultA}; }

// One code and the kind ShowAssignment must pick for it.
struct RoundTrip {
    KeyAssignment code;
    int kind;
};

class ShowThenRead : public testing::TestWithParam<RoundTrip> {};

// Shows c.code, then reads it back into a record holding an unrelated mouse code. A match proves
// ShowAssignment put every byte into the editor. For keyboard keys the third byte is copied in
// first, because that kind reads it from the record, where CaptureKey leaves it.
TEST_P(ShowThenRead, GivesTheSameAssignment) {
    const auto& c = GetParam();
    KeyRecord record = Record(c.code);
    EditorState editor;
    ShowAssignment(record, editor, kMacros, Identity);
    ASSERT_TRUE(editor.visible);
    EXPECT_EQ(editor.kind, c.kind);
    // Any byte ReadEditor took from this record instead of the editor would make the result differ
    // from c.code.
    KeyRecord fresh = Record({0x10, 0x02, 0x00});  // the editor alone must carry the code (captured code2 aside)
    if (c.kind == kind::kKeyboardKey) fresh.current.code2 = c.code.code2;
    EXPECT_EQ(ReadEditor(editor, fresh, kMacros), c.code);
}

// Covers every kind, with edge values such as wheel third bytes 0x80 and 0x7F, a swing second byte
// of 0xF0, a fire key of 200 and 9, and keyboard codes with only a modifier byte or only a key
// byte.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, ShowThenRead,
    testing::Values(RoundTrip{kDefaultA, kind::kDefault}, RoundTrip{{0x10, 0x04, 0x00}, kind::kMouseButton},
                    RoundTrip{{0x10, 0x08, 0x00}, kind::kMouseButton}, RoundTrip{{0x11, 0x25, 0x83}, kind::kSwing},
                    RoundTrip{{0x11, 0xF0, 0x05}, kind::kSwing}, RoundTrip{{0x12, 0x25, 0xFD}, kind::kWheel},
                    RoundTrip{{0x12, 0x13, 0x80}, kind::kWheel}, RoundTrip{{0x12, 0x01, 0x7F}, kind::kWheel},
                    RoundTrip{{0x13, 0x03, 0x00}, kind::kDpi}, RoundTrip{{0x14, 200, 9}, kind::kFireKey},
                    RoundTrip{{0x20, 0x00, 0x29}, kind::kKeyboardKey},
                    RoundTrip{{0x20, 0x01, 0x04}, kind::kKeyboardKey},
                    RoundTrip{{0x20, 0x08, 0x3A}, kind::kKeyboardKey},
                    RoundTrip{{0x20, 0x04, 0x00}, kind::kKeyboardKey},
                    RoundTrip{{0x30, 0xE9, 0x00}, kind::kMedia}, RoundTrip{{0x40, 0x02, 0x00}, kind::kSystem},
                    RoundTrip{{0x70, 0x02, 0x03}, kind::kMacro}, RoundTrip{{0x71, 0x01, 17}, kind::kMacro},
                    RoundTrip{{0x72, 0x03, 0x00}, kind::kGunKey}, RoundTrip{{0x20, 0x10, 0x1D}, kind::kShortcut}));

// Scan code 0x38 with the extended flag set is captured while no modifier option is chosen. The
// editor switches the option to 3 and reads back a modifier-only code with third byte 0.
TEST(KeyEditor, CapturingRightAltWithOptionNoneGivesAltAlone) {
    KeyRecord record = Record({0x20, 0, 0});
    EditorState editor;
    SelectKind(editor, kind::kKeyboardKey);
    editor.modifierOption = 0;
    ASSERT_TRUE(CaptureKey(editor, record, 0x38, true, Identity));
    EXPECT_EQ(editor.modifierOption, 3);
    EXPECT_EQ(ReadEditor(editor, record, kMacros), (KeyAssignment{0x20, 0x04, 0x00}));
}

// The record starts with a mouse code, yet the keyboard kind reads as {0x20, 0, 0} until something
// is captured. Capturing scan 0x1E after option 1 sets the caption through Identity and the code
// {0x20, 0x01, 0x04}.
TEST(KeyEditor, CapturingAAfterCtrlOptionGivesCtrlA) {
    KeyRecord record = Record({0x10, 0x01, 0});
    EditorState editor;
    SelectKind(editor, kind::kKeyboardKey);
    EXPECT_EQ(ReadEditor(editor, record, kMacros), (KeyAssignment{0x20, 0, 0}));  // nothing until a key is captured
    editor.modifierOption = 1;
    ASSERT_TRUE(CaptureKey(editor, record, 0x1E, false, Identity));
    EXPECT_EQ(editor.keyText, "keyboard_key_A");
    EXPECT_EQ(ReadEditor(editor, record, kMacros), (KeyAssignment{0x20, 0x01, 0x04}));
}

// A scan code the editor does not know returns false and touches neither the record nor the
// caption.
TEST(KeyEditor, UnknownScanCodeChangesNothing) {
    KeyRecord record = Record({0x20, 0, 0x04});
    EditorState editor;
    editor.keyText = "A";
    EXPECT_FALSE(CaptureKey(editor, record, 0x6F, true, Identity));
    EXPECT_EQ(record.current, (KeyAssignment{0x20, 0, 0x04}));
    EXPECT_EQ(editor.keyText, "A");
}

// Swing and wheel are built only from the editor's text and direction fields. The record is empty,
// so nothing comes from it. The same direction 1, count 3, delay 2 and speed 5 give the same
// middle byte 0x25 for both kinds but different last bytes, 0x83 and 0xFD.
TEST(KeyEditor, SwingAndWheelFromTheirFields) {
    KeyRecord record = Record({});
    EditorState editor;
    editor.kind = kind::kSwing;
    editor.swingDirection = 1;
    editor.swingCount = "3";
    editor.swingDelay = "2";
    editor.swingSpeed = "5";
    EXPECT_EQ(ReadEditor(editor, record, kMacros), (KeyAssignment{0x11, 0x25, 0x83}));
    editor.kind = kind::kWheel;
    editor.wheelDirection = 1;
    editor.wheelCount = "3";
    editor.wheelDelay = "2";
    editor.wheelSpeed = "5";
    EXPECT_EQ(ReadEditor(editor, record, kMacros), (KeyAssignment{0x12, 0x25, 0xFD}));
}

// EditByte skips leading spaces, reads digits until the first non-digit, and gives 0 when there
// are none. 300 becomes 300 & 0xFF = 44. The overlong number is expected to give (1 << 40) & 0xFF,
// which is 0.
TEST(KeyEditor, EditTextsReadAsLeadingDigitsCutTo8Bits) {
    EXPECT_EQ(EditByte(""), 0);
    EXPECT_EQ(EditByte("abc"), 0);
    EXPECT_EQ(EditByte(" 42x"), 42);
    EXPECT_EQ(EditByte("300"), 300 & 0xFF);
    EXPECT_EQ(EditByte("99999999999999999999999"), static_cast<uint8_t>((1LL << 40) & 0xFF));
}

// Third byte 0x80 with the wheel type is shown as count "128" with direction 1, the same direction
// that SwingAndWheelFromTheirFields uses for its wheel case.
TEST(KeyEditor, WheelCode0x80IsShownAs128Down) {
    KeyRecord record = Record({0x12, 0x00, 0x80});
    EditorState editor;
    ShowAssignment(record, editor, kMacros, Identity);
    EXPECT_EQ(editor.wheelCount, "128");
    EXPECT_EQ(editor.wheelDirection, 1);
}

// Macro number 3 equals kMacros, so it is one past the last valid index, 2. The kind stays kMacro
// but macro and play mode drop to -1, even though macro was set to 1 beforehand.
TEST(KeyEditor, MacroBeyondTheListShowsNoMacro) {
    KeyRecord record = Record({0x70, kMacros, 1});
    EditorState editor;
    editor.macro = 1;
    ShowAssignment(record, editor, kMacros, Identity);
    EXPECT_EQ(editor.kind, kind::kMacro);
    EXPECT_EQ(editor.macro, -1);
    EXPECT_EQ(editor.playMode, -1);
    // With no macro chosen, reading keeps the stored code.
    EXPECT_EQ(ReadEditor(editor, record, kMacros), (KeyAssignment{0x70, kMacros, 1}));
}

// Types 0x16 and 0xD0 match no kind, so ShowAssignment clears visible even when it was set
// beforehand.
TEST(KeyEditor, TypesWithoutKindHideTheEditor) {
    for (const uint8_t type : {uint8_t{0x16}, uint8_t{0xD0}}) {
        KeyRecord record = Record({type, 1, 1});
        EditorState editor;
        editor.visible = true;
        ShowAssignment(record, editor, kMacros, Identity);
        EXPECT_FALSE(editor.visible) << int(type);
    }
}

// Here current and defaults hold the same media code. Equality with the defaults wins over the
// type byte, and an out-of-range kind such as 42 also reads back as record.defaults.
TEST(KeyEditor, CurrentEqualToDefaultIsKindDefaultWhateverItsType) {
    KeyRecord record{0, {0x30, 0xE9, 0}, {0x30, 0xE9, 0}};
    EditorState editor;
    ShowAssignment(record, editor, kMacros, Identity);
    EXPECT_EQ(editor.kind, kind::kDefault);
    editor.kind = 42;  // an unknown kind reads as the default too
    EXPECT_EQ(ReadEditor(editor, record, kMacros), record.defaults);
}

// An unknown usage 0xEE keeps the keyboard kind, leaves no modifier option (-1), and rewrites
// record.current to {0x20, 0, 0}. ShowAssignment can therefore change the record it shows.
TEST(KeyEditor, UnknownKeyboardUsageBecomesNothing) {
    KeyRecord record = Record({0x20, 0x00, 0xEE});
    EditorState editor;
    ShowAssignment(record, editor, kMacros, Identity);
    EXPECT_EQ(editor.kind, kind::kKeyboardKey);
    EXPECT_EQ(editor.modifierOption, -1);
    EXPECT_EQ(record.current, (KeyAssignment{0x20, 0, 0}));
}

// Every kind below kind::kCount is offered on the mouse page, and kCount itself is not. The
// keyboard page offers all of them except kDpi and kGunKey.
TEST(KeyEditor, KeyboardPageOffersNeitherDpiNorGunKey) {
    for (int k = 0; k < kind::kCount; ++k) {
        EXPECT_TRUE(IsKindOffered(PageMode::Mouse, k));
        EXPECT_EQ(IsKindOffered(PageMode::Keyboard, k), k != kind::kDpi && k != kind::kGunKey) << k;
    }
    EXPECT_FALSE(IsKindOffered(PageMode::Mouse, kind::kCount));
}

// True only when the entry at the index is {0x10, 1, 0} and no other entry has that code. Another
// button, an index past the end (7), or a second copy of the code all give false.
TEST(KeyEditor, OnlyLeftButtonIsGuarded) {
    const std::vector<KeyAssignment> one = {{0x10, 1, 0}, {0x10, 2, 0}, {0x10, 4, 0}};
    EXPECT_TRUE(IsOnlyLeftButton(one, 0));
    EXPECT_FALSE(IsOnlyLeftButton(one, 1));
    EXPECT_FALSE(IsOnlyLeftButton(one, 7));
    const std::vector<KeyAssignment> two = {{0x10, 1, 0}, {0x10, 1, 0}};
    EXPECT_FALSE(IsOnlyLeftButton(two, 0));
}

// Result 0 writes the key table with no message. Result -1 still writes it but shows
// message_text_7. Result 4 skips the key table and shows message_text_16, and only in that case do
// the buttons stay enabled after OnApply and OnSaved. OnDefault enables the buttons and OnCancel
// disables them again.
TEST(KeyEditor, SaveResultsDecideMessageAndButtons) {
    struct Case {
        int result;
        bool writes;
        const char* message;
        bool buttonsAfter;
    };
    for (const Case& c : {Case{0, true, "", false}, Case{-1, true, "message_text_7", false},
                          Case{4, false, "message_text_16", true}}) {
        const auto outcome = JudgeMacroWrite(c.result);
        EXPECT_EQ(outcome.writeKeyTable, c.writes) << c.result;
        EXPECT_EQ(outcome.messageId, c.message) << c.result;
        ActionButtons buttons;
        buttons.OnApply();
        buttons.OnSaved(outcome);
        EXPECT_EQ(buttons.enabled, c.buttonsAfter) << c.result;
    }
    ActionButtons buttons;
    buttons.OnDefault();
    EXPECT_TRUE(buttons.enabled);
    buttons.OnCancel();
    EXPECT_FALSE(buttons.enabled);
}

// Only the first %d, %ld or %1 takes the count; later ones and %s are left as written. %%
// collapses to %, a lone trailing % stays, and %12 is not taken for %1. In "%12 %1" the %1 after
// it is filled.
TEST(KeyEditor, CountGoesIntoItsOnePlaceholderOnly) {
    EXPECT_EQ(FormatCount("Too many macros: %d over", 4), "Too many macros: 4 over");
    EXPECT_EQ(FormatCount("%s needs %d, %d left 100%%", 7), "%s needs 7, %d left 100%");
    EXPECT_EQ(FormatCount("no placeholder %", 7), "no placeholder %");
    EXPECT_EQ(FormatCount("%ld", -3), "-3");
    EXPECT_EQ(FormatCount("%1 steps too many, %1 again, %12", 9), "9 steps too many, %1 again, %12");
    EXPECT_EQ(FormatCount("%12 %1", 9), "%12 9");
}

}  // namespace
}  // namespace pinecrest::features::key_assignment
