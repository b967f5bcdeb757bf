/*
 * Cycles the profile's user effect frames: SetFrames swaps the list and restarts at the first
 * frame, and each Render moves on at most one frame once the current frame's Time has passed. It
 * then draws that frame as a static colour. One mutex guards the frames, position and start time
 * shared by the setting and rendering threads.
 */
#include "core/devices/common/user_effect_player.h"

#include <algorithm>
#include <chrono>

#include "core/devices/lighting/base_renderers.h"

namespace pinecrest::devices {

void UserEffectPlayer::SetFrames(std::vector<profiles::LightEffectFrame> frames, IClock::TimePoint now) {
    std::lock_guard lock(mutex_);
    frames_ = std::move(frames);
    position_ = 0;
    started_ = now;
}

void UserEffectPlayer::Render(std::span<LightRecord> lights, const LightingSettings& settings, IClock::TimePoint now,
                              AnimationState& animation) {
    std::lock_guard lock(mutex_);
    if (frames_.empty()) {
        RenderOff(lights);
        return;
    }
    if (position_ >= frames_.size()) position_ = 0;
    const profiles::LightEffectFrame* frame = &frames_[position_];
    // Each frame is shown for its own time, then the next.
    if (now - started_ >= std::chrono::milliseconds(std::max<int32_t>(frame->Time, 0))) {
        started_ = now;
        position_ = (position_ + 1) % frames_.size();
        frame = &frames_[position_];
    }
    LightingSettings frameSettings = settings;
    frameSettings.red = frame->red;
    frameSettings.green = frame->green;
    frameSettings.blue = frame->blue;
    // Brightness is capped at 4.
    frameSettings.brightness = std::min<uint8_t>(frame->LEDBrightness, 4);
    RenderStatic(lights, frameSettings, animation);
}

}  // namespace pinecrest::devices
