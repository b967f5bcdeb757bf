/*
 * Drives one sound card through ALSA's simple mixer. Open attaches to "hw:N" and loads its
 * elements. For each of the three roles it picks, from a priority list of names, the first active
 * element with a switch and, separately, the first with a level in the role's direction. Only the
 * chosen names and indices are kept; each later read or write processes pending events and looks
 * the element up again. Levels cross the interface as fractions 0-1 of the element's raw range.
 * Open fails unless the capture role has a switch or a level.
 */
#include "core/audio/alsa/alsa_mixer.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace pinecrest::audio::alsa {
namespace {

enum class Direction { Playback, Capture };

// Sidetone and Playback both use the playback calls; only Capture uses the capture ones.
Direction DirectionOf(MixerRole role) { return role == MixerRole::Capture ? Direction::Capture : Direction::Playback; }

// The role's underlying value indexes the three-slot switches and levels arrays.
std::size_t Index(MixerRole role) { return static_cast<std::size_t>(role); }

bool HasSwitchIn(snd_mixer_elem_t* e, Direction d) {
    return d == Direction::Capture ? snd_mixer_selem_has_capture_switch(e) != 0
                                   : snd_mixer_selem_has_playback_switch(e) != 0;
}

// A common volume (one control for both directions, "Mic Volume") serves
// either direction; ALSA reaches it through the playback calls.
bool CaptureVolumeIsCommon(snd_mixer_elem_t* e) {
    // When true, Level and SetLevel read and write a capture role through the playback-volume
    // calls.
    return snd_mixer_selem_has_capture_volume(e) == 0 &&
           (snd_mixer_selem_has_common_volume(e) != 0 || snd_mixer_selem_has_playback_volume(e) != 0);
}

// A capture element may carry its level as a common volume, which the
// simple mixer can also report as a playback volume when the element's only
// other control is a capture switch; the element's name decided its role.
bool HasLevelIn(snd_mixer_elem_t* e, Direction d) {
    const bool common = snd_mixer_selem_has_common_volume(e) != 0;
    const bool playback = snd_mixer_selem_has_playback_volume(e) != 0;
    if (d == Direction::Playback) return playback || common;
    // A capture element with only a playback volume and a capture switch (e.g. "Mic: pvolume
    // cswitch") still counts as having a capture level.
    return snd_mixer_selem_has_capture_volume(e) != 0 || common || playback;
}

}  // namespace

MixerElementNames UsbHeadsetElementNames() {
    return {{"Mic", "Headset", "Capture"}, {"Mic", "Sidetone", "Headset Sidetone"}, {"PCM", "Headset", "Speaker", "Master"}};
}

struct AlsaMixer::Impl {
    snd_mixer_t* handle = nullptr;
    // Elements are looked up by id on every call: a pointer would dangle
    // once the card goes away and its elements are freed.
    struct Choice {
        // Together with `index` this identifies the element; an empty name means no element was
        // chosen for the role.
        std::string name;  // empty: the role has no such control
        unsigned index = 0;
    };
    std::array<Choice, 3> switches{};
    std::array<Choice, 3> levels{};

    ~Impl() {
        if (handle) snd_mixer_close(handle);
    }

    // An empty choice returns null without touching the handle. Otherwise the lookup gives null if
    // the element is no longer on the card.
    snd_mixer_elem_t* Find(const Choice& c) const {
        if (c.name.empty()) return nullptr;
        // Take in whatever changed since the last call (other programs, the
        // card going away) before reading or writing.
        snd_mixer_handle_events(handle);
        snd_mixer_selem_id_t* id = nullptr;
        // The id lives on the stack and goes away when Find returns, so it needs no free.
        snd_mixer_selem_id_alloca(&id);
        snd_mixer_selem_id_set_name(id, c.name.c_str());
        snd_mixer_selem_id_set_index(id, c.index);
        return snd_mixer_find_selem(handle, id);
    }

