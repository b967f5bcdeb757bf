#pragma once
// The application on the session bus: other programs on the desktop (games,
// an audio-capture program, a factory tool, a firmware updater, pinecrestctl)
// reach the companion link here. One object under a well-known name derived
// from the product (see core/features/companion/bus_names.h):
//
//   LightingStatus() -> i                  1 while this program drives the lighting
//   RequestLighting(i request)             0 release, 1 take; anything else is an error
//   SupportedDevices() -> ai               the 256-integer block of supported devices
//   SupportedDeviceList() -> aa{sv}        the same rows, readable
//   SpectrumFrame(ai values)               one spectrum of at most 500 values
//   AudioParameters(ay bytes)              at most 6 bytes for the audio effect
//   AudioLevels(s family) -> a{sv}         levels given so far ("deliveries") and the last ones
//   GameEvent(s event, i wParam, i mode)   start|end|kill|death, 0-2, a lighting mode
//   GameRestoreRemainingMs() -> i          time until the lighting goes back; -1 none
//   UpdateStatus(i stage, x data)          firmware-update progress for the settings window
//   AudioStyleColour() -> ai               red, green, blue of the selected audio style
//   signal LightingOwner(i state)          at start and on every change
//   signal AudioStyleColourChanged(i, i, i)
//
// Bad input gets an error reply naming what was wrong and changes nothing.
#include <QDBusContext>
#include <QList>
#include <QObject>
#include <QVariantMap>

namespace pinecrest::ui {

class CompanionLink;

class CompanionService : public QObject, protected QDBusContext {
    Q_OBJECT
    // Must equal features::companion::CompanionInterface() (checked by the
    // tests); the signals are sent under this name.
    Q_CLASSINFO("D-Bus Interface", "com.norda.Pinecrest104.Companion")
public:
    // `updateStatus`: hands firmware-update progress on (stage, data).
    CompanionService(CompanionLink& link, std::function<void(int, qlonglong)> updateStatus, QObject* parent = nullptr);
    ~CompanionService() override;

    // Claims the name and publishes the object on the session bus, then
    // announces the lighting owner. False (with the reason traced) when there
    // is no session bus or the name is taken.
    bool Publish();
    bool Published() const { return published_; }

public slots:
    int LightingStatus();
    void RequestLighting(int request);
    QList<int> SupportedDevices();
    QList<QVariantMap> SupportedDeviceList();
    void SpectrumFrame(const QList<int>& values);
    void AudioParameters(const QByteArray& bytes);
    QVariantMap AudioLevels(const QString& family);
    void GameEvent(const QString& event, int wParam, int mode);
    int GameRestoreRemainingMs();
    void UpdateStatus(int stage, qlonglong data);
    QList<int> AudioStyleColour();

signals:
    void LightingOwner(int state);
    void AudioStyleColourChanged(int red, int green, int blue);

private:
    void Fail(const char* error, const QString& message);

    CompanionLink& link_;
    std::function<void(int, qlonglong)> updateStatus_;
    bool published_ = false;
};

// Follows the login manager's suspend and resume (PrepareForSleep on the
// system bus) into the companion link. Nothing when there is no system bus.
class SleepWatcher : public QObject {
    Q_OBJECT
public:
    explicit SleepWatcher(CompanionLink& link, QObject* parent = nullptr);

private slots:
    void OnPrepareForSleep(bool sleeping);

private:
    CompanionLink& link_;
};

}  // namespace pinecrest::ui
