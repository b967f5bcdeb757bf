/*
 * Runs a capture thread that reads fixed-size blocks of mono float samples from an ISampleSource
 * and turns each block into a spectrum with SpectrumAnalyser. The newest spectrum goes into a
 * mutex-guarded mailbox in Shared, and an eventfd is bumped after each one. The owner and the
 * thread both hold Shared by shared_ptr, so a thread that Stop detached can still finish touching
 * it after the owner is gone. Start clears the error state and launches Run. Stop requests a stop
 * and waits up to kStopLimit for Run's end mark, then joins or detaches. The default source is a
 * PulseAudio simple-API recording stream on the default monitor.
 */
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
        // (uint32_t)-1 leaves the maximum to the server; fragsize of 1600 floats, 6400 bytes, asks
        // for delivery one block at a time.
        attr.maxlength = static_cast<uint32_t>(-1);
        attr.fragsize = static_cast<uint32_t>(kSamplesPerBlock * sizeof(float));
        int code = 0;
        // An empty server name passes null, which makes the library use its default server.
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
        // pa_simple_read blocks until the whole span is filled, which is why Stop's wait is
        // bounded rather than a plain join.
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

struct SystemAudioCapture::Shared {
    // The eventfd is non-blocking so TakeSpectrum can drain it without waiting; if creation fails,
    // eventFd is -1 and notification is skipped.
    Shared() : eventFd(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}
    ~Shared() {
        if (eventFd >= 0) ::close(eventFd);
    }
    const int eventFd;
    std::mutex mutex;
    std::condition_variable ended;
    bool running = false;
    Spectrum waiting{};
    bool fresh = false;
    std::string error;
    std::atomic<bool> failed{false};
    std::atomic<uint64_t> made{0};

    void Fail(const std::string& why) {
        {
            std::lock_guard lock(mutex);
            error = why;
        }
        failed.store(true);
        DebugWrite("audio", why);
    }
};

SystemAudioCapture::SystemAudioCapture(SourceFactory factory)
    : factory_(std::move(factory)), shared_(std::make_shared<Shared>()) {}

SystemAudioCapture::~SystemAudioCapture() { Stop(); }

int SystemAudioCapture::NotifyFd() const { return shared_->eventFd; }
uint64_t SystemAudioCapture::SpectraMade() const { return shared_->made.load(); }
bool SystemAudioCapture::Failed() const { return shared_->failed.load(); }

void SystemAudioCapture::Start() {
    // A joinable thread makes Start a no-op; once Stop has reset thread_, Start can run again.
    if (thread_.joinable()) return;
    shared_->failed.store(false);
    {
        std::lock_guard lock(shared_->mutex);
        shared_->error.clear();
        shared_->running = true;
    }
    // The thread gets its own copies of shared_ and factory_, never this, so it keeps working
    // after a detach; jthread passes the stop_token as Run's first argument.
    thread_ = std::jthread(&SystemAudioCapture::Run, shared_, factory_);
}

void SystemAudioCapture::Stop() {
    if (!thread_.joinable()) return;
    thread_.request_stop();
    bool ended = false;
    {
        std::unique_lock lock(shared_->mutex);
        // Stop waits on the flag that Run's EndMark clears rather than on the thread itself, which
        // lets the wait be bounded.
        ended = shared_->ended.wait_for(lock, kStopLimit, [this] { return !shared_->running; });
    }
    if (ended) {
        thread_.join();
    } else {
        // The sound server stopped answering in the middle of a read.
        DebugWrite("audio", "sound capture did not stop in time; left to end by itself");
        thread_.detach();
    }
    thread_ = {};
}

std::string SystemAudioCapture::LastError() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->error;
}

bool SystemAudioCapture::TakeSpectrum(Spectrum& out) {
    if (shared_->eventFd >= 0) {
        // Draining before checking the mailbox means a spectrum published in between is still
        // taken now; at worst the descriptor reads ready once with nothing waiting.
        uint64_t count = 0;
        [[maybe_unused]] const ssize_t n = ::read(shared_->eventFd, &count, sizeof count);
    }
    std::lock_guard lock(shared_->mutex);
    if (!shared_->fresh) return false;
    out = shared_->waiting;
    shared_->fresh = false;
    return true;
}

void SystemAudioCapture::Run(std::stop_token stop, std::shared_ptr<Shared> shared, SourceFactory factory) {
    // On every way out of Run, including the early failure returns, EndMark clears running and
    // wakes Stop.
    struct EndMark {
        Shared& shared;
        ~EndMark() {
            {
                std::lock_guard lock(shared.mutex);
                shared.running = false;
            }
            shared.ended.notify_all();
        }
    } endMark{*shared};

    std::unique_ptr<ISampleSource> source = factory ? factory() : nullptr;
    std::string error;
    if (!source || !source->Open(error)) {
        // A missing factory or a null source is reported as "no sound source".
        shared->Fail(source ? error : "no sound source");
        return;
    }
    // Made once: the loop allocates nothing.
    std::vector<float> block(kSamplesPerBlock);
    SpectrumAnalyser analyser;
    Spectrum spectrum{};
    while (!stop.stop_requested()) {
        if (!source->Read(block, error)) {
            shared->Fail(error);
            return;
        }
        analyser.Analyse(block, spectrum);
        {
            std::lock_guard lock(shared->mutex);
            // This overwrites any spectrum the owner has not taken yet.
            shared->waiting = spectrum;
            shared->fresh = true;
        }
        shared->made.fetch_add(1);
        if (shared->eventFd >= 0) {
            const uint64_t one = 1;
            [[maybe_unused]] const ssize_t n = ::write(shared->eventFd, &one, sizeof one);
        }
    }
}

}  // namespace pinecrest::audio::capture
