// Command channel throughput against the simulated keyboard, and the cost of
// building one packet.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <memory>
#include <vector>

#include "core/channel/command_channel.h"
#include "core/channel/packet.h"
#include "core/channel/packet_log.h"
#include "sim/sim_hid_bus.h"

namespace {

using namespace pinecrest;

// Measures the command channel against a simulated wired keyboard: a request/reply round trip at 0
// and 1000 µs per-direction latency, one per-key colour frame streamed as several packets, and the
// bare cost of building a request and formatting a packet into log rows. OpenKeyboard bundles a
// simulated bus and a channel bound to it. Its members are initialised in declaration order, so
// the bus exists before the channel is handed it, and the constructor body then plugs a keyboard
// and opens its command path. Both traffic benchmarks stop with an error on the first call that
// does not return 1.
struct OpenKeyboard {
    explicit OpenKeyboard(std::chrono::microseconds latency) {
        bus->SetLatency(latency);
        // Traffic logging is off so the simulator's record of each report is not part of the
        // measured time.
        bus->SetTrafficLogging(false);
        const auto id = bus->Plug(sim::SimDeviceKind::KeyboardWired);
        // ok records only whether the interface opened; SetOpen and SetConnectionType still run
        // after a failure, so callers must check ok.
        ok = channel.OpenInterface(false, bus->CommandPath(id));
        channel.SetOpen(true);
        channel.SetConnectionType(1);
    }
    std::shared_ptr<sim::SimHidBus> bus = std::make_shared<sim::SimHidBus>();
    channel::CCommandChannel channel{bus};
    bool ok = false;
};

// Arg: latency per direction in microseconds (1000 = full-speed endpoint).
void BM_ExchangeRoundTrip(benchmark::State& state) {
    OpenKeyboard kb(std::chrono::microseconds(state.range(0)));
    if (!kb.ok) {
        state.SkipWithError("keyboard did not open");
        return;
    }
    channel::Packet request;
    channel::Packet reply{};
    // The request is built once outside the loop, so only the exchange itself is timed.
    channel::BuildRequest(request, channel::Command::HostLightControl, 0, 0);
    for (auto _ : state) {
        size_t got = 0;
        // Any result other than 1 ends the run with an error, so a failing channel is never
        // reported as a fast one.
        if (kb.channel.Exchange(request, reply, &got) != 1) {
            state.SkipWithError("exchange failed");
            break;
        }
        benchmark::DoNotOptimize(reply);
    }
    state.SetItemsProcessed(state.iterations());  // round trips
}
BENCHMARK(BM_ExchangeRoundTrip)->Arg(0)->Arg(1000)->UseRealTime()->Unit(benchmark::kMicrosecond);

// One frame of per-key colours for 126 keys (7 packets wired, 16 wireless).
void BM_StreamKeyColoursFrame(benchmark::State& state) {
    OpenKeyboard kb(std::chrono::microseconds(state.range(0)));
    // 126 keys × 3 bytes = 378 colour bytes, every one set to 0x40.
    std::vector<uint8_t> colours(126 * 3, 0x40);
    for (auto _ : state) {
        if (kb.channel.StreamKeyColours(colours) != 1) {
            state.SkipWithError("stream failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());  // frames
}
BENCHMARK(BM_StreamKeyColoursFrame)->Arg(0)->Arg(1000)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_BuildRequest(benchmark::State& state) {
    std::array<uint8_t, channel::kMaxPayload> payload{};
    for (size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<uint8_t>(i * 3);
    channel::Packet packet;
    uint16_t offset = 0;
    for (auto _ : state) {
        // Marking the payload as possibly modified stops the compiler from hoisting the build out
        // of the loop.
        benchmark::DoNotOptimize(payload.data());
        channel::BuildRequest(packet, channel::Command::WriteKeyTable, 56, offset, payload);
        benchmark::DoNotOptimize(packet);
        // The offset grows by 56 per iteration and wraps through the uint16_t cast, e.g. 1171 × 56
        // = 65576 becomes 40.
        offset = static_cast<uint16_t>(offset + 56);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BuildRequest);

void BM_FormatPacketRows(benchmark::State& state) {
    channel::Packet packet;
    channel::BuildRequest(packet, channel::Command::ReadDeviceInfo, 34, 0);
    channel::PacketLogRows rows;
    for (auto _ : state) {
        benchmark::DoNotOptimize(packet);
        // The same rows object is reused every iteration.
        channel::FormatPacketRows(packet, rows);
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_FormatPacketRows);

}  // namespace

BENCHMARK_MAIN();
