/*
 * Schedules each connected session's jobs on an injectable clock. Every SessionJob has at most one
 * due time, and Tick runs the due jobs by calling the listener. The listener's answers come back
 * through LinkChecked, LinkWatched, PowerRefreshed and LightsChanged, which schedule the next
 * round. The owner calls Connected first, then Tick whenever NextDue has passed. inFlight flags
 * hold each job to one request at a time, and shown_ and selected_ live outside sessions_, so they
 * outlive a reconnect.
 */
#include "core/features/device_list/device_sessions.h"

#include <utility>
#include <vector>

namespace pinecrest::features::device_list {
namespace {
// Retries are counted modulo this (the count only ever served a log line).
constexpr int kRetryWrap = 20;
}  // namespace

DeviceSessions::DeviceSessions(IClock& clock, IDeviceSessionsListener& listener, SessionTiming timing)
    : clock_(clock), listener_(listener), timing_(timing) {}

DeviceSessions::Session* DeviceSessions::Find(SessionId id) {
    const auto it = sessions_.find(id);
    return it == sessions_.end() ? nullptr : &it->second;
}

const DeviceSessions::Session* DeviceSessions::Find(SessionId id) const {
    const auto it = sessions_.find(id);
    return it == sessions_.end() ? nullptr : &it->second;
}

void DeviceSessions::Schedule(Session& s, SessionJob job, std::chrono::milliseconds after) {
    // Overwrites any earlier due time for the job, so calling again moves the deadline rather than
    // adding a run.
    s.due[static_cast<size_t>(job)] = clock_.Now() + after;
}

void DeviceSessions::Cancel(Session& s, SessionJob job) { s.due[static_cast<size_t>(job)].reset(); }

void DeviceSessions::Connected(SessionId id, bool onReceiver, bool showsPower) {
    Session& s = sessions_[id];
    // A reconnect starts from a fresh session, dropping old due times, flags and the retry count.
    s = Session{};
    s.onReceiver = onReceiver;
    s.showsPower = showsPower;
    Schedule(s, SessionJob::LinkCheck, timing_.linkCheckDelay);
}

// Pending jobs go with the session; shown_ and selected_ entries stay.
void DeviceSessions::Disconnected(SessionId id) { sessions_.erase(id); }

void DeviceSessions::SwitchedForm(SessionId id, bool toReceiver) {
    Session* s = Find(id);
    if (!s) return;
    s->onReceiver = toReceiver;
    if (toReceiver) {
        // A zero delay makes the job due on the next Tick.
        if (s->showsPower) Schedule(*s, SessionJob::PowerRefresh, {});
        Schedule(*s, SessionJob::LinkWatch, timing_.linkWatchFirst);
        return;
    }
    // On the cable the device is reachable by definition; the check still
    // runs so the cable's read-out happens.
    Cancel(*s, SessionJob::LinkWatch);
    Schedule(*s, SessionJob::LinkCheck, timing_.linkCheckDelay);
    listener_.SetReachable(id, true);
    if (s->showsPower) Schedule(*s, SessionJob::PowerRefresh, {});
}

void DeviceSessions::SyncRequested(SessionId id, std::chrono::milliseconds delay) {
    // Several reports within the delay cause one re-read: the deadline moves.
    if (Session* s = Find(id)) Schedule(*s, SessionJob::SyncRequest, delay);
}

void DeviceSessions::SetShown(SessionId id, bool shown) { shown_[id] = shown; }

void DeviceSessions::SetSelected(SessionId id, bool selected) {
    selected_[id] = selected;
    // Arms or cancels the colour push at once, depending on the new selection.
    if (Session* s = Find(id)) ArmLightColours(id, *s, {});
}

void DeviceSessions::SetWindowHidden(bool hidden) {
    windowHidden_ = hidden;
    for (auto& [id, s] : sessions_) ArmLightColours(id, s, {});
}

bool DeviceSessions::PushesLights(SessionId id, const Session& s) const {
    // Lights are pushed only while the link is up, the window is visible and the session is
    // selected; an id never selected counts as unselected.
    if (!s.linkUp || windowHidden_) return false;
    const auto it = selected_.find(id);
    return it != selected_.end() && it->second;
}

void DeviceSessions::ArmLightColours(SessionId id, Session& s, std::chrono::milliseconds after) {
    auto& due = s.due[static_cast<size_t>(SessionJob::LightColours)];
    if (!PushesLights(id, s)) {
        due.reset();
    } else if (!due) {
        due = clock_.Now() + after;
    }
}

std::chrono::milliseconds DeviceSessions::LightInterval(const Session& s) const {
    // Never shorter than minimumLightInterval_: with a 20 ms receiver interval and a 50 ms floor,
    // pushes come 50 ms apart.
    return std::max(s.onReceiver ? timing_.lightReceiver : timing_.lightCable, minimumLightInterval_);
}

void DeviceSessions::LinkChecked(SessionId id, bool reachable) {
    Session* s = Find(id);
    if (!s) return;
    s->inFlight[static_cast<size_t>(SessionJob::LinkCheck)] = false;
    if (!reachable) {
        // Wraps back to 0 after 19 failures in a row.
        s->linkRetries = (s->linkRetries + 1) % kRetryWrap;
        // operator[] adds false for an id never reported, so such a session counts as hidden and
        // the listener is not told.
        if (shown_[id]) listener_.SetReachable(id, false);
        Schedule(*s, SessionJob::LinkCheck, timing_.linkRetry);
        return;
    }
    LinkUp(id, *s);
}

void DeviceSessions::LinkUp(SessionId id, Session& s) {
    // Only receiver sessions are reported reachable here.
    if (s.onReceiver) listener_.SetReachable(id, true);
    listener_.ReadOut(id);
    s.linkRetries = 0;
    s.linkUp = true;
    ArmLightColours(id, s, timing_.lightFirst);
    if (s.showsPower) Schedule(s, SessionJob::PowerRefresh, timing_.powerFirst);
    if (s.onReceiver) Schedule(s, SessionJob::LinkWatch, timing_.linkWatchFirst);
}

void DeviceSessions::LinkWatched(SessionId id, bool reachable) {
    Session* s = Find(id);
    if (!s) return;
    s->inFlight[static_cast<size_t>(SessionJob::LinkWatch)] = false;
    // An answer that arrives after a switch to the cable is dropped, and the watch is not
    // rescheduled.
    if (!s->onReceiver) return;  // switched to the cable meanwhile
    // The listener hears only changes of the shown state, so repeated identical answers call
    // nothing.
    if (reachable && !shown_[id]) {
        listener_.SetReachable(id, true);
        if (s->showsPower) Schedule(*s, SessionJob::PowerRefresh, {});
    } else if (!reachable && shown_[id]) {
        listener_.SetReachable(id, false);
    }
    Schedule(*s, SessionJob::LinkWatch, timing_.linkWatch);
}

void DeviceSessions::PowerRefreshed(SessionId id) {
    Session* s = Find(id);
    if (!s) return;
    s->inFlight[static_cast<size_t>(SessionJob::PowerRefresh)] = false;
    // A refresh that is already due, such as one SwitchedForm scheduled meanwhile, is not pushed
    // back.
    if (s->showsPower && !s->due[static_cast<size_t>(SessionJob::PowerRefresh)]) {
        Schedule(*s, SessionJob::PowerRefresh, timing_.powerRefresh);
    }
}

void DeviceSessions::LightsChanged(SessionId id) {
    Session* s = Find(id);
    // Acts only on a change the session asked to watch, once per WatchLights request.
    if (!s || !s->watchingLights) return;
    s->watchingLights = false;
    if (!PushesLights(id, *s)) return;  // armed again when it does
    const IClock::TimePoint now = clock_.Now();
    const IClock::TimePoint earliest = s->lastLightPush + LightInterval(*s);
    // For example, with the last push at 100 ms, a 50 ms interval and a change at 120 ms, the push
    // is due at 150 ms and the lights count as outpacing pushes.
    s->lightsOutpacePushes = now < earliest;
    auto& due = s->due[static_cast<size_t>(SessionJob::LightColours)];
    const IClock::TimePoint at = std::max(now, earliest);
    // Only ever moves the push earlier.
    if (!due || at < *due) due = at;
}

void DeviceSessions::Run(SessionId id, Session& s, SessionJob job) {
    bool& inFlight = s.inFlight[static_cast<size_t>(job)];
    switch (job) {
        case SessionJob::LightColours:
            // Hidden or not selected: the job stays off until that changes.
            if (!PushesLights(id, s)) return;
            s.lastLightPush = clock_.Now();
            // While changes outpace pushes, the next push follows one interval later without
            // waiting for another change.
            if (listener_.PushLightColours(id) && s.lightsOutpacePushes) {
                Schedule(s, job, LightInterval(s));
                return;
            }
            // The next push waits for the lights' next change.
            s.lightsOutpacePushes = false;
            if (!s.watchingLights) {
                s.watchingLights = true;
                // A true answer is handled as a change already seen, so the push is scheduled at
                // once.
                if (listener_.WatchLights(id)) LightsChanged(id);
            }
            return;
        case SessionJob::LinkCheck:
            if (!s.onReceiver) {
                // LinkUp runs directly, without asking the listener for a check.
                LinkUp(id, s);  // a cable needs no check
                return;
            }
            if (inFlight) return;
            inFlight = true;
            listener_.CheckLink(id);
            return;
        case SessionJob::SyncRequest: listener_.ReRead(id); return;
        case SessionJob::PowerRefresh:
            // A slow device gets one refresh at a time; the next is timed from its end.
            if (!s.showsPower || inFlight) return;
            inFlight = true;
            listener_.RefreshPower(id);
            return;
        case SessionJob::LinkWatch:
            if (!s.onReceiver || inFlight) return;
            inFlight = true;
            listener_.WatchLink(id);
            return;
        // kCount marks the end of the job list and runs nothing.
        case SessionJob::kCount: return;
    }
}

void DeviceSessions::Tick() {
    const IClock::TimePoint now = clock_.Now();
    // Due times are cleared while collecting, so a job that runs can schedule itself again.
    std::vector<std::pair<SessionId, SessionJob>> due;
    for (auto& [id, s] : sessions_) {
        for (size_t j = 0; j < kJobs; ++j) {
            if (s.due[j] && *s.due[j] <= now) {
                s.due[j].reset();
                due.emplace_back(id, static_cast<SessionJob>(j));
            }
        }
    }
    // A job may end its own or another session (SetReachable hides an entry):
    // each is looked up again before it runs.
    for (const auto& [id, job] : due) {
        if (Session* s = Find(id)) Run(id, *s, job);
    }
}

// Returns the earliest due time of any job in any session, or nothing when no job is scheduled.
std::optional<IClock::TimePoint> DeviceSessions::NextDue() const {
    std::optional<IClock::TimePoint> next;
    for (const auto& [id, s] : sessions_) {
        for (const auto& due : s.due) {
            if (due && (!next || *due < *next)) next = due;
        }
    }
    return next;
}

bool DeviceSessions::Connected(SessionId id) const { return Find(id) != nullptr; }

bool DeviceSessions::Scheduled(SessionId id, SessionJob job) const {
    const Session* s = Find(id);
    return s && s->due[static_cast<size_t>(job)].has_value();
}

bool DeviceSessions::InFlight(SessionId id, SessionJob job) const {
    const Session* s = Find(id);
    return s && s->inFlight[static_cast<size_t>(job)];
}

int DeviceSessions::LinkRetries(SessionId id) const {
    const Session* s = Find(id);
    // Returns 0 for a session that is not connected.
    return s ? s->linkRetries : 0;
}

}  // namespace pinecrest::features::device_list
