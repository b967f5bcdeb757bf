/*
 * Checks how a macro step is encoded to the four device bytes and how it is read from and written
 * to the JSON of a macro file. This includes the lenient reading of delays given as text or as
 * numbers.
 */
#include "core/macros/macro_event.h"

#include <gtest/gtest.h>

#include <json/reader.h>

namespace pinecrest::macros {
namespace {

// Parse errors are ignored; the test inputs are all valid JSON, so each case gets its parsed
// value.
Json::Value Parse(const std::string& text) {
    Json::Value v;
    Json::Reader().parse(text, v);
    return v;
}

// Bytes 0 and 1 hold the delay, low byte first (50 gives 0x32, 0x00), and byte 3 holds the code.
// Byte 2 holds the type with 0x80 set for a press: key type 10 pressed gives 0x8A, and modifier
// type 9 released gives 0x09.
TEST(MacroEvent, EncodesToTheFourDeviceBytes) {
    using Bytes = std::array<uint8_t, 4>;
    EXPECT_EQ(EncodeMacroEvent({event_type::kKey, 0x04, true, 50}), (Bytes{0x32, 0x00, 0x8A, 0x04}));
    EXPECT_EQ(EncodeMacroEvent({event_type::kMoveHorizontal, 20, true, 0}), (Bytes{0x00, 0x00, 0x84, 0x14}));
    EXPECT_EQ(EncodeMacroEvent({event_type::kModifier, 0x02, false, 65535}), (Bytes{0xFF, 0xFF, 0x09, 0x02}));
}

TEST(MacroEvent, MouseStepsEncodeLikeTheirTableRows) {
    // Byte 2 of an encoded mouse step must equal code2 of the matching row of the 15-row step
    // table, so the table and the encoder agree.
    const auto table = MouseStepTable();
    ASSERT_EQ(table.size(), 15u);
    // Left press, right release, move left, move down.
    const struct { size_t row; MacroEvent event; } cases[] = {
        {0, {event_type::kMouseButton, 0x01, true, 0}},
        {3, {event_type::kMouseButton, 0x02, false, 0}},
        {10, {event_type::kMoveHorizontal, 7, true, 0}},
        {13, {event_type::kMoveVertical, 7, false, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(EncodeMacroEvent(c.event)[2], table[c.row].code.code2) << "row " << c.row;
}

TEST(MacroEvent, ReadsFileObjectsLeniently) {
    struct Case { const char* text; MacroEvent expected; };
    // Delay may be a number or text and is clamped to 0 to 65535. A Button that is not a number
    // reads as 0 while the Type is kept, a missing Action means release, and a non-object gives an
    // all-zero step.
    const Case cases[] = {
        {R"({"Action":"down","Button":20,"Delay":"15","Type":5})", {event_type::kMoveVertical, 20, true, 15}},
        {R"({"Action":"up","Button":4,"Delay":30,"Type":10})", {event_type::kKey, 4, false, 30}},
        {R"({"Action":"down","Button":4,"Delay":"99999","Type":10})", {event_type::kKey, 4, true, 65535}},
        {R"({"Action":"down","Button":4,"Delay":-4,"Type":10})", {event_type::kKey, 4, true, 0}},
        {R"({"Button":"x","Type":2})", {2, 0, false, 0}},
        {R"([1,2])", {0, 0, false, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(MacroEventFromJson(Parse(c.text)), c.expected) << c.text;
}

TEST(MacroEvent, WritesTheDelayAsDecimalText) {
    // Exactly four members are written, with Delay as decimal text and Type and Button as numbers.
    const Json::Value v = MacroEventToJson({event_type::kKey, 4, true, 50});
    EXPECT_EQ(v["Delay"], Json::Value("50"));
    EXPECT_EQ(v["Action"], Json::Value("down"));
    EXPECT_EQ(v["Type"], Json::Value(10));
    EXPECT_EQ(v["Button"], Json::Value(4));
    EXPECT_EQ(v.size(), 4u);
}

TEST(MacroEvent, DelayTextParsing) {
    // Leading spaces are skipped and digits are read until the first other character, so "12ms"
    // gives 12. Any value past 65535, however long, saturates, and text starting with a letter or
    // '-' gives 0.
    const struct { const char* text; uint16_t value; } cases[] = {
        {"", 0}, {"0", 0}, {"50", 50}, {" 7", 7}, {"65535", 65535}, {"65536", 65535},
        {"123456789012345678901234567890", 65535}, {"abc", 0}, {"-5", 0}, {"12ms", 12},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseDelayText(c.text), c.value) << '"' << c.text << '"';
}

}  // namespace
}  // namespace pinecrest::macros
