// Runs inside the test kernel after snd-dummy is loaded: finds the dummy card
// by its id, drives its mixer through the sound-card audio backend behind the
// real audio binding, and reads every value back with ALSA's control API (not
// through the backend). Prints "KTEST PASS sound-<step>" or
// "KTEST FAIL sound-<step> <why>" per step; exits 0 when all passed.
#include <alsa/asoundlib.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/audio/alsa/alsa_mixer.h"
#include "core/audio/alsa/audio_backend_choice.h"
#include "core/audio/alsa/sound_card_finder.h"
#include "core/audio/audio_binding.h"
#include "core/audio/audio_properties.h"

namespace {

using namespace pinecrest;
using namespace pinecrest::audio;
namespace property = audio::property;

// Every failed check adds one, and main returns 1 when the count is not zero.
int g_failures = 0;

// Unlike the HID check, these do not flush, because main makes stdout line-buffered first.
void Pass(const std::string& step) { std::printf("KTEST PASS sound-%s\n", step.c_str()); }
void Fail(const std::string& step, const std::string& why) {
    ++g_failures;
    std::printf("KTEST FAIL sound-%s %s\n", step.c_str(), why.c_str());
}
void Info(const std::string& text) { std::printf("KTEST INFO %s\n", text.c_str()); }
bool Check(const std::string& step, bool ok, const std::string& why) {
    ok ? Pass(step) : Fail(step, why);
    return ok;
}

// One mixer control of the card, read and written with the control API.
struct Control {
    // One value per channel of the control, in the order the control API lists them.
    std::vector<long> values;
    long min = 0;
    long max = 0;
};

std::optional<Control> ReadControl(int card, const char* name) {
    snd_ctl_t* ctl = nullptr;
    // Each call opens and closes the card's control device, so every reading comes straight from
    // the card and not from the backend.
    if (snd_ctl_open(&ctl, ("hw:" + std::to_string(card)).c_str(), 0) < 0) return std::nullopt;
    snd_ctl_elem_id_t* id = nullptr;
    snd_ctl_elem_info_t* info = nullptr;
    snd_ctl_elem_value_t* value = nullptr;
    // The alloca variants place these objects on this function's stack, so they need no freeing.
    snd_ctl_elem_id_alloca(&id);
    snd_ctl_elem_info_alloca(&info);
    snd_ctl_elem_value_alloca(&value);
    snd_ctl_elem_id_set_interface(id, SND_CTL_ELEM_IFACE_MIXER);
    snd_ctl_elem_id_set_name(id, name);
    snd_ctl_elem_info_set_id(info, id);
    snd_ctl_elem_value_set_id(value, id);
    std::optional<Control> c;
    // Returns nullopt when the device cannot be opened, or when the element is unknown or
    // unreadable.
    if (snd_ctl_elem_info(ctl, info) >= 0 && snd_ctl_elem_read(ctl, value) >= 0) {
        c = Control{};
        // A boolean switch is given the range 0 to 1, so SwitchIs and Show treat it like an
        // integer control.
        const bool boolean = snd_ctl_elem_info_get_type(info) == SND_CTL_ELEM_TYPE_BOOLEAN;
        c->min = boolean ? 0 : snd_ctl_elem_info_get_min(info);
        c->max = boolean ? 1 : snd_ctl_elem_info_get_max(info);
        for (unsigned i = 0; i < snd_ctl_elem_info_get_count(info); ++i)
            c->values.push_back(boolean ? snd_ctl_elem_value_get_boolean(value, i)
                                        : snd_ctl_elem_value_get_integer(value, i));
    }
    snd_ctl_close(ctl);
    return c;
}

bool WriteControl(int card, const char* name, long v) {
    snd_ctl_t* ctl = nullptr;
    if (snd_ctl_open(&ctl, ("hw:" + std::to_string(card)).c_str(), 0) < 0) return false;
    snd_ctl_elem_id_t* id = nullptr;
    snd_ctl_elem_value_t* value = nullptr;
    snd_ctl_elem_id_alloca(&id);
    snd_ctl_elem_value_alloca(&value);
    snd_ctl_elem_id_set_interface(id, SND_CTL_ELEM_IFACE_MIXER);
    snd_ctl_elem_id_set_name(id, name);
    snd_ctl_elem_value_set_id(value, id);
    // The current value is read first, and then only channels 0 and 1 are overwritten. This
    // assumes the control is an integer control.
    bool ok = snd_ctl_elem_read(ctl, value) >= 0;
    for (unsigned i = 0; ok && i < 2; ++i) snd_ctl_elem_value_set_integer(value, i, v);
    ok = ok && snd_ctl_elem_write(ctl, value) >= 0;
    snd_ctl_close(ctl);
    return ok;
}

std::string Show(const std::optional<Control>& c) {
    if (!c) return "<unreadable>";
    // For example, two channels at 3 on a 0 to 100 control print as "[3 3 ] range 0..100".
    std::string s = "[";
    for (long v : c->values) s += std::to_string(v) + " ";
    return s + "] range " + std::to_string(c->min) + ".." + std::to_string(c->max);
}

// Every channel of `name` at the raw value `level` stands for.
bool AtLevel(int card, const char* name, float level, std::string& why) {
    const auto c = ReadControl(card, name);
    why = std::string(name) + " " + Show(c);
    if (!c || c->values.empty()) return false;
    // The level is scaled onto the control's own range and rounded. On a 0 to 100 control, 0.25
    // gives 25, and on a 0 to 255 control, 0.8 gives 204.
    const long expected = c->min + std::lround(static_cast<double>(level) * static_cast<double>(c->max - c->min));
    // Every channel must hold exactly the expected value. `why` is filled in even on success, but
    // it is printed only when the check fails.
    for (long v : c->values)
        if (v != expected) return false;
    return true;
}

bool SwitchIs(int card, const char* name, long on, std::string& why) {
    const auto c = ReadControl(card, name);
    why = std::string(name) + " " + Show(c);
    if (!c || c->values.empty()) return false;
    for (long v : c->values)
        if (v != on) return false;
    return true;
}

// Load always fails with an error. The "backend" check below requires that failure to leave the
// binding on the sound card, with no voice changer available.
class NoVendorLibrary : public ISharedLibraryLoader {
public:
    std::unique_ptr<ISharedLibrary> Load(const std::filesystem::path&, std::string& error) override {
        error = "no vendor library in the guest";
        return nullptr;
    }
};

}  // namespace

