// The capture thread with sources of the test's own: spectra reach the
// mailbox and its descriptor, a source that fails is reported, and a source
// that never returns cannot hold Stop.
#include <gtest/gtest.h>

#include <poll.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <numbers>
#include <thread>

#include "core/audio/capture/spectrum_analyser.h"
#include "core/audio/capture/system_audio_capture.h"

namespace pinecrest::audio::capture {
namespace {

using namespace std::chrono_literals;

// Produces a continuous sine of amplitude 0.8: n_ counts samples across reads so each block
// continues the phase of the last, and each read sleeps 2 ms so the capture thread is paced rather
// than spinning.
class ToneSource final : public ISampleSource {
public:
    explicit ToneSource(double hz) : hz_(hz) {}
    bool Open(std::string&) override { return true; }
    bool Read(std::span<float> block, std::string&) override {
        std::this_thread::sleep_for(2ms);
        for (float& s : block) {
            s = 0.8f * static_cast<float>(std::sin(2.0 * std::numbers::pi * hz_ * static_cast<double>(n_++) /
                                                   kCaptureSampleRate));
        }
        return true;
    }

private:
    double hz_;
    uint64_t n_ = 0;
};

// True only when poll reports the descriptor readable within ms milliseconds; a timeout or an
// error gives false.
bool Readable(int fd, int ms) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, ms) == 1;
}

TEST(SystemAudioCapture, SpectraOfTheSourceArriveThroughTheMailbox) {
    SystemAudioCapture capture([] { return std::make_unique<ToneSource>(3000.0); });
    ASSERT_GE(capture.NotifyFd(), 0);
    capture.Start();
    // Waits up to five seconds for the notify descriptor, after which TakeSpectrum is expected to
    // succeed.
    ASSERT_TRUE(Readable(capture.NotifyFd(), 5000));
    Spectrum spectrum{};
    ASSERT_TRUE(capture.TakeSpectrum(spectrum));
    // The loudest bin must be the one BinOf gives for 3000 Hz at the capture rate.
    const std::size_t peak = static_cast<std::size_t>(
        std::max_element(spectrum.begin(), spectrum.end()) - spectrum.begin());
    EXPECT_EQ(peak, SpectrumAnalyser::BinOf(3000.0, kCaptureSampleRate));
    // A full-scale sine reads near full scale; 0.8 of it near 0.8.
    EXPECT_NEAR(spectrum[peak], 0.8 * kFullScaleMagnitude, 0.15 * kFullScaleMagnitude);
    capture.Stop();
    EXPECT_FALSE(capture.Running());
    EXPECT_FALSE(capture.Failed());
}

// Fails in one place only: at Open when atOpen is set, otherwise at the first Read, each with its
// own message, so the test can tell which reason reached LastError.
class FailingSource final : public ISampleSource {
public:
    explicit FailingSource(bool atOpen) : atOpen_(atOpen) {}
    bool Open(std::string& error) override {
        if (atOpen_) error = "no server here";
        return !atOpen_;
    }
    bool Read(std::span<float>, std::string& error) override {
        error = "server went away";
        return false;
    }

private:
    bool atOpen_;
};

TEST(SystemAudioCapture, ASourceThatFailsIsReportedWithItsReason) {
    for (const bool atOpen : {true, false}) {
        SystemAudioCapture capture([atOpen] { return std::make_unique<FailingSource>(atOpen); });
        capture.Start();
        // Polls Failed for at most 500 times 2 ms, about one second, since the failure is found on
        // the capture thread.
        for (int i = 0; i < 500 && !capture.Failed(); ++i) std::this_thread::sleep_for(2ms);
        EXPECT_TRUE(capture.Failed());
        EXPECT_EQ(capture.LastError(), atOpen ? "no server here" : "server went away");
        capture.Stop();
    }
}

// A read that only returns when the test lets it.
struct Gate {
    std::mutex m;
    std::condition_variable cv;
    // Guarded by m; Read waits until it is true.
    bool open = false;
    // Set before the wait, so the test can poll it to know the capture thread is inside Read
    // before calling Stop.
    std::atomic<bool> inRead{false};
};

// Blocks in Read until the gate opens; the Gate is shared so it outlives the capture, whose thread
// may still be inside Read after the capture is destroyed.
class StuckSource final : public ISampleSource {
public:
    explicit StuckSource(std::shared_ptr<Gate> gate) : gate_(std::move(gate)) {}
    bool Open(std::string&) override { return true; }
    bool Read(std::span<float>, std::string&) override {
        gate_->inRead.store(true);
        std::unique_lock lock(gate_->m);
        gate_->cv.wait(lock, [&] { return gate_->open; });
        return true;
    }

private:
    std::shared_ptr<Gate> gate_;
};

TEST(SystemAudioCapture, ASourceThatNeverAnswersCannotHoldStop) {
    auto gate = std::make_shared<Gate>();
    {
        SystemAudioCapture capture([gate] { return std::make_unique<StuckSource>(gate); });
        capture.Start();
        while (!gate->inRead.load()) std::this_thread::sleep_for(1ms);
        capture.Stop();  // returns although the read goes on
        EXPECT_FALSE(capture.Running());
    }
    // The read ends later; the thread then finds its state still there.
    {
        std::lock_guard lock(gate->m);
        gate->open = true;
    }
    gate->cv.notify_all();
    // Gives the released thread time to return from Read and finish before the test ends.
    std::this_thread::sleep_for(50ms);
}

}  // namespace
}  // namespace pinecrest::audio::capture
