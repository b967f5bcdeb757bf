// The device-free parts of the Linux backend, and a hidraw connection driven
// through a datagram socket standing in for the node.
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <thread>

#include "core/hid/allocation_counter.h"
#include "core/hid/hid_path.h"
#include "core/hid/hidapi_backend.h"
#include "core/hid/hidraw_connection.h"
#include "core/hid/hidraw_enumeration.h"
#include "core/hid/report_id_filter.h"
#include "core/hid/test_descriptors.h"

namespace pinecrest::hid {
namespace {

// Paths take the form hid#vid_&pid_&mi_&col#node, with lowercase four-digit hex IDs and two-digit
// interface and collection numbers. Parsing gives back the same parts.
TEST(HidPath, FormatsAndParsesCollectionPaths) {
    HidPathParts parts{0x379A, 0x0909, 1, 4, "/dev/hidraw3"};
    const std::string path = FormatHidPath(parts);
    EXPECT_EQ(path, "hid#vid_379a&pid_0909&mi_01&col04#/dev/hidraw3");
    HidPathParts back;
    ASSERT_TRUE(ParseHidPath(path, back));
    EXPECT_EQ(back.vendorId, 0x379A);
    EXPECT_EQ(back.productId, 0x0909);
    EXPECT_EQ(back.interfaceNumber, 1);
    EXPECT_EQ(back.collection, 4);
    EXPECT_EQ(back.node, "/dev/hidraw3");

    // Collection 0 drops the &col part entirely, and parsing such a path yields collection 0
    // again.
    parts = {0x0C76, 0x1630, 3, 0, "/dev/hidraw12"};
    EXPECT_EQ(FormatHidPath(parts), "hid#vid_0c76&pid_1630&mi_03#/dev/hidraw12");
    ASSERT_TRUE(ParseHidPath(FormatHidPath(parts), back));
    EXPECT_EQ(back.collection, 0);
}

// The node after the second # must be /dev/hidraw followed by digits and nothing else, so other
// files, traversals and relative nodes are refused. Missing or oversized IDs, col00 and a wrong
// prefix are refused too.
TEST(HidPath, RejectsPathsThatNameAnythingButAHidrawNode) {
    for (const char* path : {
             "hid#vid_379a&pid_0909&mi_01#/etc/passwd",
             "hid#vid_379a&pid_0909&mi_01#/dev/hidraw1/../sda",
             "hid#vid_379a&pid_0909&mi_01#/dev/hidraw",
             "hid#vid_379a&pid_0909&mi_01#/dev/hidrawx",
             "hid#vid_379a&pid_0909&mi_01#hidraw1",
             "hid#pid_0909&mi_01#/dev/hidraw1",             // no vendor
             "hid#vid_379a&pid_0909&mi_01&col00#/dev/hidraw1",  // collections count from 1
             "hid#vid_12345&pid_0909#/dev/hidraw1",         // wider than 16 bits
             "usb#vid_379a&pid_0909#/dev/hidraw1",
             "",
         }) {
        HidPathParts parts;
        EXPECT_FALSE(ParseHidPath(path, parts)) << path;
    }
}

// Duplicate rows for one node collapse into a single entry, and entries keep the order in which
// each node first appeared: hidraw2, hidraw1, hidraw5.
TEST(HidrawEnumeration, GroupsRowsByNodeInFirstSeenOrder) {
    const std::vector<EnumeratedNode> rows = {
        {"/dev/hidraw2", 0x379A, 0x0909, 0x0100, 1},
        {"/dev/hidraw1", 0x379A, 0x0909, 0x0100, 0},
        {"/dev/hidraw2", 0x379A, 0x0909, 0x0100, 1},
        {"/dev/hidraw2", 0x379A, 0x0909, 0x0100, 1},
        {"/dev/hidraw5", 0x0C76, 0x1630, 0x0001, -1},
    };
    const auto nodes = GroupByNode(rows);
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_EQ(nodes[0].node, "/dev/hidraw2");
    EXPECT_EQ(nodes[1].node, "/dev/hidraw1");
    // An interface number of -1 passes through unchanged.
    EXPECT_EQ(nodes[2].interfaceNumber, -1);
}

// The second argument supplies the mi_ number, overriding the node's own interface, and the third
// the count of top-level collections. Four collections give col01 to col04; one collection gives a
// single path with no col part.
TEST(HidrawEnumeration, OnePathPerTopLevelCollectionAndNoneNumberedWhenAlone) {
    const EnumeratedNode node{"/dev/hidraw2", 0x379A, 0x0909, 0x0100, 1};
    EXPECT_EQ(CollectionPaths(node, 1, 4), (std::vector<std::string>{
                                                "hid#vid_379a&pid_0909&mi_01&col01#/dev/hidraw2",
                                                "hid#vid_379a&pid_0909&mi_01&col02#/dev/hidraw2",
                                                "hid#vid_379a&pid_0909&mi_01&col03#/dev/hidraw2",
                                                "hid#vid_379a&pid_0909&mi_01&col04#/dev/hidraw2",
                                            }));
    EXPECT_EQ(CollectionPaths(node, 3, 1), std::vector<std::string>{"hid#vid_379a&pid_0909&mi_03#/dev/hidraw2"});
    // An unreadable descriptor still lists the node once.
    EXPECT_EQ(CollectionPaths(node, 0, 0), std::vector<std::string>{"hid#vid_379a&pid_0909&mi_00#/dev/hidraw2"});
}

// Only a line keyed exactly HID_PHYS counts, and digits must follow the final input in its value.
// A Bluetooth address, a bare or non-numeric input, or another key yields no interface.
TEST(HidrawEnumeration, InterfaceNumberComesFromTheLastPhysElement) {
    struct Case {
        const char* uevent;
        std::optional<int> want;
    };
    const Case cases[] = {
        {"DRIVER=hid-generic\nHID_ID=0003:0000379A:00000909\nHID_PHYS=usb-0000:00:14.0-2/input1\n", 1},
        {"HID_PHYS=usb-0000:00:14.0-2.3/input3", 3},
        {"HID_NAME=sim\nHID_PHYS=pinecrest-sim/keyboard/input12\nHID_UNIQ=", 12},
        {"HID_PHYS=aa:bb:cc:dd:ee:ff", std::nullopt},  // Bluetooth: no interface
        {"HID_PHYS=usb-1/input", std::nullopt},
        {"HID_PHYS=usb-1/inputx", std::nullopt},
        {"HID_PHYSICAL=usb-1/input2", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(InterfaceFromUevent(c.uevent), c.want) << c.uevent;
}

// HID_ID holds bus:vendor:product. Vendor and product are eight hex digits that must fit in 16
// bits, so 0001379A is refused, and a missing product field fails.
TEST(HidrawEnumeration, IdsComeFromTheHidIdLine) {
    uint16_t vid = 0, pid = 0;
    ASSERT_TRUE(IdsFromUevent("DRIVER=hid-generic\nHID_ID=0003:0000379A:00000909\n", vid, pid));
    EXPECT_EQ(vid, 0x379A);
    EXPECT_EQ(pid, 0x0909);
    EXPECT_FALSE(IdsFromUevent("HID_ID=0003:0000379A", vid, pid));
    EXPECT_FALSE(IdsFromUevent("HID_ID=0003:0001379A:00000909", vid, pid));
}

// The second constructor argument is the collection number counted from 1, so 3 picks the consumer
// collection whose reports carry ID 3. A report whose leading ID belongs to another collection is
// skipped, and n is set to 0.
TEST(ReportIdFilter, DeliversOnlyTheCollectionsOwnReports) {
    const ParsedDescriptor multi = ParseReportDescriptor(testing::kMultiCollection);
    const ReportIdFilter consumer(multi, 3);
    std::vector<uint8_t> out(64);
    size_t n = 99;
    const std::vector<uint8_t> keyboard = {0x01, 0, 0, 4, 0, 0, 0, 0};
    const std::vector<uint8_t> volume = {0x03, 0xE9, 0x00};
    const std::vector<uint8_t> vendorReport(64, 0x04);
    EXPECT_EQ(consumer.Deliver(keyboard, out, n), FilterResult::Skipped);
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(consumer.Deliver(vendorReport, out, n), FilterResult::Skipped);
    ASSERT_EQ(consumer.Deliver(volume, out, n), FilterResult::Delivered);
    EXPECT_EQ(n, 3u);
    EXPECT_EQ(out[1], 0xE9);
    // An output span shorter than the three-byte report gives TooSmall rather than a truncated
    // copy.
    std::vector<uint8_t> tiny(2);
    EXPECT_EQ(consumer.Deliver(volume, tiny, n), FilterResult::TooSmall);

    // Output is gated the same way: only the vendor collection's ID 4 passes, and ID 0 is refused
    // because this descriptor uses IDs.
    const ReportIdFilter vendor(multi, 4);
    EXPECT_TRUE(vendor.AcceptsOutput(0x04));
    EXPECT_FALSE(vendor.AcceptsOutput(0x03));
    EXPECT_FALSE(vendor.AcceptsOutput(0x00));
    // A collection number the descriptor lacks matches no report at all.
    EXPECT_EQ(ReportIdFilter(multi, 9).Deliver(volume, out, n), FilterResult::Skipped);
}

TEST(ReportIdFilter, ReportsWithoutIdsGetALeadingZero) {
    // Without report IDs, a raw report gains a leading zero so callers see the same layout as with
    // IDs. Four raw bytes therefore need five bytes of output, and four are too few.
    const ReportIdFilter mouse(ParseReportDescriptor(testing::kMouse), 1);
    const std::vector<uint8_t> raw = {0x01, 0xFE, 0x03, 0x80};
    std::vector<uint8_t> out(5);
    size_t n = 0;
    ASSERT_EQ(mouse.Deliver(raw, out, n), FilterResult::Delivered);
    EXPECT_EQ(out, (std::vector<uint8_t>{0x00, 0x01, 0xFE, 0x03, 0x80}));
    EXPECT_EQ(mouse.Deliver(raw, std::span<uint8_t>(out).first(4), n), FilterResult::TooSmall);
}

// A connection on one end of a datagram socket pair; the test plays the device
// on the other end.
class HidrawConnectionTest : public ::testing::Test {
protected:
    // SOCK_SEQPACKET keeps message boundaries, so each write arrives as one whole report. The
    // connection gets fds[0], and the test keeps fds[1] as the device end.
    std::unique_ptr<HidrawConnection> Connect(unsigned collection) {
        int fds[2];
        if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, fds) != 0) return nullptr;
        device_ = fds[1];
        // Adopt binds to the given collection of kMultiCollection and returns nullptr for a
        // collection the descriptor lacks.
        return HidrawConnection::Adopt(fds[0], testing::kMultiCollection, collection, {0x379A, 0x0909, 0x0100});
    }
    // Asserts that the whole report went out in a single write.
    void Send(const std::vector<uint8_t>& report) { ASSERT_EQ(::write(device_, report.data(), report.size()), ssize_t(report.size())); }
    void TearDown() override {
        // device_ is -1 when a test has already closed it, so it is never closed twice.
        if (device_ >= 0) ::close(device_);
    }

    int device_ = -1;
};

TEST_F(HidrawConnectionTest, ReadSkipsOtherCollectionsAndTimesOutWhenNothingIsLeft) {
    auto consumer = Connect(3);
    ASSERT_NE(consumer, nullptr);
    // Reports for collections 1 and 4 are queued ahead of the consumer report; one Read must
    // discard them and return the third.
    Send({0x01, 0x00, 0x00, 0x04, 0, 0, 0, 0});
    Send({0x04, 0xAA});
    Send({0x03, 0xE2, 0x00});
    std::vector<uint8_t> buffer(64);
    size_t n = 0;
    // Counts heap allocations on this thread around the call to prove that Read allocates nothing.
    const size_t allocationsBefore = testing::AllocationsOnThisThread();
    ASSERT_EQ(consumer->Read(buffer, n, 1000), IoStatus::Ok);
    EXPECT_EQ(testing::AllocationsOnThisThread(), allocationsBefore) << "reading must not allocate";
    EXPECT_EQ(n, 3u);
    EXPECT_EQ(buffer[0], 0x03);
    EXPECT_EQ(buffer[1], 0xE2);
    // A zero timeout with nothing pending returns at once with TimedOut and n reset to 0.
    EXPECT_EQ(consumer->Read(buffer, n, 0), IoStatus::TimedOut);
    EXPECT_EQ(n, 0u);
    Send({0x03, 0xE9, 0x00});
    ASSERT_EQ(consumer->Read(buffer, n, 1000), IoStatus::Ok);  // fine again after a time-out
    EXPECT_EQ(buffer[1], 0xE9);
}

TEST_F(HidrawConnectionTest, CancelWakesAnInfiniteReadAndStaysInForce) {
    auto consumer = Connect(3);
    ASSERT_NE(consumer, nullptr);
    std::atomic<int> status{-1};
    // The reader blocks with an infinite timeout. The report for collection 4 is consumed without
    // ending the wait, so only Cancel can release it.
    std::jthread reader([&] {
        std::vector<uint8_t> buffer(64);
        size_t n = 0;
        status = int(consumer->Read(buffer, n, kInfiniteTimeout));
    });
    Send({0x04, 0x01});  // another collection's report does not end the wait
    consumer->Cancel();
    reader.join();
    EXPECT_EQ(status.load(), int(IoStatus::Cancelled));
    std::vector<uint8_t> buffer(64);
    size_t n = 0;
    // Cancellation stays in force: even with a matching report pending, later reads and writes
    // return Cancelled.
    Send({0x03, 0xE2, 0x00});
    EXPECT_EQ(consumer->Read(buffer, n, kInfiniteTimeout), IoStatus::Cancelled);
    const std::vector<uint8_t> packet(64, 0x04);
    EXPECT_EQ(consumer->Write(packet, n, 100), IoStatus::Cancelled);
}

TEST_F(HidrawConnectionTest, WriteSendsOnlyReportsOfTheCollection) {
    auto vendor = Connect(4);
    ASSERT_NE(vendor, nullptr);
    std::vector<uint8_t> packet(64, 0);
    packet[0] = 0x04;
    packet[3] = 0x80;
    size_t n = 0;
    // A report with the vendor collection's ID goes out whole; the device end receives one 64-byte
    // datagram even though its buffer holds 128.
    ASSERT_EQ(vendor->Write(packet, n, 1000), IoStatus::Ok);
    EXPECT_EQ(n, 64u);
    std::vector<uint8_t> received(128);
    ASSERT_EQ(::read(device_, received.data(), received.size()), 64);
    EXPECT_EQ(received[3], 0x80);

    // A report ID owned by another collection is refused with Failed, and n is left at 0.
    packet[0] = 0x03;  // the consumer collection's ID
    EXPECT_EQ(vendor->Write(packet, n, 1000), IoStatus::Failed);
    EXPECT_EQ(n, 0u);
}

TEST_F(HidrawConnectionTest, ReadFailsWhenTheDeviceGoesAway) {
    auto vendor = Connect(4);
    ASSERT_NE(vendor, nullptr);
    ::close(device_);
    device_ = -1;
    std::vector<uint8_t> buffer(64);
    size_t n = 0;
    EXPECT_EQ(vendor->Read(buffer, n, kInfiniteTimeout), IoStatus::Failed);
}

TEST_F(HidrawConnectionTest, UnknownCollectionIsRefused) {
    // kMultiCollection has four top-level collections, so 5 is out of range.
    EXPECT_EQ(Connect(5), nullptr);
}

TEST(HidapiBackend, RefusesForeignPathsAndAbsentNodes) {
    HidapiBackend backend;
    // The first path names a non-hidraw file and the second a hidraw node expected to be absent;
    // Open and Probe must both refuse them.
    for (const char* path : {"hid#vid_379a&pid_0909&mi_01#/etc/passwd", "hid#vid_379a&pid_0909&mi_01#/dev/hidraw4095"}) {
        EXPECT_EQ(backend.Open(path, OpenMode{}), nullptr) << path;
        EXPECT_FALSE(backend.Probe(path)) << path;
    }
    // The stale entry must be replaced, not appended to, because every path left after Enumerate
    // has to parse.
    std::vector<std::string> paths = {"stale"};
    EXPECT_TRUE(backend.Enumerate(paths));
    for (const std::string& p : paths) {
        HidPathParts parts;
        EXPECT_TRUE(ParseHidPath(p, parts)) << p;
    }
}

TEST(HidapiBackend, ChangeMonitorWaitEndsOnStopOrTimeOut) {
    HidapiBackend backend;
    IHidChangeMonitor* monitor = backend.ChangeMonitor();
    // A null monitor means no udev monitor is available, so the test is skipped.
    if (!monitor) GTEST_SKIP() << "no udev monitor in this environment";
    std::stop_source stop;
    // With stop already requested, the hour-long wait must return false at once.
    stop.request_stop();
    EXPECT_FALSE(monitor->WaitForChange(stop.get_token(), std::chrono::hours(1)));

    std::stop_source later;
    // Here stop is requested from another thread, before or during the wait, and the wait must
    // still end with false.
    std::jthread stopper([&] { later.request_stop(); });
    EXPECT_FALSE(monitor->WaitForChange(later.get_token(), std::chrono::hours(1)));
}

}  // namespace
}  // namespace pinecrest::hid
