#pragma once
// Playback of the profile's user lighting effect on the headset: a list of
// frames, each shown for its own time ("Time", in ms) with its own mode,
// brightness, speed, direction and colour. The owner guards the player with
// its frame lock; the lighting thread calls Render once per pass.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/devices/lighting/light_record.h"
#include "core/profiles/profile_records.h"

namespace pinecrest::devices {

class HeadsetFramePlayer {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    // New frames; playback restarts at the first one.
    void SetFrames(std::vector<profiles::LightEffectFrame> frames);
    std::size_t FrameCount() const { return frames_.size(); }
    std::size_t Position() const { return position_; }

    // One pass. `counter` counts passes since the last step of the frame's
    // animation and is reset when it steps; `deviceSpeed` times the blink.
    // Without frames every light goes dark.
    void Render(std::span<LightRecord> lights, uint32_t& counter, uint8_t deviceSpeed, TimePoint now);

private:
    std::vector<profiles::LightEffectFrame> frames_;
    std::size_t position_ = 0;
    bool started_ = false;
    TimePoint frameStart_{};
    uint8_t phase_ = 0;
    uint8_t colourIndex_ = 0;
    bool blinkOn_ = false;
    TimePoint lastToggle_{};
};

}  // namespace pinecrest::devices
