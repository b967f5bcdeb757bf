/*
 * Tests the static device tables, path parsing, single detection passes and device resolution,
 * using FakeHidBackend. A DetectionPass is built on the backend, a PresenceList and a
 * RecordingListener. Each Run lists the backend's paths, claims list entries for interfaces that
 * match a table row, and reports arrivals, removals and the first completed scan to the listener.
 * Tests add or remove fake interfaces between runs to simulate plugging. ResolveDevice is checked
 * on a list no pass has touched.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/detection/detection_pass.h"
#include "core/detection/device_tables.h"
#include "core/detection/interface_presence.h"
#include "fake_hid_backend.h"

namespace pinecrest::detection {
namespace {

using testing::FakeHidBackend;
using testing::FakeInterface;

// Stores the list-entry indices reported by the pass so tests can compare them after Run returns.
struct RecordingListener : IDetectionListener {
    std::vector<size_t> arrived, removed;
    int initialScans = 0;
    void OnInterfaceArrived(size_t i) override { arrived.push_back(i); }
    void OnInterfaceRemoved(size_t i) override { removed.push_back(i); }
    void OnInitialScanComplete() override { ++initialScans; }
};

// pass is declared last, so the backend, list and listener it is built from already exist.
struct DetectionFixture : ::testing::Test {
    std::shared_ptr<FakeHidBackend> backend = std::make_shared<FakeHidBackend>();
    PresenceList list;
    RecordingListener listener;
    DetectionPass pass{backend, list, listener};
};

TEST(DeviceTables, FamilyOfTypeCoversEveryTypeCode) {
    struct Case { uint32_t type; std::optional<Family> family; };
    // Types 1 and 9 are keyboards, 2 and 6 mice, 3 a mouse pad and 7 a headset. Types 0, 4, 5 and
    // 8 have no family.
    const Case cases[] = {{1, Family::Keyboard}, {9, Family::Keyboard}, {2, Family::Mouse}, {6, Family::Mouse},
                          {3, Family::MousePad}, {7, Family::Headset}, {0, std::nullopt},  {4, std::nullopt},
                          {5, std::nullopt},     {8, std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(FamilyOfType(c.type), c.family) << "type " << c.type;
}

TEST(DeviceTables, LookupsFindTheRowsByTheirKeys) {
    EXPECT_EQ(FindInterfaceRow(kTypeKeyboard, kRoleVendor, 0x379A, 0x0909), 0);
    EXPECT_EQ(FindInterfaceRow(kTypeKeyboard, kRoleConsumer, 0x379A, 0x0909), 1);
    EXPECT_EQ(FindInterfaceRow(kTypeMouseReceiver, kRoleVendor, 0x320F, 0x221D), 6);
    EXPECT_EQ(FindInterfaceRow(kTypeHeadset, kRoleVendor, 0x0C76, 0x1630), 10);
    EXPECT_EQ(FindInterfaceRow(kTypeMouse, kRoleVendor, 0x379A, 0x0909), -1);
    EXPECT_EQ(FindFamilyRow(0x320F, 0x50EF, kTypeMouse, 0), 0);
    EXPECT_EQ(FindFamilyRow(0x379A, 0x0909, kTypeKeyboard, 0), 1);
    EXPECT_EQ(FindFamilyRow(0x0C76, 0x1630, kTypeHeadset, 0), 3);
    EXPECT_EQ(FindFamilyRow(0x320F, 0x221D, kTypeMouseReceiver, 0), -1);
    // The same keys with a last argument of 1 find no row.
    EXPECT_EQ(FindFamilyRow(0x379A, 0x0909, kTypeKeyboard, 1), -1);
}

TEST(DeviceTables, PartnerRowsPointAtEachOther) {
    // Every partner link must be symmetric and join rows of the same role. at() makes an
    // out-of-range partner index throw instead of reading past the table.
    for (size_t i = 0; i < kInterfaceTable.size(); ++i) {
        const auto& row = kInterfaceTable[i];
        if (!row.hasPartner) continue;
        const auto& partner = kInterfaceTable.at(row.partner);
        EXPECT_TRUE(partner.hasPartner) << i;
        EXPECT_EQ(partner.partner, i) << i;
        EXPECT_EQ(partner.role, row.role) << i;
    }
}

TEST(PathIdentity, FieldsAreHexadecimalAndCaseInsensitive) {
    // COL0A parses as hexadecimal, giving collection 10. The lower-case path below parses the same
    // way.
    auto id = ParsePathIdentity("\\\\?\\HID#VID_320F&PID_221D&MI_01&COL0A#7&1a2b");
    EXPECT_EQ(id.vendorId, 0x320F);
    EXPECT_EQ(id.productId, 0x221D);
    EXPECT_EQ(id.interfaceNumber, 1);
    EXPECT_EQ(id.collectionNumber, 10);
    auto noFields = ParsePathIdentity("hid#vid_379a&pid_0909#x");
    // Missing MI_ and COL fields leave interface and collection at zero.
    EXPECT_EQ(noFields.interfaceNumber, 0);
    EXPECT_EQ(noFields.collectionNumber, 0);
}

TEST_F(DetectionFixture, ExamplePathsClaimTheKeyboardEntries) {
    backend->Add(testing::KeyboardVendor());
    backend->Add(testing::KeyboardConsumer());
    ASSERT_TRUE(pass.Run());
    // Sorted because the test does not rely on arrival order.
    std::sort(listener.arrived.begin(), listener.arrived.end());
    EXPECT_EQ(listener.arrived, (std::vector<size_t>{0, 1}));
    EXPECT_EQ(listener.initialScans, 1);
    auto vendor = list.Entry(0);
    EXPECT_TRUE(vendor.present);
    EXPECT_EQ(vendor.path, testing::KeyboardVendor().path);
    EXPECT_EQ(vendor.row.type, kTypeKeyboard);
    EXPECT_EQ(vendor.row.role, kRoleVendor);
    EXPECT_EQ(list.Entry(1).row.role, kRoleConsumer);

    // A second pass claims nothing new and reports the initial scan only once.
    ASSERT_TRUE(pass.Run());
    EXPECT_EQ(listener.arrived.size(), 2u);
    EXPECT_EQ(listener.initialScans, 1);
}

TEST_F(DetectionFixture, InterfacesThatDoNotMatchTheirRowAreNotClaimed) {
    struct Case { const char* what; FakeInterface iface; };
    // Each case differs from the keyboard vendor interface (379A/0909, MI_01, COL04, page FF1C,
    // usage 0092) in exactly one point.
    const Case cases[] = {
        {"usage page differs", {"hid#vid_379a&pid_0909&mi_01&col04#a", 0x379A, 0x0909, 0xFF00, 0x0092}},
        {"usage differs", {"hid#vid_379a&pid_0909&mi_01&col04#b", 0x379A, 0x0909, 0xFF1C, 0x0001}},
        {"attributes differ from the path", {"hid#vid_379a&pid_0909&mi_01&col04#c", 0x379A, 0x0001, 0xFF1C, 0x0092}},
        {"no interface field", {"hid#vid_379a&pid_0909&col04#d", 0x379A, 0x0909, 0xFF1C, 0x0092}},
        {"unknown product", {"hid#vid_379a&pid_1234&mi_01&col04#e", 0x379A, 0x1234, 0xFF1C, 0x0092}},
    };
    for (const auto& c : cases) backend->Add(c.iface);
    ASSERT_TRUE(pass.Run());
    EXPECT_TRUE(listener.arrived.empty());
    for (size_t i = 0; i < list.Size(); ++i) EXPECT_TRUE(list.Entry(i).IsUnclaimed()) << i;
}

TEST_F(DetectionFixture, PathsFailingThePreMatchAreNeverOpened) {
    backend->Add({"hid#vid_046d&pid_c52b&mi_02&col01#x", 0x046D, 0xC52B, 0xFF00, 0x0001});
    backend->Add({"hid#vid_379a&pid_0909&mi_00#y", 0x379A, 0x0909, 0x0001, 0x0006});
    ASSERT_TRUE(pass.Run());
    // Neither path is opened at all, so OpenCount stays zero.
    EXPECT_EQ(backend->OpenCount(), 0);
}

TEST_F(DetectionFixture, UnpluggingReportsOneRemovalPerClaimedEntry) {
    backend->Add(testing::KeyboardVendor());
    backend->Add(testing::KeyboardConsumer());
    // A mouse pad interface that claims entry 8 and stays present after the keyboard goes.
    backend->Add({"hid#vid_320f&pid_1004&mi_01&col04#pad", 0x320F, 0x1004, 0xFF1C, 0x0092});
    ASSERT_TRUE(pass.Run());
    ASSERT_EQ(listener.arrived.size(), 3u);

    backend->Remove(testing::KeyboardVendor().path);
    backend->Remove(testing::KeyboardConsumer().path);
    ASSERT_TRUE(pass.Run());
    std::sort(listener.removed.begin(), listener.removed.end());
    // One removal per claimed entry, and only for the keyboard's two entries.
    EXPECT_EQ(listener.removed, (std::vector<size_t>{0, 1}));
    EXPECT_TRUE(list.Entry(0).IsUnclaimed());
    EXPECT_TRUE(list.Entry(8).present);

    // Plugged in again, it is claimed again.
    backend->Add(testing::KeyboardVendor("2"));
    ASSERT_TRUE(pass.Run());
    EXPECT_EQ(listener.arrived.back(), 0u);
    EXPECT_EQ(listener.removed.size(), 2u);
}

TEST_F(DetectionFixture, ASecondIdenticalDeviceIsIgnored) {
    backend->Add(testing::KeyboardVendor("first"));
    backend->Add(testing::KeyboardVendor("second"));
    ASSERT_TRUE(pass.Run());
    // Both paths match entry 0. Only one claims it, and the other produces no arrival.
    EXPECT_EQ(listener.arrived, (std::vector<size_t>{0}));
}

TEST_F(DetectionFixture, EnumerationFailureEndsDetectionButKeepsClaims) {
    backend->Add(testing::KeyboardVendor());
    ASSERT_TRUE(pass.Run());
    backend->FailEnumeration(true);
    // Run reports the enumeration failure with false and leaves the existing claim in place.
    EXPECT_FALSE(pass.Run());
    EXPECT_TRUE(list.Entry(0).present);
}

TEST_F(DetectionFixture, TheHeadsetInterfaceWithoutCollectionIsClaimed) {
    // The headset interface has MI_03 but no COL field, and still claims entry 10.
    backend->Add({"hid#vid_0c76&pid_1630&mi_03#hs", 0x0C76, 0x1630, 0x000C, 0x0001});
    ASSERT_TRUE(pass.Run());
    EXPECT_EQ(listener.arrived, (std::vector<size_t>{10}));
}

TEST(DeviceResolution, FamilyRowIdentityAndConnectionFollowTheType) {
    PresenceList list;
    struct Case { size_t entry; int familyRow; uint16_t pid; uint16_t type; bool wireless; size_t identity; };
    // Entry 6, the mouse receiver, resolves to the cabled mouse's family row and identity entry 4,
    // but as wireless.
    const Case cases[] = {
        {0, 1, 0x0909, kTypeKeyboard, false, 0},   // keyboard, cabled
        {4, 0, 0x50EF, kTypeMouse, false, 4},      // mouse, cabled
        {6, 0, 0x50EF, kTypeMouse, true, 4},       // mouse receiver -> the cabled mouse's device
        {8, 2, 0x1004, kTypeMousePad, false, 8},   // mouse pad
        {10, 3, 0x1630, kTypeHeadset, false, 10},  // headset
    };
    for (const auto& c : cases) {
        auto r = ResolveDevice(list, c.entry);
        ASSERT_TRUE(r.has_value()) << c.entry;
        EXPECT_EQ(r->familyRow, c.familyRow) << c.entry;
        EXPECT_EQ(r->productId, c.pid) << c.entry;
        EXPECT_EQ(r->familyType, c.type) << c.entry;
        EXPECT_EQ(r->wireless, c.wireless) << c.entry;
        EXPECT_EQ(r->identityEntry, c.identity) << c.entry;
    }
    // The keyboard's receiver rows carry no IDs, so no family row exists.
    EXPECT_FALSE(ResolveDevice(list, 2).has_value());
    // An index past the list gives no result.
    EXPECT_FALSE(ResolveDevice(list, 99).has_value());
}

}  // namespace
}  // namespace pinecrest::detection
