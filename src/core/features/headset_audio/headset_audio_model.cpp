/*
 * Carries out the headset audio pages' actions on two copies. page_ is what is on screen,
 * including slider and edit values the user set before calling an operation. state_ is the
 * device's settings copy. Load must run first so both start from the device's state. Operations
 * write to the driver through the writer, store settings, bands or names in the profile, and call
 * save_ to write the file. Microphone and monitoring changes reach the settings only when the
 * driver takes the value; the equaliser and voice-changer paths do not look at the driver's
 * answer.
 */
#include "core/features/headset_audio/headset_audio_model.h"

#include <algorithm>
#include <utility>

#include "core/audio/audio_properties.h"

namespace pinecrest::features::headset_audio {
namespace {

using audio::ChannelArg;
using audio::Endpoint;
namespace property = audio::property;

// Preset names are told apart without regard to letter case. Only ASCII letters
// fold: the names are UTF-8 and a byte-wise fold of other letters would
// corrupt them.
bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    auto fold = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    // Names of different byte length never match; otherwise each byte pair is compared after
    // folding, so "Bass" matches "BASS".
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) {
               return fold(x) == fold(y);
           });
}

// A preset the profile does not have in full reads as zeros where it is short.
Bands ToBands(const std::vector<int32_t>& values) {
    // Starts from all zeros. A longer profile vector is cut to the band count, and a shorter one
    // fills only its first gains, leaving the rest at 0.
    Bands bands{};
    std::copy_n(values.begin(), std::min(values.size(), bands.size()), bands.begin());
    return bands;
}

// The negative check comes first, so the cast to size_t never turns -1 into a huge valid-looking
// index.
bool IsBand(int band) { return band >= 0 && static_cast<std::size_t>(band) < kBandCount; }

}  // namespace

HeadsetAudioModel::HeadsetAudioModel(IAudioWriter& audio, profiles::CHs6533Profiledata& profile,
                                     std::function<void()> save)
    : audio_(audio), profile_(profile), save_(std::move(save)) {}

void HeadsetAudioModel::Load(const HeadsetAudioState& state) {
    state_ = state;
    const profiles::HeadsetSettings& s = state.settings;
    page_.magicEnabled = s.MagicEnable != 0;
    page_.magicOptionsEnabled = page_.magicEnabled;
    // A stored effect outside 1-4 shows no effect selected rather than an option the page does not
    // have.
    page_.magicType = (s.MagicType >= 1 && s.MagicType <= 4) ? s.MagicType : 0;
    page_.micOn = s.MicInSelect != 0;
    page_.micLevel = s.MicInValue;
    page_.monitorOn = s.MicMonitorSelect != 0;
    page_.monitorLevel = s.MicMonitorValue;
    ShowEqType(s.EqType);
    page_.presets = state.presetNames;
    // Runs after page_.presets is filled because the index is checked against that list. An
    // out-of-range stored index shows no selection, and the name edit is cleared either way.
    SelectPresetInList(s.CustomEqSelectIndex);
    page_.userPresetsEnabled = s.EqType == kUserPresetType;
    page_.bands = state.bands;
}

void HeadsetAudioModel::MoveBandSlider(int band, int32_t value) {
    if (IsBand(band)) page_.bands[static_cast<std::size_t>(band)] = value;
}

void HeadsetAudioModel::EditPresetName(std::string name) { page_.presetName = std::move(name); }

void HeadsetAudioModel::ChoosePresetInList(int32_t index) {
    const bool inList = index >= 0 && static_cast<std::size_t>(index) < page_.presets.size();
    // Any index outside the current list, such as -1 or the list size, selects nothing (-1) rather
    // than keeping the previous choice.
    page_.selectedPreset = inList ? index : -1;
}

// ---- Equaliser ---------------------------------------------------------------

void HeadsetAudioModel::SelectEqPreset(int32_t n) {
    if (n == kUserPresetType) {
        state_.settings.EqType = kUserPresetType;
        ShowEqType(kUserPresetType);
        page_.userPresetsEnabled = true;
        // Does nothing when no list entry is selected, so the bands on the page and in the driver
        // stay as they were.
        ApplyUserPreset();
        // Stored even when no user preset is selected, so the profile
        // remembers that the user presets were chosen.
        StoreSettingsAndSave();
        return;
    }
    const std::optional<Bands> gains = BuiltInPresetBands(n);
    // Any number other than 1-12 and 13 returns here with nothing written, shown or saved.
    if (!gains) return;
    // The equaliser is switched on before its gains are written. Neither this write nor the band
    // writes are checked.
    audio_.WriteInt(Endpoint::Playback, property::kEnableEq, 1, ChannelArg::None());
    page_.bands = *gains;
    state_.bands = *gains;
    WriteBandsToDriver(*gains);
    state_.settings.EqType = n;
    ShowEqType(n);
    page_.userPresetsEnabled = false;
    profile_.SetHeadsetSettings(state_.settings);
    // The built-in gains are also stored in the profile's band table under the preset's own
    // number.
    profile_.SetEqBands(std::vector<int32_t>(gains->begin(), gains->end()), n);
    save_();
}

