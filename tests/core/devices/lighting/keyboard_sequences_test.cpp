/*
 * Drives the keyboard lighting engine one frame at a time through Render and checks the counters
 * that state() exposes. The opening sequence (mode 13) and the looping one (mode 43) each run
 * until a restart, and every stage seen on the way is collected. The last test switches modes
 * every 37 frames without clearing buffers and requires the stage and the sweep limit to stay
 * bounded.
 */
#include <set>

#include "engine_fixture.h"

namespace pinecrest::devices {
namespace {

using testing::EngineTest;
using KeyboardSequences = EngineTest;

TEST_F(KeyboardSequences, OpeningSequencePassesEveryStageAndStartsOver) {
    std::set<int> stages;
    bool restarted = false;
    // The frame cap stops a sequence that never restarts from looping forever; the test then fails
    // on restarted.
    for (int frame = 0; frame < 3000 && !restarted; ++frame) {
        // The stage is read before Render, because Render moves it on.
        const int before = state().stage;
        Render(Settings(13));
        stages.insert(state().stage);
        // A restart is a frame that begins in the last stage, 6, and ends with the sequence no
        // longer started.
        restarted = before == 6 && !state().sequenceStarted;
    }
    EXPECT_EQ(stages, (std::set<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(restarted);
    // The frame after the restart begins again at stage 0.
    Render(Settings(13));
    EXPECT_EQ(state().stage, 0);
}

TEST_F(KeyboardSequences, OpeningSweepShrinksByTwentyTwoEachPass) {
    Render(Settings(13));
    // The first frame lights the first sweep key at 254.
    EXPECT_EQ(state().glow[kSweep[0]], 254);
    // After 132 frames the first pass is done, and the limit has dropped by 22, from 132 to 110.
    for (int frame = 1; frame < 132; ++frame) Render(Settings(13));
    EXPECT_EQ(state().limit, 110);
    // Passes of 110, 88, 66 and 44 frames follow, each 22 shorter, and then the opening is in
    // stage 1.
    for (int frame = 0; frame < 110 + 88 + 66 + 44; ++frame) Render(Settings(13));
    EXPECT_EQ(state().stage, 1);
}

TEST_F(KeyboardSequences, LoopingSequencePassesEveryStageAndStartsOver) {
    std::set<int> stages;
    bool restarted = false;
    for (int frame = 0; frame < 2000 && !restarted; ++frame) {
        const int before = state().stage;
        Render(Settings(43, 4, 1, 1));
        stages.insert(state().stage);
        // The looping sequence's last stage is 4, so a restart begins there.
        restarted = before == 4 && !state().sequenceStarted;
    }
    EXPECT_EQ(stages, (std::set<int>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(restarted);
}

}  // namespace
}  // namespace pinecrest::devices

namespace pinecrest::devices {
namespace {

// The device may change modes without the buffers being cleared; the
// sequences then pick up counters another effect left behind.
TEST_F(KeyboardSequences, SwitchingModesWithoutClearingKeepsEverySequenceInRange) {
    const int modes[] = {13, 43, 9, 28, 13, 24, 43, 17};
    for (int frame = 0; frame < 6000; ++frame) {
        // The mode changes every 37 frames through the eight entries, and the third argument is
        // false on every third frame.
        Render(Settings(modes[(frame / 37) % 8], 4, frame % 3 != 0, 1));
        ASSERT_LE(state().stage, 6);
        // The limit may equal the sweep's length, 132, but must never pass it.
        ASSERT_LE(state().limit, static_cast<int>(kSweep.size()));
    }
}

}  // namespace
}  // namespace pinecrest::devices
