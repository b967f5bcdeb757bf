#pragma once
// The built-in sound capture as the application runs it: on while capture is
// enabled in the settings window and some device shows an audio-reactive
// mode, off otherwise. Its spectra go into the companion link exactly as an
// audio-capture program's frames do. The capture thread hands each spectrum
// over through a file descriptor the event loop watches, so the hand-over
// allocates nothing.
#include <memory>

#include <QObject>
#include <QPointer>
#include <QSocketNotifier>
#include <QString>
#include <QTimer>

#include "core/audio/capture/system_audio_capture.h"

namespace pinecrest::ui {

class CompanionLink;

class AudioCaptureShell : public QObject {
    Q_OBJECT
public:
    explicit AudioCaptureShell(CompanionLink& link, QObject* parent = nullptr);
    ~AudioCaptureShell() override;

    // The user's choice, kept in the product settings (on unless switched off).
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Whether a sound server can be reached; `reason` when not.
    bool Available(QString* reason = nullptr) const;
    bool Capturing() const;
    // The last failure of the capture itself (empty: none).
    QString LastError() const { return lastError_; }

    // Starts following the devices' modes: Refresh on every change of one;
    // a check once a second only while a device is in an audio mode, the
    // capture runs or waits to be tried again.
    void Start();
    void Stop();
    // Starts or stops the capture as the choice and the devices' modes say.
    void Refresh();
    // Whether the once-a-second check runs (tests).
    bool Watching() const { return watch_.isActive(); }

    // Tests give their own source (a private sound server).
    void SetSourceFactory(audio::capture::SystemAudioCapture::SourceFactory factory);

private:
    // Takes `capture` and watches its hand-over descriptor.
    void UseCapture(std::unique_ptr<audio::capture::SystemAudioCapture> capture);
    void OnSpectrumReady();

    CompanionLink& link_;
    bool enabled_ = true;
    bool running_ = false;
    bool started_ = false;
    QString lastError_;
    int failedChecks_ = 0;
    std::unique_ptr<audio::capture::SystemAudioCapture> capture_;
    QPointer<QSocketNotifier> notifier_;
    QTimer watch_;
    audio::capture::Spectrum spectrum_{};
};

}  // namespace pinecrest::ui
