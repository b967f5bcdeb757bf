#pragma once
// Which component stands behind the audio binding, chosen when the binding
// loads its library: the vendor's audio library when it loads, else the
// headset's sound card through the ALSA mixer when the card is there, else
// nothing (the pages then say no audio control is available).
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/audio/alsa/mixer_controls.h"
#include "core/audio/shared_library.h"

namespace pinecrest::audio::alsa {

class BackendChoosingLoader final : public ISharedLibraryLoader {
public:
    BackendChoosingLoader(ISharedLibraryLoader& vendor, SoundCardOpener openCard)
        : vendor_(vendor), openCard_(std::move(openCard)) {}
    std::unique_ptr<ISharedLibrary> Load(const std::filesystem::path& path, std::string& error) override;
    // What the last successful Load gave.
    AudioBackendKind Kind() const { return kind_.load(); }

private:
    ISharedLibraryLoader& vendor_;
    SoundCardOpener openCard_;
    std::atomic<AudioBackendKind> kind_{AudioBackendKind::None};
};

// The headset's card found by the headset's USB IDs under /sys, its mixer
// opened with the USB headset element names.
SoundCardOpener HeadsetSoundCardOpener();

// The loader of the process's audio binding.
BackendChoosingLoader& ProcessLibraryLoader();

}  // namespace pinecrest::audio::alsa
