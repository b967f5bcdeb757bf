// The headset audio pages' operations against a recording driver and a real
// profile document: what reaches the driver, the settings copy and the file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/audio/audio_properties.h"
#include "core/features/headset_audio/headset_audio_model.h"

namespace pinecrest::features::headset_audio {
namespace {

namespace property = audio::property;
using audio::Endpoint;

// One recorded driver call. The value is kept as a double so integer and float writes compare
// alike, and the defaulted equality lets whole vectors of writes be checked with one EXPECT_EQ.
struct Write {
    Endpoint endpoint;
    std::wstring name;
    double value;
    int32_t channel;
    friend bool operator==(const Write&, const Write&) = default;
};

// Records every write in call order and answers each with `accept`. Tests can then check both what
// reached the driver and how the model reacts to a refusal.
class RecordingWriter final : public IAudioWriter {
public:
    // Only `channel.number` is kept from the channel argument. The expected writes below use 0, or
    // -1 for the microphone level.
    bool WriteInt(Endpoint endpoint, std::wstring_view name, int32_t value, audio::ChannelArg channel) override {
        writes.push_back({endpoint, std::wstring(name), static_cast<double>(value), channel.number});
        return accept;
    }
    bool WriteFloat(Endpoint endpoint, std::wstring_view name, float value, audio::ChannelArg channel) override {
        writes.push_back({endpoint, std::wstring(name), static_cast<double>(value), channel.number});
        return accept;
    }
    std::vector<Write> writes;
    // Defaults to accepting. The switches test sets it to false to check that a refused write is
    // not stored.
    bool accept = true;
};

// Copies the fixed band array into a vector, the form the profile's band getters and setters use
// in these tests.
std::vector<int32_t> Vec(const Bands& b) { return {b.begin(), b.end()}; }

// Each test gets a fresh driver, profile and save counter. The model's save callback only
// increments `saves`, so that count is how many times the model asked for the file to be written.
class HeadsetAudioModelTest : public ::testing::Test {
protected:
    // User presets named `names`; preset k has every band at 10 * (k + 1).
    void StartWithPresets(const std::vector<std::string>& names, int32_t eqType, int32_t selected) {
        // The same names and gains go into the model's state and the profile, so both start in
        // step. `state.bands` always starts as preset 0's gains (all 10), whatever `selected` is.
        HeadsetAudioState state;
        state.settings.EqType = eqType;
        state.settings.CustomEqSelectIndex = selected;
        state.presetNames = names;
        state.bands = PresetGains(0);
        profile.SetCustomEqNames(names);
        for (std::size_t k = 0; k < names.size(); ++k)
            profile.SetCustomEqBands(Vec(PresetGains(static_cast<int32_t>(k))), static_cast<int32_t>(k));
        model.Load(state);
    }
    // Gives each preset its own level: k = 0 gives 10 in every band, k = 2 gives 30. A preset
    // whose gains shift to the wrong index therefore shows up.
    static Bands PresetGains(int32_t k) {
        Bands b{};
        b.fill(10 * (k + 1));
        return b;
    }

