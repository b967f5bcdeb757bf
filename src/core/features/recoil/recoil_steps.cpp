/*
 * Converts between recoil steps and the cursor-move macro events that the mouse and the files use.
 * It also provides the page's helpers: clamping, event counting, parsing a typed distance and
 * tracing the cumulative path. A move event keeps its direction in `down` and its magnitude in
 * `button`, so Move and Distance undo each other within ±255.
 */
#include "core/features/recoil/recoil_steps.h"

#include <algorithm>
#include <cstdlib>

namespace pinecrest::features::recoil {

namespace et = macros::event_type;

namespace {

macros::MacroEvent Move(int32_t type, int distance, uint16_t delay) {
    macros::MacroEvent event;
    event.type = type;
    // Horizontal: "down" is left; vertical: "down" is up. Both are the negative direction.
    event.down = distance < 0;
    // For example, distance −7 gives down true and button 7, and Distance maps that back to −7.
    event.button = std::abs(distance);
    event.delay = delay;
    return event;
}

int Distance(const macros::MacroEvent& event) { return event.down ? -event.button : event.button; }

bool IsMove(const macros::MacroEvent& event) {
    // Rejects other event types and any magnitude outside 0..255.
    return (event.type == et::kMoveHorizontal || event.type == et::kMoveVertical) && event.button >= 0 &&
           event.button <= kMaxDistance;
}

}  // namespace

RecoilStep Clamped(RecoilStep step) {
    step.x = std::clamp(step.x, -kMaxDistance, kMaxDistance);
    step.y = std::clamp(step.y, -kMaxDistance, kMaxDistance);
    return step;
}

size_t EventCount(const RecoilStep& step) { return step.moveX && step.moveY ? 2 : 1; }

size_t EventCount(std::span<const RecoilStep> steps) {
    size_t n = 0;
    for (const RecoilStep& s : steps) n += EventCount(s);
    return n;
}

std::vector<macros::MacroEvent> StepsToEvents(std::span<const RecoilStep> steps) {
    std::vector<macros::MacroEvent> events;
    events.reserve(EventCount(steps));
    for (const RecoilStep& raw : steps) {
        // Clamping here means a step with x 300 is written as 255.
        const RecoilStep s = Clamped(raw);
        if (s.moveX && s.moveY) {
            // The horizontal half carries delay 0. That zero is what lets EventsToSteps pair it
            // with the vertical event that follows.
            events.push_back(Move(et::kMoveHorizontal, s.x, 0));
            events.push_back(Move(et::kMoveVertical, s.y, s.delay));
        } else if (s.moveY) {
            events.push_back(Move(et::kMoveVertical, s.y, s.delay));
        } else {
            // A step with neither axis becomes a zero horizontal move, so its delay survives as an
            // event.
            events.push_back(Move(et::kMoveHorizontal, s.moveX ? s.x : 0, s.delay));
        }
    }
    return events;
}

bool EventsToSteps(std::span<const macros::MacroEvent> events, std::vector<RecoilStep>& steps) {
    // Checked up front, and `out` is moved in only at the end, so `steps` stays untouched on
    // failure.
    if (!std::all_of(events.begin(), events.end(), IsMove)) return false;
    std::vector<RecoilStep> out;
    out.reserve(events.size());
    for (size_t i = 0; i < events.size(); ++i) {
        const macros::MacroEvent& e = events[i];
        RecoilStep s;
        if (e.type == et::kMoveHorizontal) {
            s.moveX = true;
            s.x = Distance(e);
            s.moveY = false;
            s.delay = e.delay;
            // H(−1, delay 0) followed by V(5, delay 60) becomes one step with x −1, y 5 and delay
            // 60. A horizontal move with a nonzero delay, or one that is not followed by a
            // vertical move, stays an x-only step.
            const bool pairs = e.delay == 0 && i + 1 < events.size() && events[i + 1].type == et::kMoveVertical;
            if (pairs) {
                s.moveY = true;
                s.y = Distance(events[i + 1]);
                s.delay = events[i + 1].delay;
                ++i;
            }
        } else {
            s.moveY = true;
            s.y = Distance(e);
            s.delay = e.delay;
        }
        out.push_back(s);
    }
    steps = std::move(out);
    return true;
}

int ParseSigned(std::string_view text, int limit) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Capping at limit after each digit keeps value bounded: "300" with limit 255 gives 255,
        // and "-x" gives 0 because no digits follow the sign.
        value = std::min<long>(value * 10 + (text[i] - '0'), limit);
    }
    return static_cast<int>(negative ? -value : value);
}

std::vector<PathPoint> PathOf(std::span<const RecoilStep> steps) {
    std::vector<PathPoint> path;
    path.reserve(steps.size() + 1);
    PathPoint at;
    // The origin comes first, so the path has one more point than there are steps.
    path.push_back(at);
    for (const RecoilStep& raw : steps) {
        const RecoilStep s = Clamped(raw);
        if (s.moveX) at.x += s.x;
        if (s.moveY) at.y += s.y;
        at.time += s.delay;
        path.push_back(at);
    }
    return path;
}

}  // namespace pinecrest::features::recoil
