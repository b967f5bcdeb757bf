#pragma once
// Captures what the computer plays: the default output's monitor source
// through the sound server, about 30 spectra a second on a thread of its
// own. The newest spectrum waits in a mailbox; a file descriptor becomes
// readable when one arrives, so the UI's event loop can pick it up without
// polling. Older spectra that were not picked up are replaced.
//
// Stopping is cooperative and bounded: the thread checks the stop request
// after every block, and a block is 1/30 s of sound. A sound server that
// stops delivering cannot hold the caller: after kStopLimit the thread is
// left to end on its own (it only touches state it shares ownership of).
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <stop_token>
#include <string>
#include <thread>

#include "core/audio/capture/spectrum_analyser.h"

namespace pinecrest::audio::capture {

inline constexpr unsigned kCaptureSampleRate = 48000;
inline constexpr unsigned kCaptureFramesPerSecond = 30;
inline constexpr std::size_t kSamplesPerBlock = kCaptureSampleRate / kCaptureFramesPerSecond;
inline constexpr std::chrono::milliseconds kStopLimit{500};

// Where blocks of samples come from; the sound server, or a test's own.
class ISampleSource {
public:
    virtual ~ISampleSource() = default;
    // False with `error` when the source cannot be used.
    virtual bool Open(std::string& error) = 0;
    // Fills `block` (waits for it); false with `error` when the source failed.
    virtual bool Read(std::span<float> block, std::string& error) = 0;
};

// The default output's monitor source ("@DEFAULT_MONITOR@"), mono float at
// 48 kHz. `server` empty: the default server.
std::unique_ptr<ISampleSource> MakeMonitorSource(std::string server = {});

using Spectrum = std::array<int32_t, kSpectrumBins>;

class SystemAudioCapture {
public:
    using SourceFactory = std::function<std::unique_ptr<ISampleSource>()>;
    explicit SystemAudioCapture(SourceFactory factory = [] { return MakeMonitorSource(); });
    ~SystemAudioCapture();
    SystemAudioCapture(const SystemAudioCapture&) = delete;
    SystemAudioCapture& operator=(const SystemAudioCapture&) = delete;

    // Starts the thread (nothing when it runs). Whether the source opened is
    // known once the thread tried: Failed() / LastError().
    void Start();
    void Stop();
    bool Running() const { return thread_.joinable(); }
    bool Failed() const;
    std::string LastError() const;

    // Readable while a spectrum waits; -1 when none could be made.
    int NotifyFd() const;
    // Takes the waiting spectrum into `out`; false when none waits.
    bool TakeSpectrum(Spectrum& out);
    // Spectra made so far.
    uint64_t SpectraMade() const;

private:
    // What the thread and the owner share; lives as long as either needs it.
    struct Shared;
    static void Run(std::stop_token stop, std::shared_ptr<Shared> shared, SourceFactory factory);

    SourceFactory factory_;
    std::shared_ptr<Shared> shared_;
    std::jthread thread_;
};

}  // namespace pinecrest::audio::capture
