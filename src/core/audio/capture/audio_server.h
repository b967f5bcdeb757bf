#pragma once
// Whether a sound server (PulseAudio, or PipeWire's PulseAudio server) can be
// reached, without starting one: its socket is looked for where clients find
// it. `reason` says what is missing when there is none.
#include <string>

namespace pinecrest::audio::capture {

bool AudioServerReachable(std::string& reason);

}  // namespace pinecrest::audio::capture
