/*
 * Tests CHidInterface against FakeBackend: reading hex fields from device paths, stepping through
 * enumerated paths, opening one top-level collection and loading its attributes, caps and data
 * entries from a test descriptor, and reading and writing through the fake connection. They also
 * check that Close on another thread ends a read that is blocked without a time-out, and that
 * unpacking input reports fills only the matching entries without allocating. The fixture adds two
 * collections, 4 and 3, of one interface on the same hidraw node, both described by
 * kMultiCollection.
 */
#include "core/hid/hid_interface.h"

#include <gtest/gtest.h>

#include <thread>

#include "core/hid/allocation_counter.h"
#include "core/hid/fake_hid.h"
#include "core/hid/test_descriptors.h"

namespace pinecrest::hid {
namespace {

using testing::FakeBackend;
using testing::FakeDevice;

// The two paths differ only in the col field, and each is added with the collection number that
// field names.
const std::string kVendorPath = "hid#vid_379a&pid_0909&mi_01&col04#/dev/hidraw3";
const std::string kConsumerPath = "hid#vid_379a&pid_0909&mi_01&col03#/dev/hidraw3";

class HidInterfaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        backend = std::make_shared<FakeBackend>();
        vendor = backend->Add(kVendorPath, testing::kMultiCollection, 4);
        consumer = backend->Add(kConsumerPath, testing::kMultiCollection, 3);
    }

    std::shared_ptr<FakeBackend> backend;
    std::shared_ptr<FakeDevice> vendor, consumer;
};

TEST(ParsePathField, ReadsHexFieldsIgnoringCase) {
    struct Case {
        const char* path;
        const char* key;
        uint32_t want;
    };
    const Case cases[] = {
        {"hid#vid_379a&pid_0909&mi_01&col04#/dev/hidraw3", "vid_", 0x379A},
        {"hid#vid_379a&pid_0909&mi_01&col04#/dev/hidraw3", "pid_", 0x0909},
        {"hid#vid_379a&pid_0909&mi_01&col04#/dev/hidraw3", "&col", 4},
        {"\\\\?\\HID#VID_0C76&PID_1630&MI_03#7&1a2b", "&mi_", 3},
        {"\\\\?\\HID#VID_0C76&PID_1630&MI_03#7&1a2b", "vid_", 0x0C76},
        {"hid#vid_320f&pid_50ef&MI_01&COL0A#x", "&col", 0x0A},
        {"hid#vid_320f&pid_50ef&MI_01&COL0A#x", "&mi_", 1},
        {"hid#vid_0c76&pid_1630&mi_03#/dev/hidraw7", "&col", 0},  // single collection: no field
        {"hid#vid_0c76&pid_1630#/dev/hidraw7", "&mi_", 0},
        {"hid#vid_&pid_1630", "vid_", 0},  // field present but empty
        {"", "vid_", 0},
    };
    // The key is matched without regard to case and the hex digits after it are read, so COL0A
    // gives 0x0A. A missing or empty field gives 0.
    for (const Case& c : cases) EXPECT_EQ(ParsePathField(c.path, c.key), c.want) << c.path << " " << c.key;
}

TEST_F(HidInterfaceTest, NextPathWalksEveryPathAndThenReturnsNull) {
    CHidInterface hid(backend);
    // NextPath has nothing to return until a successful Enumerate.
    EXPECT_EQ(hid.NextPath(), nullptr);  // before any Enumerate
    std::vector<std::string> expected = {kVendorPath, kConsumerPath};
    for (int i = 0; i < 17; ++i) {
        const std::string path = "hid#vid_1234&pid_" + std::to_string(1000 + i) + "#/dev/hidraw" + std::to_string(10 + i);
        backend->Add(path, testing::kVendor64, 1);
        expected.push_back(path);
    }
    ASSERT_TRUE(hid.Enumerate());
    EXPECT_EQ(hid.PathCount(), expected.size());
    std::vector<std::string> seen;
    while (const std::string* p = hid.NextPath()) seen.push_back(*p);
    // Paths come back in the order the backend lists them, 19 in all, and after the last one
    // NextPath returns null again.
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(hid.NextPath(), nullptr);

    ASSERT_TRUE(hid.Enumerate());  // a new enumeration starts over
    ASSERT_NE(hid.NextPath(), nullptr);
    hid.FreePaths();
    EXPECT_EQ(hid.NextPath(), nullptr);

    // A failed enumeration leaves no paths behind from the earlier successful one.
    backend->failEnumerate = true;
    EXPECT_FALSE(hid.Enumerate());
    EXPECT_EQ(hid.PathCount(), 0u);
}

