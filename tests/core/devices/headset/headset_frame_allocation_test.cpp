// The headset's lighting thread renders and sends a frame several times a
// second for as long as the program runs, window hidden or not: neither the
// render nor the twelve reports may reach the heap. Every allocation of this
// test program is counted.
#include "headset_fixture.h"
#include "core/devices/fixtures/allocation_counter.h"

namespace pinecrest::devices::testing {
namespace {

TEST_F(HeadsetFixture, FramesAreRenderedAndSentWithoutAllocating) {
    bus->SetTrafficLogging(false);  // the simulator's own record of the reports
    Open();
    ASSERT_TRUE(WaitForPasses(1));
    LightingSettings flow;  // a new frame on every step
    flow.mode = 0;
    flow.brightness = 4;
    flow.speed = 4;
    flow.colourful = 1;
    device->SetLightingSettings(flow);
    StepClock(4);
    const uint32_t reports = Firmware().LightReportCount();
    const long before = pinecrest::test_support::AllocationCount();
    StepClock(64);
    EXPECT_EQ(pinecrest::test_support::AllocationCount(), before);
    EXPECT_EQ(Firmware().LightReportCount(), reports + 64 * kHeadsetLightReports);
}

}  // namespace
}  // namespace pinecrest::devices::testing
