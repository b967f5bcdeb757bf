#pragma once
// A recoil pattern as the page edits it: a list of steps, each pulling the
// cursor along x and/or y and then waiting. The mouse and the pattern files
// know only macro events, so every step is one or two cursor-move events:
//
//   x only  → horizontal move with the step's delay
//   y only  → vertical move with the step's delay
//   x and y → horizontal move with no delay, then vertical move with the delay
//   neither → a zero horizontal move that only waits
//
// Reading events back merges a horizontal move without delay with the
// vertical move after it, so events → steps → events gives the same events.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "core/macros/macro_event.h"

namespace pinecrest::features::recoil {

// One move event carries its distance in one byte.
inline constexpr int kMaxDistance = 255;
// Per pattern: four full patterns still fit the mouse's 16-bit image size.
inline constexpr size_t kMaxPatternEvents = 4000;

struct RecoilStep {
    bool moveX = false;
    int x = 0;  // negative: left
    bool moveY = true;
    int y = 0;  // negative: up (screen coordinates grow downwards)
    uint16_t delay = 0;
    friend bool operator==(const RecoilStep&, const RecoilStep&) = default;
};

// Distances beyond one byte are cut to ±255.
RecoilStep Clamped(RecoilStep step);
size_t EventCount(const RecoilStep& step);
size_t EventCount(std::span<const RecoilStep> steps);

std::vector<macros::MacroEvent> StepsToEvents(std::span<const RecoilStep> steps);
// False (and `steps` untouched) when an event is not a cursor move.
bool EventsToSteps(std::span<const macros::MacroEvent> events, std::vector<RecoilStep>& steps);

// Signed decimal typed into an edit: leading blanks, an optional sign and
// digits; anything else reads as 0. Capped to ±`limit`.
int ParseSigned(std::string_view text, int limit);

struct PathPoint {
    int x = 0;
    int y = 0;
    uint32_t time = 0;  // milliseconds since the first step
};
// Where the cursor has been pulled after each step, starting at (0, 0).
std::vector<PathPoint> PathOf(std::span<const RecoilStep> steps);

}  // namespace pinecrest::features::recoil
