/*
 * Tests MacroRecorder turning timestamped keyboard and mouse input into steps in a StepList. It
 * covers how each DelayMode sets delays, how Append, Before, After and Replace place or overwrite
 * steps relative to the list's selection, and which inputs are dropped. Scan codes come out as
 * usage codes (0x1E as 0x04), left Ctrl becomes a modifier step, and mouse messages become button
 * masks. Every input carries its own time point, taken as an offset from the manual clock's start,
 * so the expected delays are exact.
 */
#include "core/features/macro_editor/macro_recorder.h"

#include <gtest/gtest.h>

#include <chrono>

#include "core/features/macro_editor/menu_steps.h"

namespace pinecrest::features::macro_editor {
namespace {

using namespace std::chrono_literals;
namespace et = macros::event_type;

// Set-1 scan codes for A, B and left Ctrl, and the usage codes the recorder is expected to write
// for A and B.
constexpr uint16_t kScanA = 0x1E, kScanB = 0x30, kScanLeftCtrl = 0x1D;
constexpr int kUsageA = 0x04, kUsageB = 0x05;

MacroEvent Key(int usage, bool down, uint16_t delay) { return {et::kKey, usage, down, delay}; }

class Recording : public testing::Test {
protected:
    KeyInput KeyAt(uint16_t scan, bool press, std::chrono::milliseconds after) {
        return {press, scan, false, start_ + after};
    }
    MouseInput MouseAt(uint16_t message, std::chrono::milliseconds after, bool onStop = false) {
        return {message, 0, onStop, start_ + after};
    }

