#pragma once
// Which of the audio pages' controls have something behind them. The vendor's
// audio library has everything; the headset's sound card has no equaliser
// and no voice changer, and maybe no monitoring or microphone switch; without
// either the pages still keep their settings in the profile (for when the
// library is there) but say that nothing reaches the sound.
#include <string>

#include "core/audio/audio_binding.h"

namespace pinecrest::features::headset_audio {

struct AudioAvailability {
    audio::AudioBackendKind backend = audio::AudioBackendKind::None;
    bool equaliser = true;
    bool voiceChanger = true;
    bool micSwitch = true;
    bool micLevel = true;
    bool monitorSwitch = true;
    bool monitorLevel = true;
    // Language text ids of the one-line reason each page shows; empty when
    // the page has nothing to explain.
    std::string voicePageReason;
    std::string magicPageReason;
};

// Language text ids of the reasons.
inline constexpr char kReasonNoAudioControl[] = "hs_audio_none_text";
inline constexpr char kReasonCardHasNoEqualiser[] = "hs_audio_card_eq_text";
inline constexpr char kReasonCardHasNoVoiceChanger[] = "hs_audio_card_magic_text";

// What the pages may offer, from the binding's backend and, on the sound
// card, from which of its properties can be read.
AudioAvailability ProbeAudioAvailability(audio::AudioBinding& binding, audio::PropertyBuffers& buffers);

}  // namespace pinecrest::features::headset_audio
