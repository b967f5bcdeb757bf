#pragma once
// The keyboard's lighting effects: given the current mode and settings, one
// call renders one frame into the light records. The engine owns the effect
// state (glow, hue, wave fronts, sequences, audio levels); the lighting
// thread owns the timing (ShouldRenderNow) and publishes the records.
// Rendering allocates nothing.
#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <random>
#include <span>

#include "core/devices/lighting/light_record.h"
#include "core/devices/lighting/rgb.h"

namespace pinecrest::devices {

class KeyboardEffectState;  // defined by the effects implementation

// Audio settings ("AudioLightInfo"): mode, background RGB, foreground RGB,
// seven-colour flag, colour-target flag.
struct AudioLightSettings {
    uint8_t audioMode = 0;
    uint8_t background[3]{};
    uint8_t foreground[3]{};
    uint8_t sevenColour = 0;
    uint8_t colourTarget = 0;
};

inline constexpr int kAudioLevelCount = 25;
inline constexpr int kAudioParamCount = 6;

// Result of looking a mode up in the dispatch table.
enum class ModeDispatch {
    Effect,          // the engine renders it (RenderFrame)
    PresetPlayback,  // a mode without an entry: the device plays the profile's presets
};

ModeDispatch DispatchOf(int mode);

// Clock-step threshold of `mode` at `speedLevel` (0 slowest .. 4 fastest): the
// mode renders when the step counter has reached it. Mode 29 renders whenever
// two steps have passed.
int RenderThreshold(int mode, int speedLevel);

class KeyboardLightingEngine {
public:
    explicit KeyboardLightingEngine(uint32_t randomSeed = std::random_device{}());
    ~KeyboardLightingEngine();
    KeyboardLightingEngine(const KeyboardLightingEngine&) = delete;
    KeyboardLightingEngine& operator=(const KeyboardLightingEngine&) = delete;

    // Renders one frame of `settings.mode` into `lights` (170 records).
    // `now` drives the blink renderers.
    void RenderFrame(const LightingSettings& settings, std::span<LightRecord> lights,
                     std::chrono::steady_clock::time_point now);

    // The five overlay passes, run after every effect frame. Without a time
    // the time of the last frame is used.
    void RunOverlays(const LightingSettings& settings, std::span<LightRecord> lights);
    void RunOverlays(const LightingSettings& settings, std::span<LightRecord> lights,
                     std::chrono::steady_clock::time_point now);
    // Whether an overlay changes the lights with time at `now` (a press
    // highlight fading, the marked key blinking): the lights must then be
    // drawn on every clock step, not only when the effect renders.
    bool OverlaysMove(std::chrono::steady_clock::time_point now) const;

    // What the overlays draw (see keyboard_overlays.h). Positions outside
    // 0-169 are ignored.
    void SetKeyOverride(int position, Rgb colour);
    void ClearKeyOverride(int position);
    void ClearKeyOverrides();
    void SetPressHighlight(bool enabled, Rgb colour = {255, 255, 255});
    void SetMarkedKey(int position);  // -1: none
    void SetKeyMasked(int position, bool masked);
    void SetBrightnessCap(uint8_t cap);  // 255: no cap

    // Key events from the keyboard (position 0-169; pressed true, released false).
    void OnKeyEvent(int position, bool pressed);

    // Clears the effect buffers and the audio levels (mode change).
    void ClearEffectBuffers();

    void FeedAudioLevels(std::span<const int32_t> levels);  // up to 25
    void SetAudioParams(std::span<const int32_t> values);   // up to 6
    void SetAudioSettings(const AudioLightSettings& audio);
    void SetZzccLedMode(int value);                         // mode 45's colour choice

    // The base renderers' animation state (shared with the family renderers).
    AnimationState& Animation();

    // Effect state, for tests.
    KeyboardEffectState& State();

private:
    std::unique_ptr<KeyboardEffectState> state_;
};

}  // namespace pinecrest::devices
