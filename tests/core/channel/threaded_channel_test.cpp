// Behaviour that involves more than one thread; run these under TSan too.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "channel_fixture.h"
#include "core/channel/packet_log.h"

namespace pinecrest::channel::testing {
namespace {

using namespace std::chrono_literals;

// Polls every millisecond and gives up after five seconds, returning false instead of hanging the
// test.
bool WaitUntil(const std::function<bool()>& condition) {
    const auto limit = std::chrono::steady_clock::now() + 5s;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > limit) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

TEST_F(ChannelTest, ColourChunkIsDroppedWhileBusyAndTheNextOneStillSent) {
    OpenWired();
    // Another thread's exchange waits for its reply, keeping the channel busy.
    wired.HoldReads(true);
    std::jthread other([&] { EXPECT_EQ(channel.HostLightControl(), 1); });
    // Makes sure the other thread is blocked inside its exchange before IsBusy is checked.
    ASSERT_TRUE(wired.WaitForHeldReads(1));
    ASSERT_TRUE(channel.IsBusy());

    // When the stream reports its first drop, let the other exchange finish
    // before the stream looks at its second chunk.
    std::atomic<int> drops{0};
    // fetch_add returns the previous count, so only the first drop releases the held reads and
    // waits for the channel to go idle. Later drops are only counted.
    SetDebugSink([&](std::string_view, std::string_view line) {
        if (line != kDroppedColoursLine) return;
        if (drops.fetch_add(1) == 0) {
            wired.HoldReads(false);
            EXPECT_TRUE(WaitUntil([&] { return !channel.IsBusy(); }));
        }
    });
    // 100 bytes make two wired chunks: 56 bytes at offset 0 and 44 at offset 56.
    std::vector<uint8_t> colours(100, 0x5A);
    EXPECT_EQ(channel.StreamKeyColours(colours), 1);
    other.join();
    SetDebugSink({});

    EXPECT_EQ(drops.load(), 1);
    const auto writes = wired.Writes();
    // Only the other thread's 0x1C command and the second colour chunk reach the device. The
    // dropped first chunk is never written.
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(CommandOf(writes[0]), 0x1C);
    EXPECT_EQ(CommandOf(writes[1]), 0x12);
    EXPECT_EQ(LengthOf(writes[1]), 44);
    EXPECT_EQ(OffsetOf(writes[1]), 56u);
    // Payload starts at byte 8, so this is the first colour byte of the second chunk.
    EXPECT_EQ(writes[1][8], 0x5A);
}

TEST_F(ChannelTest, ColourStreamFailureEndsTheStream) {
    OpenWired();
    // The reply to the first chunk carries status 0xFE, which maps to -103.
    wired.QueueRead({hid::IoStatus::Ok, ReplyWith(0x12, 0xFE)});
    std::vector<uint8_t> colours(100);
    EXPECT_EQ(channel.StreamKeyColours(colours), -103);
    // The stream stops at the failed chunk: the second chunk is never written.
    EXPECT_EQ(wired.Writes().size(), 1u);
}

// ManualClock lets the test control when EndConfig's pause ends.
TEST(ChannelClock, EndConfigPausesTenMillisecondsWithoutHoldingALock) {
    auto backend = std::make_shared<FakeHidBackend>();
    FakeHidDevice& device = backend->Device(FakeHidBackend::kWiredPath);
    ManualClock clock;
    CCommandChannel channel(backend, clock);
    ASSERT_TRUE(channel.OpenInterface(false, FakeHidBackend::kWiredPath));
    channel.SetOpen(true);
    channel.SetConnectionType(1);

    std::jthread ending([&] { EXPECT_EQ(channel.EndConfig(), 1); });
    // EndConfig is now sleeping on the clock. The BeginConfig call below passing shows the pause
    // holds no lock that blocks other commands.
    ASSERT_TRUE(clock.WaitForSleepers(1));
    // Other commands pass while EndConfig waits.
    EXPECT_EQ(channel.BeginConfig(), 1);
    clock.Advance(9ms);
    // At 9 ms only BeginConfig's packet is out. EndConfig has not written its 0x02 packet yet.
    EXPECT_EQ(device.Writes().size(), 1u);
    clock.Advance(1ms);
    ending.join();
    const auto writes = device.Writes();
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(CommandOf(writes[0]), 0x01);
    EXPECT_EQ(CommandOf(writes[1]), 0x02);
}

TEST_F(ChannelTest, ClosingWakesAnExchangeWaitingForItsReply) {
    OpenWired();
    wired.HoldReads(true);
    std::atomic<int> result{42};
    std::jthread waiting([&] { result = channel.BeginConfig(); });
    ASSERT_TRUE(wired.WaitForHeldReads(1));
    // The pending read is woken rather than waited out.
    channel.CloseInterfaces();  // must not wait out the pending read
    channel.SetOpen(false);
    waiting.join();
    // 0 is what the interrupted exchange reports once the channel is closed under it.
    EXPECT_EQ(result.load(), 0);
    EXPECT_FALSE(channel.IsBusy());
    // Releases the fake's held reads so the device is not left blocked after the test.
    wired.HoldReads(false);
}

// Commands from several threads stay whole: every reply matches its request
// and read data lands where it belongs.
TEST_F(ChannelTest, ConcurrentCommandsKeepTheirReplies) {
    OpenWired();
    // 378 bytes, so each WriteKeyTable spans several packets that must not interleave with the
    // reader's exchanges.
    ASSERT_TRUE(channel.SetKeyTableSize(378));
    std::atomic<int> failures{0};
    {
        std::jthread reader([&] {
            for (int i = 0; i < 200; ++i) {
                std::array<uint8_t, kDeviceInfoSize> info{};
                if (channel.ReadDeviceInfo(info) != 1) ++failures;
                // The fixture's info block holds its own index in every byte. A reply delivered to
                // the wrong exchange would break that pattern.
                for (size_t k = 0; k < info.size(); ++k)
                    if (info[k] != k) ++failures;
            }
        });
        std::jthread writer([&] {
            std::vector<uint8_t> table(378, 1);
            for (int i = 0; i < 50; ++i) {
                if (channel.BeginConfig() != 1) ++failures;
                if (channel.WriteKeyTable(table, 0) != 1) ++failures;
                if (channel.EndConfig() != 1) ++failures;
            }
        });
        std::jthread owner([&] {
            for (int i = 0; i < 200; ++i) {
                // Toggles pause and queries state while the other two threads run commands. The
                // results are ignored; only the failure count and the final idle state are
                // checked.
                channel.SetPaused(i % 2 == 0);
                (void)channel.IsBusy();
                (void)channel.IsLinkOnline();
            }
        });
    }
    // The jthreads have joined at the end of the block above, so every count is final here.
    EXPECT_EQ(failures.load(), 0);
    EXPECT_FALSE(channel.IsBusy());
}

// The owner reopening and closing the interfaces while traffic runs: results
// may be anything the channel can report, but nothing breaks.
TEST_F(ChannelTest, ReopeningDuringTrafficIsSafe) {
    OpenWired();
    std::atomic<bool> unexpected{false};
    {
        std::jthread traffic([&](std::stop_token stop) {
            std::vector<uint8_t> colours(126 * 3);
            while (!stop.stop_requested()) {
                const int a = channel.BeginConfig();
                const int b = channel.StreamKeyColours(colours);
                for (int r : {a, b})
                    if (r != 1 && r != 0 && r != -1) unexpected = true;
            }
        });
        // Fifty close/reopen cycles run while the traffic thread keeps issuing commands.
        for (int i = 0; i < 50; ++i) {
            channel.CloseInterfaces();
            channel.SetOpen(false);
            ASSERT_TRUE(channel.OpenInterface(false, FakeHidBackend::kWiredPath));
            channel.SetOpen(true);
        }
    }
    EXPECT_FALSE(unexpected.load());
}

}  // namespace
}  // namespace pinecrest::channel::testing
