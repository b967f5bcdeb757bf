#pragma once
// DeviceSessions: the timed life of each connected device in the device list,
// without Qt. After a device's command interface opens, its link is checked
// (a receiver may have no mouse in reach), then it reads its profile out;
// a receiver's link is watched from then on, the battery is refreshed, and
// several "settings changed" reports within the device's delay cause one
// re-read. The session decides when; the listener does the work (on the
// device's worker) and reports back (LinkChecked, LinkWatched, ...).
//
// Time comes from the injected clock: the owner calls Tick() when NextDue()
// is reached. Everything here runs on one thread (the UI thread).
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <unordered_map>

#include "core/platform/clock.h"

namespace pinecrest::features::device_list {

using SessionId = int;  // the device's family-table row

enum class SessionJob : uint8_t { LightColours, LinkCheck, SyncRequest, PowerRefresh, LinkWatch, kCount };

// Intervals of the jobs.
struct SessionTiming {
    std::chrono::milliseconds linkCheckDelay{500};
    std::chrono::milliseconds linkRetry{3000};
    std::chrono::milliseconds linkWatchFirst{2000};
    std::chrono::milliseconds linkWatch{3000};
    std::chrono::milliseconds powerFirst{50};
    std::chrono::milliseconds powerRefresh{5000};
    std::chrono::milliseconds lightFirst{5};
    std::chrono::milliseconds lightCable{10};
    std::chrono::milliseconds lightReceiver{50};
};

class IDeviceSessionsListener {
public:
    virtual ~IDeviceSessionsListener() = default;
    // Exchanges: each ends with the matching report to the sessions.
    virtual void CheckLink(SessionId id) = 0;      // → LinkChecked
    virtual void WatchLink(SessionId id) = 0;      // → LinkWatched
    virtual void RefreshPower(SessionId id) = 0;   // → PowerRefreshed
    virtual void ReadOut(SessionId id) = 0;        // the read-out after the link is up
    virtual void ReRead(SessionId id) = 0;         // the device reported changed settings
    // UI only. Shows the device's light colours; true when they had changed
    // since the last push.
    virtual bool PushLightColours(SessionId id) = 0;
    // Asks for one LightsChanged at the next change of the device's lights;
    // true when they changed since the last push already (a change while it
    // read them), when no notice needs to come.
    virtual bool WatchLights(SessionId id) = 0;
    // The device can (not) be reached: show or hide its entry.
    virtual void SetReachable(SessionId id, bool reachable) = 0;
};

class DeviceSessions {
public:
    DeviceSessions(IClock& clock, IDeviceSessionsListener& listener, SessionTiming timing = {});

    // ---- What the list tells --------------------------------------------------------
    // A command interface opened (cable, receiver or a single-form device).
    void Connected(SessionId id, bool onReceiver, bool showsPower);
    // The device went away: nothing of it runs any more.
    void Disconnected(SessionId id);
    // The dual form changed to the receiver (true) or the cable (false).
    void SwitchedForm(SessionId id, bool toReceiver);
    // The device reported changed settings; re-read once after `delay` of quiet.
    void SyncRequested(SessionId id, std::chrono::milliseconds delay);
    // Whether the entry is shown and whether it is the selected one.
    void SetShown(SessionId id, bool shown);
    void SetSelected(SessionId id, bool selected);
    // The light colours are pushed only to the selected device of a shown
    // window: otherwise their job is not scheduled at all, so nothing wakes.
    // A push comes when the lights changed, at most once per light interval.
    void SetWindowHidden(bool hidden);
    // The shortest interval between two pushes (the display's refresh period
    // when that is longer than the device's own interval).
    void SetMinimumLightInterval(std::chrono::milliseconds interval) { minimumLightInterval_ = interval; }

    // ---- Reports of the exchanges ------------------------------------------------------
    void LinkChecked(SessionId id, bool reachable);
    void LinkWatched(SessionId id, bool reachable);
    void PowerRefreshed(SessionId id);
    // The lights changed after WatchLights: pushed now, or once the interval
    // since the last push has passed.
    void LightsChanged(SessionId id);

    // ---- Time ------------------------------------------------------------------------
    // Runs every job that is due.
    void Tick();
    // The earliest time a job is due, if any.
    std::optional<IClock::TimePoint> NextDue() const;

    // ---- Queries ---------------------------------------------------------------------
    bool Connected(SessionId id) const;
    bool Scheduled(SessionId id, SessionJob job) const;
    bool InFlight(SessionId id, SessionJob job) const;
    int LinkRetries(SessionId id) const;

private:
    static constexpr size_t kJobs = static_cast<size_t>(SessionJob::kCount);
    struct Session {
        bool onReceiver = false;
        bool showsPower = false;
        int linkRetries = 0;
        bool linkUp = false;  // read out: its lights have something to show
        std::optional<IClock::TimePoint> due[kJobs];
        bool inFlight[kJobs] = {};
        // The light job waits for the lights' next change rather than polling
        // while they change slower than the pushes may come; they changing
        // faster, each push finds a change, and it polls.
        bool watchingLights = false;
        bool lightsOutpacePushes = false;
        IClock::TimePoint lastLightPush{};
    };

    Session* Find(SessionId id);
    const Session* Find(SessionId id) const;
    void Schedule(Session& s, SessionJob job, std::chrono::milliseconds after);
    void Cancel(Session& s, SessionJob job);
    void Run(SessionId id, Session& s, SessionJob job);
    void LinkUp(SessionId id, Session& s);
    bool PushesLights(SessionId id, const Session& s) const;
    // Schedules the light job when it should run and is not due yet, cancels it otherwise.
    void ArmLightColours(SessionId id, Session& s, std::chrono::milliseconds after);
    std::chrono::milliseconds LightInterval(const Session& s) const;

    IClock& clock_;
    IDeviceSessionsListener& listener_;
    SessionTiming timing_;
    std::unordered_map<SessionId, Session> sessions_;
    // Entries are shown / selected before their device connects: kept apart.
    std::unordered_map<SessionId, bool> shown_;
    std::unordered_map<SessionId, bool> selected_;
    bool windowHidden_ = true;
    std::chrono::milliseconds minimumLightInterval_{0};
};

}  // namespace pinecrest::features::device_list
