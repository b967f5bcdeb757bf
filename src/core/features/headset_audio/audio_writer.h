#pragma once
// What the headset audio pages need of the audio driver: writing one property.
// The vendor library's binding is one implementation; tests record the writes.
#include <cstdint>
#include <string_view>

#include "core/audio/audio_binding.h"

namespace pinecrest::features::headset_audio {

class IAudioWriter {
public:
    virtual ~IAudioWriter() = default;
    // True when the driver took the value.
    virtual bool WriteInt(audio::Endpoint endpoint, std::wstring_view name, int32_t value,
                          audio::ChannelArg channel) = 0;
    virtual bool WriteFloat(audio::Endpoint endpoint, std::wstring_view name, float value,
                            audio::ChannelArg channel) = 0;
};

// Writes through the audio binding with the headset's property buffers (both
// owned by the caller and outliving the writer).
class BindingAudioWriter final : public IAudioWriter {
public:
    BindingAudioWriter(audio::AudioBinding& binding, audio::PropertyBuffers& buffers)
        : binding_(binding), buffers_(buffers) {}
    bool WriteInt(audio::Endpoint endpoint, std::wstring_view name, int32_t value,
                  audio::ChannelArg channel) override;
    bool WriteFloat(audio::Endpoint endpoint, std::wstring_view name, float value,
                    audio::ChannelArg channel) override;

private:
    audio::AudioBinding& binding_;
    audio::PropertyBuffers& buffers_;
};

}  // namespace pinecrest::features::headset_audio
