#include "core/audio/capture/system_audio_capture.h"

#include <vector>

#include <sys/eventfd.h>
#include <unistd.h>

#include <pulse/error.h>
#include <pulse/simple.h>

#include "core/platform/debug_log.h"
#include "core/platform/product.h"

namespace pinecrest::audio::capture {
namespace {

class MonitorSource final : public ISampleSource {
public:
    explicit MonitorSource(std::string server) : server_(std::move(server)) {}
    ~MonitorSource() override {
        if (stream_) pa_simple_free(stream_);
    }
    bool Open(std::string& error) override {
        pa_sample_spec spec{};
        spec.format = PA_SAMPLE_FLOAT32LE;
        spec.rate = kCaptureSampleRate;
        spec.channels = 1;
        // Small fragments: a block arrives as soon as it has been played.
        pa_buffer_attr attr{};
        attr.maxlength = static_cast<uint32_t>(-1);
        attr.fragsize = static_cast<uint32_t>(kSamplesPerBlock * sizeof(float));
        int code = 0;
        stream_ = pa_simple_new(server_.empty() ? nullptr : server_.c_str(), std::string(kProductName).c_str(), PA_STREAM_RECORD,
                                "@DEFAULT_MONITOR@", "audio-reactive lighting", &spec, nullptr, &attr, &code);
        if (!stream_) {
            error = std::string("cannot capture the playing sound: ") + pa_strerror(code);
            return false;
        }
        return true;
    }
    bool Read(std::span<float> block, std::string& error) override {
        int code = 0;
        if (pa_simple_read(stream_, block.data(), block.size_bytes(), &code) < 0) {
            error = std::string("sound capture stopped: ") + pa_strerror(code);
            return false;
        }
        return true;
    }

private:
    std::string server_;
    pa_simple* stream_ = nullptr;
};

}  // namespace

std::unique_ptr<ISampleSource> MakeMonitorSource(std::string server) {
    return std::make_unique<MonitorSource>(std::move(server));
}

SystemAudioCapture::SystemAudioCapture(SourceFactory factory)
    : factory_(std::move(factory)), eventFd_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

SystemAudioCapture::~SystemAudioCapture() {
    Stop();
    if (eventFd_ >= 0) ::close(eventFd_);
}

void SystemAudioCapture::Start() {
    if (thread_.joinable()) return;
    failed_.store(false);
    {
        std::lock_guard lock(mutex_);
        error_.clear();
    }
    thread_ = std::jthread([this](std::stop_token stop) { Run(stop); });
}

void SystemAudioCapture::Stop() {
    if (!thread_.joinable()) return;
    thread_.request_stop();
    thread_.join();
    thread_ = {};
}

std::string SystemAudioCapture::LastError() const {
    std::lock_guard lock(mutex_);
    return error_;
}

bool SystemAudioCapture::TakeSpectrum(Spectrum& out) {
    if (eventFd_ >= 0) {
        uint64_t count = 0;
        [[maybe_unused]] const ssize_t n = ::read(eventFd_, &count, sizeof count);
    }
    std::lock_guard lock(mutex_);
    if (!fresh_) return false;
    out = waiting_;
    fresh_ = false;
    return true;
}

void SystemAudioCapture::Fail(const std::string& error) {
    {
        std::lock_guard lock(mutex_);
        error_ = error;
    }
    failed_.store(true);
    DebugWrite("audio", error);
}

void SystemAudioCapture::Run(std::stop_token stop) {
    std::unique_ptr<ISampleSource> source = factory_ ? factory_() : nullptr;
    std::string error;
    if (!source || !source->Open(error)) {
        Fail(source ? error : "no sound source");
        return;
    }
    // Made once: the loop allocates nothing.
    std::vector<float> block(kSamplesPerBlock);
    SpectrumAnalyser analyser;
    Spectrum spectrum{};
    while (!stop.stop_requested()) {
        if (!source->Read(block, error)) {
            Fail(error);
            return;
        }
        analyser.Analyse(block, spectrum);
        {
            std::lock_guard lock(mutex_);
            waiting_ = spectrum;
            fresh_ = true;
        }
        made_.fetch_add(1);
        if (eventFd_ >= 0) {
            const uint64_t one = 1;
            [[maybe_unused]] const ssize_t n = ::write(eventFd_, &one, sizeof one);
        }
    }
}

}  // namespace pinecrest::audio::capture
