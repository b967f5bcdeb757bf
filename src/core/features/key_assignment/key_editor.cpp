/*
 * Translates between stored key assignments (a type and two code bytes) and the key editor's
 * fields. ShowAssignment reads record.current into EditorState, choosing the editor kind and
 * filling that kind's row or text fields. ReadEditor builds a code from the fields of the current
 * kind, and writes it back to record.current only when the fields form one. CaptureKey sets a
 * keyboard code from a pressed key, and EditByte parses the numeric edits. The other helpers
 * decide which kinds a page offers, the lone left-button rule, macro write outcomes and count
 * formatting.
 */
#include "core/features/key_assignment/key_editor.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "core/keycodes/key_code_tables.h"

namespace pinecrest::features::key_assignment {

namespace kt = keycodes::assignment_type;
using keycodes::KeyCodeRow;

namespace {

// The left-button code that IsOnlyLeftButton compares keys against.
constexpr KeyAssignment kLeftButton{kt::kMouseButton, 0x01, 0x00};
// Rows of the key code table below this index are treated as modifier rows, both when a code is
// shown and when a key is captured.
constexpr size_t kModifierRows = 8;

// Compares only code1 and code2, not the type, and returns the first matching row, or -1 when none
// matches.
int FindRow(std::span<const KeyCodeRow> table, const KeyAssignment& code) {
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i].code.code1 == code.code1 && table[i].code.code2 == code.code2) return static_cast<int>(i);
    return -1;
}

// Keeps the previous selection when the code is not in the list.
void SelectRow(int& selection, std::span<const KeyCodeRow> table, const KeyAssignment& code) {
    if (const int row = FindRow(table, code); row >= 0) selection = row;
}

// Out-of-range selections, such as the -1 shown for an unknown code, give nothing, so ReadEditor
// keeps the current code.
std::optional<KeyAssignment> RowCode(std::span<const KeyCodeRow> table, int selection) {
    if (selection < 0 || static_cast<size_t>(selection) >= table.size()) return std::nullopt;
    return table[static_cast<size_t>(selection)].code;
}

// Packs delay into the high nibble and speed into the low one, each cut to four bits. Delay 3 with
// speed 18 gives 0x32.
uint8_t Nibbles(std::string_view delay, std::string_view speed) {
    return static_cast<uint8_t>(((EditByte(delay) & 0x0F) << 4) | (EditByte(speed) & 0x0F));
}

// Options 1-4 give bits 0x01, 0x02, 0x04 and 0x08. Option 0 or -1 gives no modifier.
uint8_t ModifierBit(int option) {
    return option >= 1 && option <= 4 ? static_cast<uint8_t>(1u << (option - 1)) : 0;
}

// The caption of the first plain key (no modifier) with this usage.
std::optional<std::string> PlainKeyText(uint8_t usage, size_t firstRow, const keycodes::TranslateFn& translate) {
    // Starts at firstRow so callers can skip the modifier rows. Only keyboard rows with code1 0
    // qualify.
    const auto table = keycodes::KeyCodeTable();
    for (size_t i = firstRow; i < table.size(); ++i) {
        const auto& c = table[i].code;
        if (c.type == kt::kKeyboard && c.code1 == 0 && c.code2 == usage) return translate(table[i].languageId);
    }
    return std::nullopt;
}

void ShowKeyboardCode(KeyRecord& record, EditorState& editor, const keycodes::TranslateFn& translate) {
    const KeyAssignment code = record.current;
    // A code1 equal to the right-Ctrl modifier value is shown as a shortcut row. An unknown one
    // keeps the earlier selection.
    if (code.code1 == keycodes::modifier::kRightCtrl) {
        SelectRow(editor.shortcut, keycodes::ShortcutTable(), code);
        editor.kind = kind::kShortcut;
        return;
    }
    editor.kind = kind::kKeyboardKey;
    if (code.code1 > 128) return;  // right Win with other bits: the editor has no way to show it
    // With a modifier byte set, the option comes from the modifier row holding exactly that byte.
    // If no row holds it, the option stays 0, and the key text is empty when the usage is not a
    // plain key.
    if (code.code1 >= 1) {
        editor.modifierOption = 0;
        const auto table = keycodes::KeyCodeTable();
        for (size_t row = 0; row < kModifierRows; ++row)
            if (table[row].code == KeyAssignment{kt::kKeyboard, code.code1, 0})
                editor.modifierOption = keycodes::ModifierChoiceForRow(row);
        editor.keyText = PlainKeyText(code.code2, kModifierRows, translate).value_or(std::string{});
        return;
    }
    // Without a modifier, the usage must be a known plain key. Otherwise the option becomes -1 and
    // record.current is reset to an empty keyboard code, dropping the usage.
    if (auto text = PlainKeyText(code.code2, 0, translate)) {
        editor.modifierOption = 0;
        editor.keyText = std::move(*text);
    } else {
        editor.modifierOption = -1;
        editor.keyText.clear();
        record.current = {kt::kKeyboard, 0, 0};
    }
}

