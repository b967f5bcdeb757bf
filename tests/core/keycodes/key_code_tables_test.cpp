/*
 * Pins the layout of the key tables. It checks KeyCodeTable rows at fixed indexes with their ids,
 * assignments and languageIds, and the scan-code lookup that picks a row from a make code plus an
 * extended flag. It also checks the parallel KeyScanTable, modifier options by row, and the sizes
 * and type bytes of the smaller tables. The scan table's index is the KeyCodeTable index, so a row
 * found by scan code can be read straight from KeyCodeTable.
 */
#include "core/keycodes/key_code_tables.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/keycodes/keyboard_layout_key_table.h"

namespace pinecrest::keycodes {
namespace {

TEST(KeyCodeTable, RowsSitWhereTheEditorExpectsThem) {
    const auto t = KeyCodeTable();
    // Rows are addressed by index, so the row count and each checked row's place must hold.
    ASSERT_EQ(t.size(), 142u);
    struct Case { size_t row; uint16_t id; KeyAssignment code; std::string_view lang; };
    const Case cases[] = {
        {0, 0xA2, {0x20, 0x01, 0}, "keyboard_key_LCtrl"},
        {7, 0x5C, {0x20, 0x80, 0}, "keyboard_key_RWin"},
        {8, 0x41, {0x20, 0, 0x04}, "keyboard_key_A"},
        {43, 0x30, {0x20, 0, 0x27}, "keyboard_key_0"},
        {53, 0xDC, {0x20, 0, 0x31}, "keyboard_key_xiegang"},
        {85, 0x26, {0x20, 0, 0x52}, "keyboard_key_Up"},
        {91, 0x101, {0x20, 0, 0x58}, "keyboard_key_Num Enter"},
        {103, 0x5D, {0x20, 0, 0x65}, "keyboard_key_App"},
        {113, 0xBF, {0x20, 0, 0x32}, "keyboard_key_K42"},
        {114, 0xB7, {0x30, 0x92, 0x01}, "keyboard_key_Launch App2"},
        {130, 0xA9, {0x30, 0x26, 0x02}, "wed_stop"},
        {131, 0xB5, {0x30, 0x83, 0x01}, "keyboard_key_Launch Media Select"},
        {134, 0x105, {0x40, 0x04, 0}, "keyboard_key_Wakeup"},
        {139, 0, {0xD0, 0xA2, 5}, "keyboard_key_M5"},
        {141, 0, {0xA0, 0x1B, 0}, "keyboard_key_GM"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(t[c.row].id, c.id) << "row " << c.row;
        EXPECT_EQ(t[c.row].code, c.code) << "row " << c.row;
        EXPECT_EQ(t[c.row].languageId, c.lang) << "row " << c.row;
    }
    // Packing each row's assignment and inserting it into a set fails on the first repeat and
    // names that row.
    std::set<uint32_t> codes;
    for (const auto& r : t) EXPECT_TRUE(codes.insert(PackAssignment(r.code)).second) << r.languageId;
}

TEST(KeyCodeTable, EveryKeyOfTheKeyboardHasAnOwnName) {
    const auto& layout = KeyboardLayoutKeyTable();
    // Every device key position, not only those the evdev test reaches, must find a KeyCodeTable
    // row by its assignment.
    for (size_t i = 0; i < kKeyboardDeviceKeys; ++i) {
        const KeyAssignment code{layout[i].type, layout[i].code1, layout[i].code2};
        EXPECT_TRUE(FindKeyCodeRow(code).has_value()) << "position " << i;
    }
}

TEST(KeyScanTable, CapturedScanCodesFindTheirRows) {
    struct Case { uint16_t scan; bool extended; std::optional<size_t> row; };
    const Case cases[] = {
        {0x36, false, std::nullopt},  // right Shift carries the extended flag
        {0x36, true, 5},
        {0x1D, false, 0},   {0x1D, true, 4},       // left / right Ctrl
        {0x1C, false, 44},  {0x1C, true, 91},      // Enter / keypad Enter
        {0x37, false, 88},  {0x37, true, 73},      // keypad * / Print Screen
        {0x45, false, 75},  {0x45, true, 86},      // Pause / Num Lock
        {0x57, false, 71},  {0x58, false, 72},     // F11, F12
        {0x11E, false, 8},                         // only the low byte of the scan code counts
        {0x72, false, 112}, {0x7F, false, std::nullopt},
    };
    // The same make code selects different rows by its extended flag: 0x1D gives row 0 when plain
    // and row 4 when extended. 0x11E gives row 8 because only the low byte 0x1E is used, and 0x7F
    // matches no row.
    for (const auto& c : cases)
        EXPECT_EQ(FindKeyRowByScanCode(c.scan, c.extended), c.row) << std::hex << c.scan << " ext " << c.extended;
}

TEST(KeyScanTable, IsParallelToTheKeyCodeTable) {
    // Row i of KeyScanTable carries the virtual key that is the id of KeyCodeTable row i, for all
    // 113 scan rows; the remaining 29 of the 142 KeyCodeTable rows have no scan code.
    ASSERT_EQ(KeyScanTable().size(), 113u);
    for (size_t i = 0; i < KeyScanTable().size(); ++i) EXPECT_EQ(KeyScanTable()[i].virtualKey, KeyCodeTable()[i].id);
}

TEST(ModifierChoice, BothSidesOfAModifierShareAnOption) {
    // Rows 0 to 3 and rows 4 to 7 map to the same options 1 to 4, so a left and a right modifier
    // four rows apart share one option; row 8, the A key, gets 0.
    const int expected[] = {1, 2, 3, 4, 1, 2, 3, 4};
    for (size_t row = 0; row < 8; ++row) EXPECT_EQ(ModifierChoiceForRow(row), expected[row]) << row;
    EXPECT_EQ(ModifierChoiceForRow(8), 0);
}

TEST(EditorTables, HaveTheirFixedSizesAndTypes) {
    struct Case { std::span<const KeyCodeRow> table; size_t size; uint8_t type; };
    const Case cases[] = {
        {MouseButtonTable(), 5, 0x10}, {DpiActionTable(), 3, 0x13},  {MediaKeyTable(), 18, 0x30},
        {SystemKeyTable(), 3, 0x40},   {ShortcutTable(), 11, 0x20},  {ShortcutIndexTable(), 9, 0x22},
    };
    // Each table must have its fixed row count, and every row must carry that table's type byte.
    for (const auto& c : cases) {
        EXPECT_EQ(c.table.size(), c.size);
        for (const auto& r : c.table) EXPECT_EQ(r.code.type, c.type) << r.languageId;
    }
    // The last shortcut index row carries its index, 8, in code2.
    EXPECT_EQ(ShortcutIndexTable()[8].languageId, "custem_select_all");
    EXPECT_EQ(ShortcutIndexTable()[8].code, (KeyAssignment{0x22, 0, 8}));
}

}  // namespace
}  // namespace pinecrest::keycodes
