// The light records' change count: a reader that repaints only when it moved
// must see every real change and no unchanged frame.
#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <span>
#include <thread>

#include <gtest/gtest.h>

#include "core/devices/common/light_record_store.h"

namespace pinecrest::devices {
namespace {

TEST(LightRecordStore, ChangeCountMovesOnlyWhenARecordChanges) {
    LightRecordStore store;
    store.SetCount(4);
    const LightRecord red{200, 0, 0, 255, 1, {}};
    struct Step {
        const char* what;
        std::function<void()> run;
        bool moves;
    };
    const Step steps[] = {
        {"set a new value", [&] { store.Set(1, red); }, true},
        {"set the same value", [&] { store.Set(1, red); }, false},
        {"set out of range", [&] { store.Set(9, red); }, false},
        {"frame that changes nothing", [&] { store.Update([](std::span<LightRecord>) { return 0; }); }, false},
        {"frame that rewrites equal values",
         [&] { store.Update([&](std::span<LightRecord> l) { return (l[1] = red, 0); }); }, false},
        {"frame that changes an effect byte",
         [&] { store.Update([](std::span<LightRecord> l) { return (l[3].state[0] ^= 1, 0); }); }, true},
        {"frame that changes a colour",
         [&] { store.Update([](std::span<LightRecord> l) { return (l[0].green = 9, 0); }); }, true},
    };
    // A reader waiting for the next change hears of each real change once
    // per arming; its notice comes with no lock held (it may read the records).
    int notices = 0;
    store.SetChangeNotice([&] {
        std::array<LightRecord, 4> copy;
        store.Snapshot(copy);
        ++notices;
    });
    for (const Step& step : steps) {
        const uint64_t before = store.ChangeCount();
        store.ArmChangeNotice();
        notices = 0;
        step.run();
        EXPECT_EQ(store.ChangeCount() != before, step.moves) << step.what;
        EXPECT_EQ(notices, step.moves ? 1 : 0) << step.what;
    }
    EXPECT_EQ(store.FrameCount(), 4u);  // every frame counts as rendered

    notices = 0;
    store.Set(2, red);  // not armed again since the last change
    store.ArmChangeNotice();
    store.SetChangeNotice({});
    store.Set(3, red);  // cleared
    EXPECT_EQ(notices, 0);
}

// A lighting thread renders while the reader arms the notice, hears it and
// finally clears it: each arming is answered, and nothing is heard after the
// clearing returns.
TEST(LightRecordStore, ChangeNoticesFromARenderingThreadStopWhenCleared) {
    LightRecordStore store;
    store.SetCount(8);
    std::atomic<int> notices{0};
    std::atomic<bool> cleared{false};
    std::atomic<bool> heardAfterClearing{false};
    store.SetChangeNotice([&] {
        if (cleared.load()) heardAfterClearing = true;
        notices.fetch_add(1);
    });
    std::jthread renderer([&](std::stop_token stop) {
        for (uint8_t step = 0; !stop.stop_requested(); ++step) {
            store.Update([step](std::span<LightRecord> l) { return (l[step % 8].red = step, 0); });
        }
    });
    for (int armed = 1; armed <= 50; ++armed) {
        store.ArmChangeNotice();
        while (notices.load() < armed) std::this_thread::yield();
    }
    store.ArmChangeNotice();
    store.SetChangeNotice({});
    cleared = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    renderer.request_stop();
    renderer.join();
    EXPECT_GE(notices.load(), 50);
    EXPECT_FALSE(heardAfterClearing.load());
}

}  // namespace
}  // namespace pinecrest::devices
