#include "ui/shell/audio_capture_shell.h"

#include <QSettings>

#include "core/audio/capture/audio_server.h"
#include "ui/kit/ui_trace.h"
#include "ui/shell/app_paths.h"
#include "ui/shell/companion_link.h"

namespace pinecrest::ui {

namespace cap = audio::capture;

namespace {

constexpr int kWatchMs = 1000;
// After a failure the capture is tried again this many checks later.
constexpr int kChecksBeforeRetry = 10;
const QString kEnabledKey = QStringLiteral("AudioCapture/Enabled");

}  // namespace

AudioCaptureShell::AudioCaptureShell(CompanionLink& link, QObject* parent)
    : QObject(parent), link_(link) {
    enabled_ = OpenProductSettings()->value(kEnabledKey, true).toBool();
    watch_.setInterval(kWatchMs);
    connect(&watch_, &QTimer::timeout, this, [this] { Refresh(); });
    UseCapture(std::make_unique<cap::SystemAudioCapture>());
}

AudioCaptureShell::~AudioCaptureShell() { Stop(); }

void AudioCaptureShell::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    OpenProductSettings()->setValue(kEnabledKey, enabled);
    failedChecks_ = 0;
    Refresh();
}

bool AudioCaptureShell::Available(QString* reason) const {
    std::string why;
    if (cap::AudioServerReachable(why)) return true;
    if (reason) *reason = QString::fromStdString(why);
    return false;
}

bool AudioCaptureShell::Capturing() const { return running_ && capture_->Running() && !capture_->Failed(); }

void AudioCaptureShell::Start() {
    started_ = true;
    Refresh();
}

void AudioCaptureShell::Stop() {
    started_ = false;
    watch_.stop();
    capture_->Stop();
    running_ = false;
}

void AudioCaptureShell::SetSourceFactory(cap::SystemAudioCapture::SourceFactory factory) {
    const bool was = running_;
    capture_->Stop();
    running_ = false;
    UseCapture(std::make_unique<cap::SystemAudioCapture>(std::move(factory)));
    failedChecks_ = 0;
    if (was) Refresh();
}

void AudioCaptureShell::UseCapture(std::unique_ptr<cap::SystemAudioCapture> capture) {
    // The old capture's descriptor closes with it: its watcher goes first, so
    // no watcher is left on a closed (or reused) descriptor.
    delete notifier_;
    capture_ = std::move(capture);
    if (capture_->NotifyFd() < 0) return;
    notifier_ = new QSocketNotifier(capture_->NotifyFd(), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { OnSpectrumReady(); });
}

void AudioCaptureShell::Refresh() {
    if (capture_->Failed()) {
        // A failed capture ends its thread; it is tried again after a while.
        if (running_) {
            lastError_ = QString::fromStdString(capture_->LastError());
            UiTrace(lastError_);
            capture_->Stop();
            running_ = false;
            failedChecks_ = kChecksBeforeRetry;
        }
    }
    const bool inAudioMode = enabled_ && link_.AnyDeviceInAudioMode();
    if (failedChecks_ > 0) {
        --failedChecks_;
    } else {
        const bool wanted = inAudioMode && Available();
        if (wanted && !running_) {
            capture_->Start();
            running_ = true;
        } else if (!wanted && running_) {
            capture_->Stop();
            running_ = false;
        }
    }
    // Checked again each second only while something can change unannounced:
    // the capture failing, the sound server coming or going, a device with
    // an audio mode going away, a failure's wait. Otherwise a mode change or
    // a device's read-out calls Refresh, and nothing wakes.
    const bool watch = started_ && (inAudioMode || running_ || failedChecks_ > 0);
    if (watch && !watch_.isActive()) watch_.start();
    if (!watch && watch_.isActive()) watch_.stop();
}

void AudioCaptureShell::OnSpectrumReady() {
    if (capture_->TakeSpectrum(spectrum_) && running_) link_.FeedSpectrum(spectrum_);
}

}  // namespace pinecrest::ui
