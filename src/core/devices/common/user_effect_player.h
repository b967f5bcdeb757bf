#pragma once
// Plays the profile's user lighting effect: its frames in order, each shown as
// a static colour for its own "Time" before the next; dark without frames.
// The UI thread sets the frames, the lighting thread renders them.
#include <cstddef>
#include <mutex>
#include <span>
#include <vector>

#include "core/devices/lighting/light_record.h"
#include "core/platform/clock.h"
#include "core/profiles/profile_records.h"

namespace pinecrest::devices {

class UserEffectPlayer {
public:
    // Starts playback from the first frame at `now`.
    void SetFrames(std::vector<profiles::LightEffectFrame> frames, IClock::TimePoint now);
    void Render(std::span<LightRecord> lights, const LightingSettings& settings, IClock::TimePoint now,
                AnimationState& animation);

private:
    std::mutex mutex_;
    std::vector<profiles::LightEffectFrame> frames_;
    size_t position_ = 0;
    IClock::TimePoint started_{};
};

}  // namespace pinecrest::devices
