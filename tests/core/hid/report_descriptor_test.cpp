/*
 * Checks that ParseReportDescriptor turns raw HID report descriptor bytes into per-collection
 * ReportLayout figures. It also checks that a parsed layout unpacks reports through PressedUsages,
 * UsageValue and ScaledUsageValue. Shared descriptors from test_descriptors.h feed a parameterised
 * table of expected lengths, cap counts and report IDs. Single tests cover global push and pop,
 * skipped long items, malformed and random input, and bit extraction. Each unpacking test parses
 * first, then reads reports whose leading byte is the report ID, or zero when the descriptor
 * declares none.
 */
#include "core/hid/report_descriptor.h"

#include <gtest/gtest.h>

#include <random>

#include "core/hid/test_descriptors.h"

namespace pinecrest::hid {
namespace {

using testing::kBootKeyboard;
using testing::kConsumerControl;
using testing::kMouse;
using testing::kMultiCollection;
using testing::kVendor64;

// Indices into the per-report-type arrays of ReportLayout, such as reportByteLength, buttonCaps
// and reportIds.
constexpr int kIn = int(ReportType::Input);
constexpr int kOut = int(ReportType::Output);
constexpr int kFeat = int(ReportType::Feature);

// One row of expected figures; the brace initialisers below fill the fields in declaration order,
// so moving a field silently shifts every row. Lengths are in bytes and include the leading report
// ID byte; the counts are numbers of caps, not of usages.
struct ExpectedCollection {
    const char* name;
    // Points at a shared descriptor instead of copying it; index picks the top-level collection
    // within the parsed result.
    const std::vector<uint8_t>* descriptor;
    size_t index;
    uint16_t usagePage, usage;
    uint16_t inputLength, outputLength, featureLength;
    size_t inputButtons, inputValues, outputButtons, outputValues;
    // Input report IDs as the layout lists them; {0} is what a descriptor without report IDs
    // yields.
    std::vector<uint8_t> inputIds;
};

class CollectionFigures : public ::testing::TestWithParam<ExpectedCollection> {};

// Parses the row's descriptor and compares each figure; the ASSERTs stop the row before it indexes
// a collection that was never produced.
TEST_P(CollectionFigures, MatchTheDescriptor) {
    const ExpectedCollection& want = GetParam();
    const ParsedDescriptor parsed = ParseReportDescriptor(*want.descriptor);
    ASSERT_TRUE(parsed.ok);
    ASSERT_LT(want.index, parsed.collections.size());
    const ReportLayout& c = parsed.collections[want.index];
    EXPECT_EQ(c.usagePage, want.usagePage);
    EXPECT_EQ(c.usage, want.usage);
    EXPECT_EQ(c.reportByteLength[kIn], want.inputLength);
    EXPECT_EQ(c.reportByteLength[kOut], want.outputLength);
    EXPECT_EQ(c.reportByteLength[kFeat], want.featureLength);
    EXPECT_EQ(c.buttonCaps[kIn].size(), want.inputButtons);
    EXPECT_EQ(c.valueCaps[kIn].size(), want.inputValues);
    EXPECT_EQ(c.buttonCaps[kOut].size(), want.outputButtons);
    EXPECT_EQ(c.valueCaps[kOut].size(), want.outputValues);
    EXPECT_EQ(c.reportIds[kIn], want.inputIds);
}

// The last argument names each instantiation after the row's name field, so names must stay unique
// and be valid test identifiers. Reading the BootKeyboard row: input 9 bytes, output 2, no feature
// report, two input button caps, no input value caps, one output button cap.
INSTANTIATE_TEST_SUITE_P(
    Devices, CollectionFigures,
    ::testing::Values(
        // Without report IDs the lengths still count one leading byte.
        ExpectedCollection{"BootKeyboard", &kBootKeyboard, 0, 0x01, 0x06, 9, 2, 0, 2, 0, 1, 0, {0}},
        ExpectedCollection{"Consumer", &kConsumerControl, 0, 0x0C, 0x01, 3, 0, 0, 1, 0, 0, 0, {3}},
        ExpectedCollection{"Vendor", &kVendor64, 0, 0xFF1C, 0x92, 64, 64, 0, 0, 1, 0, 1, {4}},
        ExpectedCollection{"MultiKeyboard", &kMultiCollection, 0, 0x01, 0x06, 8, 0, 0, 2, 0, 0, 0, {1}},
        ExpectedCollection{"MultiSystem", &kMultiCollection, 1, 0x01, 0x80, 2, 0, 0, 1, 0, 0, 0, {2}},
        ExpectedCollection{"MultiConsumer", &kMultiCollection, 2, 0x0C, 0x01, 3, 0, 0, 1, 0, 0, 0, {3}},
        ExpectedCollection{"MultiVendor", &kMultiCollection, 3, 0xFF1C, 0x92, 64, 64, 0, 0, 1, 0, 1, {4}},
        // Nested physical collection belongs to its top-level collection.
        ExpectedCollection{"Mouse", &kMouse, 0, 0x01, 0x02, 5, 0, 0, 1, 3, 0, 0, {0}}),
    [](const auto& info) { return std::string(info.param.name); });

// Per the table above, kMultiCollection's four collections own input report IDs 1 to 4, while
// kMouse's single collection declares none.
TEST(ReportDescriptor, MultiCollectionInterfaceYieldsFourCollectionsWithIds) {
    const ParsedDescriptor parsed = ParseReportDescriptor(kMultiCollection);
    ASSERT_TRUE(parsed.ok);
    EXPECT_TRUE(parsed.usesReportIds);
    ASSERT_EQ(parsed.collections.size(), 4u);
    EXPECT_FALSE(ParseReportDescriptor(kMouse).usesReportIds);
}

// Caps are fetched by position, so this also pins the order in which the parser emits them: the
// modifier range comes first among the input button caps.
TEST(ReportDescriptor, ButtonCapsKeepRangesAndPages) {
    const ReportLayout c = ParseReportDescriptor(kBootKeyboard).collections.at(0);
    const ButtonCap& modifiers = c.buttonCaps[kIn].at(0);
    EXPECT_EQ(modifiers.usagePage, 0x07);
    EXPECT_TRUE(modifiers.isRange);
    EXPECT_EQ(modifiers.usageMin, 0xE0);
    EXPECT_EQ(modifiers.usageMax, 0xE7);
    const ButtonCap& leds = c.buttonCaps[kOut].at(0);
    EXPECT_EQ(leds.usagePage, 0x08);
    EXPECT_EQ(leds.usageMin, 1);
    EXPECT_EQ(leds.usageMax, 5);
    // Eight modifier bits plus six key slots can be pressed at once.
    EXPECT_EQ(c.MaxUsageListLength(ReportType::Input, 0x07), 14u);
}

// Splices in a long item whose second byte declares three data bytes, so the item spans six bytes
// and the parser must step over all of them. An unchanged 64-byte input length shows none of those
// bytes were read as short items.
TEST(ReportDescriptor, LongItemsAreSkippedWithoutChangingTheLayout) {
    std::vector<uint8_t> withLong = kVendor64;
    const std::vector<uint8_t> longItem = {0xFE, 0x03, 0x10, 0xAA, 0xBB, 0xCC};
    withLong.insert(withLong.begin() + 9, longItem.begin(), longItem.end());  // after the report ID item
    const ParsedDescriptor parsed = ParseReportDescriptor(withLong);
    ASSERT_TRUE(parsed.ok);
    ASSERT_EQ(parsed.collections.size(), 1u);
    EXPECT_EQ(parsed.collections[0].reportByteLength[kIn], 64);
}

TEST(ReportDescriptor, PopRestoresTheGlobalsSavedByPush) {
    // Push, then a 16-bit field with report ID 7, pop back to 8-bit fields with ID 5.
    const std::vector<uint8_t> d = {
        0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x85, 0x05, 0x75, 0x08, 0x95, 0x02, 0x15, 0x00, 0x26, 0xFF, 0x00,
        0xA4,                                      // push
        0x85, 0x07, 0x75, 0x10, 0x09, 0x02, 0x81, 0x02,  // ID 7: 2 x 16 bits
        0xB4,                                      // pop
        0x09, 0x03, 0x81, 0x02,                    // ID 5: 2 x 8 bits
        0xC0,
    };
    const ParsedDescriptor parsed = ParseReportDescriptor(d);
    ASSERT_TRUE(parsed.ok);
    const ReportLayout& c = parsed.collections.at(0);
    EXPECT_EQ(c.reportIds[kIn], (std::vector<uint8_t>{5, 7}));
    // The byte length is the largest input report across IDs: ID 7 needs 1 + 2 × 2 = 5 bytes,
    // while ID 5 needs only 1 + 2 = 3.
    EXPECT_EQ(c.reportByteLength[kIn], 5);  // ID 7: 4 data bytes + ID
    ASSERT_EQ(c.fields.size(), 2u);
    // The second field is declared after the pop, so it must carry the restored ID 5 and size 8,
    // not what was set inside the push.
    EXPECT_EQ(c.fields[1].reportId, 5);
    EXPECT_EQ(c.fields[1].reportSize, 8u);
}

TEST(ReportDescriptor, MalformedInputIsReportedNotTrusted) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const std::vector<Case> cases = {
        {"end collection without collection", {0xC0}},
        {"unclosed collection", {0x05, 0x01, 0x09, 0x06, 0xA1, 0x01}},
        {"item data past the end", {0x05, 0x01, 0x09, 0x06, 0xA1, 0x01, 0x26, 0xFF}},
        {"long item past the end", {0xFE, 0x10, 0x00, 0x01}},
        {"pop without push", {0xB4}},
        {"report ID zero", {0x85, 0x00}},
        {"usage maximum below minimum", {0x19, 0x10, 0x29, 0x01}},
        {"report too large", {0xA1, 0x01, 0x75, 0x20, 0x96, 0xFF, 0xFF, 0x81, 0x02, 0x81, 0x02, 0xC0}},
    };
    // Each byte string must make the parse report failure; the streamed name shows which case
    // broke.
    for (const Case& c : cases) EXPECT_FALSE(ParseReportDescriptor(c.bytes).ok) << c.name;
}

TEST(ReportDescriptor, EveryTruncationAndRandomBytesParseSafely) {
    // Under the address sanitizer any read past the input fails this test.
    for (size_t n = 0; n <= kMultiCollection.size(); ++n) {
        // Every prefix of kMultiCollection, from empty to whole, must parse without reading past
        // its end and can never yield more than the whole descriptor's four collections.
        const std::vector<uint8_t> head(kMultiCollection.begin(), kMultiCollection.begin() + ptrdiff_t(n));
        const ParsedDescriptor parsed = ParseReportDescriptor(head);
        EXPECT_LE(parsed.collections.size(), 4u);
    }
    // A fixed seed makes the 2000 random descriptors, each 0 to 255 bytes long, the same on every
    // run.
    std::mt19937 rng(1234);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 2000; ++round) {
        std::vector<uint8_t> junk(size_t(byte(rng)));
        for (uint8_t& b : junk) b = uint8_t(byte(rng));
        const ParsedDescriptor parsed = ParseReportDescriptor(junk);
        for (const ReportLayout& c : parsed.collections) {
            // Whatever layouts junk yields are then used to unpack an all-ones report, one byte
            // longer than the declared length, for every input ID. Results and status are ignored;
            // only memory safety is exercised.
            std::vector<uint8_t> report(c.reportByteLength[kIn] + 1u, 0xFF);
            // Only eight slots, so layouts with more possible usages also drive the too-small
            // path.
            std::vector<uint16_t> usages(8);
            int32_t status = 0;
            for (uint8_t id : c.reportIds[kIn]) {
                report[0] = id;
                c.PressedUsages(ReportType::Input, c.usagePage, report, usages, status);
            }
        }
    }
}

