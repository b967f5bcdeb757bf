#pragma once
// Which effect each keyboard lighting mode runs, and how many clock steps
// pass between its frames at each speed level.
#include <array>
#include <cstdint>

namespace pinecrest::devices {

enum class KeyboardEffect : uint8_t {
    None,  // no entry: the device plays the profile's presets
    ColumnWave,         // 1
    ColumnFlash,        // 2
    RingWave,           // 3
    SerpentineWave,     // 4
    Static,             // 5
    Breathing,          // 6
    ColumnGradient,     // 7
    KeyReactive,        // 8
    Ripple,             // 9, 16
    OpeningSequence,    // 13
    PacedRipple,        // 14
    Twinkle,            // 15, 20
    RandomSparkle,      // 17
    StarBreathing,      // 18
    RowWave,            // 19
    Custom,             // 21
    Off,                // 22
    Blink,              // 23
    Snake,              // 24
    BreathingCycle,     // 26
    BlinkCycle,         // 27
    EdgeRipple,         // 28
    Audio,              // 29
    HostColour,         // 30
    Spectrum,           // 40
    RowRainbow,         // 41
    HueDrift,           // 42
    LoopingSequence,    // 43
    HorizontalRipple,   // 44
    WheelColour,        // 45
};

struct KeyboardModeEntry {
    KeyboardEffect effect = KeyboardEffect::None;
    uint8_t timingRow = 0;
};

inline constexpr int kKeyboardModeCount = 46;
inline constexpr int kSpeedLevels = 5;
// Mode 29 runs whenever this many clock steps have passed, at every speed.
inline constexpr int kAudioModeThreshold = 2;

// Clock-step thresholds per timing row, for speed levels 0 (slowest) to 4.
inline constexpr std::array<std::array<uint8_t, kSpeedLevels>, kKeyboardModeCount> kTimingRows = [] {
    std::array<std::array<uint8_t, kSpeedLevels>, kKeyboardModeCount> t{};
    constexpr std::array<uint8_t, kSpeedLevels> standard{8, 5, 3, 1, 0};
    constexpr std::array<uint8_t, kSpeedLevels> quick{12, 8, 5, 0, 0};
    constexpr std::array<uint8_t, kSpeedLevels> sparkle{3, 3, 3, 3, 0};
    for (int row : {1, 3, 4, 5, 6, 7, 8, 9, 13, 14, 15, 16, 18, 20, 21, 22, 23, 24, 28, 30})
        t[static_cast<std::size_t>(row)] = standard;
    t[2] = quick;
    t[17] = sparkle;
    t[19] = sparkle;
    // Rows of the newer modes: the colour and wave modes pace like the
    // others, the sparkle sequence of mode 43 like the sparkles of mode 17.
    for (int row : {40, 41, 42, 44, 45}) t[static_cast<std::size_t>(row)] = standard;
    t[43] = sparkle;
    return t;
}();

inline constexpr std::array<KeyboardModeEntry, kKeyboardModeCount> kKeyboardModes = [] {
    using E = KeyboardEffect;
    std::array<KeyboardModeEntry, kKeyboardModeCount> t{};
    auto set = [&t](int mode, E effect, int row) {
        t[static_cast<std::size_t>(mode)] = {effect, static_cast<uint8_t>(row)};
    };
    set(1, E::ColumnWave, 1);
    set(2, E::ColumnFlash, 2);
    set(3, E::RingWave, 3);
    set(4, E::SerpentineWave, 4);
    set(5, E::Static, 5);
    set(6, E::Breathing, 6);
    set(7, E::ColumnGradient, 7);
    set(8, E::KeyReactive, 8);
    set(9, E::Ripple, 9);
    set(13, E::OpeningSequence, 13);
    set(14, E::PacedRipple, 14);
    set(15, E::Twinkle, 15);
    set(16, E::Ripple, 16);
    set(17, E::RandomSparkle, 17);
    set(18, E::StarBreathing, 18);
    set(19, E::RowWave, 19);
    set(20, E::Twinkle, 20);
    set(21, E::Custom, 21);
    set(22, E::Off, 22);
    set(23, E::Blink, 23);
    set(24, E::Snake, 24);
    set(26, E::BreathingCycle, 6);
    set(27, E::BlinkCycle, 23);
    set(28, E::EdgeRipple, 28);
    set(29, E::Audio, 0);
    set(30, E::HostColour, 30);
    set(40, E::Spectrum, 40);
    set(41, E::RowRainbow, 41);
    set(42, E::HueDrift, 42);
    set(43, E::LoopingSequence, 43);
    set(44, E::HorizontalRipple, 44);
    set(45, E::WheelColour, 45);
    return t;
}();

constexpr KeyboardModeEntry KeyboardModeOf(int mode) {
    if (mode < 0 || mode >= kKeyboardModeCount) return {};
    return kKeyboardModes[static_cast<std::size_t>(mode)];
}

}  // namespace pinecrest::devices
