// The real HID record on the simulated bus: the descriptors must parse into the
// identities the supported-interface table expects, and a notification must
// unpack to its code.
#include <gtest/gtest.h>

#include "core/hid/hid_interface.h"
#include "sim/sim_hid_bus.h"

namespace pinecrest::sim {
namespace {

// Expected identity of one family: vendor and product ids, interface number, collection number of
// the vendor page, vendor usage page and usage, and the consumer collection's input report length.
struct IdentityCase {
    SimDeviceKind kind;
    uint16_t vid, pid;
    uint32_t interfaceNumber, vendorCollection;
    uint16_t vendorPage, vendorUsage;
    uint16_t consumerInputLength;
};

// Most families expose vendor collection 4 on interface 1 with a 3-byte consumer input. The
// headset has a single consumer-page collection on interface 3, so its "vendor" identity and
// consumer identity coincide and its input is 64 bytes.
TEST(HidInterfaceOnSim, CommandCollectionsHaveTheTableIdentity) {
    const IdentityCase cases[] = {
        {SimDeviceKind::KeyboardWired, 0x379A, 0x0909, 1, 4, 0xFF1C, 0x92, 3},
        {SimDeviceKind::MouseWired, 0x320F, 0x50EF, 1, 4, 0xFF1C, 0x92, 3},
        {SimDeviceKind::MouseReceiver, 0x320F, 0x221D, 1, 4, 0xFF1C, 0x92, 3},
        {SimDeviceKind::MousePad, 0x320F, 0x1004, 1, 4, 0xFF1C, 0x92, 3},
        {SimDeviceKind::Headset, 0x0C76, 0x1630, 3, 0, 0x000C, 0x01, 64},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(SimDeviceKindName(c.kind)));
        auto bus = std::make_shared<SimHidBus>();
        const auto id = bus->Plug(c.kind);
        hid::CHidInterface hid(bus);
        ASSERT_TRUE(hid.Open(bus->CommandPath(id), true, true, true, false));
        EXPECT_EQ(hid.Attributes().vendorId, c.vid);
        EXPECT_EQ(hid.Attributes().productId, c.pid);
        EXPECT_EQ(hid.InterfaceNumber(), c.interfaceNumber);
        EXPECT_EQ(hid.CollectionNumber(), c.vendorCollection);
        EXPECT_EQ(hid.Caps().usagePage, c.vendorPage);
        EXPECT_EQ(hid.Caps().usage, c.vendorUsage);
        EXPECT_EQ(hid.Caps().inputReportByteLength, 64);
        EXPECT_EQ(hid.Caps().outputReportByteLength, 64);

        // The same CHidInterface is reopened on the consumer path, so the caps checked below are
        // the consumer collection's.
        ASSERT_TRUE(hid.Open(bus->ConsumerPath(id), true, true, true, false));
        EXPECT_EQ(hid.Caps().usagePage, 0x000C);
        EXPECT_EQ(hid.Caps().usage, 0x0001);
        EXPECT_EQ(hid.Caps().inputReportByteLength, c.consumerInputLength);
    }
}

// Reads one report at the consumer collection's input length and unpacks it through the parsed
// descriptor. The first usage of the first data entry must equal the injected code, whether the
// report is 3 bytes or the headset's 64.
TEST(HidInterfaceOnSim, NotificationUnpacksToItsCode) {
    for (auto kind : {SimDeviceKind::KeyboardWired, SimDeviceKind::MouseReceiver, SimDeviceKind::Headset}) {
        for (uint16_t code : {0x401, 0x503, 0x1003, 0x1123}) {
            SCOPED_TRACE(std::string(SimDeviceKindName(kind)) + " " + std::to_string(code));
            auto bus = std::make_shared<SimHidBus>();
            const auto id = bus->Plug(kind);
            hid::CHidInterface hid(bus);
            ASSERT_TRUE(hid.Open(bus->ConsumerPath(id), true, true, true, false));
            bus->InjectNotification(id, code);
            uint8_t report[64] = {};
            size_t got = 0;
            // The 100 ms timeout runs on the bus's default clock.
            ASSERT_TRUE(hid.Read(report, hid.Caps().inputReportByteLength, &got, 100));
            ASSERT_TRUE(hid.UnpackReport(report, got, hid::ReportType::Input));
            const auto& entries = hid.DataEntries(hid::ReportType::Input);
            ASSERT_FALSE(entries.empty());
            ASSERT_FALSE(entries[0].usages.empty());
            EXPECT_EQ(entries[0].usages[0], code);
        }
    }
}

}  // namespace
}  // namespace pinecrest::sim
