// Processor time of the built-in sound capture: the FFT of one block (the
// work done 30 times a second), and a measured run of the capture thread for
// a few seconds, reported as a share of one core (goal: at most 1 %). The run
// reads the sound server when one can be reached (PULSE_SERVER or the user's
// server), otherwise a source that delivers blocks at the real pace.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <memory>
#include <cmath>
#include <numbers>
#include <thread>
#include <vector>

#include "core/audio/capture/audio_server.h"
#include "core/audio/capture/spectrum_analyser.h"
#include "core/audio/capture/system_audio_capture.h"

namespace {

namespace cap = pinecrest::audio::capture;
using namespace std::chrono_literals;

double ProcessCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

std::vector<float> Tone(std::size_t n) {
    std::vector<float> samples(n);
    for (std::size_t i = 0; i < n; ++i) {
        samples[i] = 0.5f * static_cast<float>(std::sin(2.0 * std::numbers::pi * 1000.0 * static_cast<double>(i) /
                                                        cap::kCaptureSampleRate));
    }
    return samples;
}

void BM_SpectrumOfOneBlock(benchmark::State& state) {
    cap::SpectrumAnalyser analyser;
    const std::vector<float> block = Tone(cap::kSamplesPerBlock);
    cap::Spectrum spectrum{};
    for (auto _ : state) {
        analyser.Analyse(block, spectrum);
        benchmark::DoNotOptimize(spectrum.data());
    }
    state.counters["blocks_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                             benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SpectrumOfOneBlock);

// Blocks at the pace a sound server delivers them.
class PacedTone final : public cap::ISampleSource {
public:
    bool Open(std::string&) override {
        next_ = std::chrono::steady_clock::now();
        return true;
    }
    bool Read(std::span<float> block, std::string&) override {
        next_ += std::chrono::microseconds(1'000'000 / cap::kCaptureFramesPerSecond);
        std::this_thread::sleep_until(next_);
        for (std::size_t i = 0; i < block.size(); ++i) block[i] = tone_[i % tone_.size()];
        return true;
    }

private:
    std::vector<float> tone_ = Tone(cap::kSamplesPerBlock);
    std::chrono::steady_clock::time_point next_;
};

void BM_CaptureRunCpu(benchmark::State& state) {
    std::string reason;
    const bool server = cap::AudioServerReachable(reason);
    for (auto _ : state) {
        auto owned = server ? std::make_unique<cap::SystemAudioCapture>()
                            : std::make_unique<cap::SystemAudioCapture>([] { return std::make_unique<PacedTone>(); });
        cap::SystemAudioCapture& capture = *owned;
        cap::Spectrum spectrum{};
        const double cpuStart = ProcessCpuSeconds();
        const auto wallStart = std::chrono::steady_clock::now();
        capture.Start();
        // The consumer's side as the application does it: take what waits.
        while (std::chrono::steady_clock::now() - wallStart < 3s) {
            std::this_thread::sleep_for(33ms);
            capture.TakeSpectrum(spectrum);
        }
        capture.Stop();
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        const double cpu = ProcessCpuSeconds() - cpuStart;
        if (capture.Failed()) {
            state.SkipWithError(capture.LastError().c_str());
            return;
        }
        state.counters["cpu_percent_of_core"] = 100.0 * cpu / wall;
        state.counters["spectra_per_second"] = static_cast<double>(capture.SpectraMade()) / wall;
        state.counters["sound_server"] = server ? 1 : 0;
    }
}
BENCHMARK(BM_CaptureRunCpu)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