int main() {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const std::optional<int> card = alsa::FindCardById(alsa::kSysfsRoot, "Dummy");
    // Every later step needs the card number, so without it the program ends at once.
    if (!Check("card-by-id", card.has_value(), "no card with the id Dummy under /sys/class/sound")) return 1;

    // The dummy card's controls stand in for a headset's: "Mic" is the
    // microphone, "CD" the sidetone, "Master" the playback.
    const alsa::MixerElementNames names{{"Mic"}, {"CD"}, {"Master"}};
    std::string why;
    {
        auto probe = alsa::AlsaMixer::Open(*card, names, why);
        if (!Check("mixer-open", probe != nullptr, why)) return 1;
        for (const std::string& line : probe->Describe()) Info("mixer " + line);
    }
    NoVendorLibrary vendor;
    // The card number is copied into a plain int so the lambda can capture it by reference for as
    // long as the loader exists.
    const int cardNumber = *card;
    alsa::BackendChoosingLoader loader(vendor, [&](std::string& error) -> std::unique_ptr<alsa::IMixerControls> {
        return alsa::AlsaMixer::Open(cardNumber, names, error);
    });
    // The vendor loader above fails whatever path is given.
    AudioBinding binding(loader, "SDK/none/libosConfLib.so");
    PropertyBuffers buffers;
    AudioState state;
    binding.InitAudio(buffers, state, nullptr);
    Check("backend", binding.Backend() == AudioBackendKind::SoundCard && !binding.VoiceChangerAvailable(),
          "binding did not take the sound card: " + binding.LoadError());

    // Microphone switch: the library's "muted" is the card's switch off.
    bool ok = binding.SetInt(Endpoint::Recording, property::kMicMute, 1, buffers, ChannelArg::None()) == 0 &&
              SwitchIs(*card, "Mic Capture Switch", 0, why);
    ok = ok && binding.SetInt(Endpoint::Recording, property::kMicMute, 0, buffers, ChannelArg::None()) == 0 &&
         SwitchIs(*card, "Mic Capture Switch", 1, why);
    Check("mic-switch", ok, why);

    ok = binding.SetFloat(Endpoint::Recording, property::kMicLevel, 0.25f, buffers, kAllChannels) == 0 &&
         AtLevel(*card, "Mic Volume", 0.25f, why);
    Check("mic-level", ok, why);
    ok = binding.SetFloat(Endpoint::Recording, property::kMonitorLevel, 0.8f, buffers, kMonitorChannel) == 0 &&
         AtLevel(*card, "CD Volume", 0.8f, why);
    Check("monitor-level", ok, why);
    ok = binding.SetFloat(Endpoint::Playback, property::kMicLevel, 0.6f, buffers, kAllChannels) == 0 &&
         AtLevel(*card, "Master Volume", 0.6f, why);
    Check("playback-level", ok, why);

    binding.ReadAudioState(buffers, state);
    // The state values are the levels set above as percentages: 0.25 reads back as 25 and 0.8 as
    // 80. MicInSelect must be 1 after the last write turned the switch on.
    Check("read-state", state.MicInSelect == 1 && state.MicInValue == 25 && state.MicMonitorValue == 80,
          "mic " + std::to_string(state.MicInSelect) + "/" + std::to_string(state.MicInValue) + ", monitor " +
              std::to_string(state.MicMonitorValue));

    // Another program turns the microphone up: the backend reads it afresh.
    const auto mic = ReadControl(*card, "Mic Volume");
    // The microphone is set to its full range behind the binding's back, and the next state read
    // must then report 100.
    ok = mic && WriteControl(*card, "Mic Volume", mic->max);
    binding.ReadAudioState(buffers, state);
    Check("external-change", ok && state.MicInValue == 100, "MicInValue " + std::to_string(state.MicInValue));

    // What the card cannot do is refused and changes nothing.
    const auto before = ReadControl(*card, "Master Volume");
    // An equaliser band, the voice changer and a level above 1 must each return nonzero, and
    // Master Volume must hold the same values before and after.
    ok = binding.SetInt(Endpoint::Playback, property::kEqBands[0], 5, buffers, ChannelArg::None()) != 0 &&
         binding.SetInt(Endpoint::Recording, property::kEnableVoiceChanger, 1, buffers, ChannelArg::None()) != 0 &&
         binding.SetFloat(Endpoint::Recording, property::kMicLevel, 1.5f, buffers, kAllChannels) != 0;
    const auto after = ReadControl(*card, "Master Volume");
    Check("refused", ok && before && after && before->values == after->values, "a refused write went through");

    // The final line uses its own tag, so it is not mistaken for the HID check's "KTEST DONE".
    std::printf("KTEST SOUND-DONE failures=%d\n", g_failures);
    return g_failures == 0 ? 0 : 1;
}