    ManualClock clock_;
    IClock::TimePoint start_ = clock_.Now();
    StepList steps_;
    MacroRecorder recorder_{steps_, clock_};
};

// In RecordTime a step's delay is the gap to the input after it. The press at 100 ms and release
// at 180 ms give 80, 180 to 400 gives 220, and 400 to 1400 gives 1000. The newest step keeps 0
// until another input arrives. The right button is mask 0x02, left Ctrl is modifier 0x01, and the
// selection follows the newest step (3).
TEST_F(Recording, EachStepGetsTheTimeUntilTheNextAndTheLastKeepsZero) {
    recorder_.Start(DelayMode::RecordTime);
    recorder_.OnKey(InsertKind::Append, KeyAt(kScanA, true, 100ms));
    recorder_.OnKey(InsertKind::Append, KeyAt(kScanA, false, 180ms));
    recorder_.OnMouse(InsertKind::Append, MouseAt(mouse_message::kRightDown, 400ms));
    recorder_.OnKey(InsertKind::Append, KeyAt(kScanLeftCtrl, true, 1400ms));

    const std::vector<MacroEvent> expected{Key(kUsageA, true, 80), Key(kUsageA, false, 220),
                                           {et::kMouseButton, 0x02, true, 1000}, {et::kModifier, 0x01, true, 0}};
    EXPECT_EQ(steps_.Steps(), expected);
    EXPECT_EQ(steps_.Selected(), 3);
}

// Further presses of a key that is already down add nothing, so twenty presses give one down step.
// A press after the release counts again.
TEST_F(Recording, AHeldKeyGivesOnePressAndOneRelease) {
    recorder_.Start(DelayMode::IgnoreTime);
    for (int i = 0; i < 20; ++i) recorder_.OnKey(InsertKind::Append, KeyAt(kScanA, true, 30ms * i));
    recorder_.OnKey(InsertKind::Append, KeyAt(kScanA, false, 700ms));
    recorder_.OnKey(InsertKind::Append, KeyAt(kScanA, true, 800ms));  // pressed again: counts

    const std::vector<MacroEvent> expected{Key(kUsageA, true, 0), Key(kUsageA, false, 0), Key(kUsageA, true, 0)};
    EXPECT_EQ(steps_.Steps(), expected);
}

// ReadConstantDelay cuts 70000 to 65535 and returns the cut value, but returns nullopt for a value
// already in range. In ConstantTime the constant goes to the step that was last (7 becomes 65535)
// as well as to the new step.
TEST_F(Recording, ConstantTimeAbove65535IsCutAndGivenToBothSteps) {
    steps_.Load({Key(kUsageB, true, 7)});
    EXPECT_EQ(recorder_.ReadConstantDelay("70000"), std::optional<uint16_t>(65535));
    EXPECT_EQ(recorder_.ReadConstantDelay("65535"), std::nullopt);  // the edit already says so
    recorder_.Start(DelayMode::ConstantTime);
    recorder_.OnKey(InsertKind::Append, KeyAt(kScanA, true, 5ms));
    EXPECT_EQ(steps_.Steps(), (std::vector<MacroEvent>{Key(kUsageB, true, 65535), Key(kUsageA, true, 65535)}));
}

// Clicks flagged as stopping the recording add no step and change no delay, so the last real step
// keeps 0 rather than the 880 ms gap to the stopping click.
TEST_F(Recording, TheClickThatStopsTheRecordingIsNoStep) {
    recorder_.Start(DelayMode::RecordTime);
    recorder_.OnMouse(InsertKind::Append, MouseAt(mouse_message::kLeftDown, 10ms));
    recorder_.OnMouse(InsertKind::Append, MouseAt(mouse_message::kLeftUp, 20ms));
    recorder_.OnMouse(InsertKind::Append, MouseAt(mouse_message::kLeftDown, 900ms, true));
    recorder_.OnMouse(InsertKind::Append, MouseAt(mouse_message::kLeftUp, 950ms, true));
    ASSERT_EQ(steps_.Size(), 2u);
    EXPECT_EQ(steps_.Steps()[1].delay, 0);
}

// A gap of 100 s is 100000 ms, which is cut to 65535.
TEST_F(Recording, RecordedDelaysAreCutAt65535) {
    recorder_.Start(DelayMode::RecordTime);
    recorder_.OnKey(InsertKind::Append, KeyAt(kScanA, true, 0ms));
    recorder_.OnKey(InsertKind::Append, KeyAt(kScanA, false, 100s));
    EXPECT_EQ(steps_.Steps()[0].delay, 65535);
}

// Inserting before step 0 puts the new step at index 0 with delay 0, since nothing came before it.
// The selection moves to 1, so it still marks the original first step.
TEST_F(Recording, InsertingBeforeTheFirstStepGetsZeroAndKeepsTheFirstSelected) {
    steps_.Load({Key(kUsageA, true, 120), Key(kUsageA, false, 30)});
    steps_.Select(0);
    recorder_.Start(DelayMode::RecordTime);
    recorder_.OnKey(InsertKind::Before, KeyAt(kScanB, true, 40ms));
    EXPECT_EQ(steps_.Steps(), (std::vector<MacroEvent>{Key(kUsageB, true, 0), Key(kUsageA, true, 120),
                                                       Key(kUsageA, false, 30)}));
    EXPECT_EQ(steps_.Selected(), 1);
    // Further steps keep going in front of it, in recording order.
    recorder_.OnKey(InsertKind::Before, KeyAt(kScanB, false, 90ms));
    EXPECT_EQ(steps_.Steps()[1], Key(kUsageB, false, 0));
    EXPECT_EQ(steps_.Steps()[0].delay, 50);
    EXPECT_EQ(steps_.Selected(), 2);
}

// Replace overwrites the selected step's type and code but keeps its down/up flag and delay. B
// over A-down-120 gives B-down-120. A later key release and then a middle-button release still
// leave the flag down, ending as mouse mask 0x04, down, delay 120. The size stays 3.
TEST_F(Recording, ReplaceKeepsActionAndDelayAndReplacesAgain) {
    steps_.Load({Key(kUsageB, false, 10), Key(kUsageA, true, 120), Key(kUsageA, false, 0)});
    steps_.Select(1);
    recorder_.Start(DelayMode::IgnoreTime);
    recorder_.OnKey(InsertKind::Replace, KeyAt(kScanB, true, 5ms));
    EXPECT_EQ(steps_.Steps()[1], Key(kUsageB, true, 120));
    recorder_.OnKey(InsertKind::Replace, KeyAt(kScanB, false, 6ms));
    recorder_.OnMouse(InsertKind::Replace, MouseAt(mouse_message::kMiddleUp, 9ms));
    EXPECT_EQ(steps_.Steps()[1], (MacroEvent{et::kMouseButton, 0x04, true, 120}));
    EXPECT_EQ(steps_.Size(), 3u);
}

// After Load no step is selected, so Before, After and Replace are all Ignored. After Stop, even
// Append is Ignored.
TEST_F(Recording, NothingHappensWithoutTheSelectionAKindNeedsOrAfterStop) {
    steps_.Load({Key(kUsageA, true, 0)});
    recorder_.Start(DelayMode::RecordTime);
    for (InsertKind kind : {InsertKind::Before, InsertKind::After, InsertKind::Replace})
        EXPECT_EQ(recorder_.OnKey(kind, KeyAt(kScanB, true, 1ms)), StepOutcome::Ignored);
    recorder_.Stop();
    EXPECT_EQ(recorder_.OnKey(InsertKind::Append, KeyAt(kScanB, true, 2ms)), StepOutcome::Ignored);
    EXPECT_EQ(steps_.Size(), 1u);
}

// Scan code 0x7F has no mapping, the extra-button message with data 3 and message 0x020A add
// nothing, but the extra button with data 1 becomes mask 0x08.
TEST_F(Recording, UnknownKeysAndButtonsAreNoSteps) {
    recorder_.Start(DelayMode::RecordTime);
    EXPECT_EQ(recorder_.OnKey(InsertKind::Append, KeyAt(0x7F, true, 1ms)), StepOutcome::Ignored);
    EXPECT_EQ(recorder_.OnMouse(InsertKind::Append, {mouse_message::kExtraDown, 3, false, start_}), StepOutcome::Ignored);
    EXPECT_EQ(recorder_.OnMouse(InsertKind::Append, {0x020A, 0, false, start_}), StepOutcome::Ignored);
    EXPECT_EQ(recorder_.OnMouse(InsertKind::Append, {mouse_message::kExtraDown, 1, false, start_}), StepOutcome::Added);
    EXPECT_EQ(steps_.Steps(), (std::vector<MacroEvent>{{et::kMouseButton, 0x08, true, 0}}));
}

// With kMaxMacroSteps already loaded, Append, Before, After and the menu insert all refuse.
// Replace still works because it does not change the size.
TEST_F(Recording, AFullMacroTakesNoMoreStepsOnAnyInsertPath) {
    steps_.Load(std::vector<MacroEvent>(macros::kMaxMacroSteps, Key(kUsageA, true, 1)));
    steps_.Select(5);
    recorder_.Start(DelayMode::IgnoreTime);
    EXPECT_EQ(recorder_.OnKey(InsertKind::Append, KeyAt(kScanB, true, 1ms)), StepOutcome::Ignored);
    EXPECT_EQ(recorder_.OnKey(InsertKind::Before, KeyAt(kScanB, false, 1ms)), StepOutcome::Ignored);
    EXPECT_EQ(recorder_.OnMouse(InsertKind::After, MouseAt(mouse_message::kLeftDown, 1ms)), StepOutcome::Ignored);
    EXPECT_FALSE(InsertMenuMouseStep(steps_, {mouse_message::kLeftDown, 0}, 0, 50));
    EXPECT_EQ(steps_.Size(), macros::kMaxMacroSteps);
    // Replacing adds nothing, so it still works.
    EXPECT_EQ(recorder_.OnKey(InsertKind::Replace, KeyAt(kScanB, true, 2ms)), StepOutcome::Replaced);
}

// Every timing mode with every kind that adds a row: the new row's delay and
// the delay given to the row above it.
struct TimingCase {
    DelayMode mode;
    InsertKind kind;
    // Expected delay of the inserted step.
    uint16_t newRowDelay;
    // Expected delay of the step just above the inserted one, at newRow - 1.
    uint16_t rowAboveDelay;
    // Index where the inserted step should land: Before takes the selected index (1), After the
    // next one (2), Append the end (3).
    size_t newRow;
};

class TimingModes : public Recording, public testing::WithParamInterface<TimingCase> {};

// Three steps, step 1 selected, and a constant of 75 read before Start. One key release arrives
// 250 ms after the start. In RecordTime the row above gets 250, the time since the recording
// started, and the new row 0. ConstantTime gives 75 to both rows, and IgnoreTime gives 0 to both.
TEST_P(TimingModes, NewRowAndRowAbove) {
    const TimingCase& c = GetParam();
    steps_.Load({Key(kUsageA, true, 11), Key(kUsageA, false, 22), Key(kUsageB, true, 33)});
    steps_.Select(1);
    recorder_.ReadConstantDelay("75");
    recorder_.Start(c.mode);
    clock_.Advance(0ms);
    ASSERT_EQ(recorder_.OnKey(c.kind, KeyAt(kScanB, false, 250ms)), StepOutcome::Added);
    ASSERT_EQ(steps_.Size(), 4u);
    EXPECT_EQ(steps_.Steps()[c.newRow], Key(kUsageB, false, c.newRowDelay));
    EXPECT_EQ(steps_.Steps()[c.newRow - 1].delay, c.rowAboveDelay);
}

INSTANTIATE_TEST_SUITE_P(
    AllModes, TimingModes,
    testing::Values(TimingCase{DelayMode::RecordTime, InsertKind::Append, 0, 250, 3},
                    TimingCase{DelayMode::RecordTime, InsertKind::Before, 0, 250, 1},
                    TimingCase{DelayMode::RecordTime, InsertKind::After, 0, 250, 2},
                    TimingCase{DelayMode::ConstantTime, InsertKind::Append, 75, 75, 3},
                    TimingCase{DelayMode::ConstantTime, InsertKind::Before, 75, 75, 1},
                    TimingCase{DelayMode::ConstantTime, InsertKind::After, 75, 75, 2},
                    TimingCase{DelayMode::IgnoreTime, InsertKind::Append, 0, 0, 3},
                    TimingCase{DelayMode::IgnoreTime, InsertKind::Before, 0, 0, 1},
                    TimingCase{DelayMode::IgnoreTime, InsertKind::After, 0, 0, 2}));

}  // namespace
}  // namespace pinecrest::features::macro_editor