TEST_F(HidInterfaceTest, OpenLoadsIdentityCapsAndEntriesOfItsCollection) {
    CHidInterface hid(backend);
    ASSERT_TRUE(hid.Open(kVendorPath, true, true, true, false));
    EXPECT_TRUE(hid.IsOpen());
    EXPECT_EQ(hid.Attributes().vendorId, 0x379A);
    // Usage page, usage and the 64-byte report lengths come from collection 4 of the descriptor.
    // The interface and collection numbers match mi_01 and col04 in the path.
    EXPECT_EQ(hid.Caps().usagePage, 0xFF1C);
    EXPECT_EQ(hid.Caps().usage, 0x92);
    EXPECT_EQ(hid.Caps().inputReportByteLength, 64);
    EXPECT_EQ(hid.Caps().outputReportByteLength, 64);
    EXPECT_EQ(hid.InterfaceNumber(), 1u);
    EXPECT_EQ(hid.CollectionNumber(), 4u);
    ASSERT_EQ(hid.DataEntries(ReportType::Input).size(), 1u);
    EXPECT_FALSE(hid.DataEntries(ReportType::Input)[0].isButton);
    EXPECT_EQ(hid.DataEntries(ReportType::Input)[0].reportId, 4);

    // Reopening on another collection replaces the layout.
    ASSERT_TRUE(hid.Open(kConsumerPath, true, false, true, false));
    EXPECT_EQ(hid.Caps().usagePage, 0x0C);
    EXPECT_EQ(hid.Caps().inputReportByteLength, 3);
    EXPECT_EQ(hid.CollectionNumber(), 3u);
}

TEST_F(HidInterfaceTest, FailedOpenLeavesTheRecordClosed) {
    backend->Add("hid#vid_1111&pid_2222&mi_00&col09#/dev/hidraw9", testing::kVendor64, 9);  // no 9th collection
    backend->Add("hid#vid_1111&pid_2222#/dev/hidraw8", {0x05, 0x01}, 1);                  // no collection at all
    CHidInterface hid(backend);
    ASSERT_TRUE(hid.Open(kVendorPath, true, true, true, false));
    // The paths fail for three reasons: the backend does not know the path, kVendor64 has no ninth
    // collection, or the two-byte descriptor has no collection at all.
    for (const char* path : {"hid#vid_dead&pid_beef#/dev/hidraw99", "hid#vid_1111&pid_2222&mi_00&col09#/dev/hidraw9",
                             "hid#vid_1111&pid_2222#/dev/hidraw8"}) {
        EXPECT_FALSE(hid.Open(path, true, true, true, false)) << path;
        EXPECT_FALSE(hid.IsOpen());
        uint8_t buffer[64] = {};
        size_t n = 99;
        EXPECT_FALSE(hid.Read(buffer, sizeof buffer, &n, 0));
        EXPECT_EQ(n, 0u);
        EXPECT_FALSE(hid.UnpackReport(buffer, sizeof buffer, ReportType::Input));
    }
    // The earlier vendor connection is gone even though the Opens that followed failed, so opening
    // another path releases the one that was open.
    EXPECT_EQ(vendor->liveConnections, 0);
}

