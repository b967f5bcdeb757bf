/*
 * Turns a key assignment into its display caption by dispatching on the type byte. Some types have
 * fixed captions, some look up a row by code1 and code2, macro types index the caller's macro
 * names, and keyboard types build a caption from modifier bits and a usage. Every text from a
 * language id passes through `translate`. Types that no case handles get kUnknownTypeCaption,
 * except pass-through types, which get no caption.
 */
#include "core/keycodes/assignment_caption.h"

#include "core/keycodes/key_code_tables.h"

namespace pinecrest::keycodes {

namespace {

using Caption = std::optional<std::string>;
namespace at = assignment_type;

// An empty TranslateFn returns the language id unchanged.
std::string Translated(const TranslateFn& translate, std::string_view id) { return translate ? translate(id) : std::string(id); }

// The row of `table` whose code1 and code2 equal the code's.
Caption FromTable(std::span<const KeyCodeRow> table, const KeyAssignment& code, const TranslateFn& translate,
                  bool matchCode2 = true) {
    // The first matching row wins, so table order settles duplicates; with matchCode2 false only
    // code1 is compared.
    for (const auto& row : table)
        if (row.code.code1 == code.code1 && (!matchCode2 || row.code.code2 == code.code2))
            return Translated(translate, row.languageId);
    return std::nullopt;
}

// Keyboard codes (type 0x00 and 0x20).
Caption KeyboardCaption(const KeyAssignment& code, const TranslateFn& translate) {
    const auto keys = KeyCodeTable();
    // A code that is exactly one key names that key, whatever its type byte.
    for (const auto& row : keys)
        if (row.code.code1 == code.code1 && row.code.code2 == code.code2) return Translated(translate, row.languageId);

    // Matching names are joined with '+' in key-table order, not in bit order.
    std::string composite;
    if (code.code1 == 0 && code.code2 == 0) {
        composite = Translated(translate, caption_id::kNothing);
    } else {
        // Modifiers are matched bit by bit so that Ctrl+Shift+A reads as such;
        // right Ctrl alone is the shortcut prefix and names no key of its own.
        // Only real usages are matched, so an unknown usage never drags in
        // every modifier row (whose usage byte is 0).
        const bool matchModifiers = code.code1 != modifier::kRightCtrl;
        for (const auto& row : keys) {
            if (row.code.type != code.type) continue;
            // A modifier row carries only modifier bits. A row with both codes 0 counts as a usage
            // row, but it never hits because a hit needs a nonzero code2.
            const bool modifierRow = row.code.code1 != 0 && row.code.code2 == 0;
            // A subset test: every bit of the row's modifier must be set in code1. For example,
            // code1 0x03 hits rows 0x01 and 0x02 but not 0x04.
            const bool hit = modifierRow ? matchModifiers && (code.code1 & row.code.code1) == row.code.code1
                                         : code.code2 != 0 && row.code.code2 == code.code2;
            if (!hit) continue;
            if (!composite.empty()) composite += '+';
            composite += Translated(translate, row.languageId);
        }
    }
    // A shortcut row that matches the code exactly replaces the composite, including the "nothing"
    // caption of an all-zero code.
    if (!composite.empty()) {
        for (const auto& row : ShortcutTable())
            if (row.code.code1 == code.code1 && row.code.code2 == code.code2)
                return Translated(translate, row.languageId);
        return composite;
    }
    // Reached when no key row hit, for example an unknown usage with no modifier bits.
    return std::nullopt;
}

Caption SpecialCaption(const KeyAssignment& code, const TranslateFn& translate) {
    // These fixed captions apply only to kSpecial; kMKey codes go straight to the key-table
    // lookup.
    if (code.type == at::kSpecial && code.code1 == 0x02) return Translated(translate, caption_id::kSmartKey);
    if (code.type == at::kSpecial && code.code1 == 0x00) return Translated(translate, caption_id::kNothing);
    if (auto row = FindKeyCodeRow(code)) return Translated(translate, KeyCodeTable()[*row].languageId);
    return std::nullopt;
}

}  // namespace

std::optional<std::string> AssignmentCaption(const KeyAssignment& code, const std::vector<std::string>& macroNames,
                                             const TranslateFn& translate, CaptionFamily family) {
    switch (code.type) {
        case at::kMouseButton:
            return FromTable(MouseButtonTable(), code, translate, /*matchCode2=*/false);
        case at::kSwing:
            // Bit 7 of code2 picks the direction: 0x81 gives right, 0x01 gives left.
            return Translated(translate, (code.code2 & 0x80) ? caption_id::kSwingRight : caption_id::kSwingLeft);
        case at::kWheel:
            return Translated(translate, (code.code2 & 0x80) ? caption_id::kWheelDown : caption_id::kWheelUp);
        case at::kDpiAction:
            return FromTable(DpiActionTable(), code, translate, /*matchCode2=*/false);
        case at::kFireKey:
            return Translated(translate, caption_id::kFireKey);
        case at::kDpiShift:
            return Translated(translate, caption_id::kDpiShift);
        case at::kNone:
        case at::kKeyboard:
            return KeyboardCaption(code, translate);
        case at::kShortcutIndex:
            return FromTable(ShortcutIndexTable(), code, translate);
        case at::kShowWindow:
            if (code.code1 == 0 && code.code2 == 0) return Translated(translate, caption_id::kShowWindow);
            return std::nullopt;
        case at::kConsumer:
            return FromTable(MediaKeyTable(), code, translate);
        case at::kSystem:
            return FromTable(SystemKeyTable(), code, translate);
        case at::kMacroMode:
        case at::kMacroRepeat:
            // code1 indexes macroNames directly. The names are returned without translation, and
            // an index past the list gives no caption.
            if (code.code1 < macroNames.size()) return macroNames[code.code1];
            return std::nullopt;
        case at::kSpecial:
            return SpecialCaption(code, translate);
        case at::kMKey:
            // In the other family the break leads to the unknown-type caption.
            if (family == CaptionFamily::Keyboard) return SpecialCaption(code, translate);
            break;
        case at::kGunPreset:
            if (family == CaptionFamily::Mouse) {
                // An index past the kGun array gives no caption instead of reading out of bounds.
                if (code.code1 < std::size(caption_id::kGun)) return Translated(translate, caption_id::kGun[code.code1]);
                return std::nullopt;
            }
            break;
        default:
            // Pass-through types keep the key's existing caption, while every other unhandled type
            // falls through to the unknown-type text.
            if (IsPassThroughType(code.type)) return std::nullopt;
            break;
    }
    return std::string(kUnknownTypeCaption);
}

}  // namespace pinecrest::keycodes