    RecordingWriter driver;
    profiles::CHs6533Profiledata profile;
    int saves = 0;
    // The model is constructed from the driver, the profile and the counter. It is declared after
    // them because members are initialised in declaration order.
    HeadsetAudioModel model{driver, profile, [this] { ++saves; }};
};

TEST_F(HeadsetAudioModelTest, BuiltInPresetGoesToDriverSettingsAndProfile) {
    struct Case {
        int32_t n;
        Bands gains;
    };
    // Preset 5 is all zero gains; presets 1 and 12 list their ten gains in band order.
    for (const Case& c : {Case{5, Bands{}}, Case{1, {7, 11, 2, -3, -1, 4, 9, 12, 9, 5}},
                          Case{12, {2, 1, -2, -4, -8, 4, 12, 16, 18, 15}}}) {
        driver.writes.clear();
        // Reset for each case, so each selection must cause exactly one save.
        saves = 0;
        model.SelectEqPreset(c.n);

        // Expected order: the EQ enable switch set to 1, then the ten bands in order, all on the
        // playback endpoint, channel 0.
        std::vector<Write> expected{{Endpoint::Playback, std::wstring(property::kEnableEq), 1, 0}};
        for (std::size_t i = 0; i < kBandCount; ++i)
            expected.push_back({Endpoint::Playback, std::wstring(property::kEqBands[i]), double(c.gains[i]), 0});
        EXPECT_EQ(driver.writes, expected) << c.n;
        EXPECT_EQ(model.Page().eqType, c.n);
        EXPECT_EQ(model.Page().bands, c.gains);
        EXPECT_FALSE(model.Page().userPresetsEnabled);
        EXPECT_EQ(profile.GetHeadsetSettings().EqType, c.n);
        EXPECT_EQ(profile.GetEqBands(c.n), Vec(c.gains)) << c.n;
        // The profile document must hold a full band array for this preset number, not a partial
        // one.
        EXPECT_EQ(profile.ProfileDocument()["EQHzValueInfo"][c.n].size(), kBandCount) << c.n;
        EXPECT_EQ(saves, 1);
    }
}

TEST_F(HeadsetAudioModelTest, PresetNumbersOutsideTheOptionsDoNothing) {
    // Numbers below 1, and 14, are expected to be ignored completely: no driver write and no save.
    for (int32_t n : {0, -1, 14}) {
        model.SelectEqPreset(n);
        EXPECT_TRUE(driver.writes.empty()) << n;
        EXPECT_EQ(saves, 0) << n;
    }
}

TEST_F(HeadsetAudioModelTest, UserPresetOptionAppliesTheSelectedPreset) {
    // Two presets, with "b" (index 1) selected, under built-in preset 4.
    StartWithPresets({"a", "b"}, 4, 1);
    model.SelectEqPreset(kUserPresetType);
    EXPECT_EQ(driver.writes.size(), 1u + kBandCount);
    // The last band written is 20, which is PresetGains(1). The selected preset's gains are
    // applied, not `state.bands`, which holds preset 0's 10s.
    EXPECT_EQ(driver.writes.back().value, 20);
    EXPECT_EQ(model.Page().bands, PresetGains(1));
    EXPECT_TRUE(model.Page().userPresetsEnabled);
    EXPECT_EQ(profile.GetHeadsetSettings().EqType, kUserPresetType);
    EXPECT_EQ(profile.GetHeadsetSettings().CustomEqSelectIndex, 1);
}

TEST_F(HeadsetAudioModelTest, BandMoveUnderBuiltInPresetChangesOnlyThatBandAndNotTheFile) {
    StartWithPresets({"a"}, 3, 0);
    // A half-typed name is entered first so the test can check that a band move clears it.
    model.EditPresetName("half typed");
    // The snapshot is taken after loading, so any later change to the document fails the
    // comparison.
    const Json::Value before = profile.ProfileDocument();

    model.MoveBandSlider(4, 7);
    // Moving the slider to 7 and then committing band 4 must write only that band: no EQ enable
    // write and no other bands.
    model.ChangeEqBand(4);

    const std::vector<Write> expected{{Endpoint::Playback, std::wstring(property::kEqBands[4]), 7, 0}};
    EXPECT_EQ(driver.writes, expected);
    EXPECT_EQ(model.Page().eqType, kUserPresetType);
    EXPECT_EQ(model.Page().selectedPreset, -1);
    EXPECT_EQ(model.Page().presetName, "");
    EXPECT_TRUE(model.Page().userPresetsEnabled);
    // The page switches to the user option with nothing selected, but the stored bands and the
    // file stay as loaded.
    EXPECT_EQ(model.State().bands, PresetGains(0));  // only saving a preset keeps moved bands
    EXPECT_EQ(profile.ProfileDocument(), before);
    EXPECT_EQ(saves, 0);
}

TEST_F(HeadsetAudioModelTest, SavingAPresetIsRefusedWithoutChangingAnything) {
    struct Case {
        const char* what;
        std::size_t existing;
        int32_t selected;
        std::string name;
        SavePresetResult result;
    };
    // "PRESET 1" matches the existing "Preset 1" when case is ignored. kMaxUserPresets existing
    // entries are full. An empty name with no selection has nothing to overwrite.
    const Case cases[] = {
        {"name differs only in case", 3, 0, "PRESET 1", SavePresetResult::DuplicateName},
        {"21st preset", kMaxUserPresets, 0, "new", SavePresetResult::Refused},
        {"empty name, nothing selected", 2, -1, "", SavePresetResult::Refused},
    };
    for (const Case& c : cases) {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < c.existing; ++i) names.push_back("Preset " + std::to_string(i));
        // The profile is shared across cases, and StartWithPresets overwrites its names and bands
        // each time.
        StartWithPresets(names, kUserPresetType, c.selected);
        model.EditPresetName(c.name);
        saves = 0;
        const Json::Value before = profile.ProfileDocument();

        EXPECT_EQ(model.SaveUserPreset(), c.result) << c.what;
        // A refusal must leave the list, the file, the save count and the driver untouched.
        EXPECT_EQ(model.Page().presets, names) << c.what;
        EXPECT_EQ(profile.ProfileDocument(), before) << c.what;
        EXPECT_EQ(saves, 0) << c.what;
        EXPECT_TRUE(driver.writes.empty()) << c.what;
    }
}

TEST_F(HeadsetAudioModelTest, SavingAddsANamedPresetOrOverwritesTheSelectedOne) {
    StartWithPresets({"a", "b"}, kUserPresetType, 0);
    model.MoveBandSlider(9, -5);
    model.EditPresetName("Bass");
    // With a name given, saving appends a new entry (index 2) rather than overwriting the selected
    // preset 0. Its gains are the current sliders: preset 0's 10s with band 9 at -5.
    EXPECT_EQ(model.SaveUserPreset(), SavePresetResult::Saved);
    Bands moved = PresetGains(0);
    moved[9] = -5;
    EXPECT_EQ(profile.GetCustomEqNames(), (std::vector<std::string>{"a", "b", "Bass"}));
    EXPECT_EQ(profile.GetCustomEqBands(2), Vec(moved));
    EXPECT_EQ(model.Page().selectedPreset, 2);
    EXPECT_EQ(model.Page().presetName, "");
    EXPECT_EQ(profile.GetHeadsetSettings().CustomEqSelectIndex, 2);

    // The expected gains below build on the first save's array. Choosing preset 1 is therefore
    // expected to leave the sliders as they were, and an empty name overwrites the chosen entry.
    model.ChoosePresetInList(1);
    model.MoveBandSlider(0, 3);
    EXPECT_EQ(model.SaveUserPreset(), SavePresetResult::Saved);
    moved[0] = 3;
    EXPECT_EQ(profile.GetCustomEqBands(1), Vec(moved));
    EXPECT_EQ(profile.GetCustomEqNames().size(), 3u);
    EXPECT_EQ(profile.GetHeadsetSettings().CustomEqSelectIndex, 1);
    EXPECT_EQ(saves, 2);
    // Two saves, one per SaveUserPreset call.
    EXPECT_TRUE(driver.writes.empty());  // saving never writes to the driver
}

TEST_F(HeadsetAudioModelTest, DeletingTheSecondOfThreeKeepsEachPresetsOwnGains) {
    // Preset "b" (index 1) is selected among three presets, with gains 10, 20 and 30.
    StartWithPresets({"a", "b", "c"}, kUserPresetType, 1);
    model.DeleteUserPreset();

    EXPECT_EQ(profile.GetCustomEqNames(), (std::vector<std::string>{"a", "c"}));
    // Index 1 now holds "c"'s own gains (30), not "b"'s.
    EXPECT_EQ(profile.GetCustomEqBands(1), Vec(PresetGains(2)));
    EXPECT_EQ(profile.GetCustomEqBands(0), Vec(PresetGains(0)));
    // Selection falls back to index 0, and the page shows that preset's gains.
    EXPECT_EQ(model.Page().selectedPreset, 0);
    EXPECT_EQ(model.Page().bands, PresetGains(0));
    EXPECT_EQ(profile.GetHeadsetSettings().CustomEqSelectIndex, 0);
    EXPECT_TRUE(driver.writes.empty());
    EXPECT_EQ(saves, 1);
}

TEST_F(HeadsetAudioModelTest, DeletingTheOnlyPresetFallsBackToBuiltInPresetOne) {
    StartWithPresets({"only"}, kUserPresetType, 0);
    model.DeleteUserPreset();

    // With no user preset left, the type falls back to built-in preset 1 and the selection becomes
    // -1.
    EXPECT_EQ(model.Page().eqType, 1);
    EXPECT_FALSE(model.Page().userPresetsEnabled);
    EXPECT_TRUE(model.Page().presets.empty());
    EXPECT_EQ(profile.GetHeadsetSettings().EqType, 1);
    EXPECT_EQ(profile.GetHeadsetSettings().CustomEqSelectIndex, -1);
    // The name list stays an empty array in the document rather than disappearing.
    EXPECT_TRUE(profile.ProfileDocument()["CustomEQNameInfo"].isArray());
    EXPECT_TRUE(profile.GetCustomEqNames().empty());
    EXPECT_TRUE(driver.writes.empty());  // the driver keeps the gains it had
    EXPECT_EQ(saves, 1);
}

TEST_F(HeadsetAudioModelTest, DeletingWithNothingSelectedDoesNothing) {
    // A selection of -1 means there is nothing to delete and nothing to save.
    StartWithPresets({"a"}, kUserPresetType, -1);
    model.DeleteUserPreset();
    EXPECT_EQ(profile.GetCustomEqNames().size(), 1u);
    EXPECT_EQ(saves, 0);
}

// Each case names an operation through a member-function pointer and its stored field through a
// data-member pointer, so one loop covers all four. Every case runs once with the driver accepting
// and once with it refusing.
TEST_F(HeadsetAudioModelTest, SwitchesAndLevelsAreStoredOnlyWhenTheDriverTookThem) {
    struct Case {
        const char* what;
        void (HeadsetAudioModel::*operation)();
        Write write;
        int32_t profiles::HeadsetSettings::*field;
        int32_t stored;
    };
    // Toggling from 1 writes a mute value of 1 and stores 0. The levels write 0.37f and store 37:
    // the microphone level on channel -1, monitoring on channel 0.
    const Case cases[] = {
        {"microphone off", &HeadsetAudioModel::ToggleMicrophone,
         {Endpoint::Recording, std::wstring(property::kMicMute), 1, 0}, &profiles::HeadsetSettings::MicInSelect, 0},
        {"microphone level", &HeadsetAudioModel::SetMicrophoneLevel,
         {Endpoint::Recording, std::wstring(property::kMicLevel), double(0.37f), -1},
         &profiles::HeadsetSettings::MicInValue, 37},
        {"monitoring off", &HeadsetAudioModel::ToggleMonitoring,
         {Endpoint::Recording, std::wstring(property::kMonitorMute), 1, 0},
         &profiles::HeadsetSettings::MicMonitorSelect, 0},
        {"monitoring level", &HeadsetAudioModel::SetMonitoringLevel,
         {Endpoint::Recording, std::wstring(property::kMonitorLevel), double(0.37f), 0},
         &profiles::HeadsetSettings::MicMonitorValue, 37},
    };
    for (bool accept : {true, false}) {
        for (const Case& c : cases) {
            HeadsetAudioState state;
            // Each run restarts with both switches on and both levels at 50, with the profile
            // matching.
            state.settings.MicInSelect = state.settings.MicMonitorSelect = 1;
            state.settings.MicInValue = state.settings.MicMonitorValue = 50;
            profile.SetHeadsetSettings(state.settings);
            model.Load(state);
            // The sliders are moved before `writes` is cleared, so only the operation's own write
            // is compared.
            model.MoveMicrophoneSlider(37);
            model.MoveMonitoringSlider(37);
            driver.accept = accept;
            driver.writes.clear();
            saves = 0;

            (model.*c.operation)();

            EXPECT_EQ(driver.writes, std::vector<Write>{c.write}) << c.what;
            // On a refusal, the loaded value (1 or 50) must remain in both the model and the
            // profile, with no save.
            const int32_t expected = accept ? c.stored : state.settings.*c.field;
            EXPECT_EQ(model.State().settings.*c.field, expected) << c.what << " accept " << accept;
            EXPECT_EQ(profile.GetHeadsetSettings().*c.field, expected) << c.what << " accept " << accept;
            EXPECT_EQ(saves, accept ? 1 : 0) << c.what;
        }
    }
    // A refused switch still shows and remembers the new state.
    model.Load(HeadsetAudioState{});
    model.ToggleMonitoring();
    EXPECT_FALSE(model.Page().monitorOn);
    // The page and the state take the new switch position even though the driver refused it.
    EXPECT_EQ(model.State().monitorMuted, 1);
}

TEST_F(HeadsetAudioModelTest, VoiceChangerOnAlsoSilencesTheEchoOffLeavesIt) {
    struct Case {
        bool on;
        std::vector<Write> writes;
    };
    const std::wstring enable(property::kEnableVoiceChanger), echo(property::kEnableMicEcho);
    const Case cases[] = {
        {true, {{Endpoint::Recording, enable, 1, 0}, {Endpoint::Recording, echo, 0, 0}}},
        {false, {{Endpoint::Recording, enable, 0, 0}}},
    };
    for (const Case& c : cases) {
        driver.writes.clear();
        model.SetVoiceChangerOption(c.on);
        model.SetVoiceChanger();
        EXPECT_EQ(driver.writes, c.writes) << c.on;
        EXPECT_EQ(model.Page().magicOptionsEnabled, c.on);
        EXPECT_EQ(profile.GetHeadsetSettings().MagicEnable, c.on ? 1 : 0);
    }
}

TEST_F(HeadsetAudioModelTest, VoiceEffectWritesTheDriversSelectionOneLower) {
    // Effect 3 is written as 2, while the page and the profile keep 3.
    model.SelectVoiceEffect(3);
    const std::vector<Write> expected{{Endpoint::Recording, std::wstring(property::kVoiceChangerSelection), 2, 0}};
    EXPECT_EQ(driver.writes, expected);
    EXPECT_EQ(model.Page().magicType, 3);
    EXPECT_EQ(profile.GetHeadsetSettings().MagicType, 3);

    // 0, 5 and -1 are ignored: still one write, and the stored effect stays 3.
    for (int32_t n : {0, 5, -1}) model.SelectVoiceEffect(n);
    EXPECT_EQ(driver.writes.size(), 1u);
    EXPECT_EQ(profile.GetHeadsetSettings().MagicType, 3);
}

}  // namespace
}  // namespace pinecrest::features::headset_audio
