#pragma once
// What the headset's sound card offers the audio pages: a switch and a level
// for each of three roles. The ALSA mixer is the real implementation; tests
// use their own.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pinecrest::audio::alsa {

enum class MixerRole {
    Capture,   // the microphone as recorded
    Sidetone,  // the microphone played back into the headset (monitoring)
    Playback,  // what the headset plays
};

class IMixerControls {
public:
    virtual ~IMixerControls() = default;
    virtual bool HasSwitch(MixerRole role) const = 0;
    virtual bool HasLevel(MixerRole role) const = 0;
    // On = sound passes (not muted). Nothing when the role has no switch or
    // the card did not answer.
    virtual std::optional<bool> SwitchOn(MixerRole role) = 0;
    virtual bool SetSwitch(MixerRole role, bool on) = 0;
    // Level 0.0-1.0 over the control's whole range, all channels alike.
    virtual std::optional<float> Level(MixerRole role) = 0;
    virtual bool SetLevel(MixerRole role, float level) = 0;
    // The card's number, as the endpoint records carry it.
    virtual int CardIndex() const = 0;
    // False once the card has gone away (the headset was unplugged); the
    // object is then of no more use.
    virtual bool Alive() { return true; }
};

// Opens the headset's card; null (with `why`) when there is none.
using SoundCardOpener = std::function<std::unique_ptr<IMixerControls>(std::string& why)>;

// Which mixer element serves each role: the first name in each list that the
// card has with the needed direction.
struct MixerElementNames {
    std::vector<std::string> capture;
    std::vector<std::string> sidetone;
    std::vector<std::string> playback;
};

// The names USB headsets give their controls: "Mic" carries both the capture
// control and (as its playback control) the sidetone.
MixerElementNames UsbHeadsetElementNames();

}  // namespace pinecrest::audio::alsa