    template <class Has>
    Choice Choose(const std::vector<std::string>& candidates, Has has) const {
        // Candidate order is the priority. The outer loop runs over names, so for {"Mic",
        // "Headset", "Capture"} a qualifying "Mic" wins wherever it sits in the card's element
        // list. Inactive elements are skipped, and if no element qualifies an empty Choice is
        // returned.
        for (const std::string& name : candidates) {
            for (snd_mixer_elem_t* e = snd_mixer_first_elem(handle); e; e = snd_mixer_elem_next(e)) {
                if (name == snd_mixer_selem_get_name(e) && snd_mixer_selem_is_active(e) && has(e))
                    return {name, snd_mixer_selem_get_index(e)};
            }
        }
        return {};
    }
};

AlsaMixer::AlsaMixer(int card, std::unique_ptr<Impl> impl) : card_(card), impl_(std::move(impl)) {}
AlsaMixer::~AlsaMixer() = default;

std::unique_ptr<AlsaMixer> AlsaMixer::Open(int card, const MixerElementNames& names, std::string& error) {
    auto impl = std::make_unique<Impl>();
    const std::string device = "hw:" + std::to_string(card);
    // Each step runs only if the previous one succeeded, so the first failing code is the one in
    // the message. On failure `impl` is destroyed, and its destructor closes any handle that was
    // opened.
    int rc = snd_mixer_open(&impl->handle, 0);
    if (rc >= 0) rc = snd_mixer_attach(impl->handle, device.c_str());
    if (rc >= 0) rc = snd_mixer_selem_register(impl->handle, nullptr, nullptr);
    if (rc >= 0) rc = snd_mixer_load(impl->handle);
    if (rc < 0) {
        error = "cannot open the mixer of " + device + ": " + snd_strerror(rc);
        return nullptr;
    }
    const std::array<const std::vector<std::string>*, 3> lists{&names.capture, &names.sidetone, &names.playback};
    for (MixerRole role : {MixerRole::Capture, MixerRole::Sidetone, MixerRole::Playback}) {
        const Direction d = DirectionOf(role);
        const auto& list = *lists[Index(role)];
        // Switch and level are chosen independently, so one role may take them from two different
        // elements.
        impl->switches[Index(role)] = impl->Choose(list, [d](snd_mixer_elem_t* e) { return HasSwitchIn(e, d); });
        impl->levels[Index(role)] = impl->Choose(list, [d](snd_mixer_elem_t* e) { return HasLevelIn(e, d); });
    }
    // The microphone is the reason for this backend: a card without it is
    // not the headset's.
    if (impl->switches[Index(MixerRole::Capture)].name.empty() && impl->levels[Index(MixerRole::Capture)].name.empty()) {
        error = device + " has no microphone control";
        return nullptr;
    }
    return std::unique_ptr<AlsaMixer>(new AlsaMixer(card, std::move(impl)));
}

bool AlsaMixer::HasSwitch(MixerRole role) const { return !impl_->switches[Index(role)].name.empty(); }
bool AlsaMixer::HasLevel(MixerRole role) const { return !impl_->levels[Index(role)].name.empty(); }

std::optional<bool> AlsaMixer::SwitchOn(MixerRole role) {
    snd_mixer_elem_t* e = impl_->Find(impl_->switches[Index(role)]);
    if (!e) return std::nullopt;
    int on = 0;
    // Reads channel 0 only, whereas SetSwitch sets every channel.
    const auto channel = static_cast<snd_mixer_selem_channel_id_t>(0);
    const int rc = DirectionOf(role) == Direction::Capture ? snd_mixer_selem_get_capture_switch(e, channel, &on)
                                                           : snd_mixer_selem_get_playback_switch(e, channel, &on);
    if (rc < 0) return std::nullopt;
    return on != 0;
}

