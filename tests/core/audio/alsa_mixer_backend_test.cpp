// The headset's sound card behind the audio binding: the binding, unchanged,
// chooses the card's endpoints, reads its state and writes the microphone and
// monitoring through the card's mixer; what the card lacks is refused. The
// mixer is a recording stand-in here; the kernel test drives a real card.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "core/audio/alsa/audio_backend_choice.h"
#include "core/audio/alsa/mixer_conf_library.h"
#include "core/audio/audio_binding.h"
#include "core/audio/audio_properties.h"
#include "fake_conf_lib.h"

namespace pinecrest::audio::alsa {
namespace {

namespace property = audio::property;

// A card with a step of 1/`steps` per control, like a real mixer's range.
struct FakeCard {
    std::map<MixerRole, bool> switches;  // present roles only
    std::map<MixerRole, float> levels;
    // Levels are kept as multiples of 1/steps; with 100 steps two decimals survive, so 0.33 stays
    // 0.33.
    int steps = 100;
    // Only successful writes count; refused writes leave the count unchanged, which the tests use
    // to show nothing reached the card.
    int writes = 0;
    bool alive = true;  // false: unplugged
};

// Implements the mixer interface over a FakeCard held by reference, so tests read the card's state
// directly after the binding writes. A role missing from the maps can be neither read nor written.
class FakeMixer final : public IMixerControls {
public:
    explicit FakeMixer(FakeCard& card) : card_(card) {}
    bool HasSwitch(MixerRole r) const override { return card_.switches.count(r) != 0; }
    bool HasLevel(MixerRole r) const override { return card_.levels.count(r) != 0; }
    std::optional<bool> SwitchOn(MixerRole r) override {
        if (!HasSwitch(r)) return std::nullopt;
        return card_.switches[r];
    }
    bool SetSwitch(MixerRole r, bool on) override {
        if (!HasSwitch(r)) return false;
        ++card_.writes;
        card_.switches[r] = on;
        return true;
    }
    std::optional<float> Level(MixerRole r) override {
        if (!HasLevel(r)) return std::nullopt;
        return card_.levels[r];
    }
    bool SetLevel(MixerRole r, float level) override {
        if (!HasLevel(r)) return false;
        ++card_.writes;
        // The card keeps whole steps, as ALSA's raw values do.
        card_.levels[r] = static_cast<float>(std::lround(level * card_.steps)) / static_cast<float>(card_.steps);
        return true;
    }
    // Always card 4, which is why the endpoint records in the first test carry a 4.
    int CardIndex() const override { return 4; }
    bool Alive() override { return card_.alive; }

private:
    FakeCard& card_;
};

class SoundCardBackend : public ::testing::Test {
protected:
    void SetUp() override {
        testing::ResetFakeLibrary();
        // With the vendor library unavailable, the loader falls back to the card.
        vendor.available = false;
        card.switches = {{MixerRole::Capture, true}, {MixerRole::Sidetone, false}};
        // Capture on and sidetone off, with levels 0.57 and 0.25, produce the mute flags and the
        // 57 and 25 the first test reads.
        card.levels = {{MixerRole::Capture, 0.57f}, {MixerRole::Sidetone, 0.25f}, {MixerRole::Playback, 0.8f}};
    }

