#pragma once
// The headset's per-light overrides: a light whose entry in the profile's
// light list is valid runs its own effect (breathing, static, blink, colour
// cycle or off) over whatever the global effect drew. The owner guards the
// passes with its per-light lock; Run is called after every frame.
#include <array>
#include <chrono>
#include <cstdint>
#include <span>
#include <vector>

#include "core/devices/headset/headset_light_report.h"
#include "core/devices/lighting/light_record.h"
#include "core/profiles/profile_records.h"

namespace pinecrest::devices {

class HeadsetLightPasses {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    // New entries (entry i stands for light i); every pass starts afresh.
    void Reset(const std::vector<profiles::LightListEntry>& entries);
    void Run(std::span<LightRecord> lights, TimePoint now);
    // When a later Run will first draw something else than the last one
    // did: TimePoint::min() when some light changes on every pass
    // (breathing, colour cycle), a blink's next toggle, or TimePoint::max()
    // when no entry ever changes (static, off, none).
    TimePoint NextChange() const;

private:
    struct LightState {
        profiles::LightListEntry entry{};
        int phase = 0;
        int colourIndex = 0;
        uint32_t counter = 0;
        uint32_t cycleThreshold = 0;
        bool blinkOn = false;
        std::chrono::milliseconds blinkPeriod{0};
        TimePoint lastToggle{};
    };
    std::array<LightState, kHeadsetLights> states_{};
};

}  // namespace pinecrest::devices
