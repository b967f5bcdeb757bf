// Every record table against the rules stored files rely on: what is written
// reads back unchanged, absent members read as zero, damaged members read as
// the lenient conversions say, and a non-object is never turned into one.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <type_traits>

#include "core/profiles/profile_record_fields.h"

namespace pinecrest::profiles::fields {
namespace {

// Calls `check(name, sample, table)` for every table. Each sample gives every
// stored member a value of its own, at the edges of its width where that
// matters, so a member missing from its table, bound twice or given a
// narrower codec shows up.
template <class Check>
void ForEachRecordTable(Check&& check) {
    check("LightInfo", LightInfo{1, 2, 3, 4, true, 255, 6, 7, 8, 9, 10}, FieldTable<LightInfo>(kLightInfoFields));
    check("AudioLightInfo", AudioLightInfo{1, 2, 3, 4, 5, 6, 255, true, true},
          FieldTable<AudioLightInfo>(kAudioLightInfoFields));
    // `valid` is not stored, so the sample keeps it false.
    check("LightListEntry", LightListEntry{1, 2, 255, true, true, 4, 5, 6, false},
          FieldTable<LightListEntry>(kLightListEntryFields));
    check("LightEffectFrame",
          LightEffectFrame{1, 2, 3, 4, 5, 6, 7, 255, std::numeric_limits<std::int32_t>::max(), -1},
          FieldTable<LightEffectFrame>(kLightEffectFrameFields));
    // Positions are not stored either.
    check("KeyListEntry", KeyListEntry{0, {0xFF, 0x34, 0x56}, 0, {0x20, 0x02, 0x04}},
          FieldTable<KeyListEntry>(kKeyListEntryFields));
    check("KeyboardSystemStages", KeyboardSystemStages{1, 2, 3, 65535, 5, 6},
          FieldTable<KeyboardSystemStages>(kKeyboardSystemStagesFields));
    check("PerKeyColor", PerKeyColor{1, 2, 3, 255, 1}, FieldTable<PerKeyColor>(kPerKeyColorFields));
    check("DpiStage", DpiStage{1, 2, 65535, 300, 5, 6, 255}, FieldTable<DpiStage>(kDpiStageFields));
    check("MouseSystemStages", MouseSystemStages{500, 10, 1, 1, 65535, 0},
          FieldTable<MouseSystemStages>(kMouseSystemStagesFields));
    check("MouseReportStage", MouseSystemStages{0, 0, 0, 0, 0, 65535},
          FieldTable<MouseSystemStages>(kMouseReportStageFields));
    check("CorrectInfoEntry", CorrectInfoEntry{10, 4, 255, "Medium \xC3\xA9"},
          FieldTable<CorrectInfoEntry>(kCorrectInfoEntryFields));
    check("HeadsetSettings",
          HeadsetSettings{1, 2, 13, -1, 1, 80, std::numeric_limits<std::int32_t>::min(), 50},
          FieldTable<HeadsetSettings>(kHeadsetSettingsFields));
}

TEST(RecordFieldsTest, WhatIsWrittenReadsBackAndOtherMembersStay) {
    ForEachRecordTable([](const char* name, const auto& sample, auto table) {
        SCOPED_TRACE(name);
        Json::Value object(Json::objectValue);
        object["VendorExtra"] = "kept";
        WriteRecord(object, sample, table);

        std::set<std::string> keys;
        for (const auto& field : table) keys.insert(field.jsonKey);
        EXPECT_EQ(keys.size(), table.size()) << "a key is bound twice";
        EXPECT_EQ(object.size(), table.size() + 1);
        EXPECT_EQ(object["VendorExtra"].asString(), "kept");
        for (const auto& field : table) {
            const Json::Value& member = object[field.jsonKey];
            // Our files have always held numbers as signed integers, never
            // as JSON booleans or unsigned values.
            EXPECT_TRUE(member.type() == Json::intValue || member.type() == Json::stringValue) << field.jsonKey;
        }

        std::remove_cvref_t<decltype(sample)> read{};
        EXPECT_TRUE(ReadRecord(object, read, table));
        EXPECT_TRUE(read == sample);
    });
}

TEST(RecordFieldsTest, AnAbsentMemberReadsAsZeroAndIsLeftAsNull) {
    ForEachRecordTable([](const char* name, const auto& sample, auto table) {
        using Record = std::remove_cvref_t<decltype(sample)>;
        for (const auto& field : table) {
            SCOPED_TRACE(std::string(name) + "." + field.jsonKey);
            Json::Value complete(Json::objectValue);
            WriteRecord(complete, sample, table);
            Json::Value zeroed = complete;
            zeroed[field.jsonKey] = field.write(Record{});
            Json::Value lacking = complete;
            lacking.removeMember(field.jsonKey);

            Record fromZeroed = sample;
            Record fromLacking = sample;
            ASSERT_TRUE(ReadRecord(zeroed, fromZeroed, table));
            ASSERT_TRUE(ReadRecord(lacking, fromLacking, table));
            EXPECT_TRUE(fromLacking == fromZeroed);
            EXPECT_FALSE(fromLacking == sample);
            ASSERT_TRUE(lacking.isMember(field.jsonKey));
            EXPECT_TRUE(lacking[field.jsonKey].isNull());
        }
    });
}

TEST(RecordFieldsTest, MembersOfTheWrongKindReadAsZero) {
    const Json::Value wrongKinds[] = {Json::Value("12"), Json::Value(Json::objectValue),
                                      Json::Value(Json::arrayValue)};
    ForEachRecordTable([&](const char* name, const auto& sample, auto table) {
        using Record = std::remove_cvref_t<decltype(sample)>;
        for (const Json::Value& wrong : wrongKinds) {
            SCOPED_TRACE(std::string(name) + " with " + wrong.toStyledString());
            Json::Value object(Json::objectValue);
            for (const auto& field : table) {
                // A text member is wrong as anything but a string.
                const bool text = field.write(sample).isString();
                object[field.jsonKey] = text ? Json::Value(7) : wrong;
            }
            // Starting from the sample shows every member was overwritten;
            // the samples leave their unstored members at zero.
            Record read = sample;
            ASSERT_TRUE(ReadRecord(object, read, table));
            EXPECT_TRUE(read == Record{});
        }
    });
}

TEST(RecordFieldsTest, ANonObjectIsLeftAloneAndReadsNothing) {
    const Json::Value notObjects[] = {Json::Value(), Json::Value(Json::arrayValue), Json::Value(3), Json::Value("x")};
    ForEachRecordTable([&](const char* name, const auto& sample, auto table) {
        SCOPED_TRACE(name);
        for (const Json::Value& original : notObjects) {
            Json::Value value = original;
            auto read = sample;
            EXPECT_FALSE(ReadRecord(value, read, table));
            EXPECT_TRUE(read == sample);
            EXPECT_TRUE(value == original);  // a null list element must stay null
        }
    });
}

// The conversions every table shares, against the values damaged or
// hand-edited files hold.
TEST(RecordFieldsTest, CodecsReadLooseValuesLeniently) {
    struct Case {
        Json::Value value;
        std::uint8_t u8;
        std::uint16_t u16;
        std::int32_t i32;
        bool flag;
    };
    const Case cases[] = {
        {Json::Value(300), 44, 300, 300, true},                        // cut to the member's width
        {Json::Value(-1), 255, 65535, -1, true},
        {Json::Value(70000u), 112, 4464, 70000, true},                 // unsigned in range
        {Json::Value(2.9), 2, 2, 2, true},                             // reals truncate
        {Json::Value(0.5), 0, 0, 0, true},                             // ... but count as set
        {Json::Value(true), 1, 1, 1, true},
        {Json::Value(false), 0, 0, 0, false},
        {Json::Value(), 0, 0, 0, false},
        {Json::Value("1"), 0, 0, 0, false},                            // no parsing of text
        {Json::Value(Json::Int64{1} << 40), 0, 0, 0, true},           // out of range: 0, yet non-zero
        {Json::Value(1e300), 0, 0, 0, true},
        {Json::Value(Json::arrayValue), 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toStyledString());
        EXPECT_EQ(codec::For<std::uint8_t>::Read(c.value), c.u8);
        EXPECT_EQ(codec::For<std::uint16_t>::Read(c.value), c.u16);
        EXPECT_EQ(codec::For<std::int32_t>::Read(c.value), c.i32);
        EXPECT_EQ(codec::For<bool>::Read(c.value), c.flag);
    }
    EXPECT_EQ(codec::For<std::string>::Read(Json::Value(5)), "");
    EXPECT_EQ(codec::For<keycodes::KeyAssignment>::Read(Json::Value(0x123456)), (keycodes::KeyAssignment{0x12, 0x34, 0x56}));
    EXPECT_EQ(codec::For<keycodes::KeyAssignment>::Read(Json::Value("0x123456")), keycodes::KeyAssignment{});
    EXPECT_EQ(codec::For<bool>::Write(true), Json::Value(1));
}

}  // namespace
}  // namespace pinecrest::profiles::fields