void HeadsetAudioModel::ChangeEqBand(int band) {
    if (!IsBand(band)) return;
    // A moved band is no longer any preset: the page offers saving it as a
    // user preset, but nothing is stored until the user does.
    if (state_.settings.EqType != kUserPresetType) {
        // Only the settings copy changes here. The profile keeps its old EqType until a later
        // operation stores the settings.
        state_.settings.EqType = kUserPresetType;
        ShowEqType(kUserPresetType);
        SelectPresetInList(-1);
        page_.userPresetsEnabled = true;
    }
    const auto i = static_cast<std::size_t>(band);
    // Writes only the moved band, with the value MoveBandSlider left on the page. state_.bands and
    // the profile keep the earlier gains.
    audio_.WriteInt(Endpoint::Playback, property::kEqBands[i], page_.bands[i], ChannelArg::None());
}

void HeadsetAudioModel::ApplyUserPreset() {
    const int32_t k = page_.selectedPreset;
    if (k < 0) return;
    // Gains come from the profile's slot for the selected index, so they are whatever
    // SaveUserPreset or a deletion shift last stored there.
    const Bands bands = ToBands(profile_.GetCustomEqBands(k));
    state_.bands = bands;
    audio_.WriteInt(Endpoint::Playback, property::kEnableEq, 1, ChannelArg::None());
    page_.bands = bands;
    WriteBandsToDriver(bands);
    state_.settings.CustomEqSelectIndex = k;
    StoreSettingsAndSave();
}

SavePresetResult HeadsetAudioModel::SaveUserPreset() {
    const std::string name = page_.presetName;
    // With an empty name, the selected preset's gains are overwritten in place with the page's
    // sliders. With nothing selected there is nothing to overwrite.
    if (name.empty()) {
        const int32_t k = page_.selectedPreset;
        if (k < 0) return SavePresetResult::Refused;
        state_.bands = page_.bands;
        state_.settings.CustomEqSelectIndex = k;
        profile_.SetHeadsetSettings(state_.settings);
        profile_.SetCustomEqBands(PageBands(), k);
        save_();
        return SavePresetResult::Saved;
    }
    // A new name is refused once the list holds kMaxUserPresets (20) entries, before any name is
    // compared.
    if (page_.presets.size() >= kMaxUserPresets) return SavePresetResult::Refused;
    for (const std::string& existing : page_.presets) {
        // Compared without ASCII case, so saving "bass" next to an existing "Bass" reports a
        // duplicate and changes nothing.
        if (SameNameIgnoringCase(existing, name)) return SavePresetResult::DuplicateName;
    }
    page_.presets.push_back(name);
    state_.presetNames.push_back(name);
    state_.bands = page_.bands;
    // The new preset takes the last index (3 when the list grows from three names to four) and
    // becomes the selection, which also clears the name edit.
    const auto index = static_cast<int32_t>(page_.presets.size() - 1);
    state_.settings.CustomEqSelectIndex = index;
    SelectPresetInList(index);
    profile_.SetHeadsetSettings(state_.settings);
    profile_.SetCustomEqBands(PageBands(), index);
    profile_.SetCustomEqNames(state_.presetNames);
    save_();
    return SavePresetResult::Saved;
}

void HeadsetAudioModel::DeleteUserPreset() {
    const int32_t k = page_.selectedPreset;
    if (k < 0) return;
    // count is the size before erasing. Deleting index 1 of 4 copies gains 2→1 and 3→2, and slot 3
    // keeps its old gains.
    const auto count = static_cast<int32_t>(page_.presets.size());
    page_.presets.erase(page_.presets.begin() + k);
    state_.presetNames = page_.presets;
    // Every later preset moves up one place and takes its own gains along.
    for (int32_t i = k; i + 1 < count; ++i) profile_.SetCustomEqBands(profile_.GetCustomEqBands(i + 1), i);

    // With presets left, the first one becomes selected, and its gains go to the page and to
    // state_. The driver is not written on this path.
    if (!page_.presets.empty()) {
        state_.settings.CustomEqSelectIndex = 0;
        SelectPresetInList(0);
        profile_.SetHeadsetSettings(state_.settings);
        state_.bands = ToBands(profile_.GetCustomEqBands(0));
        page_.bands = state_.bands;
        profile_.SetCustomEqNames(state_.presetNames);
        save_();
        return;
    }
    // Once the last preset is gone, the page falls back to built-in preset 1 and reads its gains
    // from the profile's band table.
    ShowEqType(kFirstBuiltInPreset);
    state_.settings.EqType = kFirstBuiltInPreset;
    // No preset is left to point at.
    state_.settings.CustomEqSelectIndex = -1;
    SelectPresetInList(-1);
    profile_.SetHeadsetSettings(state_.settings);
    state_.bands = ToBands(profile_.GetEqBands(kFirstBuiltInPreset));
    page_.bands = state_.bands;
    page_.userPresetsEnabled = false;
    profile_.SetCustomEqNames({});
    save_();
}

