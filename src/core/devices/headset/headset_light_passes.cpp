/*
 * Runs the per-light effects that draw over the global lighting. Reset copies each light's list
 * entry and derives its blink period and colour-cycle threshold from the entry's speed. Run then
 * advances and paints every light with a valid entry, and NextChange tells the caller when a later
 * Run will next draw something different. All three share states_, one LightState per headset
 * light, so entries take effect only after Reset. Lights without a valid entry keep what the
 * global effect drew.
 */
#include "core/devices/headset/headset_light_passes.h"

#include <algorithm>

#include "core/devices/lighting/lighting_tables.h"

namespace pinecrest::devices {

namespace {

// Mode numbers as the light list stores them; they differ from the headset's global modes, where
// breathing is 2 and off is 8.
enum EntryMode : uint8_t { kBreathing = 0, kStatic = 1, kBlink = 2, kCycle = 3, kOff = 4 };

constexpr int kBlinkColourStep = 14;
constexpr std::array<uint32_t, 5> kCycleThresholds{8, 6, 4, 2, 1};

// Clamps a speed level to 0-4 so it can index the five-entry tables; speed 9 reads entry 4.
std::size_t Level(uint8_t v) { return std::min<std::size_t>(v, 4); }

void Paint(LightRecord& r, Rgb colour, uint8_t brightness) {
    r.red = colour.red;
    r.green = colour.green;
    r.blue = colour.blue;
    r.brightness = brightness;
}

// Advances a colour-wheel index; once index + step reaches kWheelSteps it restarts at 0 instead of
// keeping the remainder.
int NextColour(int index, int step) {
    const int next = index + step;
    return next >= static_cast<int>(kWheelSteps) ? 0 : next;
}

}  // namespace

void HeadsetLightPasses::Reset(const std::vector<profiles::LightListEntry>& entries) {
    for (std::size_t i = 0; i < states_.size(); ++i) {
        LightState s;
        if (i < entries.size()) s.entry = entries[i];
        // Speed 0 gives threshold 8, a colour step every eighth pass; speed 4 gives 1, a step on
        // every pass.
        s.cycleThreshold = kCycleThresholds[Level(s.entry.LEDSpeed)];
        s.blinkPeriod = std::chrono::milliseconds(kBlinkPeriods[Level(s.entry.LEDSpeed)] * kBlinkUnitMs);
        // Every other field starts fresh (phase, counter, blinkOn, lastToggle), so nothing of an
        // earlier effect carries over.
        states_[i] = s;
    }
}

void HeadsetLightPasses::Run(std::span<LightRecord> lights, TimePoint now) {
    // Lights beyond the shorter of the two are left untouched.
    const std::size_t n = std::min(lights.size(), states_.size());
    for (std::size_t i = 0; i < n; ++i) {
        LightState& s = states_[i];
        const profiles::LightListEntry& e = s.entry;
        if (!e.valid) continue;
        const Rgb own{e.red, e.green, e.blue};
        const uint8_t level = LevelBrightness(e.LEDBrightness);
        LightRecord& r = lights[i];
        switch (e.LEDREGMode) {
            case kBreathing: {
                // At speed 0 phase runs 0, 4, ..., 124, and then 128 wraps to 0. That makes 32
                // passes per breath, and each breath moves one wheel step.
                s.phase += Level(e.LEDSpeed) + 4;
                if (s.phase > 127) {
                    s.phase = 0;
                    s.colourIndex = NextColour(s.colourIndex, 1);
                }
                const Rgb colour = e.LEDMultiColor ? WheelColour(s.colourIndex) : own;
                // The curve value is scaled by the level brightness: curve 128 at level 200 paints
                // 128 x 200 / 256 = 100.
                Paint(r, colour, static_cast<uint8_t>(kBreathingCurve[static_cast<std::size_t>(s.phase)] * level / 256));
                break;
            }
            case kStatic:
                Paint(r, own, level);
                break;
            case kCycle:
                if (++s.counter >= s.cycleThreshold) {
                    s.counter = 0;
                    s.colourIndex = NextColour(s.colourIndex, 1);
                }
                Paint(r, WheelColour(s.colourIndex), level);
                break;
            case kBlink:
                // The light toggles once a whole period has passed since its last toggle. Each
                // toggle also moves the colour 14 wheel steps, which only multicolour entries
                // show.
                if (now - s.lastToggle >= s.blinkPeriod) {
                    s.blinkOn = !s.blinkOn;
                    s.lastToggle = now;
                    s.colourIndex = NextColour(s.colourIndex, kBlinkColourStep);
                }
                if (s.blinkOn) {
                    Paint(r, e.LEDMultiColor ? WheelColour(s.colourIndex) : own, level);
                } else {
                    Paint(r, Rgb{}, 0);
                }
                break;
            case kOff:
                Paint(r, Rgb{}, 0);
                break;
            // Unknown modes leave the record as the global effect drew it.
            default:
                break;
        }
    }
}

HeadsetLightPasses::TimePoint HeadsetLightPasses::NextChange() const {
    TimePoint next = TimePoint::max();
    for (const LightState& s : states_) {
        if (!s.entry.valid) continue;
        switch (s.entry.LEDREGMode) {
            case kBreathing:
            // One light that changes on every pass settles the answer, so the search stops there.
            case kCycle: return TimePoint::min();
            case kBlink: next = std::min(next, s.lastToggle + s.blinkPeriod); break;
            default: break;
        }
    }
    return next;
}

}  // namespace pinecrest::devices
