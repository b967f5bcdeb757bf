#pragma once
// The headset's sound card through ALSA's simple mixer interface. Opened on
// one card by number; the elements for the three roles are chosen once, at
// opening. Every call asks the card afresh (changes made by other programs
// are picked up first), so the object holds no stale values.
//
// Not thread-safe: the audio binding serialises its calls.
#include <memory>
#include <string>
#include <vector>

#include "core/audio/alsa/mixer_controls.h"

namespace pinecrest::audio::alsa {

class AlsaMixer final : public IMixerControls {
public:
    // The mixer of card `card` ("hw:<card>"), or null with `error` saying why.
    static std::unique_ptr<AlsaMixer> Open(int card, const MixerElementNames& names, std::string& error);
    ~AlsaMixer() override;
    AlsaMixer(const AlsaMixer&) = delete;
    AlsaMixer& operator=(const AlsaMixer&) = delete;

    bool HasSwitch(MixerRole role) const override;
    bool HasLevel(MixerRole role) const override;
    std::optional<bool> SwitchOn(MixerRole role) override;
    bool SetSwitch(MixerRole role, bool on) override;
    std::optional<float> Level(MixerRole role) override;
    bool SetLevel(MixerRole role, float level) override;
    int CardIndex() const override { return card_; }
    bool Alive() override;

    // The card's simple elements with what they can do, for messages when a
    // card lacks a control ("Mic: pvolume cvolume cswitch").
    std::vector<std::string> Describe() const;

private:
    struct Impl;
    AlsaMixer(int card, std::unique_ptr<Impl> impl);

    int card_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace pinecrest::audio::alsa
