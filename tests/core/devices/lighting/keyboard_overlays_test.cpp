/*
 * Tests RunOverlays, which draws on top of a frame the engine has already rendered. Its layers are
 * a per-key colour override, key masking, a brightness cap, a blinking marked key and a fading
 * press highlight. Overlays that depend on time take an explicit time point, so their blink and
 * fade can be checked at exact offsets. Each check renders a frame first, because the overlays
 * change the light array in place. The last test drives the engine from three threads at once.
 */
#include <thread>

#include "engine_fixture.h"

namespace pinecrest::devices {
namespace {

using namespace std::chrono_literals;
using testing::EngineTest;
using KeyboardOverlays = EngineTest;

TEST_F(KeyboardOverlays, NothingSetLeavesTheFrameAlone) {
    Render(Settings(17, 4, 1, 1));
    const auto before = lights;
    engine.RunOverlays(Settings(17), lights);
    // With no overlay set, the overlay pass leaves the rendered frame untouched.
    EXPECT_EQ(lights, before);
}

TEST_F(KeyboardOverlays, EachPassDrawsItsLayerAndRepeatsIdentically) {
    engine.SetKeyOverride(10, {1, 2, 3});
    engine.SetKeyMasked(11, true);
    engine.SetBrightnessCap(100);
    engine.SetMarkedKey(12);
    Render(Settings(5));
    engine.RunOverlays(Settings(5), lights, now);
    const auto once = lights;
    engine.RunOverlays(Settings(5), lights, now);
    // Running the overlays a second time over the same frame must not stack their effect.
    EXPECT_EQ(lights, once) << "a second run over the same frame changes nothing";

    EXPECT_EQ(ColourOf(lights[10]), (Rgb{1, 2, 3}));
    EXPECT_EQ(lights[10].brightness, 100) << "capped";
    // A masked key loses both colour and brightness. The cap of 100 applies to the override and to
    // ordinary keys such as light 13.
    EXPECT_EQ(lights[11].brightness, 0);
    EXPECT_EQ(ColourOf(lights[11]), Rgb{});
    EXPECT_EQ(ColourOf(lights[13]), (Rgb{11, 22, 33}));
    EXPECT_EQ(lights[13].brightness, 100);

    // The marked key alternates every half period.
    engine.RunOverlays(Settings(5), lights, now);
    const uint8_t first = lights[12].brightness;
    // The marked key's brightness differs one kMarkerHalfPeriod later.
    engine.RunOverlays(Settings(5), lights, now + kMarkerHalfPeriod);
    EXPECT_NE(lights[12].brightness, first);

    engine.ClearKeyOverride(10);
    engine.SetKeyMasked(11, false);
    engine.SetBrightnessCap(255);
    engine.SetMarkedKey(-1);
    Render(Settings(5));
    engine.RunOverlays(Settings(5), lights, now);
    // After every overlay is cleared, lights 10 and 11 render like any other key again.
    EXPECT_EQ(lights[10], lights[11]);
    EXPECT_EQ(lights[11].brightness, 255);
}

TEST_F(KeyboardOverlays, PressHighlightFadesOut) {
    engine.SetPressHighlight(true, {0, 255, 0});
    // Mode 22 draws nothing, so only the highlight's colour and fade are visible.
    Render(Settings(22));  // everything off
    engine.OnKeyEvent(40, true);  // pressed at the time of the last frame
    const auto pressed = now;
    engine.RunOverlays(Settings(22), lights, pressed);
    EXPECT_EQ(ColourOf(lights[40]), (Rgb{0, 255, 0}));
    EXPECT_EQ(lights[40].brightness, 254);
    Render(Settings(22));
    // Halfway through the highlight time the brightness lies strictly between 100 and 254. At the
    // full time the highlight is gone and the whole record is dark.
    engine.RunOverlays(Settings(22), lights, pressed + kPressHighlightTime / 2);
    EXPECT_LT(lights[40].brightness, 254);
    EXPECT_GT(lights[40].brightness, 100);
    Render(Settings(22));
    engine.RunOverlays(Settings(22), lights, pressed + kPressHighlightTime);
    EXPECT_EQ(lights[40], LightRecord{});
}

// The lighting thread renders while the notification and UI threads deliver
// key events, audio and overlay changes.
TEST_F(KeyboardOverlays, EngineTakesInputFromOtherThreads) {
    // The renderer loops until this flag is set. Keys are joined first, so the flag is set only
    // after the key thread has finished.
    std::atomic<bool> done{false};
    std::jthread renderer([&] {
        auto t = now;
        std::array<LightRecord, kMaxLights> frame{};
        while (!done.load()) {
            // Modes 8, 9 and 29 are the ones that read key events and audio levels, so the
            // renderer and the other threads share that state.
            for (int mode : {8, 9, 29}) {
                t += 1ms;
                engine.RenderFrame(Settings(mode), frame, t);
                engine.RunOverlays(Settings(mode), frame);
            }
        }
    });
    std::jthread keys([&] {
        for (int i = 0; i < 2000; ++i) engine.OnKeyEvent(i % 126, i % 2 == 0);
    });
    const std::array<int32_t, 25> levels{1000, 2000, 3000};
    for (int i = 0; i < 2000; ++i) {
        engine.FeedAudioLevels(levels);
        // Overrides run up to position 169, and the press highlight switches on every third pass
        // while frames are being rendered.
        engine.SetKeyOverride(i % 170, {1, 1, 1});
        engine.SetPressHighlight(i % 3 == 0);
    }
    keys.join();
    // The renderer stops after this. Its jthread joins when it is destroyed at the end of the
    // test, and the test has no checks beyond finishing.
    done = true;
}

}  // namespace
}  // namespace pinecrest::devices
