// Rendering runs on the lighting thread up to once a millisecond; it must not
// reach the heap. Every allocation of this test program is counted.
#include <atomic>
#include <cstdlib>
#include <new>

#include "engine_fixture.h"

namespace {
std::atomic<long> g_allocations{0};
}

// The replacements pair malloc with free by design; g++ cannot see that
// through the inlined standard operators.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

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
            const long before = g_allocations.load();
            for (int frame = 0; frame < 200; ++frame) {
                if (frame % 5 == 0) engine.OnKeyEvent(frame % 126, frame % 10 == 0);
                engine.FeedAudioLevels(levels);
                Render(Settings(mode, 4, 1, frame % 2));
                engine.RunOverlays(Settings(mode), lights);
            }
            EXPECT_EQ(g_allocations.load(), before) << "mode " << mode << " audio " << audioMode;
        }
    }
}

}  // namespace
}  // namespace pinecrest::devices