TEST_F(HidInterfaceTest, TimedOutReadReturnsNothingAndTheNextReadWorks) {
    CHidInterface hid(backend);
    ASSERT_TRUE(hid.Open(kVendorPath, true, true, true, false));
    uint8_t buffer[64] = {};
    size_t n = 99;
    // The fake ends a finite read at once when nothing is queued, so this returns false and zeroes
    // the count without waiting 1000 ms.
    EXPECT_FALSE(hid.Read(buffer, sizeof buffer, &n, 1000));
    EXPECT_EQ(n, 0u);
    EXPECT_FALSE(hid.IsReading());

    vendor->Push({0x04, 0xAA, 0xBB});
    ASSERT_TRUE(hid.Read(buffer, sizeof buffer, &n, 1000));
    EXPECT_EQ(n, 3u);
    EXPECT_EQ(buffer[1], 0xAA);
}

TEST_F(HidInterfaceTest, WritePassesTheReportThroughAndFailsWhenClosed) {
    CHidInterface hid(backend);
    const uint8_t packet[64] = {0x04, 0x01, 0x02};
    size_t n = 0;
    EXPECT_FALSE(hid.Write(packet, sizeof packet, &n, 100));
    ASSERT_TRUE(hid.Open(kVendorPath, true, true, true, false));
    ASSERT_TRUE(hid.Write(packet, sizeof packet, &n, 100));
    // The whole 64-byte packet is recorded in written, and its first byte arrives unchanged.
    EXPECT_EQ(n, 64u);
    ASSERT_EQ(vendor->written.size(), 1u);
    EXPECT_EQ(vendor->written[0][0], 0x04);
    hid.Close();
    EXPECT_FALSE(hid.Write(packet, sizeof packet, &n, 100));
    EXPECT_EQ(n, 0u);
}

TEST_F(HidInterfaceTest, CloseFromAnotherThreadWakesAnInfiniteRead) {
    CHidInterface hid(backend);
    ASSERT_TRUE(hid.Open(kConsumerPath, true, false, true, false));
    std::atomic<int> result{-1};
    size_t n = 99;
    std::jthread reader([&] {
        uint8_t buffer[3] = {};
        result = hid.Read(buffer, sizeof buffer, &n, kInfiniteTimeout) ? 1 : 0;
    });
    // Waiting until the Read is blocked inside the fake makes sure Close has to wake a read that
    // is already waiting rather than one that has not started.
    consumer->WaitForReader();
    EXPECT_TRUE(hid.IsReading());
    hid.Close();
    reader.join();
    EXPECT_EQ(result.load(), 0);
    EXPECT_EQ(n, 0u);
    EXPECT_FALSE(hid.IsOpen());
    // No connection to the consumer remains once the read has ended, including the one the reading
    // thread was using.
    EXPECT_EQ(consumer->liveConnections, 0);  // the reader's copy went with it
}

TEST_F(HidInterfaceTest, UnpackFillsEntriesOfTheMatchingReportOnly) {
    CHidInterface hid(backend);
    ASSERT_TRUE(hid.Open(kConsumerPath, true, false, true, false));
    std::vector<HidDataEntry>& entries = hid.DataEntries(ReportType::Input);
    ASSERT_EQ(entries.size(), 1u);
    ASSERT_TRUE(entries[0].isButton);
    ASSERT_EQ(entries[0].usages.size(), 1u);

    const uint8_t otherReport[64] = {0x04, 0xE9};
    // A report with ID 4 is accepted but leaves the entry for report 3 unset.
    EXPECT_TRUE(hid.UnpackReport(otherReport, sizeof otherReport, ReportType::Input));
    EXPECT_FALSE(entries[0].isDataSet);

    const uint8_t mute[3] = {0x03, 0xE2, 0x00};
    ASSERT_TRUE(hid.UnpackReport(mute, sizeof mute, ReportType::Input));
    EXPECT_TRUE(entries[0].isDataSet);
    EXPECT_EQ(entries[0].status, 0);
    EXPECT_EQ(entries[0].usages[0], 0xE2);

    const uint8_t released[3] = {0x03, 0x00, 0x00};
    ASSERT_TRUE(hid.UnpackReport(released, sizeof released, ReportType::Input));
    // A zero byte ends the usage list, so after a release the first slot reads 0.
    EXPECT_EQ(entries[0].usages[0], 0);  // terminated: nothing pressed

    const uint8_t truncated[2] = {0x03, 0xE2};
    // Two bytes are shorter than the 3-byte input report, so unpacking is refused.
    EXPECT_FALSE(hid.UnpackReport(truncated, sizeof truncated, ReportType::Input));
}

