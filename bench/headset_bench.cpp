// Cost of one headset lighting frame: each effect renderer, the user effect's
// frame playback, the per-light passes, building the twelve light reports and
// sending them to the simulated headset.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>

#include "core/devices/common/data_folders.h"
#include "core/devices/headset/headset_device.h"
#include "core/devices/headset/headset_effects.h"
#include "core/devices/headset/headset_frame_player.h"
#include "core/devices/headset/headset_light_passes.h"
#include "core/devices/headset/headset_light_report.h"
#include "core/devices/lighting/base_renderers.h"
#include "sim/sim_hid_bus.h"

namespace {

using namespace pinecrest::devices;
using Lights = std::array<LightRecord, kHeadsetLights>;

// Times each stage of a headset lighting frame separately: three headset effect renderers and one
// shared base renderer writing into the light records, playback of a user effect's frames, the
// per-light passes, packing lights into reports, and a full send to a simulated headset. Settings
// gives every renderer the same brightness, speed, direction and colour and varies only the
// colourful flag. Animation state, and the glow state where a renderer takes one, is created
// outside each loop, so every iteration continues the animation instead of restarting it.
// Time-driven components get a synthetic clock that advances 16 ms per iteration.
LightingSettings Settings(bool colourful) {
    LightingSettings s;
    s.brightness = 3;
    s.speed = 2;
    s.direction = 1;
    s.colourful = colourful ? 1 : 0;
    s.red = 40;
    s.green = 200;
    s.blue = 90;
    return s;
}

void BM_Flow(benchmark::State& state) {
    Lights lights{};
    AnimationState a;
    // Argument 0 runs with colourful off and 1 with it on.
    const LightingSettings s = Settings(state.range(0) != 0);
    for (auto _ : state) {
        RenderHeadsetFlow(lights, s, a);
        benchmark::DoNotOptimize(lights);
    }
}
BENCHMARK(BM_Flow)->Arg(0)->Arg(1)->ArgName("colourful");

void BM_Ripple(benchmark::State& state) {
    Lights lights{};
    AnimationState a;
    HeadsetGlowState glow;
    const LightingSettings s = Settings(true);
    for (auto _ : state) {
        RenderHeadsetWave(lights, s, a, glow);
        benchmark::DoNotOptimize(lights);
    }
}
BENCHMARK(BM_Ripple);

void BM_MirrorWave(benchmark::State& state) {
    Lights lights{};
    AnimationState a;
    HeadsetGlowState glow;
    const LightingSettings s = Settings(true);
    for (auto _ : state) {
        RenderHeadsetPairs(lights, s, a, glow);
        benchmark::DoNotOptimize(lights);
    }
}
BENCHMARK(BM_MirrorWave);

void BM_BaseSpectrum(benchmark::State& state) {
    Lights lights{};
    AnimationState a;
    const LightingSettings s = Settings(true);
    for (auto _ : state) {
        RenderSpectrum(lights, s, a);
        benchmark::DoNotOptimize(lights);
    }
}
BENCHMARK(BM_BaseSpectrum);

// Frame playback of a user effect whose frames use frame mode `range(0)`.
void BM_UserEffect(benchmark::State& state) {
    // Four frames, each with the frame mode from the argument and a Time of 50.
    std::vector<pinecrest::profiles::LightEffectFrame> frames(4);
    for (auto& f : frames) {
        f.LEDREGMode = static_cast<uint8_t>(state.range(0));
        f.LEDBrightness = 4;
        f.LEDSpeed = 4;
        f.LEDMultiColor = 1;
        f.Time = 50;
    }
    HeadsetFramePlayer player;
    // The frames must be set before Render is called.
    player.SetFrames(frames);
    Lights lights{};
    uint32_t counter = 0;
    // The synthetic clock moves exactly 16 ms per iteration, however long each Render takes.
    auto now = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
    for (auto _ : state) {
        ++counter;
        now += std::chrono::milliseconds(16);
        player.Render(lights, counter, 2, now);
        benchmark::DoNotOptimize(lights);
    }
}
BENCHMARK(BM_UserEffect)->Arg(0)->Arg(2)->Arg(4)->Arg(5)->ArgName("frame_mode");

void BM_PerLightPasses(benchmark::State& state) {
    std::vector<pinecrest::profiles::LightListEntry> entries(kHeadsetLights);
    for (int i = 0; i < kHeadsetLights; ++i) {
        // Entries differ by light: the first field cycles through 0–4 and the fifth alternates
        // between true and false with the light index.
        entries[i] = {static_cast<uint8_t>(i % 5), 4, 3, false, i % 2 == 0, 10, 20, 30, true};
    }
    HeadsetLightPasses passes;
    // Reset loads the entries once; Run is then called every frame.
    passes.Reset(entries);
    Lights lights{};
    auto now = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
    for (auto _ : state) {
        now += std::chrono::milliseconds(16);
        // The clock moves 16 ms per iteration, so the passes see time advancing as in a running
        // animation.
        passes.Run(lights, now);
        benchmark::DoNotOptimize(lights);
    }
}
BENCHMARK(BM_PerLightPasses);

void BM_LightReports(benchmark::State& state) {
    Lights lights{};
    // Each light gets distinct values, e.g. light 3 becomes {60, 252, 128, 200}.
    for (int i = 0; i < kHeadsetLights; ++i) lights[i] = {uint8_t(20 * i), uint8_t(255 - i), 128, 200};
    HeadsetLightReports reports{};
    for (auto _ : state) {
        BuildHeadsetLightReports(lights, reports);
        benchmark::DoNotOptimize(reports);
    }
}
BENCHMARK(BM_LightReports);

// The twelve reports of one frame through the HID layer to the simulated
// headset, with the simulator's record of the traffic on (as in the demo) or off.
void BM_SendFrame(benchmark::State& state) {
    auto bus = std::make_shared<pinecrest::sim::SimHidBus>();
    // Argument 1 keeps the simulator's traffic record on and 0 turns it off.
    bus->SetTrafficLogging(state.range(0) != 0);
    const auto id = bus->Plug(pinecrest::sim::SimDeviceKind::Headset);
    DeviceEnvironment env;
    env.backend = bus;
    env.roots = DataRoots{std::filesystem::temp_directory_path() / "pinecrest_headset_bench", ProgramFolder()};
    CUlviraHS6533Device device(env);
    if (!device.OpenCommandInterface(bus->CommandPath(id), false)) {
        state.SkipWithError("headset did not open");
        return;
    }
    uint8_t shade = 0;
    for (auto _ : state) {
        // shade is a uint8_t, so it wraps after 255. ORed with 0xFF000000 it keeps the top byte
        // set while the low byte changes, e.g. shade 5 gives 0xFF000005, so successive frames
        // carry different colours.
        for (int i = 0; i < kHeadsetLights; ++i) device.SetLightRecord(i, 0xFF000000u | shade++, 0);
        // Only the push through the HID layer follows the record updates; both are inside the
        // timed loop.
        benchmark::DoNotOptimize(device.PushLightColours());
    }
}
BENCHMARK(BM_SendFrame)->Arg(1)->Arg(0)->ArgName("traffic_log");

}  // namespace
BENCHMARK_MAIN();
