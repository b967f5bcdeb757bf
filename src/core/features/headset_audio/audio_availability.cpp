/*
 * Decides what the headset audio pages may offer, based on the binding's backend. With the vendor
 * library every control keeps its default of true and no reason is given. Without a backend, both
 * pages get the no-audio-control reason. A sound card is probed one recording property at a time,
 * and its equaliser and voice changer are switched off.
 */
#include "core/features/headset_audio/audio_availability.h"

#include "core/audio/audio_properties.h"

namespace pinecrest::features::headset_audio {

AudioAvailability ProbeAudioAvailability(audio::AudioBinding& binding, audio::PropertyBuffers& buffers) {
    namespace property = audio::property;
    AudioAvailability a;
    a.backend = binding.Backend();
    switch (a.backend) {
        case audio::AudioBackendKind::VendorLibrary: return a;
        case audio::AudioBackendKind::None:
            a.voicePageReason = kReasonNoAudioControl;
            a.magicPageReason = kReasonNoAudioControl;
            return a;
        case audio::AudioBackendKind::SoundCard: break;
    }
    // A property counts as present only when reading it returns 0. Any other result hides that
    // control, whatever caused it.
    auto readable = [&](std::wstring_view name, audio::ChannelArg channel) {
        return binding.GetProperty(audio::Endpoint::Recording, name, buffers, channel) == 0;
    };
    a.equaliser = false;
    a.voiceChanger = false;
    a.micSwitch = readable(property::kMicMute, audio::ChannelArg::None());
    a.micLevel = readable(property::kMicLevel, audio::kAllChannels);
    a.monitorSwitch = readable(property::kMonitorMute, audio::ChannelArg::None());
    a.monitorLevel = readable(property::kMonitorLevel, audio::kMonitorChannel);
    a.voicePageReason = kReasonCardHasNoEqualiser;
    a.magicPageReason = kReasonCardHasNoVoiceChanger;
    return a;
}

}  // namespace pinecrest::features::headset_audio
