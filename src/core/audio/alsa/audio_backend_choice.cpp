/*
 * Picks what stands behind the audio binding when it loads its library. The vendor library comes
 * first, then a mixer-backed library over the headset's sound card, and the atomic kind records
 * which one succeeded. The card opener takes the headset's USB IDs from the device table, finds
 * its card under sysfs and opens the card's mixer. The same opener goes to the mixer library so it
 * can reopen a replugged card.
 */
#include "core/audio/alsa/audio_backend_choice.h"

#include "core/audio/alsa/alsa_mixer.h"
#include "core/audio/alsa/mixer_conf_library.h"
#include "core/audio/alsa/sound_card_finder.h"
#include "core/detection/device_tables.h"

namespace pinecrest::audio::alsa {

std::unique_ptr<ISharedLibrary> BackendChoosingLoader::Load(const std::filesystem::path& path, std::string& error) {
    std::string vendorError;
    // The vendor's error is kept so that a total failure can report both reasons.
    if (auto library = vendor_.Load(path, vendorError)) {
        kind_.store(AudioBackendKind::VendorLibrary);
        return library;
    }
    std::string cardError;
    // Without an opener the card fallback is skipped and reported as "no headset sound card".
    std::unique_ptr<IMixerControls> mixer = openCard_ ? openCard_(cardError) : nullptr;
    if (mixer) {
        if (auto library = MixerSharedLibrary::Make(std::move(mixer), openCard_)) {
            kind_.store(AudioBackendKind::SoundCard);
            return library;
        }
        // Make returns null while another mixer library holds the process-wide slot.
        cardError = "the sound card is already in use by another audio binding";
    }
    // E.g. "<vendor reason>; no headset sound card" when neither backend is available.
    error = vendorError + "; " + (cardError.empty() ? "no headset sound card" : cardError);
    return nullptr;
}

SoundCardOpener HeadsetSoundCardOpener() {
    return [](std::string& why) -> std::unique_ptr<IMixerControls> {
        const int row = detection::FamilyRowOf(detection::Family::Headset);
        if (row < 0) {
            why = "no headset in the device table";
            return nullptr;
        }
        const auto& product = detection::kFamilyTable[static_cast<std::size_t>(row)];
        const auto card = FindCardByUsbId(kSysfsRoot, static_cast<uint16_t>(product.vendorId),
                                          static_cast<uint16_t>(product.productId));
        if (!card) {
            why = "no sound card of the headset";
            return nullptr;
        }
        return AlsaMixer::Open(*card, UsbHeadsetElementNames(), why);
    };
}

BackendChoosingLoader& ProcessLibraryLoader() {
    // Constructed once, on the first call, and shared by every later caller.
    static BackendChoosingLoader loader(SystemLibraryLoader(), HeadsetSoundCardOpener());
    return loader;
}

}  // namespace pinecrest::audio::alsa
