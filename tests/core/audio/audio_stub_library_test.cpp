// The stand-in library as the program finds it beside the executable, through
// the system loader: the path the simulator and the demo mode take.
#include <gtest/gtest.h>

#include "core/audio/audio_binding.h"
#include "core/audio/audio_library_path.h"
#include "sim/audio_stub/audio_stub_hooks.h"

namespace pinecrest::audio {
namespace {

namespace stub = sim::audio_stub;

// Loads the library the way the program does, through SystemLibraryLoader at
// ExecutableFolder()/AudioLibraryRelativePath(), and resolves the stub's own reset and text hooks;
// both must exist or the test stops. reset(0) runs before every test so each starts from the
// stub's reset state, and a test may reset again with a flag such as kStubNoMonitoring.
class StubLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        hooks = SystemLibraryLoader().Load(path, error);
        ASSERT_TRUE(hooks) << error;
        reset = reinterpret_cast<stub::ResetFn>(hooks->Symbol(stub::kResetName));
        text = reinterpret_cast<stub::TextFn>(hooks->Symbol(stub::kTextName));
        ASSERT_TRUE(reset && text);
        reset(0);
    }

    std::string Text(int32_t id, const wchar_t* name) {
        char out[64] = {};
        return text(id, name, out, sizeof out) == 0 ? std::string(out) : std::string("<none>");
    }

    const std::filesystem::path path = ExecutableFolder() / AudioLibraryRelativePath();
    std::unique_ptr<ISharedLibrary> hooks;
    stub::ResetFn reset = nullptr;
    stub::TextFn text = nullptr;
    PropertyBuffers buffers;
    AudioState state;
};

TEST_F(StubLibraryTest, LoadsFromTheSdkFolderAndChoosesTheHeadsetEndpoints) {
    // A second load of the same path; the hooks above act on the stub state the binding then sees,
    // as the reset-flag test relies on.
    AudioBinding binding(SystemLibraryLoader(), path);
    binding.InitAudio(buffers, state, nullptr);
    ASSERT_TRUE(binding.IsLoaded()) << binding.LoadError();
    EXPECT_EQ(binding.Slot(Endpoint::Playback).record.identifier, stub::kPlaybackId);
    EXPECT_EQ(binding.Slot(Endpoint::Recording).record.identifier, stub::kRecordingId);
    EXPECT_TRUE(binding.VoiceChangerAvailable());
    EXPECT_EQ(state.MicInSelect, 1);
    EXPECT_EQ(state.MicInValue, 80);
    EXPECT_EQ(state.MicMonitorSelect, 0);
    EXPECT_EQ(state.MicMonitorValue, 30);
    EXPECT_EQ(state.MagicType, 1);
    EXPECT_EQ(Text(stub::kPlaybackId, L"EQ_Slider10"), "0");

    // Writing 0.57 and reading back gives 57, a round trip through the stub; writing
    // GetSupportFeature is refused with a non-zero result.
    ASSERT_EQ(binding.SetFloat(Endpoint::Recording, L"VolumeScalarControl", 0.57f, buffers, kAllChannels), 0);
    binding.ReadAudioState(buffers, state);
    EXPECT_EQ(state.MicInValue, 57);
    EXPECT_NE(binding.SetInt(Endpoint::Recording, L"GetSupportFeature", 1, buffers, ChannelArg::None()), 0);
}

// With monitoring switched off in the stub, the planted monitor values survive InitAudio while the
// microphone level is still read.
TEST_F(StubLibraryTest, WithoutMonitoringTheMonitoringValuesStay) {
    reset(stub::kStubNoMonitoring);
    AudioBinding binding(SystemLibraryLoader(), path);
    state.MicMonitorSelect = 1;
    state.MicMonitorValue = 66;
    binding.InitAudio(buffers, state, nullptr);
    EXPECT_EQ(state.MicMonitorSelect, 1);
    EXPECT_EQ(state.MicMonitorValue, 66);
    EXPECT_EQ(state.MicInValue, 80);
}

}  // namespace
}  // namespace pinecrest::audio
