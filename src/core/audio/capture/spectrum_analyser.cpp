/*
 * Wraps an FFTW single-precision real-to-complex plan, its FFTW-allocated buffers and a Hann
 * window table in a private Plan built once by the constructor. Analyse zero-pads the left of the
 * input, puts the newest samples at its right end with the window applied, runs the plan, and
 * turns each complex bin into a scaled integer magnitude. Plan creation and destruction go through
 * one process-wide mutex.
 */
#include "core/audio/capture/spectrum_analyser.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <numbers>

#include <fftw3.h>

namespace pinecrest::audio::capture {
namespace {

// FFTW's planner is not thread-safe; plans are made and destroyed under this.
std::mutex& PlannerMutex() {
    static std::mutex m;
    return m;
}

}  // namespace

struct SpectrumAnalyser::Plan {
    float* input = nullptr;
    fftwf_complex* output = nullptr;
    fftwf_plan plan = nullptr;
    float window[kFftSize]{};
};

SpectrumAnalyser::SpectrumAnalyser() : plan_(std::make_unique<Plan>()) {
    for (std::size_t i = 0; i < kFftSize; ++i) {
        // A symmetric Hann window: 0 at i = 0 and i = 1023, close to 1 in the middle.
        plan_->window[i] = static_cast<float>(0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) /
                                                                   static_cast<double>(kFftSize - 1)));
    }
    std::lock_guard lock(PlannerMutex());
    plan_->input = fftwf_alloc_real(kFftSize);
    plan_->output = fftwf_alloc_complex(kFftSize / 2 + 1);
    plan_->plan = fftwf_plan_dft_r2c_1d(static_cast<int>(kFftSize), plan_->input, plan_->output, FFTW_ESTIMATE);
}

SpectrumAnalyser::~SpectrumAnalyser() {
    std::lock_guard lock(PlannerMutex());
    if (plan_->plan) fftwf_destroy_plan(plan_->plan);
    fftwf_free(plan_->input);
    fftwf_free(plan_->output);
}

void SpectrumAnalyser::Analyse(std::span<const float> samples, std::span<int32_t> out) {
    const std::size_t used = std::min(samples.size(), kFftSize);
    const std::span<const float> newest = samples.last(used);
    const std::size_t silence = kFftSize - used;
    for (std::size_t i = 0; i < silence; ++i) plan_->input[i] = 0.0f;
    // Samples are right-aligned against the window's tail, so 600 samples fill input[424..1023]
    // and are weighted by window[424..1023].
    for (std::size_t i = 0; i < used; ++i) plan_->input[silence + i] = newest[i] * plan_->window[silence + i];
    fftwf_execute(plan_->plan);
    // A Hann window halves a sine's peak: amplitude = |X| * 4 / N.
    constexpr double scale = 4.0 / static_cast<double>(kFftSize) * kFullScaleMagnitude;
    const std::size_t n = std::min(out.size(), kSpectrumBins);
    for (std::size_t k = 0; k < n; ++k) {
        const double re = plan_->output[k][0];
        const double im = plan_->output[k][1];
        // The clamp at 2e9 keeps the cast within int32_t.
        out[k] = static_cast<int32_t>(std::min(std::sqrt(re * re + im * im) * scale, 2.0e9));
    }
}

std::size_t SpectrumAnalyser::BinOf(double hz, double sampleRate) {
    // Example: 1000 Hz at 48000 Hz gives round(1000 * 1024 / 48000) = round(21.33) = bin 21.
    return static_cast<std::size_t>(std::lround(hz * static_cast<double>(kFftSize) / sampleRate));
}

}  // namespace pinecrest::audio::capture