void ShowMacro(const KeyAssignment& code, EditorState& editor, size_t macroCount) {
    editor.kind = kind::kMacro;
    // A macro number at or above macroCount shows as -1. A mode code's code2 selects its play mode
    // only when it is below kRepeatPlayItem.
    const bool known = code.code1 < macroCount;
    if (code.type == kt::kMacroMode) {
        editor.macro = known ? code.code1 : -1;
        editor.playMode = known && code.code2 < kRepeatPlayItem ? code.code2 : -1;
        editor.repeatVisible = false;
        return;
    }
    // Repeat codes carry their count in code2 and show the repeat play item, whose count field is
    // visible only for a known macro.
    editor.macro = known ? code.code1 : -1;
    editor.repeatVisible = known;
    editor.repeatCount = std::to_string(code.code2);
    editor.playMode = kRepeatPlayItem;
}

}  // namespace

// The dpi and gun-key kinds are offered only on the mouse page, and out-of-range kinds never.
bool IsKindOffered(PageMode mode, int k) {
    if (k < 0 || k >= kind::kCount) return false;
    return mode == PageMode::Mouse || (k != kind::kDpi && k != kind::kGunKey);
}

// Resets the list choices and the fire and repeat texts. Kind, visibility, key text, modifier
// option, and the swing and wheel fields keep their values.
void ResetEditor(EditorState& editor) {
    editor.mouseButton = 0;
    editor.dpiAction = 0;
    editor.media = 0;
    editor.system = 0;
    editor.macro = 0;
    editor.playMode = 0;
    editor.fireInterval = "50";
    editor.fireCount = "2";
    editor.repeatCount = "1";
    editor.gun = 0;
    editor.shortcut = 0;
}

// Skips leading spaces, takes one optional sign, then reads digits until the first non-digit,
// keeping only the low byte. "300" gives 44, "-1" gives 255 and "abc" gives 0.
uint8_t EditByte(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    // The cap stops value*10 from overflowing on long digit runs. Since 2^40 is a multiple of 256,
    // a capped value gives byte 0 with either sign.
    constexpr long long kCap = 1LL << 40;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        value = std::min(kCap, value * 10 + (text[i] - '0'));
    if (negative) value = -value;
    return static_cast<uint8_t>(static_cast<unsigned long long>(value) & 0xFF);
}

