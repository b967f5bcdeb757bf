// Rendering runs on the lighting thread up to once a millisecond; it must not
// reach the heap. Every allocation of this test program is counted.
#include "engine_fixture.h"
#include "core/devices/fixtures/allocation_counter.h"

namespace pinecrest::devices {
namespace {

using testing::EngineTest;
using FrameAllocation = EngineTest;

TEST_F(FrameAllocation, NoModeAllocatesWhileRendering) {
    const std::array<int32_t, kAudioLevelCount> levels{100, 900, 1800, 2500};
    engine.SetPressHighlight(true);
    engine.SetKeyOverride(3, {1, 2, 3});
    for (int mode = 0; mode <= 46; ++mode) {
        for (int audioMode = 0; audioMode < (mode == 29 ? 7 : 1); ++audioMode) {
            AudioLightSettings audio;
            audio.audioMode = static_cast<uint8_t>(audioMode);
            engine.SetAudioSettings(audio);
            engine.ClearEffectBuffers();
            const long before = pinecrest::test_support::AllocationCount();
            for (int frame = 0; frame < 200; ++frame) {
                if (frame % 5 == 0) engine.OnKeyEvent(frame % 126, frame % 10 == 0);
                engine.FeedAudioLevels(levels);
                Render(Settings(mode, 4, 1, frame % 2));
                engine.RunOverlays(Settings(mode), lights);
            }
            EXPECT_EQ(pinecrest::test_support::AllocationCount(), before) << "mode " << mode << " audio " << audioMode;
        }
    }
}

}  // namespace
}  // namespace pinecrest::devices
