// The headset's lighting thread renders and sends a frame several times a
// second for as long as the program runs, window hidden or not: neither the
// render nor the twelve reports may reach the heap. Every allocation of this
// test program is counted.
#include <atomic>
#include <cstdlib>
#include <new>

#include "headset_fixture.h"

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
    const long before = g_allocations.load();
    StepClock(64);
    EXPECT_EQ(g_allocations.load(), before);
    EXPECT_EQ(Firmware().LightReportCount(), reports + 64 * kHeadsetLightReports);
}

}  // namespace
}  // namespace pinecrest::devices::testing
