#pragma once
// The key assignment editor as plain values and decisions: which function
// kinds a page offers, how an assignment is spread over the editor's fields
// (ShowAssignment) and gathered back (ReadEditor), what a captured key does,
// and the guard that keeps a mouse from losing its only left button.
//
// The view holds one EditorState, mirrors it into its widgets and reads the
// widgets back into it; every decision about codes is taken here, so it can
// be tested without a window.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/keycodes/assignment_caption.h"
#include "core/keycodes/key_assignment.h"

namespace pinecrest::features::key_assignment {

using keycodes::KeyAssignment;

// The device family a page edits; the numbers are the device family numbers.
enum class PageMode { Keyboard = 1, Mouse = 2 };

// Function kinds: the user data of the function list's items and the index
// of the tab that edits them.
namespace kind {
inline constexpr int kDefault = 0;
inline constexpr int kMouseButton = 1;
inline constexpr int kSwing = 2;
inline constexpr int kWheel = 3;
inline constexpr int kDpi = 4;
inline constexpr int kFireKey = 5;
inline constexpr int kKeyboardKey = 6;
inline constexpr int kMedia = 7;
inline constexpr int kSystem = 8;
inline constexpr int kMacro = 9;
inline constexpr int kGunKey = 10;
inline constexpr int kShortcut = 11;
inline constexpr int kCount = 12;
}  // namespace kind

// Play-mode list: items 0-3 are the device's play modes, this one plays the
// macro a number of times.
inline constexpr int kRepeatPlayItem = 4;
inline constexpr int kGunPresets = 4;

// A keyboard has neither DPI actions nor gun presets.
bool IsKindOffered(PageMode mode, int kind);

// The selected key as the profile holds it.
struct KeyRecord {
    int index = -1;
    KeyAssignment current;
    KeyAssignment defaults;
};

// The editor's fields. List selections are item indexes, −1 for none; edits
// hold their text as typed.
struct EditorState {
    bool visible = false;
    int kind = kind::kDefault;
    int mouseButton = 0;
    int swingDirection = 0;  // 0 left, 1 right
    std::string swingCount, swingDelay, swingSpeed;
    int wheelDirection = 0;  // 0 up, 1 down
    std::string wheelCount, wheelDelay, wheelSpeed;
    int dpiAction = 0;
    std::string fireInterval = "50";
    std::string fireCount = "2";
    int modifierOption = -1;  // 0 none, 1 Ctrl, 2 Shift, 3 Alt, 4 Win
    std::string keyText;
    int media = 0;
    int system = 0;
    int macro = -1;
    int playMode = 0;
    bool repeatVisible = false;
    std::string repeatCount = "1";
    int gun = 0;
    int shortcut = 0;
};

// Puts the fields a device reset clears back to their start values; the
// swing and wheel fields are left as they are.
void ResetEditor(EditorState& editor);

// Leading decimal digits of an edit (after blanks and a sign), 0 when there
// are none, cut to the 8 bits a code byte holds. Out-of-range numbers
// saturate before the cut instead of overflowing.
uint8_t EditByte(std::string_view text);

// Fills the editor from the record's current assignment. May rewrite the
// record: a keyboard code without a known key becomes "keyboard key, none".
// An assignment without a kind hides the editor.
void ShowAssignment(KeyRecord& record, EditorState& editor, size_t macroCount,
                    const keycodes::TranslateFn& translate);

// Builds the current assignment from the editor, stores it in the record and
// returns it. A list kind with nothing selected leaves the assignment alone.
KeyAssignment ReadEditor(const EditorState& editor, KeyRecord& record, size_t macroCount);

// A key pressed while the key edit captures, as set-1 scan code and extended
// flag. Returns false (nothing changed) for keys the editor does not know.
// A right-hand modifier is stored as its left-hand bit.
bool CaptureKey(EditorState& editor, KeyRecord& record, uint16_t scanCode, bool extended,
                const keycodes::TranslateFn& translate);

// Choosing a function kind in the list: switching to the keyboard key clears
// the captured key so the user starts from "nothing".
void SelectKind(EditorState& editor, int kind);

// True when the key at `index` is the mouse's only left button: selecting it
// for editing could leave the mouse without one, so the page refuses.
bool IsOnlyLeftButton(std::span<const KeyAssignment> keys, size_t index);

// What the page does with the result of writing the used macros to the device.
struct MacroWriteOutcome {
    bool writeKeyTable = false;
    std::string messageId;  // empty: no message
};
MacroWriteOutcome JudgeMacroWrite(int result);

// A translated message with one integer placeholder ("%1" as the skin's
// language files write it, or "%d", "%i", "%u", optionally with 'l' or 'll').
// The first placeholder gets the number; "%%" gives
// "%"; every other '%' sequence is kept as written, so a translation with the
// wrong placeholders shows them instead of crashing.
std::string FormatCount(std::string_view text, long long number);

// The action buttons (apply, cancel, save) are enabled while the key has
// changes not yet written to the device.
struct ActionButtons {
    bool enabled = false;
    void OnApply() { enabled = true; }
    void OnDefault() { enabled = true; }
    void OnCancel() { enabled = false; }
    void OnSaved(const MacroWriteOutcome& outcome) {
        if (outcome.writeKeyTable) enabled = false;
    }
};

}  // namespace pinecrest::features::key_assignment