TEST(HidInterfaceUnpack, ButtonEntriesKeepOnlyTheirRangeAndValuesAreScaled) {
    auto backend = std::make_shared<FakeBackend>();
    backend->Add("hid#vid_1111&pid_2222&mi_00#/dev/hidraw1", testing::kBootKeyboard, 1);
    backend->Add("hid#vid_1111&pid_2223&mi_00#/dev/hidraw2", testing::kMouse, 1);
    CHidInterface keyboard(backend), mouse(backend);
    ASSERT_TRUE(keyboard.Open("hid#vid_1111&pid_2222&mi_00#/dev/hidraw1", true, false, true, false));
    ASSERT_TRUE(mouse.Open("hid#vid_1111&pid_2223&mi_00#/dev/hidraw2", true, false, true, false));
    // The keyboard's path has no col field, so its collection number is 0.
    EXPECT_EQ(keyboard.CollectionNumber(), 0u);

    const uint8_t keys[9] = {0x00, 0x02, 0x00, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09};
    ASSERT_TRUE(keyboard.UnpackReport(keys, sizeof keys, ReportType::Input));
    const auto& k = keyboard.DataEntries(ReportType::Input);
    ASSERT_EQ(k.size(), 2u);
    // Modifier bit 1 (0x02) maps into the modifier usage range as 0xE1, and the slots after it are
    // zero.
    EXPECT_EQ(k[0].usages[0], 0xE1);  // modifier range: left shift only
    EXPECT_EQ(k[0].usages[1], 0);
    // The six key codes fill the array in order, and a zero marks the end.
    EXPECT_EQ(std::vector<uint16_t>(k[1].usages.begin(), k[1].usages.begin() + 7),
              (std::vector<uint16_t>{4, 5, 6, 7, 8, 9, 0}));

    const uint8_t move[5] = {0x00, 0x01, 0xFE, 0x03, 0xFF};
    // The counter counts only operator new calls on this thread, so equal counts before and after
    // show that neither unpack allocated.
    const size_t allocationsBefore = testing::AllocationsOnThisThread();
    ASSERT_TRUE(mouse.UnpackReport(move, sizeof move, ReportType::Input));
    ASSERT_TRUE(keyboard.UnpackReport(keys, sizeof keys, ReportType::Input));
    EXPECT_EQ(testing::AllocationsOnThisThread(), allocationsBefore) << "unpacking must not allocate";
    const auto& m = mouse.DataEntries(ReportType::Input);
    ASSERT_EQ(m.size(), 4u);  // buttons, X, Y, wheel
    EXPECT_EQ(m[0].usages[0], 1);
    EXPECT_EQ(m[1].usage, 0x30);
    EXPECT_EQ(m[1].rawValue, 0xFEu);
    // The X byte 0xFE reads as -2 once it is treated as signed. The wheel's 1000 is the scaled
    // value for its raw 0xFF under kMouse's ranges.
    EXPECT_EQ(m[1].scaledValue, -2);
    EXPECT_EQ(m[3].usage, 0x38);
    EXPECT_EQ(m[3].scaledValue, 1000);
}

}  // namespace
}  // namespace pinecrest::hid
