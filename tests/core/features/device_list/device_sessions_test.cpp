// The device list's timed decisions, on a manual clock: link check and watch
// of receivers, the read-out, sync re-reads and power refreshes.
#include <algorithm>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/features/device_list/connection_decisions.h"
#include "core/features/device_list/device_sessions.h"
#include "core/platform/clock.h"

namespace pinecrest::features::device_list {
namespace {

using namespace std::chrono_literals;

class Recorder final : public IDeviceSessionsListener {
public:
    void CheckLink(SessionId id) override { Log("check", id); }
    void WatchLink(SessionId id) override { Log("watch", id); }
    void RefreshPower(SessionId id) override { Log("power", id); }
    void ReadOut(SessionId id) override { Log("readout", id); }
    void ReRead(SessionId id) override { Log("reread", id); }
    bool PushLightColours(SessionId id) override {
        ++lightPushes;
        Lights& l = lights[id];
        const bool changed = l.shown != l.changes;
        l.shown = l.changes;
        if (l.changeWhilePushed) {
            l.changeWhilePushed = false;
            l.Change();
        }
        return changed;
    }
    bool WatchLights(SessionId id) override {
        Lights& l = lights[id];
        l.watched = true;
        return l.shown != l.changes;
    }
    void SetReachable(SessionId id, bool reachable) override { Log(reachable ? "reachable" : "unreachable", id); }

    std::vector<std::string> TakeCalls() { return std::exchange(calls, {}); }
    std::vector<std::string> calls;
    int lightPushes = 0;

