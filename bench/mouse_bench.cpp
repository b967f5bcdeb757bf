// Cost of one lighting frame of the mouse (modes 0-11, its 15 lights, clicks
// arriving in the reactive mode) and of the mouse pad (modes 0-8, 15 lights).
// The user-effect modes are drawn by the device from the profile's frames and
// cost one static fill; they are measured as the pad's mode 3.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <random>

#include "core/devices/mouse/mouse_effects.h"
#include "core/devices/mouse_pad/mouse_pad_effects.h"

namespace {

using namespace pinecrest::devices;
using Clock = std::chrono::steady_clock;
constexpr size_t kLights = 15;

LightingSettings Settings(int mode) {
    LightingSettings s;
    s.mode = static_cast<uint8_t>(mode);
    s.brightness = 4;
    s.speed = 4;
    s.direction = 1;
    s.colourful = 1;
    s.red = 200;
    s.green = 100;
    s.blue = 50;
    return s;
}

void BM_MouseModeFrame(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));
    MouseLightingEngine engine;
    std::array<LightRecord, kLights> lights{};
    std::minstd_rand random(42);
    const LightingSettings settings = Settings(mode);
    auto now = Clock::time_point{} + std::chrono::hours(1);
    int frame = 0;
    for (auto _ : state) {
        if (mode == kMouseReactiveMode && ++frame % 16 == 0) TriggerReactive(lights, random);
        now += std::chrono::milliseconds(16);
        engine.RenderFrame(settings, lights, now, Rgb{0, 0, 255});
        benchmark::DoNotOptimize(lights.data());
    }
}
BENCHMARK(BM_MouseModeFrame)->ArgName("mode")->DenseRange(0, 11);

void BM_PadModeFrame(benchmark::State& state) {
    PadLightingEngine engine;
    std::array<LightRecord, kLights> lights{};
    const LightingSettings settings = Settings(static_cast<int>(state.range(0)));
    auto now = Clock::time_point{} + std::chrono::hours(1);
    for (auto _ : state) {
        now += std::chrono::milliseconds(16);
        engine.RenderFrame(settings, lights, now);
        benchmark::DoNotOptimize(lights.data());
    }
}
BENCHMARK(BM_PadModeFrame)->ArgName("mode")->DenseRange(0, 8);

}  // namespace

BENCHMARK_MAIN();