void ShowAssignment(KeyRecord& record, EditorState& editor, size_t macroCount,
                    const keycodes::TranslateFn& translate) {
    const KeyAssignment code = record.current;
    std::optional<int> shownKind;
    // A code equal to the key's default shows the default kind, whatever its type.
    if (code == record.defaults) {
        shownKind = kind::kDefault;
    } else {
        switch (code.type) {
            case kt::kMouseButton:
                SelectRow(editor.mouseButton, keycodes::MouseButtonTable(), code);
                shownKind = kind::kMouseButton;
                break;
            case kt::kSwing:
                // Swing's code1 holds delay in the high nibble and speed in the low one. code2
                // holds the count in its low seven bits and the direction in bit 7.
                editor.swingDelay = std::to_string(code.code1 >> 4);
                editor.swingSpeed = std::to_string(code.code1 & 0x0F);
                editor.swingCount = std::to_string(code.code2 & 0x7F);
                editor.swingDirection = (code.code2 & 0x80) ? 1 : 0;
                shownKind = kind::kSwing;
                break;
            case kt::kWheel:
                editor.wheelDelay = std::to_string(code.code1 >> 4);
                editor.wheelSpeed = std::to_string(code.code1 & 0x0F);
                // With bit 7 set, the direction is 1 and the low bits hold 128 minus the count.
                // code2 0xFE has low bits 126, which shows count 2.
                if (code.code2 & 0x80) {
                    editor.wheelCount = std::to_string(128 - (code.code2 & 0x7F));
                    editor.wheelDirection = 1;
                } else {
                    editor.wheelCount = std::to_string(code.code2);
                    editor.wheelDirection = 0;
                }
                shownKind = kind::kWheel;
                break;
            case kt::kDpiAction:
                SelectRow(editor.dpiAction, keycodes::DpiActionTable(), code);
                shownKind = kind::kDpi;
                break;
            case kt::kFireKey:
                editor.fireInterval = std::to_string(code.code1);
                editor.fireCount = std::to_string(code.code2);
                shownKind = kind::kFireKey;
                break;
            case kt::kKeyboard:
                ShowKeyboardCode(record, editor, translate);
                // The keyboard helper picks keyboard-key or shortcut, so the shown kind is read
                // back from the editor.
                shownKind = editor.kind;
                break;
            case kt::kConsumer:
                SelectRow(editor.media, keycodes::MediaKeyTable(), code);
                shownKind = kind::kMedia;
                break;
            case kt::kSystem:
                SelectRow(editor.system, keycodes::SystemKeyTable(), code);
                shownKind = kind::kSystem;
                break;
            case kt::kMacroMode:
            case kt::kMacroRepeat:
                ShowMacro(code, editor, macroCount);
                shownKind = kind::kMacro;
                break;
            case kt::kGunPreset:
                // A preset number of kGunPresets or more shows no gun selected (-1).
                editor.gun = code.code1 < kGunPresets ? code.code1 : -1;
                shownKind = kind::kGunKey;
                break;
            // Type 0xB0 shows the shortcut kind with no row selected.
            case 0xB0:
                editor.shortcut = -1;
                shownKind = kind::kShortcut;
                break;
            case kt::kNone:
                shownKind = kind::kDefault;
                break;
            default:
                break;
        }
    }
    // Hidden function items are found too: a stored code is shown for what it is.
    if (!shownKind) {
        // An unknown type hides the editor and leaves editor.kind unchanged.
        editor.visible = false;
        return;
    }
    editor.kind = *shownKind;
    editor.visible = true;
}

// Each kind builds its code only from its own fields. When they do not form a code, for example
// with no row, macro or gun chosen, record.current is returned unchanged.
KeyAssignment ReadEditor(const EditorState& editor, KeyRecord& record, size_t macroCount) {
    std::optional<KeyAssignment> code;
    switch (editor.kind) {
        case kind::kMouseButton: code = RowCode(keycodes::MouseButtonTable(), editor.mouseButton); break;
        case kind::kSwing: {
            const uint8_t count = EditByte(editor.swingCount);
            code = KeyAssignment{kt::kSwing, Nibbles(editor.swingDelay, editor.swingSpeed),
                                 static_cast<uint8_t>(editor.swingDirection == 1 ? (count | 0x80) : (count & 0x7F))};
            break;
        }
        case kind::kWheel: {
            const uint8_t count = EditByte(editor.wheelCount);
            code = KeyAssignment{
                kt::kWheel, Nibbles(editor.wheelDelay, editor.wheelSpeed),
                static_cast<uint8_t>(editor.wheelDirection == 1 ? ((128 - count) | 0x80) : (count & 0x7F))};
            break;
        }
        case kind::kDpi: code = RowCode(keycodes::DpiActionTable(), editor.dpiAction); break;
        case kind::kFireKey:
            code = KeyAssignment{kt::kFireKey, EditByte(editor.fireInterval), EditByte(editor.fireCount)};
            break;
        case kind::kKeyboardKey:
            // The usage comes from record.current, as CaptureKey left it. An empty key text writes
            // usage 0.
            code = KeyAssignment{kt::kKeyboard, ModifierBit(editor.modifierOption),
                                 editor.keyText.empty() ? uint8_t{0} : record.current.code2};
            break;
        case kind::kMedia: code = RowCode(keycodes::MediaKeyTable(), editor.media); break;
        case kind::kSystem: code = RowCode(keycodes::SystemKeyTable(), editor.system); break;
        case kind::kMacro:
            // A macro is written only when its number exists and fits one byte. The repeat play
            // item gives a repeat code with the count, and a lower mode gives a mode code.
            if (editor.macro >= 0 && static_cast<size_t>(editor.macro) < macroCount && macroCount <= 256) {
                const auto number = static_cast<uint8_t>(editor.macro);
                if (editor.playMode == kRepeatPlayItem)
                    code = KeyAssignment{kt::kMacroRepeat, number, EditByte(editor.repeatCount)};
                else if (editor.playMode >= 0 && editor.playMode < kRepeatPlayItem)
                    code = KeyAssignment{kt::kMacroMode, number, static_cast<uint8_t>(editor.playMode)};
            }
            break;
        case kind::kGunKey:
            if (editor.gun >= 0 && editor.gun < kGunPresets)
                code = KeyAssignment{kt::kGunPreset, static_cast<uint8_t>(editor.gun), 0};
            break;
        case kind::kShortcut: code = RowCode(keycodes::ShortcutTable(), editor.shortcut); break;
        // The default kind and any unknown kind restore the key's default code.
        default: code = record.defaults; break;
    }
    if (code) record.current = *code;
    return record.current;
}