// ---- Microphone and monitoring -------------------------------------------------

void HeadsetAudioModel::ToggleMicrophone() {
    // The mute flag flips first, and the page shows the new state even when the driver refuses it.
    // Only an accepted write updates MicInSelect, which is the inverse of muted (1 means on).
    state_.micMuted = state_.micMuted != 0 ? 0 : 1;
    page_.micOn = state_.micMuted == 0;
    if (!audio_.WriteInt(Endpoint::Recording, property::kMicMute, state_.micMuted, ChannelArg::None())) return;
    state_.settings.MicInSelect = state_.micMuted == 0 ? 1 : 0;
    StoreSettingsAndSave();
}

void HeadsetAudioModel::SetMicrophoneLevel() {
    const int32_t v = page_.micLevel;
    // Slider percentages are written as fractions on all channels, so 75 becomes 0.75. A refused
    // write leaves the stored level unchanged.
    if (!audio_.WriteFloat(Endpoint::Recording, property::kMicLevel, static_cast<float>(v) / 100.0f,
                           audio::kAllChannels))
        return;
    state_.settings.MicInValue = v;
    StoreSettingsAndSave();
}

void HeadsetAudioModel::ToggleMonitoring() {
    // Same order as the microphone: flip, show, and store MicMonitorSelect only when the driver
    // takes it.
    state_.monitorMuted = state_.monitorMuted != 0 ? 0 : 1;
    page_.monitorOn = state_.monitorMuted == 0;
    if (!audio_.WriteInt(Endpoint::Recording, property::kMonitorMute, state_.monitorMuted, ChannelArg::None()))
        return;
    state_.settings.MicMonitorSelect = state_.monitorMuted == 0 ? 1 : 0;
    StoreSettingsAndSave();
}

void HeadsetAudioModel::SetMonitoringLevel() {
    const int32_t v = page_.monitorLevel;
    // Written to the monitor channel only. As with the microphone, 40 becomes 0.40.
    if (!audio_.WriteFloat(Endpoint::Recording, property::kMonitorLevel, static_cast<float>(v) / 100.0f,
                           audio::kMonitorChannel))
        return;
    state_.settings.MicMonitorValue = v;
    StoreSettingsAndSave();
}

// ---- Voice changer -------------------------------------------------------------

void HeadsetAudioModel::SetVoiceChanger() {
    const bool on = page_.magicEnabled;
    page_.magicOptionsEnabled = on;
    // Neither driver write is checked. The settings and profile take the option's state in any
    // case.
    audio_.WriteInt(Endpoint::Recording, property::kEnableVoiceChanger, on ? 1 : 0, ChannelArg::None());
    // The driver's echo would otherwise colour the changed voice.
    if (on) audio_.WriteInt(Endpoint::Recording, property::kEnableMicEcho, 0, ChannelArg::None());
    state_.settings.MagicEnable = on ? 1 : 0;
    StoreSettingsAndSave();
}

void HeadsetAudioModel::SelectVoiceEffect(int32_t n) {
    // Only the four effects exist; anything else would select a driver effect
    // the page cannot show.
    if (n < 1 || n > 4) return;
    // The driver numbers effects from 0, so page option 1 writes 0 and option 4 writes 3.
    audio_.WriteInt(Endpoint::Recording, property::kVoiceChangerSelection, n - 1, ChannelArg::None());
    state_.settings.MagicType = n;
    page_.magicType = n;
    StoreSettingsAndSave();
}

// ---- Helpers -------------------------------------------------------------------

void HeadsetAudioModel::ShowEqType(int32_t n) {
    // Anything outside 1-13 shows no option selected (0).
    page_.eqType = (n >= kFirstBuiltInPreset && n <= kUserPresetType) ? n : 0;
}

void HeadsetAudioModel::SelectPresetInList(int32_t index) {
    // Also empties the name edit, so a SaveUserPreset that follows without a typed name overwrites
    // the selected preset rather than adding one.
    ChoosePresetInList(index);
    page_.presetName.clear();
}

void HeadsetAudioModel::WriteBandsToDriver(const Bands& bands) {
    // Writes one property per band in index order. The results are not checked.
    for (std::size_t i = 0; i < kBandCount; ++i)
        audio_.WriteInt(Endpoint::Playback, property::kEqBands[i], bands[i], ChannelArg::None());
}

void HeadsetAudioModel::StoreSettingsAndSave() {
    profile_.SetHeadsetSettings(state_.settings);
    save_();
}

// Copies the page's sliders into the vector form that the profile setters take.
std::vector<int32_t> HeadsetAudioModel::PageBands() const { return {page_.bands.begin(), page_.bands.end()}; }

}  // namespace pinecrest::features::headset_audio