TEST(ReportLayoutUnpack, ConsumerArrayGivesThePressedUsage) {
    // Collection 2 of kMultiCollection is the consumer control with report ID 3. The output is
    // prefilled with 0xFFFF and status with -1, so a stale value cannot pass for a result.
    const ReportLayout c = ParseReportDescriptor(kMultiCollection).collections.at(2);
    std::vector<uint16_t> out(4, 0xFFFF);
    int32_t status = -1;
    const std::vector<uint8_t> volumeUp = {0x03, 0xE9, 0x00};
    ASSERT_EQ(c.PressedUsages(ReportType::Input, 0x0C, volumeUp, out, status), 1u);
    EXPECT_EQ(status, kHidStatusSuccess);
    EXPECT_EQ(out[0], 0xE9);
    const std::vector<uint8_t> released = {0x03, 0x00, 0x00};  // usage 0 is "nothing pressed"
    EXPECT_EQ(c.PressedUsages(ReportType::Input, 0x0C, released, out, status), 0u);
    // One byte short of the three-byte input length, so the call must refuse the report instead of
    // reading past it.
    const std::vector<uint8_t> shortReport = {0x03, 0xE9};
    c.PressedUsages(ReportType::Input, 0x0C, shortReport, out, status);
    EXPECT_EQ(status, kHidStatusInvalidReportLength);
}

