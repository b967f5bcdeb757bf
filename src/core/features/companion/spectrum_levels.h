#pragma once
// Audio spectrum frames into the levels the audio-reactive lighting shows.
// Each frame (up to 500 magnitudes) is compared with the one before it: what
// changed, band by band, is what the lights follow. Keyboards get 25 bands of
// 20 values, mice 10 bands of the first 200. A family is given its levels
// once more than two frames have arrived since it was last given them.
//
// Nothing here allocates: a frame is analysed into fixed buffers.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace pinecrest::features::companion {

inline constexpr std::size_t kSpectrumValues = 500;
inline constexpr std::size_t kBandWidth = 20;
inline constexpr std::size_t kKeyboardBands = 25;
inline constexpr std::size_t kMouseBands = 10;
// A family's levels go out after this many frames and more.
inline constexpr int kFramesBeforeDelivery = 2;

struct BandLevels {
    std::array<int32_t, kKeyboardBands> means{};
    std::array<int32_t, kKeyboardBands> deviations{};
    std::size_t count = 0;  // bands in use
    std::span<const int32_t> Means() const { return {means.data(), count}; }
    std::span<const int32_t> Deviations() const { return {deviations.data(), count}; }
};

// Which families are due for their levels after a frame.
struct SpectrumDelivery {
    bool keyboard = false;
    bool mouse = false;
};

class SpectrumLevels {
public:
    // Whether a frame of `values` magnitudes can be taken (1 to 500).
    static bool AcceptsFrame(std::size_t values) { return values > 0 && values <= kSpectrumValues; }

    // Takes one frame (positions beyond it count as 0). A frame that is not
    // accepted changes nothing and delivers nothing.
    SpectrumDelivery Feed(std::span<const int32_t> frame);

    const BandLevels& Keyboard() const { return keyboard_; }
    const BandLevels& Mouse() const { return mouse_; }
    // Frames counted towards each family's next delivery.
    int KeyboardFrames() const { return keyboardFrames_; }
    int MouseFrames() const { return mouseFrames_; }

    // Mean (integer) and standard deviation (over n - 1, truncated) of each
    // band of `width` values.
    static void Bands(std::span<const int64_t> values, std::size_t width, std::span<int32_t> means,
                      std::span<int32_t> deviations);

private:
    std::array<int32_t, kSpectrumValues> previous_{};
    std::array<int64_t, kSpectrumValues> differences_{};
    BandLevels keyboard_;
    BandLevels mouse_;
    int keyboardFrames_ = 0;
    int mouseFrames_ = 0;
};

}  // namespace pinecrest::features::companion