    // A device's lights: they change every `period` (never when zero); a
    // change while watched gives one notice, delivered at the next tick.
    struct Lights {
        std::chrono::milliseconds period{5};
        std::chrono::milliseconds sinceChange{0};
        uint64_t changes = 1;
        uint64_t shown = 0;
        bool watched = false;
        bool noticePending = false;
        bool changeWhilePushed = false;
        void Change() {
            ++changes;
            if (std::exchange(watched, false)) noticePending = true;
        }
    };
    std::unordered_map<SessionId, Lights> lights;

private:
    void Log(const char* what, SessionId id) { calls.push_back(std::string(what) + ":" + std::to_string(id)); }
};

class DeviceSessionsTest : public ::testing::Test {
protected:
    // Moves the clock in small steps, running what falls due (as the UI's timer does).
    // The devices' lights change as they are set to, and a notice reaches
    // the sessions before the tick.
    void Advance(std::chrono::milliseconds total) {
        for (auto t = 0ms; t < total; t += 5ms) {
            clock_.Advance(5ms);
            for (auto& [id, l] : listener_.lights) {
                if (l.period > 0ms && (l.sinceChange += 5ms) >= l.period) {
                    l.sinceChange = 0ms;
                    l.Change();
                }
                if (std::exchange(l.noticePending, false)) sessions_.LightsChanged(id);
            }
            sessions_.Tick();
        }
    }
    ManualClock clock_;
    Recorder listener_;
    DeviceSessions sessions_{clock_, listener_};
};

using Calls = std::vector<std::string>;

TEST_F(DeviceSessionsTest, ACableReadsOutAfterTheCheckDelayAndRefreshesItsPowerOneAtATime) {
    sessions_.Connected(1, /*onReceiver=*/false, /*showsPower=*/true);
    Advance(495ms);
    EXPECT_TRUE(listener_.TakeCalls().empty());
    Advance(5ms);
    EXPECT_EQ(listener_.TakeCalls(), (Calls{"readout:1"}));  // no link check on a cable
    Advance(50ms);
    EXPECT_EQ(listener_.TakeCalls(), (Calls{"power:1"}));
    // A slow device: while its refresh runs no second one starts.
    Advance(20s);
    EXPECT_TRUE(listener_.TakeCalls().empty());
    sessions_.PowerRefreshed(1);
    Advance(4995ms);
    EXPECT_TRUE(listener_.TakeCalls().empty());
    Advance(5ms);
    EXPECT_EQ(listener_.TakeCalls(), (Calls{"power:1"}));
    EXPECT_FALSE(sessions_.Scheduled(1, SessionJob::LinkWatch));
}

TEST_F(DeviceSessionsTest, AReceiverWithoutItsDeviceRetriesAndHidesTheEntryThenShowsItAndWatchesTheLink) {
    sessions_.Connected(2, /*onReceiver=*/true, /*showsPower=*/false);
    sessions_.SetShown(2, true);
    Advance(500ms);
    EXPECT_EQ(listener_.TakeCalls(), (Calls{"check:2"}));
    // The check waits on the device: no second one meanwhile.
    Advance(10s);
    EXPECT_TRUE(listener_.TakeCalls().empty());
    sessions_.LinkChecked(2, false);
    EXPECT_EQ(listener_.TakeCalls(), (Calls{"unreachable:2"}));
    EXPECT_EQ(sessions_.LinkRetries(2), 1);
    sessions_.SetShown(2, false);
    Advance(3s);
    EXPECT_EQ(listener_.TakeCalls(), (Calls{"check:2"}));
    sessions_.LinkChecked(2, true);
    EXPECT_EQ(listener_.TakeCalls(), (Calls{"reachable:2", "readout:2"}));
    EXPECT_EQ(sessions_.LinkRetries(2), 0);
    sessions_.SetShown(2, true);
    Advance(2s);
    EXPECT_EQ(listener_.TakeCalls(), (Calls{"watch:2"}));
    sessions_.LinkWatched(2, false);
    EXPECT_EQ(listener_.TakeCalls(), (Calls{"unreachable:2"}));
    sessions_.SetShown(2, false);
    Advance(3s);
    EXPECT_EQ(listener_.TakeCalls(), (Calls{"watch:2"}));
    sessions_.LinkWatched(2, true);
    EXPECT_EQ(listener_.TakeCalls(), (Calls{"reachable:2"}));
}

TEST_F(DeviceSessionsTest, SeveralSettingsReportsWithinTheDelayCauseOneReRead) {
    sessions_.Connected(1, false, false);
    Advance(500ms);
    listener_.TakeCalls();
    for (int i = 0; i < 4; ++i) {
        sessions_.SyncRequested(1, 300ms);
        Advance(200ms);
    }
    EXPECT_TRUE(listener_.TakeCalls().empty());
    Advance(100ms);
    EXPECT_EQ(listener_.TakeCalls(), (Calls{"reread:1"}));
    Advance(2s);
    EXPECT_TRUE(listener_.TakeCalls().empty());
}

TEST_F(DeviceSessionsTest, NothingRunsForADeviceAfterItWentAndLateReportsAreIgnored) {
    sessions_.Connected(3, true, true);
    sessions_.SetShown(3, true);
    Advance(500ms);
    EXPECT_EQ(listener_.TakeCalls(), (Calls{"check:3"}));
    sessions_.SyncRequested(3, 100ms);
    sessions_.Disconnected(3);
    sessions_.LinkChecked(3, true);
    sessions_.LinkWatched(3, false);
    sessions_.PowerRefreshed(3);
    Advance(30s);
    EXPECT_TRUE(listener_.TakeCalls().empty());
    EXPECT_FALSE(sessions_.NextDue().has_value());
}

TEST_F(DeviceSessionsTest, SwitchingFormsMovesBetweenTheLinkWatchAndAReadOutOverTheCable) {
    sessions_.Connected(1, false, true);
    Advance(500ms);
    EXPECT_EQ(listener_.TakeCalls(), (Calls{"readout:1"}));
    sessions_.SetShown(1, true);
    sessions_.SwitchedForm(1, /*toReceiver=*/true);
    Advance(5ms);
    EXPECT_EQ(listener_.TakeCalls(), (Calls{"power:1"}));
    sessions_.PowerRefreshed(1);
    Advance(2s);
    EXPECT_EQ(listener_.TakeCalls(), (Calls{"watch:1"}));
    sessions_.SwitchedForm(1, /*toReceiver=*/false);
    EXPECT_EQ(listener_.TakeCalls(), (Calls{"reachable:1"}));
    sessions_.LinkWatched(1, false);  // the receiver's last answer arrives late
    Advance(500ms);
    const Calls calls = listener_.TakeCalls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "unreachable:1"), 0);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "readout:1"), 1);
    EXPECT_FALSE(sessions_.Scheduled(1, SessionJob::LinkWatch));
}

TEST_F(DeviceSessionsTest, LightColoursGoToTheSelectedDeviceOfAShownWindowOnly) {
    sessions_.Connected(1, false, false);
    sessions_.Connected(2, true, false);
    sessions_.SetSelected(1, true);
    sessions_.SetWindowHidden(false);
    Advance(500ms);
    sessions_.LinkChecked(2, true);
    listener_.lightPushes = 0;
    Advance(1s);
    EXPECT_NEAR(listener_.lightPushes, 100, 2);  // every 10 ms on the cable; none for device 2
    sessions_.SetWindowHidden(true);
    listener_.lightPushes = 0;
    Advance(1s);
    EXPECT_EQ(listener_.lightPushes, 0);
    // Nothing of the job is left to wake the timer.
    EXPECT_FALSE(sessions_.Scheduled(1, SessionJob::LightColours));
    EXPECT_FALSE(sessions_.Scheduled(2, SessionJob::LightColours));

    sessions_.SetWindowHidden(false);
    Advance(100ms);
    EXPECT_GT(listener_.lightPushes, 0);
    sessions_.SetSelected(1, false);
    EXPECT_FALSE(sessions_.Scheduled(1, SessionJob::LightColours));
    sessions_.SetSelected(2, true);
    listener_.lightPushes = 0;
    Advance(1s);
    EXPECT_NEAR(listener_.lightPushes, 20, 2);  // every 50 ms behind the receiver
}

