// Round trips through the simulated bus: the cost the simulator adds to every
// command, and the pace of a full-speed interrupt endpoint (1 ms each way).
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>

#include "sim/sim_hid_bus.h"

namespace {

using pinecrest::sim::SimDeviceKind;
using pinecrest::sim::SimHidBus;

// Byte 0 is 0x04, the command goes in byte 3, the length in byte 4 and the offset in bytes 5 and
// 6, low byte first; bytes 1 and 2 hold the 16-bit sum of bytes 3 to 63, also low first. For
// command 0x07, length 56 and offset 112 the sum is 175: p[1] = 175, p[2] = 0.
std::array<uint8_t, 64> ReadRequest(uint8_t command, uint8_t length, uint16_t offset) {
    std::array<uint8_t, 64> p{};
    p[0] = 0x04;
    p[3] = command;
    p[4] = length;
    p[5] = static_cast<uint8_t>(offset & 0xFF);
    p[6] = static_cast<uint8_t>(offset >> 8);
    uint32_t sum = 0;
    for (size_t i = 3; i < 64; ++i) sum += p[i];
    p[1] = static_cast<uint8_t>(sum & 0xFF);
    p[2] = static_cast<uint8_t>(sum >> 8);
    return p;
}

void RoundTrips(benchmark::State& state, std::chrono::microseconds latency, size_t packets) {
    SimHidBus bus;
    // With logging off, no traffic records are kept during the loop.
    bus.SetTrafficLogging(false);
    bus.SetLatency(latency);
    const auto id = bus.Plug(SimDeviceKind::KeyboardWired);
    auto conn = bus.Open(bus.CommandPath(id), {});
    std::array<uint8_t, 64> reply{};
    for (auto _ : state) {
        for (size_t i = 0; i < packets; ++i) {
            // Offsets cycle 0, 56, … 280 over six packets; a seventh packet starts again at 0.
            const auto request = ReadRequest(0x07, 56, static_cast<uint16_t>(56 * (i % 6)));
            size_t n = 0;
            conn->Write(request, n, 1000);
            conn->Read(reply, n, 1000);
            benchmark::DoNotOptimize(reply);
        }
    }
    // Items count single round trips, so the rate is per exchange, not per iteration.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * packets));
}

void BM_SimExchange(benchmark::State& state) { RoundTrips(state, std::chrono::microseconds(0), 1); }
void BM_SimKeyTableRead(benchmark::State& state) { RoundTrips(state, std::chrono::microseconds(0), 7); }
void BM_SimExchangeFullSpeed(benchmark::State& state) { RoundTrips(state, std::chrono::milliseconds(1), 1); }

BENCHMARK(BM_SimExchange);
BENCHMARK(BM_SimKeyTableRead);
BENCHMARK(BM_SimExchangeFullSpeed)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
