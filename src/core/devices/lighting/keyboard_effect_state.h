#pragma once
// Everything the keyboard's effects remember from one frame to the next.
#include <array>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <random>

#include "core/devices/lighting/keyboard_lighting_engine.h"
#include "core/devices/lighting/keyboard_overlays.h"
#include "core/devices/lighting/light_record.h"
#include "core/devices/lighting/lighting_tables.h"

namespace pinecrest::devices {

class KeyboardEffectState {
public:
    using Columns = std::array<uint8_t, kMatrixColumns>;

    explicit KeyboardEffectState(uint32_t seed) : random(seed) {}

    std::array<uint8_t, kMaxLights> glow{};
    std::array<uint8_t, kMaxLights> hue{};
    std::array<uint8_t, kMaxLights> keyState{};  // 1 pressed, 2 released
    uint8_t phase = 0;
    uint8_t phase2 = 0;
    uint8_t frameCounter = 0;
    // Wave fronts, one byte per matrix column, bit r = row r. A moves up and
    // left, B up and right, C down and right, D down and left.
    Columns waveA{}, waveB{}, waveC{}, waveD{};

    std::array<int32_t, kAudioLevelCount> audioLevels{};
    AudioLightSettings audio{};
    std::array<int32_t, kAudioParamCount> audioParams{};
    int zzccLedMode = 0;
    uint8_t audioOffset = 0;
    uint8_t audioFrames = 0;

    // Staged sequences (modes 13 and 43).
    bool sequenceStarted = false;
    uint8_t stage = 0;
    int counterP = 0;
    int counterQ = 0;
    int limit = 0;

    // Per-key breathing counters of mode 18, seeded on its first frame.
    std::array<uint8_t, kMaxLights> breathCounter{};
    bool breathSeeded = false;

    AnimationState animation{};
    KeyboardOverlayState overlay{};

    // The mode and colour flag of the last frame, for key events.
    int currentMode = -1;
    bool colourful = false;
    std::chrono::steady_clock::time_point lastFrameTime{};

    std::mt19937 random;
    std::mutex mutex;  // the lighting, notification and UI threads all reach the engine

    // A random number in [0, n).
    uint32_t Random(uint32_t n) { return static_cast<uint32_t>(random() % n); }
    void ClearWaves();
    void ClearEffectBuffers();
};

}  // namespace pinecrest::devices