bool CaptureKey(EditorState& editor, KeyRecord& record, uint16_t scanCode, bool extended,
                const keycodes::TranslateFn& translate) {
    const auto row = keycodes::FindKeyRowByScanCode(scanCode, extended);
    // An unknown scan code returns false with the editor and record unchanged.
    if (!row) return false;
    const auto& entry = keycodes::KeyCodeTable()[*row];
    // A modifier key alone becomes the whole code, and the key text is cleared, so a plain key
    // pressed next is combined with this modifier.
    if (*row < kModifierRows) {
        editor.modifierOption = keycodes::ModifierChoiceForRow(*row);
        editor.keyText.clear();
        record.current = entry.code;
        return true;
    }
    // A plain key keeps the modifier option already chosen, with -1 read as none.
    if (editor.modifierOption < 0) editor.modifierOption = 0;
    editor.keyText = translate(entry.languageId);
    record.current = {kt::kKeyboard, ModifierBit(editor.modifierOption), entry.code.code2};
    return true;
}

void SelectKind(EditorState& editor, int k) {
    // Switching to the keyboard-key kind clears key and modifier, so a key must be captured again.
    // Other kinds keep their fields.
    editor.kind = k;
    if (k == kind::kKeyboardKey) {
        editor.keyText.clear();
        editor.modifierOption = -1;
    }
}

bool IsOnlyLeftButton(std::span<const KeyAssignment> keys, size_t index) {
    // True only when index holds the left-button code and no other key holds it too.
    if (index >= keys.size() || keys[index] != kLeftButton) return false;
    return std::count(keys.begin(), keys.end(), kLeftButton) == 1;
}

// Result 0 succeeds with no message, -1 succeeds with one text id, and any other result fails with
// another.
MacroWriteOutcome JudgeMacroWrite(int result) {
    if (result == 0) return {true, {}};
    if (result == -1) return {true, "message_text_7"};
    return {false, "message_text_16"};
}

// Puts number at the first "%1" not followed by a digit, or at the first %d, %i or %u with up to
// two l's. "%%" becomes "%", and later placeholders are copied as they are, so "%1 of %ld" with 5
// gives "5 of %ld".
std::string FormatCount(std::string_view text, long long number) {
    std::string out;
    out.reserve(text.size() + 20);
    bool placed = false;
    for (size_t i = 0; i < text.size(); ++i) {
        // A '%' that is the last character is copied as it is.
        if (text[i] != '%' || i + 1 >= text.size()) {
            out += text[i];
            continue;
        }
        if (text[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        const bool qtPlaceholder =
            text[i + 1] == '1' && (i + 2 >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i + 2])));
        if (!placed && qtPlaceholder) {
            out += std::to_string(number);
            placed = true;
            ++i;
            continue;
        }
        size_t j = i + 1;
        // Steps past up to two l's. A "%l" at the end, or one followed by another letter, falls
        // through and the '%' is copied.
        if (text[j] == 'l') ++j;
        if (j < text.size() && text[j] == 'l') ++j;
        if (!placed && j < text.size() && (text[j] == 'd' || text[j] == 'i' || text[j] == 'u')) {
            out += std::to_string(number);
            placed = true;
            i = j;
            continue;
        }
        out += text[i];
    }
    return out;
}

}  // namespace pinecrest::features::key_assignment
