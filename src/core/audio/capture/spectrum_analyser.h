#pragma once
// One block of sound samples into a magnitude spectrum of 500 values, the
// form audio-reactive lighting takes. A Hann-windowed real FFT of the newest
// 1024 samples; value k is the strength around k * rate / 1024 Hz, scaled so
// that a full-scale sine peaks near kFullScaleMagnitude. The buffers and the
// FFT plan are made once: analysing allocates nothing.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace pinecrest::audio::capture {

inline constexpr std::size_t kFftSize = 1024;
inline constexpr std::size_t kSpectrumBins = 500;
inline constexpr double kFullScaleMagnitude = 10000.0;

class SpectrumAnalyser {
public:
    SpectrumAnalyser();
    ~SpectrumAnalyser();
    SpectrumAnalyser(const SpectrumAnalyser&) = delete;
    SpectrumAnalyser& operator=(const SpectrumAnalyser&) = delete;

    // `samples`: mono, -1..1; the newest kFftSize are used (fewer: the rest
    // is silence). `out` gets min(out.size(), 500) values.
    void Analyse(std::span<const float> samples, std::span<int32_t> out);

    // The bin that holds `hz` at `sampleRate`.
    static std::size_t BinOf(double hz, double sampleRate);

private:
    struct Plan;
    std::unique_ptr<Plan> plan_;
};

}  // namespace pinecrest::audio::capture
