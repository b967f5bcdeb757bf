#pragma once
// What companion programs (games, an audio-capture program, a factory tool, a
// firmware updater) and the built-in sound capture may do to the running
// application, independent of how they reach it: take or release the
// lighting, feed spectra and audio parameters, trigger game-event lighting,
// and hear about the lighting owner and the selected audio style's colour.
// Lives on the UI thread; device I/O goes to each device's worker.
#include <array>
#include <cstdint>
#include <span>

#include <QObject>
#include <QTimer>

#include "core/features/companion/game_event_lighting.h"
#include "core/features/companion/lighting_ownership.h"
#include "core/features/companion/spectrum_levels.h"
#include "core/features/lighting/audio_styles.h"
#include "core/platform/clock.h"

namespace pinecrest::devices {
class CUlviraUSBDevice;
}

namespace pinecrest::ui {

class CDeviceList;

class CompanionLink : public QObject, public features::lighting::IAudioStyleSink {
    Q_OBJECT
public:
    explicit CompanionLink(CDeviceList& list, QObject* parent = nullptr);
    ~CompanionLink() override;

    // ---- Lighting ownership ------------------------------------------------
    int LightControl() const { return ownership_.State(); }
    // The "control_light_status" label was clicked.
    void ToggleLightControl();
    // Another program asked: 0 release, 1 take. False (nothing changes) for
    // any other value.
    bool RequestLighting(long long request);
    // Suspend: every device gets host flag 0; resume: the state again.
    void SetSuspended(bool suspended);
    bool Suspended() const { return ownership_.Suspended(); }
    // Gives every keyboard, mouse and mouse pad the current host flag.
    void ApplyHostFlag();

    // ---- Spectrum ---------------------------------------------------------------
    enum class FeedResult { Taken, Ignored, TooLong };
    // One frame; levels go to the keyboards when due. An empty frame is
    // ignored, one of more than 500 values rejected; nothing is taken while
    // suspended.
    FeedResult FeedSpectrum(std::span<const int32_t> frame);
    // 1 to 6 bytes for the keyboards' audio effect; false otherwise.
    bool FeedAudioParameters(std::span<const uint8_t> bytes);
    // Levels given to the keyboard so far; times the mice were due (they take
    // none yet); the last levels of each.
    uint64_t KeyboardDeliveries() const { return keyboardDeliveries_; }
    uint64_t MouseDeliveries() const { return mouseDeliveries_; }
    const features::companion::SpectrumLevels& Levels() const { return levels_; }
    // The last frame taken (for the capture's checks).
    const std::array<int32_t, features::companion::kSpectrumValues>& LastFrame() const { return lastFrame_; }
    uint64_t FramesTaken() const { return framesTaken_; }
    // Whether a device that takes audio levels shows an audio-reactive mode.
    bool AnyDeviceInAudioMode() const;

    // ---- Game events -------------------------------------------------------------
    features::companion::GameEventCheck GameEvent(features::companion::GameEvent event, long long wParam,
                                                  long long mode);
    const features::companion::GameEventRestore& Restore() const { return restore_; }
    // Tests give a clock they move by hand.
    void SetClock(IClock& clock) { restore_.SetClock(clock); }

    // ---- Audio style colour --------------------------------------------------------
    void SendAudioStyleColour(const features::lighting::AudioStyleSet& set) override;
    std::array<int32_t, 3> AudioStyleColour() const { return styleColour_; }

signals:
    void LightingOwnerChanged(int state);
    void AudioStyleColourChanged(int red, int green, int blue);

private:
    void CheckRestore();
    std::vector<devices::CUlviraUSBDevice*> Devices() const;
    // The keyboard the levels go to (null: none yet).
    devices::CUlviraUSBDevice* CurrentKeyboard() const;
    void PostLighting(devices::CUlviraUSBDevice& device, std::function<int()> change);

    CDeviceList& list_;
    features::companion::LightingOwnership ownership_;
    features::companion::SpectrumLevels levels_;
    std::array<int32_t, features::companion::kSpectrumValues> lastFrame_{};
    uint64_t framesTaken_ = 0;
    uint64_t keyboardDeliveries_ = 0;
    uint64_t mouseDeliveries_ = 0;
    features::companion::GameEventRestore restore_;
    QTimer restoreTimer_;
    std::array<int32_t, 3> styleColour_{0, 1, 0};
};

}  // namespace pinecrest::ui