TEST(ReportLayoutUnpack, KeyboardCombinesModifierBitsAndKeySlots) {
    const ReportLayout c = ParseReportDescriptor(kBootKeyboard).collections.at(0);
    // Left shift + right GUI, keys A and Z, rest empty.
    const std::vector<uint8_t> report = {0x00, 0x82, 0x00, 0x04, 0x1D, 0x00, 0x00, 0x00, 0x00};
    std::vector<uint16_t> out(14);
    int32_t status = -1;
    // Byte 0 is the zero ID slot; byte 1, 0x82, sets bits 1 and 7, giving 0xE0 + 1 = 0xE1 and 0xE0
    // + 7 = 0xE7. Bytes 3 and 4 are key slots, and empty slots are dropped. Modifier usages are
    // listed before keys.
    const size_t n = c.PressedUsages(ReportType::Input, 0x07, report, out, status);
    EXPECT_EQ(status, kHidStatusSuccess);
    EXPECT_EQ(std::vector<uint16_t>(out.begin(), out.begin() + ptrdiff_t(n)),
              (std::vector<uint16_t>{0xE1, 0xE7, 0x04, 0x1D}));
    std::vector<uint16_t> small(2);
    // With room for two usages the call fills both and returns 2 while setting BufferTooSmall, so
    // a caller gets a partial list plus the status.
    EXPECT_EQ(c.PressedUsages(ReportType::Input, 0x07, report, small, status), 2u);
    EXPECT_EQ(status, kHidStatusBufferTooSmall);
}

