// What one timed wake-up costs a thread on this machine, with nothing else to
// do: the floor under every lighting thread that must wake for its frames
// (the headset, lit by the host, 16 frames a second). The CPU time column is
// the thread's own CPU per wake-up, kernel included; the real time is the
// period.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <stop_token>

#include "core/platform/clock.h"

namespace {

using pinecrest::SteadyClock;

double ThreadCpuSeconds() {
    timespec used{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
    return static_cast<double>(used.tv_sec) + static_cast<double>(used.tv_nsec) / 1e9;
}

void BM_TimedWakeUp(benchmark::State& state) {
    const auto period = std::chrono::microseconds(state.range(0));
    std::stop_source source;
    auto next = SteadyClock::Instance().Now();
    const double cpuBefore = ThreadCpuSeconds();
    for (auto _ : state) {
        next += period;
        SteadyClock::Instance().SleepUntil(source.get_token(), next);
    }
    state.counters["wakeups_per_s"] = 1e6 / static_cast<double>(state.range(0));
    // The share of one core that many wake-ups a second take.
    const double periods = static_cast<double>(state.iterations()) * static_cast<double>(state.range(0)) / 1e6;
    state.counters["cpu_percent"] = 100.0 * (ThreadCpuSeconds() - cpuBefore) / periods;
}
// The headset's frames (16 a second) and a keyboard frame (every 8 ms).
BENCHMARK(BM_TimedWakeUp)->Arg(62500)->Arg(8000)->ArgName("period_us")->Iterations(48)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
