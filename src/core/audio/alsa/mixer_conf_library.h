#pragma once
// The audio library's five entry points over a sound card's mixer, so the
// audio binding drives the headset's card as it drives the vendor library.
//
// The card is one playback and one recording endpoint. The properties it
// answers, by endpoint:
//   recording  "MuteControl"            capture switch (1 = muted)
//              "VolumeScalarControl"    capture level 0.0-1.0
//              "VolumeControl"          capture level in hundredths (read only)
//              "GetAAMaxVol"            100 when the card has a sidetone level
//              "AAMuteControl"          sidetone switch (1 = muted)
//              "AAVolumeScalarControl"  sidetone level 0.0-1.0
//              "AAVolumeControl"        sidetone level in hundredths (read only)
//   playback   "MuteControl", "VolumeScalarControl", "VolumeControl": the same
//              for the playback control
//   both       "GetSupportFeature"      seven zeros: no voice changer
// Every other property (equaliser, voice changer, surround) is refused: the
// card has no such processing.
#include <atomic>
#include <memory>
#include <string_view>

#include "core/audio/alsa/mixer_controls.h"
#include "core/audio/conf_lib_abi.h"
#include "core/audio/shared_library.h"

namespace pinecrest::audio::alsa {

// Result of a property the card does not have, and of a control that failed.
inline constexpr int32_t kNotOnThisCard = 2;
inline constexpr int32_t kCardRefused = 3;

class MixerConfLibrary {
public:
    // `reopen` finds the card again after it went away (the headset
    // unplugged and plugged in again, perhaps as another card number); the
    // library stays loaded for the process, the card need not.
    explicit MixerConfLibrary(std::unique_ptr<IMixerControls> mixer, SoundCardOpener reopen = {})
        : mixer_(std::move(mixer)), reopen_(std::move(reopen)) {}

    int32_t DeviceCount(int32_t flow, int32_t* count) const;
    int32_t DeviceById(int32_t flow, int32_t index, EndpointRecord* record) const;
    int32_t Property(const EndpointRecord& endpoint, const wchar_t* name, char** value, char** channel, int32_t set);

private:
    // The card's mixer, opened afresh when the one held has gone; null while
    // there is no card.
    IMixerControls* Mixer();
    int32_t Recording(std::wstring_view name, char* value, int32_t set);
    int32_t Playback(std::wstring_view name, char* value, int32_t set);
    int32_t Switch(MixerRole role, char* value, int32_t set);
    int32_t Level(MixerRole role, char* value, int32_t set);
    int32_t Hundredths(MixerRole role, char* value, int32_t set);

    std::unique_ptr<IMixerControls> mixer_;
    SoundCardOpener reopen_;
};

// MixerConfLibrary as a loaded library: Symbol() answers the five entry
// points. The entry points are plain C functions without a context, so they
// reach the library through one process-wide slot; only one such library can
// exist at a time (a second one is refused by Make).
class MixerSharedLibrary final : public ISharedLibrary {
public:
    // Null when another one exists.
    static std::unique_ptr<MixerSharedLibrary> Make(std::unique_ptr<IMixerControls> mixer,
                                                    SoundCardOpener reopen = {});
    ~MixerSharedLibrary() override;
    void* Symbol(const char* name) override;
    AudioBackendKind Kind() const override { return AudioBackendKind::SoundCard; }
    MixerConfLibrary& Library() { return library_; }

private:
    MixerSharedLibrary(std::unique_ptr<IMixerControls> mixer, SoundCardOpener reopen)
        : library_(std::move(mixer), std::move(reopen)) {}
    MixerConfLibrary library_;
};

// The level as the library writes it back: a decimal text the binding turns
// into the same hundredths that were written (0.29 must not come back as 28).
void FormatLevel(float level, char* out, std::size_t size);

}  // namespace pinecrest::audio::alsa