// Lights changing slower than the pushes may come: each change is pushed
// once, as it comes, and lights that stand still wake nothing.
TEST_F(DeviceSessionsTest, LightColoursFollowTheLightsChangesAndStillLightsWakeNothing) {
    sessions_.SetMinimumLightInterval(30ms);
    sessions_.SetWindowHidden(false);
    sessions_.SetSelected(1, true);
    listener_.lights[1].period = 50ms;
    sessions_.Connected(1, false, false);
    Advance(600ms);
    listener_.lightPushes = 0;
    const uint64_t changesBefore = listener_.lights[1].changes;
    Advance(1s);
    EXPECT_EQ(listener_.lightPushes, static_cast<int>(listener_.lights[1].changes - changesBefore))
        << "one push per change, none empty";
    EXPECT_EQ(listener_.lights[1].shown, listener_.lights[1].changes);

    listener_.lights[1].period = 0ms;  // the lights stand still
    Advance(100ms);
    listener_.lightPushes = 0;
    Advance(2s);
    EXPECT_EQ(listener_.lightPushes, 0);
    EXPECT_FALSE(sessions_.NextDue().has_value()) << "nothing left to wake the timer";

    // A change made while a push reads the lights is not lost.
    listener_.lights[1].Change();
    listener_.lights[1].changeWhilePushed = true;
    Advance(200ms);
    EXPECT_EQ(listener_.lights[1].shown, listener_.lights[1].changes);
    EXPECT_FALSE(sessions_.NextDue().has_value());
}

TEST_F(DeviceSessionsTest, LightColoursWaitForTheReadOutAndKeepToTheDisplaysPace) {
    sessions_.SetMinimumLightInterval(16ms);
    sessions_.SetWindowHidden(false);
    sessions_.SetSelected(1, true);
    sessions_.Connected(1, false, false);
    EXPECT_FALSE(sessions_.Scheduled(1, SessionJob::LightColours));  // nothing read out yet
    Advance(500ms);
    ASSERT_TRUE(sessions_.Scheduled(1, SessionJob::LightColours));
    listener_.lightPushes = 0;
    Advance(960ms);
    EXPECT_NEAR(listener_.lightPushes, 48, 2);  // 5 ms ticks: a push every 20 ms
}

TEST(ConnectionDecisionsTest, ArrivalAndRemovalOfEachForm) {
    using F = InterfaceForm;
    struct Case {
        InterfaceFacts facts;
        ArrivalAction arrival;
        RemovalAction removal;
    };
    const Case cases[] = {
        {{true, F::Single, false, false, false}, ArrivalAction::OpenConsumer, RemovalAction::CloseConsumer},
        {{true, F::Receiver, true, true, true}, ArrivalAction::OpenConsumer, RemovalAction::CloseConsumer},
        {{false, F::Single, false, false, false}, ArrivalAction::OpenVendor, RemovalAction::Close},
        {{false, F::Cable, false, false, false}, ArrivalAction::OpenVendor, RemovalAction::Close},
        // The other form is present and open: the cable takes over, the receiver waits.
        {{false, F::Cable, true, true, true}, ArrivalAction::SwitchToThis, RemovalAction::SwitchToPartner},
        {{false, F::Receiver, true, true, true}, ArrivalAction::KeepOtherForm, RemovalAction::DropReceiver},
        // Present but not yet open, or not pointing back: this form opens by itself.
        {{false, F::Cable, true, true, false}, ArrivalAction::OpenVendor, RemovalAction::SwitchToPartner},
        {{false, F::Receiver, true, false, true}, ArrivalAction::OpenVendor, RemovalAction::DropReceiver},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.facts.form) * 100 + c.facts.consumer * 1000 + c.facts.partnerUsable * 10 +
                     c.facts.deviceOpen);
        EXPECT_EQ(DecideArrival(c.facts), c.arrival);
        EXPECT_EQ(DecideRemoval(c.facts), c.removal);
    }
}

}  // namespace
}  // namespace pinecrest::features::device_list
