/*
 * Tests the single-exchange behaviour of the command channel against the fake wired device and
 * receiver. It covers the channel's starting state and how the connection type picks interface,
 * chunk size and time-outs. It also covers how each kind of reply or I/O failure maps to a return
 * code, how requests are padded and logged, and how the wireless link check is judged. Tests open
 * one or both interfaces, mark the channel open with SetOpen, and script the fake's reads and
 * write statuses before calling a command.
 */
#include "core/channel/command_channel.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "channel_fixture.h"
#include "core/channel/packet_log.h"

namespace pinecrest::channel::testing {
namespace {

using hid::IoStatus;

// A new channel is closed, idle and wired, with a 24-byte chunk and a 512-byte key table before
// any connection type is set.
TEST_F(ChannelTest, StartsWiredClosedWithChunk24AndKeyTable512) {
    EXPECT_FALSE(channel.IsOpen());
    EXPECT_FALSE(channel.IsWireless());
    EXPECT_FALSE(channel.IsBusy());
    EXPECT_FALSE(channel.IsPaused());
    EXPECT_EQ(channel.ChunkSize(), 24);
    EXPECT_EQ(channel.KeyTableSize(), 512);
}

TEST_F(ChannelTest, ConnectionTypeSelectsInterfaceAndChunkSize) {
    struct Case {
        int type;
        bool wireless;
        uint8_t chunk;
    };
    // Only type 2 counts as wireless with 24-byte chunks; types 1, 3, 0 and -1 all give the wired
    // interface and 56 bytes.
    for (const Case c : {Case{1, false, 56}, Case{2, true, 24}, Case{3, false, 56}, Case{0, false, 56},
                         Case{-1, false, 56}}) {
        // Switching to 2 first makes each case start from the wireless state, so a wired result
        // proves the new type was applied.
        channel.SetConnectionType(2);
        channel.SetConnectionType(c.type);
        EXPECT_EQ(channel.IsWireless(), c.wireless) << "type " << c.type;
        EXPECT_EQ(channel.ChunkSize(), c.chunk) << "type " << c.type;
    }
}

TEST_F(ChannelTest, KeyTableSizeAcceptsAtMost512) {
    EXPECT_TRUE(channel.SetKeyTableSize(378));
    // 513 is refused and leaves the earlier 378 in place.
    EXPECT_FALSE(channel.SetKeyTableSize(513));
    EXPECT_EQ(channel.KeyTableSize(), 378);
    // A value that would wrap to a small 16-bit number is refused too.
    EXPECT_FALSE(channel.SetKeyTableSize(65536 + 100));
    EXPECT_EQ(channel.KeyTableSize(), 378);
    // 512 is the largest size accepted.
    EXPECT_TRUE(channel.SetKeyTableSize(512));
    EXPECT_EQ(channel.KeyTableSize(), 512);
}

TEST_F(ChannelTest, OpenInterfaceFailureLeavesRecordClosed) {
    // Makes the backend's Open return nullptr for this path.
    backend->FailOpen("fake#missing");
    EXPECT_FALSE(channel.OpenInterface(false, "fake#missing"));
    EXPECT_FALSE(channel.WiredInterface().IsOpen());
    // The wireless record opens regardless of the failed wired one.
    EXPECT_TRUE(channel.OpenInterface(true, FakeHidBackend::kWirelessPath));
    EXPECT_TRUE(channel.WirelessInterface().IsOpen());
    EXPECT_FALSE(channel.WiredInterface().IsOpen());
    channel.CloseInterfaces();
    EXPECT_FALSE(channel.WirelessInterface().IsOpen());
}

// Every command of a channel that is not open returns 0 at once, sends
// nothing and logs nothing, even with the interface itself open.
TEST_F(ChannelTest, ClosedChannelReturnsZeroAndSendsNothing) {
    // The interface is open but SetOpen(true) is never called, so the channel's own open flag is
    // what blocks every command.
    ASSERT_TRUE(channel.OpenInterface(false, FakeHidBackend::kWiredPath));
    channel.SetConnectionType(1);
    CapturedLog log;
    std::array<uint8_t, 512> buffer{};
    std::array<uint8_t, kDeviceInfoSize> info{};
    const std::vector<std::pair<const char*, std::function<int()>>> commands = {
        {"BeginConfig", [&] { return channel.BeginConfig(); }},
        {"EndConfig", [&] { return channel.EndConfig(); }},
        {"ReadDeviceInfo", [&] { return channel.ReadDeviceInfo(info); }},
        {"ReadParams", [&] { return channel.ReadParams(std::span(buffer).first(34), 33); }},
        {"WriteParams", [&] { return channel.WriteParams(std::span(buffer).first(34), 33); }},
        {"ReadKeyTable", [&] { return channel.ReadKeyTable(buffer); }},
        {"WriteKeyTable", [&] { return channel.WriteKeyTable(buffer, 0); }},
        {"WriteKeyTable2", [&] { return channel.WriteKeyTable2(buffer, 0); }},
        {"ReadKeyAttributes", [&] { return channel.ReadKeyAttributes(buffer); }},
        {"WriteLightMask", [&] { return channel.WriteLightMask(std::span(buffer).first(21), 0); }},
        {"StreamKeyColours", [&] { return channel.StreamKeyColours(buffer); }},
        {"WriteMacroData", [&] { return channel.WriteMacroData(buffer); }},
        {"WriteRecoilData", [&] { return channel.WriteRecoilData(buffer); }},
        {"ReadPowerStatus", [&] { return channel.ReadPowerStatus(std::span(buffer).first(6), 0); }},
        {"HostLightControl", [&] { return channel.HostLightControl(); }},
        {"Exchange", [&] {
             // got starts at 99 so the check below can see Exchange reset it to 0; any other value
             // turns into 1000 and fails the comparison.
             size_t got = 99;
             const int r = channel.Exchange(std::span(buffer).first(64), std::span(buffer).first(64), &got);
             return got == 0 ? r : 1000;
         }},
    };
    // Each command must return 0; the checks that follow show that no packet was written, no log
    // line was produced and the busy flag stayed clear.
    for (const auto& [name, run] : commands) EXPECT_EQ(run(), 0) << name;
    EXPECT_TRUE(wired.Writes().empty());
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_FALSE(channel.IsBusy());
}

// The outcome of one exchange for each kind of reply, checked through
// BeginConfig (which judges the status byte) and the number of reads made.
TEST_F(ChannelTest, ReplyOutcomes) {
    // The request BeginConfig sends, built here so scripted replies can echo its fields.
    const Packet begin = [] {
        Packet p;
        BuildRequest(p, Command::BeginConfig, 0, 0);
        return p;
    }();
    struct Case {
        const char* name;
        bool wireless;
        IoStatus writeStatus;
        std::vector<ScriptedRead> reads;  // before the automatic echo
        int expected;
        int expectedReads;
    };
    // Shared scripted reads: a read time-out, a read failure, and an Ok reply whose command 0x07
    // differs from BeginConfig's.
    const ScriptedRead timedOut{IoStatus::TimedOut, {}};
    const ScriptedRead failed{IoStatus::Failed, {}};
    const ScriptedRead foreign{IoStatus::Ok, ReplyWith(0x07, 0)};
    // At most two reads are made: a time-out or a wrong command costs one read and another is
    // tried, and two bad reads end with 0. Status 0xFF gives -102, 0xFE gives -103, and any other
    // status succeeds. A failed or timed-out write returns -1 before any read. Command 0xAA gives
    // -101 only on the receiver; on the wired interface it is a mismatch, and the automatic echo
    // then succeeds on read 2.
    const Case cases[] = {
        {"echo", false, IoStatus::Ok, {}, 1, 1},
        {"status 0xFF", false, IoStatus::Ok, {{IoStatus::Ok, EchoReply(begin, 0xFF)}}, -102, 1},
        {"status 0xFE with matching echo", false, IoStatus::Ok, {{IoStatus::Ok, EchoReply(begin, 0xFE)}}, -103, 1},
        {"other status is success", false, IoStatus::Ok, {{IoStatus::Ok, EchoReply(begin, 0x55)}}, 1, 1},
        {"mismatch then echo", false, IoStatus::Ok, {foreign}, 1, 2},
        {"time-out then echo", false, IoStatus::Ok, {timedOut}, 1, 2},
        {"two time-outs", false, IoStatus::Ok, {timedOut, timedOut}, 0, 2},
        {"mismatch then failure", false, IoStatus::Ok, {foreign, failed}, 0, 2},
        {"never matching", false, IoStatus::Ok, {foreign, foreign}, 0, 2},
        {"write time-out", false, IoStatus::TimedOut, {}, -1, 0},
        {"write failure", false, IoStatus::Failed, {}, -1, 0},
        {"receiver out of reach", true, IoStatus::Ok, {{IoStatus::Ok, ReplyWith(0xAA, 0)}}, -101, 1},
        {"out of reach after a time-out", true, IoStatus::Ok, {timedOut, {IoStatus::Ok, ReplyWith(0xAA, 0)}}, -101, 2},
        {"0xAA means nothing wired", false, IoStatus::Ok, {{IoStatus::Ok, ReplyWith(0xAA, 0)}}, 1, 2},
        {"wireless echo", true, IoStatus::Ok, {}, 1, 1},
    };
    channel.SetOpen(true);
    for (const auto& c : cases) {
        // A device per case keeps the read counts apart.
        FakeHidDevice& device = backend->Device(std::string(c.wireless ? "fake#w#" : "fake#c#") + c.name);
        ASSERT_TRUE(channel.OpenInterface(c.wireless, std::string(c.wireless ? "fake#w#" : "fake#c#") + c.name));
        channel.SetConnectionType(c.wireless ? 2 : 1);
        // Only a failing status is queued; with none queued, the fake's write succeeds.
        if (c.writeStatus != IoStatus::Ok) device.QueueWriteStatus(c.writeStatus);
        for (const auto& r : c.reads) device.QueueRead(r);
        EXPECT_EQ(channel.BeginConfig(), c.expected) << c.name;
        EXPECT_EQ(device.ReadCount(), c.expectedReads) << c.name;
        // Every outcome, the failing ones included, must leave the channel not busy.
        EXPECT_FALSE(channel.IsBusy()) << c.name;
    }
}

TEST_F(ChannelTest, ExchangePadsShortRequestsCutsLongOnesAndReportsBytesRead) {
    OpenWired();
    // Only four bytes are given; the written packet must be padded with zeros up to 64.
    const std::vector<uint8_t> shortRequest = {0x04, 0x00, 0x00, 0x1C};
    std::array<uint8_t, 64> reply{};
    size_t got = 0;
    EXPECT_EQ(channel.Exchange(shortRequest, reply, &got), 1);
    // The fake's echo fills the whole 64-byte reply, and reply[3] shows the request's byte came
    // back.
    EXPECT_EQ(got, 64u);
    EXPECT_EQ(reply[3], 0x1C);

    std::vector<uint8_t> longRequest(80, 0x33);
    // The written packet must hold the first 64 bytes of the 80, all 0x33.
    EXPECT_EQ(channel.Exchange(longRequest, reply, &got), 1);
    const auto writes = wired.Writes();
    ASSERT_EQ(writes.size(), 2u);
    for (size_t i = 4; i < 64; ++i) EXPECT_EQ(writes[0][i], 0) << i;
    for (size_t i = 0; i < 64; ++i) EXPECT_EQ(writes[1][i], 0x33) << i;

    // Two scripted time-outs come before the pending echo, so the exchange gives up with 0 and
    // reports 0 bytes read.
    wired.QueueRead({IoStatus::TimedOut, {}});
    wired.QueueRead({IoStatus::TimedOut, {}});
    EXPECT_EQ(channel.Exchange(shortRequest, reply, &got), 0);
    EXPECT_EQ(got, 0u);
}

TEST_F(ChannelTest, TimeoutsFollowConnectionAndExchangeKind) {
    struct Case {
        bool wireless;
        bool quiet;
        int timeoutMs;
    };
    // Wired exchanges use 1000 ms either way; the receiver uses 5000 ms normally and 500 ms for
    // ExchangeQuiet.
    const Case cases[] = {{false, false, 1000}, {true, false, 5000}, {false, true, 1000}, {true, true, 500}};
    ASSERT_TRUE(channel.OpenInterface(false, FakeHidBackend::kWiredPath));
    ASSERT_TRUE(channel.OpenInterface(true, FakeHidBackend::kWirelessPath));
    channel.SetOpen(true);
    for (const auto& c : cases) {
        channel.SetConnectionType(c.wireless ? 2 : 1);
        FakeHidDevice& device = c.wireless ? receiver : wired;
        const size_t before = device.WriteTimeouts().size();
        device.QueueRead({IoStatus::TimedOut, {}});  // forces the second read
        Packet request, reply{};
        BuildRequest(request, Command::HostLightControl, 0, 0);
        const int result = c.quiet ? channel.ExchangeQuiet(request, reply, nullptr)
                                   : channel.Exchange(request, reply, nullptr);
        EXPECT_EQ(result, 1);
        const auto writes = device.WriteTimeouts();
        const auto reads = device.ReadTimeouts();
        // One write per exchange, so the last recorded write time-out belongs to this exchange.
        ASSERT_EQ(writes.size(), before + 1);
        EXPECT_EQ(writes.back(), c.timeoutMs) << "wireless " << c.wireless << " quiet " << c.quiet;
        ASSERT_GE(reads.size(), 2u);
        // The read that timed out and the read that got the echo must both use the same time-out.
        EXPECT_EQ(reads[reads.size() - 1], c.timeoutMs);
        EXPECT_EQ(reads[reads.size() - 2], c.timeoutMs);
    }
}

TEST_F(ChannelTest, WiredLinkIsOnlineWithoutTraffic) {
    OpenWired();
    // A wired link is online without sending any packet, and QueryLink reports state 0xFF.
    EXPECT_TRUE(channel.IsLinkOnline());
    uint8_t state = 0;
    EXPECT_EQ(channel.QueryLink(&state), 1);
    EXPECT_EQ(state, 0xFF);
    EXPECT_TRUE(wired.Writes().empty());
    EXPECT_TRUE(receiver.Writes().empty());
}

TEST_F(ChannelTest, WirelessLinkNeedsAnEchoWithByte8FFAndAGoodStatus) {
    struct Case {
        const char* name;
        ScriptedRead reply;
        bool online;
    };
    // Online needs a 0xAA reply whose first payload byte is 0xFF and whose status is neither 0xFE
    // nor 0xFF; a first payload byte of 0 gives offline.
    const Case cases[] = {
        {"reachable", {IoStatus::Ok, ReplyWith(0xAA, 0, 0xFF)}, true},
        {"unreachable", {IoStatus::Ok, ReplyWith(0xAA, 0, 0x00)}, false},
        {"status 0xFE", {IoStatus::Ok, ReplyWith(0xAA, 0xFE, 0xFF)}, false},
        {"status 0xFF", {IoStatus::Ok, ReplyWith(0xAA, 0xFF, 0xFF)}, false},
    };
    OpenWireless();
    for (const auto& c : cases) {
        receiver.QueueRead(c.reply);
        const size_t before = receiver.Writes().size();
        EXPECT_EQ(channel.IsLinkOnline(), c.online) << c.name;
        const auto writes = receiver.Writes();
        // Each check sends exactly one 0xAA request to the receiver, with length 0 and offset 0.
        ASSERT_EQ(writes.size(), before + 1) << c.name;
        EXPECT_EQ(CommandOf(writes.back()), 0xAA);
        EXPECT_EQ(LengthOf(writes.back()), 0);
        EXPECT_EQ(OffsetOf(writes.back()), 0u);
    }
    // Two time-outs leave no reply, which counts as offline; the wired device sees no traffic at
    // any point.
    receiver.QueueRead({IoStatus::TimedOut, {}});
    receiver.QueueRead({IoStatus::TimedOut, {}});
    EXPECT_FALSE(channel.IsLinkOnline());
    EXPECT_TRUE(wired.Writes().empty());
}

TEST_F(ChannelTest, SingleCommandsCarryTheirFields) {
    OpenWired();
    std::array<uint8_t, 21> mask{};
    // Each byte is 0x80 | i, so every payload position is distinct and nonzero, making a shift or
    // a missing byte visible.
    for (size_t i = 0; i < mask.size(); ++i) mask[i] = static_cast<uint8_t>(0x80 | i);
    // The offset 3 * 21 = 63 is carried in the packet's offset field.
    EXPECT_EQ(channel.WriteLightMask(mask, 3 * 21), 1);
    std::array<uint8_t, 6> power{};
    EXPECT_EQ(channel.ReadPowerStatus(power, 0), 1);
    EXPECT_EQ(channel.HostLightControl(), 1);
    EXPECT_EQ(channel.BeginConfig(), 1);

    const auto writes = wired.Writes();
    ASSERT_EQ(writes.size(), 4u);
    EXPECT_EQ(CommandOf(writes[0]), 0x0B);
    EXPECT_EQ(LengthOf(writes[0]), 21);
    EXPECT_EQ(OffsetOf(writes[0]), 63u);
    for (size_t i = 0; i < mask.size(); ++i) EXPECT_EQ(writes[0][8 + i], mask[i]);
    // The byte right after the 21-byte mask must be zero padding.
    EXPECT_EQ(writes[0][8 + 21], 0);
    EXPECT_EQ(CommandOf(writes[1]), 0x1A);
    EXPECT_EQ(LengthOf(writes[1]), 6);
    // The fake fills reply byte 8 + i with offset + i.
    EXPECT_EQ(power, (std::array<uint8_t, 6>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(CommandOf(writes[2]), 0x1C);
    EXPECT_EQ(LengthOf(writes[2]), 0);
    EXPECT_EQ(CommandOf(writes[3]), 0x01);

    // More than one packet's payload is refused rather than cut.
    std::array<uint8_t, 57> tooLong{};
    // 57 bytes is one more than a packet's 56-byte payload; the write count staying at 4 shows
    // that neither call sent a packet.
    EXPECT_EQ(channel.WriteLightMask(tooLong, 0), 0);
    EXPECT_EQ(channel.ReadPowerStatus(tooLong, 0), 0);
    EXPECT_EQ(wired.Writes().size(), 4u);
}

TEST_F(ChannelTest, TrafficGoesToTheRecordOfTheConnectionType) {
    ASSERT_TRUE(channel.OpenInterface(false, FakeHidBackend::kWiredPath));
    ASSERT_TRUE(channel.OpenInterface(true, FakeHidBackend::kWirelessPath));
    channel.SetOpen(true);
    // The connection type at call time picks the device: BeginConfig (0x01) reaches only the
    // receiver, and HostLightControl (0x1C) only the wired device.
    channel.SetConnectionType(2);
    EXPECT_EQ(channel.BeginConfig(), 1);
    channel.SetConnectionType(1);
    EXPECT_EQ(channel.HostLightControl(), 1);
    ASSERT_EQ(receiver.Writes().size(), 1u);
    EXPECT_EQ(CommandOf(receiver.Writes()[0]), 0x01);
    ASSERT_EQ(wired.Writes().size(), 1u);
    EXPECT_EQ(CommandOf(wired.Writes()[0]), 0x1C);
}

TEST_F(ChannelTest, LogShowsRequestAndReplyInHex) {
    OpenWired();
    // The reply's last byte is set to 0xAB to show where byte 63 appears in the hex dump.
    Packet reply = ReplyWith(0x01, 0x00);
    reply[63] = 0xAB;
    wired.QueueRead({IoStatus::Ok, reply});
    CapturedLog log;
    EXPECT_EQ(channel.BeginConfig(), 1);
    const std::string zeros4 = "00 00 00 00";
    // A 32-byte row is eight groups of four bytes: the first four groups are separated by three
    // spaces, the rest by two.
    const std::string zeroRow = zeros4 + "   " + zeros4 + "   " + zeros4 + "   " + zeros4 + "  " + zeros4 + "  " +
                                zeros4 + "  " + zeros4 + "  " + zeros4;
    // Each packet is logged as a label line and two 32-byte rows in lowercase hex, request first
    // and reply second. BeginConfig carries no payload, so the request's second row is all zeros.
    const std::vector<std::string> expected = {
        "命令",
        "04 01 00 01   00 00 00 00   00 00 00 00   00 00 00 00  00 00 00 00  00 00 00 00  00 00 00 00  00 00 00 00",
        zeroRow,
        "返回",
        "04 00 00 01   00 00 00 00   00 00 00 00   00 00 00 00  00 00 00 00  00 00 00 00  00 00 00 00  00 00 00 00",
        "00 00 00 00   00 00 00 00   00 00 00 00   00 00 00 00  00 00 00 00  00 00 00 00  00 00 00 00  00 00 00 ab",
    };
    EXPECT_EQ(log.Lines(), expected);
}

TEST_F(ChannelTest, FailedWriteIsLoggedWithoutAReplyAndQuietExchangeNotAtAll) {
    OpenWired();
    CapturedLog log;
    wired.QueueWriteStatus(IoStatus::Failed);
    // The failed write returns -1 before any read is attempted.
    EXPECT_EQ(channel.BeginConfig(), -1);
    EXPECT_EQ(wired.ReadCount(), 0);
    auto lines = log.Lines();
    // The request is still logged as a label and two rows, but no reply block follows.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "命令");

    Packet request, reply{};
    BuildRequest(request, Command::StreamKeyColours, 0, 0);
    // ExchangeQuiet succeeds without adding a log line.
    EXPECT_EQ(channel.ExchangeQuiet(request, reply, nullptr), 1);
    EXPECT_EQ(log.Lines().size(), 3u);
}

}  // namespace
}  // namespace pinecrest::channel::testing
