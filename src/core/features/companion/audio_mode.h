#pragma once
// Whether a device's lighting follows the sound being played: the modes whose
// lighting page offers the audio styles.
namespace pinecrest::devices {
class CUlviraUSBDevice;
}

namespace pinecrest::features::companion {

bool InAudioMode(const devices::CUlviraUSBDevice& device);

}  // namespace pinecrest::features::companion
