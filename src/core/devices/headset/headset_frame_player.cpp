/*
 * Plays a list of user lighting frames. Each Render draws the current frame's mode into every
 * light and steps that mode's phase when the caller's pass counter reaches the threshold for the
 * frame's speed. It moves to the next frame once the current one has been shown longer than its
 * Time. The phase and blink state persist across frames, and SetFrames restarts at frame 0 without
 * clearing the phase.
 */
#include "core/devices/headset/headset_frame_player.h"

#include <algorithm>
#include <array>

#include "core/devices/lighting/base_renderers.h"
#include "core/devices/lighting/lighting_tables.h"

namespace pinecrest::devices {

namespace {

// Passes per animation step, by the frame's speed level; the rainbow (frame
// mode 5) has its own, quicker table.
constexpr std::array<uint32_t, 5> kFrameThresholds{8, 6, 4, 2, 1};
// The 0 at speed 4 makes the rainbow step on every pass, since an unsigned counter is never below
// it.
constexpr std::array<uint32_t, 5> kRainbowThresholds{8, 5, 3, 1, 0};

enum FrameMode : uint8_t { kBreathe = 0, kSteady = 1, kBlink = 2, kWave = 4, kRainbow = 5 };

// Clamps a speed byte to the five table entries; any value above 4 uses entry 4.
std::size_t Level(uint8_t v) { return std::min<std::size_t>(v, 4); }

void Fill(std::span<LightRecord> lights, Rgb colour, uint8_t brightness) {
    for (LightRecord& r : lights) {
        r.red = colour.red;
        r.green = colour.green;
        r.blue = colour.blue;
        r.brightness = brightness;
    }
}

// Counts up to `last`, then wraps to 0: Advance(5, 8) is 6 and Advance(127, 127) is 0.
uint8_t Advance(uint8_t phase, int last) { return static_cast<uint8_t>(phase >= last ? 0 : phase + 1); }

}  // namespace

void HeadsetFramePlayer::SetFrames(std::vector<profiles::LightEffectFrame> frames) {
    frames_ = std::move(frames);
    position_ = 0;
    started_ = false;
}

void HeadsetFramePlayer::Render(std::span<LightRecord> lights, uint32_t& counter, uint8_t deviceSpeed,
                                TimePoint now) {
    // Keeps position_ in range before frames_ is indexed.
    if (position_ >= frames_.size()) position_ = 0;
    if (frames_.empty()) {
        RenderOff(lights);
        return;
    }
    // The first pass after SetFrames times frame 0 from now rather than from a default time point.
    if (!started_) {
        started_ = true;
        frameStart_ = now;
    }
    const profiles::LightEffectFrame& f = frames_[position_];
    const uint8_t level = LevelBrightness(f.LEDBrightness);
    const Rgb own{f.red, f.green, f.blue};
    // When the caller's pass count has reached the threshold for the frame's speed, this resets
    // the count and reports true.
    const auto reached = [&](const std::array<uint32_t, 5>& table) {
        if (counter < table[Level(f.LEDSpeed)]) return false;
        counter = 0;
        return true;
    };

    switch (f.LEDREGMode) {
        case kBreathe: {
            if (reached(kFrameThresholds)) phase_ = Advance(phase_, 127);
            // Multicolour breathing always uses wheel colour 0, and the phase stays within the 128
            // curve entries.
            const Rgb colour = f.LEDMultiColor != 0 ? WheelColour(0) : own;
            Fill(lights, colour, static_cast<uint8_t>(kBreathingCurve[phase_ % 128] * level / 256));
            break;
        }
        case kSteady:
            // The phase steps 0 to 8 but does not change the steady fill; it only carries into the
            // next frame's mode.
            if (reached(kFrameThresholds)) phase_ = Advance(phase_, 8);
            Fill(lights, own, level);
            break;
        case kBlink: {
            // The phase advances on every pass, and the threshold check here only resets the
            // counter. The on/off toggle follows elapsed time, using the device speed rather than
            // the frame's, and each toggle picks the wheel colour 14 steps past the phase.
            phase_ = Advance(phase_, 127);
            reached(kFrameThresholds);
            const auto period = std::chrono::milliseconds(kBlinkPeriods[Level(deviceSpeed)] * kBlinkUnitMs);
            if (now - lastToggle_ >= period) {
                blinkOn_ = !blinkOn_;
                lastToggle_ = now;
                colourIndex_ = static_cast<uint8_t>(phase_ + 14);
            }
            if (!blinkOn_) {
                RenderOff(lights);
            } else {
                Fill(lights, f.LEDMultiColor != 0 ? WheelColour(colourIndex_) : own, level);
            }
            break;
        }
        case kWave: {
            if (reached(kFrameThresholds)) phase_ = Advance(phase_, 191);
            int start;
            // Direction 0 starts one step past the phase and wraps at the wheel size. Otherwise
            // the start falls as the phase rises, taken modulo 256 and clamped to the last wheel
            // step; phase 10, for example, gives -74, which is 182.
            if (f.LEDDirection == 0) {
                start = phase_ + 1 == static_cast<int>(kWheelSteps) ? 0 : phase_ + 1;
            } else {
                start = static_cast<uint8_t>(-phase_ - 64);
                if (start >= static_cast<int>(kWheelSteps)) start = static_cast<int>(kWheelSteps) - 1;
            }
            for (std::size_t j = 0; j < lights.size(); ++j) {
                const int at = static_cast<int>(j);
                LightRecord& r = lights[j];
                Rgb colour = own;
                uint8_t brightness = level;
                if (f.LEDMultiColor != 0) {
                    colour = WheelColour(start + 12 * at);
                } else {
                    // The single-colour wave reads kCurve96 at 12 entries per light, offset by one
                    // light; with start 0, light 0 reads entry 12.
                    brightness = static_cast<uint8_t>(
                        level * kCurve96[static_cast<std::size_t>((start + 12 * (at + 1)) % 96)] / 256);
                }
                r.red = colour.red;
                r.green = colour.green;
                r.blue = colour.blue;
                r.brightness = brightness;
            }
            break;
        }
        case kRainbow:
            if (reached(kRainbowThresholds)) phase_ = Advance(phase_, 191);
            Fill(lights, WheelColour(phase_), level);
            break;
        // Unknown modes draw nothing and leave the lights as the last pass left them, but the
        // frame's time still runs.
        default:
            break;
    }

    // Time 0 gives way as soon as a millisecond has passed.
    const auto shown = std::chrono::duration_cast<std::chrono::milliseconds>(now - frameStart_).count();
    // A negative Time counts as 0. With Time 500, the frame moves on at the first pass more than
    // 500 ms after it started, and the next frame is timed from that pass; the last frame wraps to
    // frame 0.
    if (shown > std::max<int32_t>(f.Time, 0)) {
        position_ = (position_ + 1) % frames_.size();
        frameStart_ = now;
    }
}

}  // namespace pinecrest::devices