bool AlsaMixer::SetSwitch(MixerRole role, bool on) {
    snd_mixer_elem_t* e = impl_->Find(impl_->switches[Index(role)]);
    if (!e) return false;
    const int rc = DirectionOf(role) == Direction::Capture ? snd_mixer_selem_set_capture_switch_all(e, on ? 1 : 0)
                                                           : snd_mixer_selem_set_playback_switch_all(e, on ? 1 : 0);
    return rc >= 0;
}

std::optional<float> AlsaMixer::Level(MixerRole role) {
    snd_mixer_elem_t* e = impl_->Find(impl_->levels[Index(role)]);
    if (!e) return std::nullopt;
    // Capture calls are used only when the element has its own capture volume.
    const bool capture = DirectionOf(role) == Direction::Capture && !CaptureVolumeIsCommon(e);
    long lo = 0, hi = 0, value = 0;
    const auto channel = static_cast<snd_mixer_selem_channel_id_t>(0);
    int rc = capture ? snd_mixer_selem_get_capture_volume_range(e, &lo, &hi)
                     : snd_mixer_selem_get_playback_volume_range(e, &lo, &hi);
    if (rc >= 0) rc = capture ? snd_mixer_selem_get_capture_volume(e, channel, &value)
                              : snd_mixer_selem_get_playback_volume(e, channel, &value);
    // Rejecting hi <= lo avoids dividing by zero. With range 0..31, a value of 8 gives 8/31 ≈
    // 0.258.
    if (rc < 0 || hi <= lo) return std::nullopt;
    return static_cast<float>(static_cast<double>(value - lo) / static_cast<double>(hi - lo));
}

bool AlsaMixer::SetLevel(MixerRole role, float level) {
    snd_mixer_elem_t* e = impl_->Find(impl_->levels[Index(role)]);
    // Non-finite levels are rejected first because std::clamp would pass NaN through unchanged.
    if (!e || !std::isfinite(level)) return false;
    const bool capture = DirectionOf(role) == Direction::Capture && !CaptureVolumeIsCommon(e);
    long lo = 0, hi = 0;
    int rc = capture ? snd_mixer_selem_get_capture_volume_range(e, &lo, &hi)
                     : snd_mixer_selem_get_playback_volume_range(e, &lo, &hi);
    // Unlike Level, an empty range (hi == lo) is accepted here and writes lo.
    if (rc < 0 || hi < lo) return false;
    const double clamped = std::clamp(static_cast<double>(level), 0.0, 1.0);
    // With range 0..31, a level of 0.5 gives lround(15.5) = 16, which Level then reads back as
    // 16/31 ≈ 0.516.
    const long raw = lo + std::lround(clamped * static_cast<double>(hi - lo));
    rc = capture ? snd_mixer_selem_set_capture_volume_all(e, raw) : snd_mixer_selem_set_playback_volume_all(e, raw);
    return rc >= 0;
}

bool AlsaMixer::Alive() {
    // A card that went away answers every request on its control device
    // with an error (ENODEV) from then on.
    return snd_mixer_handle_events(impl_->handle) >= 0;
}

std::vector<std::string> AlsaMixer::Describe() const {
    std::vector<std::string> lines;
    // Lists every element in the card's order, including inactive ones and those no role chose.
    for (snd_mixer_elem_t* e = snd_mixer_first_elem(impl_->handle); e; e = snd_mixer_elem_next(e)) {
        std::string line = snd_mixer_selem_get_name(e);
        line += ":";
        if (snd_mixer_selem_has_common_volume(e)) line += " volume";
        if (snd_mixer_selem_has_playback_volume(e)) line += " pvolume";
        if (snd_mixer_selem_has_capture_volume(e)) line += " cvolume";
        if (snd_mixer_selem_has_common_switch(e)) line += " switch";
        if (snd_mixer_selem_has_playback_switch(e)) line += " pswitch";
        if (snd_mixer_selem_has_capture_switch(e)) line += " cswitch";
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace pinecrest::audio::alsa
