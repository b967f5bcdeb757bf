// The headset audio model driving the stand-in audio library through the real
// binding: the properties the library ends up holding.
#include <gtest/gtest.h>

#include "core/audio/audio_library_path.h"
#include "core/features/headset_audio/headset_audio_model.h"
#include "sim/audio_stub/audio_stub_hooks.h"

namespace pinecrest::features::headset_audio {
namespace {

namespace stub = sim::audio_stub;

// Loads the library beside the executable and looks up its reset and text hooks. It then resets
// the library and initialises the binding on that same path, so the model writes to the driver
// through BindingAudioWriter.
class HeadsetAudioStubLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        hooks = audio::SystemLibraryLoader().Load(path, error);
        ASSERT_TRUE(hooks) << error;
        // `reset` is only needed in SetUp. It runs before InitAudio so that each test starts from
        // the library's reset state.
        auto reset = reinterpret_cast<stub::ResetFn>(hooks->Symbol(stub::kResetName));
        text = reinterpret_cast<stub::TextFn>(hooks->Symbol(stub::kTextName));
        setText = reinterpret_cast<stub::SetTextFn>(hooks->Symbol(stub::kSetTextName));
        ASSERT_TRUE(reset && text && setText);
        reset(0);
        binding.InitAudio(buffers, state, nullptr);
        ASSERT_TRUE(binding.IsLoaded()) << binding.LoadError();
    }

    std::string Text(int32_t id, const wchar_t* name) {
        char out[64] = {};
        return text(id, name, out, sizeof out) == 0 ? std::string(out) : std::string("<none>");
    }

    // Declared before `binding`, which is constructed from it. Members initialise in declaration
    // order.
    const std::filesystem::path path = audio::ExecutableFolder() / audio::AudioLibraryRelativePath();
    std::unique_ptr<audio::ISharedLibrary> hooks;
    stub::TextFn text = nullptr;
    stub::SetTextFn setText = nullptr;
    audio::AudioBinding binding{audio::SystemLibraryLoader(), path};
    audio::PropertyBuffers buffers;
    audio::AudioState state;
    BindingAudioWriter writer{binding, buffers};
    profiles::CHs6533Profiledata profile;
    HeadsetAudioModel model{writer, profile, [] {}};
};

TEST_F(HeadsetAudioStubLibraryTest, PresetsAndVoiceEffectReachTheDriver) {
    model.SelectEqPreset(1);
    // Preset 1's first and last gains are 7 and 5, the same values the model test expects.
    EXPECT_EQ(Text(stub::kPlaybackId, L"EQ_Slider1"), "7");
    EXPECT_EQ(Text(stub::kPlaybackId, L"EQ_Slider10"), "5");
    model.SelectEqPreset(5);
    for (const wchar_t* band : {L"EQ_Slider1", L"EQ_Slider5", L"EQ_Slider10"})
        EXPECT_EQ(Text(stub::kPlaybackId, band), "0");
    EXPECT_EQ(profile.GetEqBands(5), std::vector<int32_t>(kBandCount, 0));

    model.SelectVoiceEffect(3);
    EXPECT_EQ(Text(stub::kRecordingId, L"MagicVoice_Selection"), "2");
}

TEST_F(HeadsetAudioStubLibraryTest, VoiceChangerOnClearsTheEchoAndOffLeavesIt) {
    // The echo is set to 1 directly in the library, so the off case can show it is left alone.
    setText(stub::kRecordingId, L"Enable_MICECHO", "1");
    model.SetVoiceChangerOption(false);
    model.SetVoiceChanger();
    EXPECT_EQ(Text(stub::kRecordingId, L"Enable_MAGICVOICE"), "0");
    EXPECT_EQ(Text(stub::kRecordingId, L"Enable_MICECHO"), "1");

    model.SetVoiceChangerOption(true);
    model.SetVoiceChanger();
    EXPECT_EQ(Text(stub::kRecordingId, L"Enable_MAGICVOICE"), "1");
    EXPECT_EQ(Text(stub::kRecordingId, L"Enable_MICECHO"), "0");
}

TEST_F(HeadsetAudioStubLibraryTest, MicrophoneLevelIsTheDriversScalarInHundredths) {
    model.MoveMicrophoneSlider(37);
    model.SetMicrophoneLevel();
    // The level is read back through the binding's own state rather than through the model.
    binding.ReadAudioState(buffers, state);
    EXPECT_EQ(state.MicInValue, 37);
    EXPECT_EQ(model.State().settings.MicInValue, 37);
}

}  // namespace
}  // namespace pinecrest::features::headset_audio