TEST(ReportLayoutUnpack, ValuesAreRawAndScaled) {
    const ReportLayout c = ParseReportDescriptor(kMouse).collections.at(0);
    // After the leading zero come buttons, X, Y and wheel. UsageValue keeps the field's bits
    // unsigned, so X reads 0xFE, while ScaledUsageValue treats them as signed, giving -2.
    const std::vector<uint8_t> report = {0x00, 0x05, 0xFE, 0x03, 0x80};
    struct Case {
        uint16_t usage;
        uint32_t raw;
        int32_t scaled;
    };
    for (const Case& want : {Case{0x30, 0xFE, -2}, Case{0x31, 0x03, 3}, Case{0x38, 0x80, 501}}) {
        uint32_t raw = 0;
        int32_t scaled = 0;
        EXPECT_EQ(c.UsageValue(ReportType::Input, 0x01, want.usage, report, raw), kHidStatusSuccess);
        EXPECT_EQ(c.ScaledUsageValue(ReportType::Input, 0x01, want.usage, report, scaled), kHidStatusSuccess);
        EXPECT_EQ(raw, want.raw) << want.usage;
        EXPECT_EQ(scaled, want.scaled) << want.usage;
    }
    uint32_t raw = 0;
    // Looking up a usage absent from the layout fails with a status instead of yielding zero.
    EXPECT_EQ(c.UsageValue(ReportType::Input, 0x01, 0x32, report, raw), kHidStatusUsageNotFound);
    int32_t scaled = 0;
    const std::vector<uint8_t> outOfRange = {0x00, 0x00, 0x80, 0x00, 0x00};  // X = -128 < -127
    EXPECT_EQ(c.ScaledUsageValue(ReportType::Input, 0x01, 0x30, outOfRange, scaled), kHidStatusValueOutOfRange);
}

TEST(ExtractBits, ReadsAcrossByteBoundariesAndChecksBounds) {
    const std::vector<uint8_t> data = {0xF0, 0x0F, 0xAA};
    uint32_t v = 0;
    // Bits count from the least significant bit of byte 0: offset 4 takes the high nibble of 0xF0
    // and the low nibble of 0x0F, giving 0xFF.
    ASSERT_TRUE(ExtractBits(data, 4, 8, v));
    EXPECT_EQ(v, 0xFFu);
    ASSERT_TRUE(ExtractBits(data, 16, 8, v));
    EXPECT_EQ(v, 0xAAu);
    // Offset 17 plus 8 bits needs 25 bits of a 24-bit buffer.
    EXPECT_FALSE(ExtractBits(data, 17, 8, v));
    // Here 0xFFFFFFF8 + 16 wraps to 8 in 32-bit arithmetic, yet the read must still be refused.
    EXPECT_FALSE(ExtractBits(data, 0xFFFFFFF8u, 16, v));
}

}  // namespace
}  // namespace pinecrest::hid
