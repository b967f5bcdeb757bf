// Cost of one lighting frame: every keyboard mode with the keyboard's 170
// lights (key presses and audio levels arriving as they would), the overlay
// passes, and the shared base renderers.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>

#include "core/devices/lighting/base_renderers.h"
#include "core/devices/lighting/keyboard_lighting_engine.h"

namespace {

using namespace pinecrest::devices;
using Clock = std::chrono::steady_clock;

// Times one frame of the keyboard lighting engine in each registered mode, in each audio style of
// mode 29, through the overlay passes with and without work, and for each standalone base
// renderer. Settings fixes brightness, speed, direction and colour, so only the mode differs
// between runs. Each benchmark owns its engine or AnimationState together with a synthetic clock,
// so state carries from one frame to the next as in a running animation. The key events and audio
// levels fed inside the loops count towards the measured time.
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

void BM_KeyboardModeFrame(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));
    KeyboardLightingEngine engine(42);
    AudioLightSettings audio;
    audio.sevenColour = 1;
    engine.SetAudioSettings(audio);
    engine.SetZzccLedMode(2);
    std::array<LightRecord, kMaxLights> lights{};
    std::array<int32_t, kAudioLevelCount> levels{};
    // Levels rise in steps of 80: 0, 80, 160 and so on.
    for (std::size_t i = 0; i < levels.size(); ++i) levels[i] = static_cast<int32_t>(i * 80);
    const LightingSettings settings = Settings(mode);
    auto now = Clock::time_point{} + std::chrono::hours(1);
    int frame = 0;
    for (auto _ : state) {
        // Every eighth frame sends a key event at position frame % 126, alternating release and
        // press: frame 8 releases key 8, frame 16 presses key 16.
        if (++frame % 8 == 0) engine.OnKeyEvent(frame % 126, (frame / 8) % 2 == 0);
        // Only the audio mode receives levels.
        if (mode == 29) engine.FeedAudioLevels(levels);
        now += std::chrono::milliseconds(16);
        engine.RenderFrame(settings, lights, now);
        benchmark::DoNotOptimize(lights.data());
    }
}
// Only modes 0, 1–9, 13–24, 26–30 and 40–45 are run.
BENCHMARK(BM_KeyboardModeFrame)
    ->ArgName("mode")
    ->DenseRange(1, 9)
    ->DenseRange(13, 24)
    ->DenseRange(26, 30)
    ->DenseRange(40, 45)
    ->Arg(0);

// Audio styles 0-6 of mode 29, each with a fresh spectrum every frame.
void BM_AudioStyleFrame(benchmark::State& state) {
    KeyboardLightingEngine engine(42);
    AudioLightSettings audio;
    audio.audioMode = static_cast<uint8_t>(state.range(0));
    engine.SetAudioSettings(audio);
    std::array<LightRecord, kMaxLights> lights{};
    std::array<int32_t, kAudioLevelCount> levels{};
    for (std::size_t i = 0; i < levels.size(); ++i) levels[i] = static_cast<int32_t>(i * 80);
    auto now = Clock::time_point{} + std::chrono::hours(1);
    for (auto _ : state) {
        engine.FeedAudioLevels(levels);
        now += std::chrono::milliseconds(16);
        // The settings are rebuilt every iteration, so their cost is included.
        engine.RenderFrame(Settings(29), lights, now);
        benchmark::DoNotOptimize(lights.data());
    }
}
BENCHMARK(BM_AudioStyleFrame)->ArgName("style")->DenseRange(0, 6);

// Arg 0: nothing set (the common case); 1: every pass has work.
void BM_Overlays(benchmark::State& state) {
    KeyboardLightingEngine engine(42);
    if (state.range(0)) {
        // Every fifth position from 0 to 165 is overridden (34 keys) and every seventh from 1 to
        // 169 is masked (25 keys).
        for (int p = 0; p < 170; p += 5) engine.SetKeyOverride(p, {1, 2, 3});
        for (int p = 1; p < 170; p += 7) engine.SetKeyMasked(p, true);
        engine.SetPressHighlight(true);
        engine.SetMarkedKey(51);
        engine.SetBrightnessCap(128);
    }
    std::array<LightRecord, kMaxLights> lights{};
    const auto now = Clock::time_point{} + std::chrono::hours(1);
    // One untimed frame fills the lights, and 42 key presses (positions 0, 3, …, 123) then give
    // the press highlight work to do.
    engine.RenderFrame(Settings(5), lights, now);
    for (int p = 0; p < 126; p += 3) engine.OnKeyEvent(p, true);
    for (auto _ : state) {
        // The time passed in is the same on every iteration.
        engine.RunOverlays(Settings(5), lights, now + std::chrono::milliseconds(100));
        benchmark::DoNotOptimize(lights.data());
    }
}
BENCHMARK(BM_Overlays)->ArgName("active")->Arg(0)->Arg(1);

// The enumerators run from 0 to 6 and match the DenseRange below; kOff falls to the default case.
enum BaseRenderer { kBreathing, kBreathingCycle, kStatic, kSpectrum, kBlink, kBlinkCycle, kOff };

void BM_BaseRenderer(benchmark::State& state) {
    std::array<LightRecord, kMaxLights> lights{};
    AnimationState animation;
    const LightingSettings settings = Settings(0);
    auto now = Clock::time_point{} + std::chrono::hours(1);
    for (auto _ : state) {
        // Only the two blink renderers take the clock.
        now += std::chrono::milliseconds(100);
        switch (state.range(0)) {
            case kBreathing: RenderBreathing(lights, settings, animation); break;
            case kBreathingCycle: RenderBreathingCycle(lights, settings, animation); break;
            case kStatic: RenderStatic(lights, settings, animation); break;
            case kSpectrum: RenderSpectrum(lights, settings, animation); break;
            case kBlink: RenderBlink(lights, settings, animation, now); break;
            case kBlinkCycle: RenderBlinkCycle(lights, settings, animation, now); break;
            default: RenderOff(lights); break;
        }
        benchmark::DoNotOptimize(lights.data());
    }
}
BENCHMARK(BM_BaseRenderer)->ArgName("renderer")->DenseRange(kBreathing, kOff);

}  // namespace

BENCHMARK_MAIN();
