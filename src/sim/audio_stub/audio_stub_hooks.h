#pragma once
// Test hooks of the stand-in audio library, exported beside its five entry
// points. Tests look them up with the system loader; the program never does.
#include <cstdint>

namespace pinecrest::sim::audio_stub {

// Reset flags.
inline constexpr int32_t kStubNoMonitoring = 1;  // the driver has no microphone monitoring

// Environment variable that starts the stand-in without monitoring ("1").
inline constexpr const char* kNoMonitoringVariable = "PINECREST_AUDIO_STUB_NO_MONITORING";

// Endpoint identifiers of the stand-in: an inactive speaker endpoint, the
// active headset playback endpoint and the headset's microphone.
inline constexpr int32_t kInactivePlaybackId = 101;
inline constexpr int32_t kPlaybackId = 102;
inline constexpr int32_t kRecordingId = 201;

extern "C" {
// Back to the starting properties (with `flags`).
using ResetFn = void (*)(int32_t flags);
// Copies the text of property `name` of endpoint `identifier` into `out`;
// 0 when the property exists.
using TextFn = int32_t (*)(int32_t identifier, const wchar_t* name, char* out, int32_t size);
// Sets the text of a property (null removes it).
using SetTextFn = void (*)(int32_t identifier, const wchar_t* name, const char* text);
}

inline constexpr const char* kResetName = "PinecrestAudioStubReset";
inline constexpr const char* kTextName = "PinecrestAudioStubText";
inline constexpr const char* kSetTextName = "PinecrestAudioStubSetText";

}  // namespace pinecrest::sim::audio_stub
