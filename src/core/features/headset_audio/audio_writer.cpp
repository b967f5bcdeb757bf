/*
 * Forwards each write to the audio binding with the held property buffers and turns the binding's
 * status into a bool, where only 0 counts as taken.
 */
#include "core/features/headset_audio/audio_writer.h"

namespace pinecrest::features::headset_audio {

bool BindingAudioWriter::WriteInt(audio::Endpoint endpoint, std::wstring_view name, int32_t value,
                                  audio::ChannelArg channel) {
    return binding_.SetInt(endpoint, name, value, buffers_, channel) == 0;
}

bool BindingAudioWriter::WriteFloat(audio::Endpoint endpoint, std::wstring_view name, float value,
                                    audio::ChannelArg channel) {
    return binding_.SetFloat(endpoint, name, value, buffers_, channel) == 0;
}

}  // namespace pinecrest::features::headset_audio