    testing::FakeLoader vendor;
    FakeCard card;
    // Every open returns a fresh mixer over this fixture's card.
    BackendChoosingLoader loader{vendor, [this](std::string&) { return std::make_unique<FakeMixer>(card); }};
    AudioBinding binding{loader, "SDK/x86_64/libosConfLib.so"};
    PropertyBuffers buffers;
};

TEST_F(SoundCardBackend, BindingReadsTheCardsMicrophoneAndMonitoringState) {
    AudioState state;
    state.MagicEnable = 7;  // not the card's: kept
    binding.InitAudio(buffers, state, nullptr);
    EXPECT_EQ(loader.Kind(), AudioBackendKind::SoundCard);
    EXPECT_EQ(binding.Backend(), AudioBackendKind::SoundCard);
    EXPECT_EQ(binding.Slot(Endpoint::Playback).record, (EndpointRecord{4, 1, 0, 1}));
    EXPECT_EQ(binding.Slot(Endpoint::Recording).record, (EndpointRecord{4, 2, 0, 1}));
    EXPECT_FALSE(binding.VoiceChangerAvailable());

    // Switches become inverted mute flags: capture on reads as micMuted 0, and sidetone off as
    // monitorMuted 1.
    EXPECT_EQ(state.micMuted, 0);
    EXPECT_EQ(state.MicInSelect, 1);
    EXPECT_EQ(state.MicInValue, 57);
    EXPECT_EQ(state.monitorMuted, 1);
    EXPECT_EQ(state.MicMonitorSelect, 0);
    EXPECT_EQ(state.MicMonitorValue, 25);
    EXPECT_EQ(state.MagicEnable, 7);
    // Establishing the defaults wrote nothing: every control the card has
    // was readable, and what it lacks is refused rather than created.
    EXPECT_EQ(card.writes, 0);
}

TEST_F(SoundCardBackend, MuteAndLevelWritesReachTheRightControls) {
    AudioState state;
    binding.InitAudio(buffers, state, nullptr);
    // 0 means success. Muting the microphone turns the capture switch off, and unmuting monitoring
    // turns sidetone on.
    EXPECT_EQ(binding.SetInt(Endpoint::Recording, property::kMicMute, 1, buffers, ChannelArg::None()), 0);
    EXPECT_FALSE(card.switches[MixerRole::Capture]);
    EXPECT_EQ(binding.SetInt(Endpoint::Recording, property::kMonitorMute, 0, buffers, ChannelArg::None()), 0);
    EXPECT_TRUE(card.switches[MixerRole::Sidetone]);
    EXPECT_EQ(binding.SetFloat(Endpoint::Recording, property::kMicLevel, 0.33f, buffers, kAllChannels), 0);
    EXPECT_FLOAT_EQ(card.levels[MixerRole::Capture], 0.33f);
    EXPECT_EQ(binding.SetFloat(Endpoint::Recording, property::kMonitorLevel, 0.9f, buffers, kMonitorChannel), 0);
    EXPECT_FLOAT_EQ(card.levels[MixerRole::Sidetone], 0.9f);
    // The mic-level property on the playback endpoint lands on the playback control, not on
    // capture.
    EXPECT_EQ(binding.SetFloat(Endpoint::Playback, property::kMicLevel, 0.1f, buffers, kAllChannels), 0);
    EXPECT_FLOAT_EQ(card.levels[MixerRole::Playback], 0.1f);
    // A mute value that is neither 0 nor 1, and levels outside 0-1, are refused.
    const int writes = card.writes;
    EXPECT_NE(binding.SetInt(Endpoint::Recording, property::kMicMute, 2, buffers, ChannelArg::None()), 0);
    EXPECT_NE(binding.SetFloat(Endpoint::Recording, property::kMicLevel, 1.5f, buffers, kAllChannels), 0);
    EXPECT_NE(binding.SetFloat(Endpoint::Recording, property::kMicLevel, -0.01f, buffers, kAllChannels), 0);
    EXPECT_EQ(card.writes, writes);
}

TEST_F(SoundCardBackend, EveryHundredthComesBackAsWritten) {
    AudioState state;
    binding.InitAudio(buffers, state, nullptr);
    // Each value from 0.00 to 1.00 must read back as the same whole percent, which the card's 100
    // steps allow.
    for (int v = 0; v <= 100; ++v) {
        ASSERT_EQ(binding.SetFloat(Endpoint::Recording, property::kMicLevel, static_cast<float>(v) / 100.0f, buffers,
                                   kAllChannels),
                  0);
        binding.ReadAudioState(buffers, state);
        EXPECT_EQ(state.MicInValue, v);
    }
}

TEST_F(SoundCardBackend, EqualiserVoiceChangerAndMissingControlsAreRefused) {
    // With both sidetone entries removed, the card has no monitoring at all.
    card.switches.erase(MixerRole::Sidetone);
    card.levels.erase(MixerRole::Sidetone);
    AudioState state;
    state.MicMonitorSelect = 1;
    state.MicMonitorValue = 42;
    binding.InitAudio(buffers, state, nullptr);
    // No sidetone: the binding sees no monitoring and keeps its values.
    EXPECT_EQ(state.MicMonitorSelect, 1);
    EXPECT_EQ(state.MicMonitorValue, 42);
    for (auto [endpoint, name] : {std::pair{Endpoint::Playback, property::kEnableEq},
                                  std::pair{Endpoint::Playback, property::kEqBands[3]},
                                  std::pair{Endpoint::Recording, property::kEnableVoiceChanger},
                                  std::pair{Endpoint::Recording, property::kVoiceChangerSelection},
                                  std::pair{Endpoint::Recording, property::kEnableMicEcho},
                                  std::pair{Endpoint::Recording, property::kMonitorMute},
                                  std::pair{Endpoint::Recording, property::kMonitorLevel}}) {
        // For each of the equaliser, voice changer, mic echo and the missing monitoring controls,
        // both set and get return kNotOnThisCard.
        EXPECT_EQ(binding.SetInt(endpoint, name, 1, buffers, ChannelArg::None()), kNotOnThisCard);
        EXPECT_EQ(binding.GetProperty(endpoint, name, buffers, ChannelArg::None()), kNotOnThisCard);
    }
    EXPECT_EQ(card.writes, 0);
}

TEST(AudioBackendChoice, VendorLibraryFirstThenTheCardThenNothing) {
    struct Case {
        bool vendorLoads;
        bool cardPresent;
        AudioBackendKind expected;
    };
    // The card is opened only when the vendor library fails to load, and the opener's reason
    // reaches the caller's error text when nothing loads.
    for (const Case& c : {Case{true, true, AudioBackendKind::VendorLibrary},
                          Case{false, true, AudioBackendKind::SoundCard},
                          Case{false, false, AudioBackendKind::None}}) {
        SCOPED_TRACE(static_cast<int>(c.expected));
        testing::ResetFakeLibrary();
        testing::FakeLoader vendor;
        vendor.available = c.vendorLoads;
        FakeCard card;
        card.switches = {{MixerRole::Capture, true}};
        int opened = 0;
        BackendChoosingLoader loader(vendor, [&](std::string& why) -> std::unique_ptr<IMixerControls> {
            ++opened;
            if (!c.cardPresent) {
                why = "no sound card of the headset";
                return nullptr;
            }
            return std::make_unique<FakeMixer>(card);
        });
        std::string error;
        auto library = loader.Load("SDK/x86_64/libosConfLib.so", error);
        EXPECT_EQ(library != nullptr, c.expected != AudioBackendKind::None);
        EXPECT_EQ(loader.Kind(), c.expected);
        EXPECT_EQ(opened, c.vendorLoads ? 0 : 1);
        if (!library) {
            EXPECT_NE(error.find("no sound card of the headset"), std::string::npos) << error;
        }
    }
}

// The headset unplugged and plugged in again: the library stays loaded for
// the process, and the card is looked up afresh once the old one is gone.
TEST(SoundCardReplug, ACardThatWentAwayIsFoundAgainWhenItComesBack) {
    testing::FakeLoader vendor;
    vendor.available = false;
    FakeCard first;
    FakeCard second;
    first.switches = second.switches = {{MixerRole::Capture, true}};
    first.levels = second.levels = {{MixerRole::Capture, 0.5f}};
    FakeCard* plugged = &first;
    int opens = 0;
    BackendChoosingLoader loader(vendor, [&](std::string& why) -> std::unique_ptr<IMixerControls> {
        ++opens;
        if (!plugged) {
            why = "no sound card of the headset";
            return nullptr;
        }
        return std::make_unique<FakeMixer>(*plugged);
    });
    AudioBinding binding(loader, "SDK/x86_64/libosConfLib.so");
    PropertyBuffers buffers;
    AudioState state;
    binding.InitAudio(buffers, state, nullptr);
    ASSERT_EQ(opens, 1);

    // The first card is marked dead with no replacement plugged in, so the next write fails after
    // one new open attempt.
    first.alive = false;
    plugged = nullptr;
    EXPECT_NE(binding.SetFloat(Endpoint::Recording, property::kMicLevel, 0.3f, buffers, kAllChannels), 0);
    EXPECT_EQ(opens, 2);

    plugged = &second;
    // With the second card present, the same write opens it and lands there, while the first card
    // keeps 0.5.
    EXPECT_EQ(binding.SetFloat(Endpoint::Recording, property::kMicLevel, 0.3f, buffers, kAllChannels), 0);
    EXPECT_FLOAT_EQ(second.levels[MixerRole::Capture], 0.3f);
    EXPECT_FLOAT_EQ(first.levels[MixerRole::Capture], 0.5f);
    // A card that stays is not opened again.
    EXPECT_EQ(binding.SetInt(Endpoint::Recording, property::kMicMute, 1, buffers, ChannelArg::None()), 0);
    // Three opens in total: one at init, one that failed, and one for the second card.
    EXPECT_EQ(opens, 3);
    EXPECT_EQ(binding.Backend(), AudioBackendKind::SoundCard);
}

TEST(AudioBackendChoice, OnlyOneCardLibraryAtATime) {
    FakeCard card;
    card.switches = {{MixerRole::Capture, true}};
    // Make returns null while another MixerSharedLibrary exists; resetting the first one lets the
    // next Make succeed.
    auto first = MixerSharedLibrary::Make(std::make_unique<FakeMixer>(card));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(MixerSharedLibrary::Make(std::make_unique<FakeMixer>(card)), nullptr);
    first.reset();
    EXPECT_NE(MixerSharedLibrary::Make(std::make_unique<FakeMixer>(card)), nullptr);
}

}  // namespace
}  // namespace pinecrest::audio::alsa
