/*
 * Exercises AudioBinding against the in-process fake library: which endpoints it picks, how it
 * splits the feature text, which properties it creates and with which channel buffers, how it
 * turns property texts into AudioState, how it packs written values, and how it behaves when the
 * library or one entry point is missing. Every entry point of the fake shares one
 * FakeLibraryState, so SetUp resets it before installing an inactive speaker, an active headphone
 * endpoint and one microphone with their feature texts. Assertions read both the texts the fake
 * holds after InitAudio and the property calls it recorded, in order.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core/audio/audio_binding.h"
#include "core/audio/audio_properties.h"
#include "fake_conf_lib.h"

namespace pinecrest::audio {
namespace {

using testing::FakeLibrary;
using testing::FakeLoader;

// Endpoint identifiers; the fake keys its property texts and recorded calls by these numbers.
constexpr int32_t kSpeaker = 11;
constexpr int32_t kHeadphones = 12;
constexpr int32_t kMic = 21;

// Keeps every message in arrival order, so tests can compare the whole sequence, including that
// none came.
class RecordingAudioObserver : public IAudioObserver {
public:
    void OnAudioMessage(AudioMessage m) override { messages.push_back(m); }
    std::vector<AudioMessage> messages;
};

class AudioBindingTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::ResetFakeLibrary();
        auto& lib = FakeLibrary();
        // Per the case names in the first test, the second field is the endpoint type and the
        // fourth marks it active; only the headphones are active, so they, not the type 1 speaker,
        // become the playback endpoint.
        lib.playback = {{kSpeaker, 1, 0, 0}, {kHeadphones, 12, 0, 1}};
        lib.recording = {{kMic, 2, 0, 1}};
        lib.texts[{kHeadphones, L"GetSupportFeature"}] = "0,0,0,0,0,0,0";
        // Seven items; items 0, 4 and 6 become the recording feature words, and with this first
        // word the voice changer counts as available, as the feature test shows.
        lib.texts[{kMic, L"GetSupportFeature"}] = "131072,0,0,0,4,0,6";
    }

    // Runs InitAudio with the fixture's buffers, state and observer; tests change FakeLibrary
    // before calling it.
    void Init() { binding.InitAudio(buffers, state, &observer); }

    FakeLoader loader;
    // FakeLoader records this path but returns the same fake library for any path.
    AudioBinding binding{loader, "/opt/pinecrest/SDK/x86_64/libosConfLib.so"};
    PropertyBuffers buffers;
    AudioState state;
    RecordingAudioObserver observer;
};

// Traced through the cases: an active type 1 endpoint wins even when listed second; otherwise type
// 7 is preferred to an earlier type 4, and an inactive type 1 is skipped; with only an inactive
// type 1 and an active type 3, no playback endpoint is chosen and the identifier stays 0.
// Recording takes the first type 2 endpoint whether or not it is active, so endpoint 4 wins over
// the later active 5.
TEST_F(AudioBindingTest, ChoosesTheFirstActiveEndpointOfTheBestPlaybackTypeAndTheFirstType2Recording) {
    struct Case {
        const char* what;
        std::vector<EndpointRecord> playback;
        std::vector<EndpointRecord> recording;
        int32_t playbackId;
        int32_t recordingId;
    };
    const std::vector<Case> cases = {
        {"inactive type 1 passed over", {{1, 1, 0, 0}, {2, 12, 0, 1}}, {{3, 2, 0, 1}}, 2, 3},
        {"type 7 beats an earlier type 4", {{1, 4, 0, 1}, {2, 7, 0, 1}}, {{3, 2, 0, 1}}, 2, 3},
        {"active type 1 beats everything", {{1, 12, 0, 1}, {2, 1, 0, 1}}, {{3, 2, 0, 1}}, 2, 3},
        {"recording of type 2 taken when inactive", {{1, 1, 0, 1}}, {{3, 5, 0, 1}, {4, 2, 0, 0}, {5, 2, 0, 1}}, 1, 4},
        {"no active playback of a known type", {{1, 1, 0, 0}, {2, 3, 0, 1}}, {{3, 2, 0, 1}}, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Resetting also drops the feature texts, so the feature reads fail in these cases; only
        // the endpoint lists matter.
        testing::ResetFakeLibrary();
        FakeLibrary().playback = c.playback;
        FakeLibrary().recording = c.recording;
        // Endpoints are chosen during InitAudio, so each case needs a new binding; a null observer
        // must be accepted.
        AudioBinding fresh(loader, "lib.so");
        fresh.InitAudio(buffers, state, nullptr);
        EXPECT_EQ(fresh.Slot(Endpoint::Playback).record.identifier, c.playbackId);
        EXPECT_EQ(fresh.Slot(Endpoint::Recording).record.identifier, c.recordingId);
    }
}

TEST_F(AudioBindingTest, FeatureWordsAreItems0_4And6) {
    struct Case {
        const char* text;
        std::array<int32_t, 3> words;
        bool voiceChanger;
        bool message;
    };
    // Only non-empty comma-separated items count, and items 0, 4 and 6 are taken. In the third
    // text the non-empty items are 131073, 1, 2, 3, 44, 5, 66, giving 131073, 44 and 66. The last
    // text has only six items, so item 6 is absent: all words stay 0, the voice changer is off and
    // UpdateApoAvailableFailed is reported once.
    const std::vector<Case> cases = {
        {"131072,0,0,0,4,0,6", {131072, 4, 6}, true, false},
        {"0,1,2,3,4,5,6,7,8", {0, 4, 6}, false, false},
        {",,131073,,1,2,3,44,5,66,", {131073, 44, 66}, true, false},  // empty items do not count
        {"131072,1,2,3,4,5", {0, 0, 0}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The library is not reset between cases; only the microphone's feature text changes, and
        // the fixture's headphone text stays.
        FakeLibrary().texts[{kMic, L"GetSupportFeature"}] = c.text;
        RecordingAudioObserver seen;
        AudioBinding fresh(loader, "lib.so");
        fresh.InitAudio(buffers, state, &seen);
        EXPECT_EQ(fresh.Slot(Endpoint::Recording).features, c.words);
        EXPECT_EQ(fresh.VoiceChangerAvailable(), c.voiceChanger);
        EXPECT_EQ(seen.messages, c.message ? std::vector{AudioMessage::UpdateApoAvailableFailed}
                                           : std::vector<AudioMessage>{});
    }
}

// The first GetSupportFeature call goes to the microphone and carries no channel buffer; the
// headphones are asked second.
TEST_F(AudioBindingTest, ReadsRecordingFeaturesBeforePlaybackFeatures) {
    Init();
    const auto calls = FakeLibrary().CallsOf(L"GetSupportFeature");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].endpoint, kMic);
    EXPECT_EQ(calls[1].endpoint, kHeadphones);
    EXPECT_FALSE(calls[0].hasChannel);
}

// A non-zero result from the library's init is reported once as ConfLibInitFailed, yet endpoint
// choice continues, so the headphones are still selected.
TEST_F(AudioBindingTest, FailedStartIsReportedAndTheRestStillRuns) {
    FakeLibrary().initResult = 5;
    Init();
    EXPECT_EQ(observer.messages, std::vector{AudioMessage::ConfLibInitFailed});
    EXPECT_EQ(AudioMessageText(observer.messages[0]), "ConfLibInit called failed!");
    EXPECT_EQ(AudioMessageText(AudioMessage::UpdateApoAvailableFailed), "UpdateAPOAvailable failed!");
    EXPECT_EQ(binding.Slot(Endpoint::Playback).record.identifier, kHeadphones);
}

// With no playback endpoint the binding builds the list once and then makes no property call at
// all, leaving even the recording slot at its default record although a microphone exists.
TEST_F(AudioBindingTest, NoPlaybackEndpointStopsBeforeChoosingAnything) {
    FakeLibrary().playback.clear();
    Init();
    EXPECT_EQ(FakeLibrary().listCalls, 1);
    EXPECT_TRUE(FakeLibrary().calls.empty());
    EXPECT_EQ(binding.Slot(Endpoint::Recording).record, EndpointRecord{});
}

// Properties that already have a text are only read (one call for EQ_Slider3, its 7 kept); missing
// ones are read, fail, and are then written with 0, which the fake stores as the text "0". Hence
// two calls each for VirtualSurroundEffectControl and Enable_ENC_LFX.
TEST_F(AudioBindingTest, DefaultsCreateOnlyMissingPropertiesWithTheirChannels) {
    auto& lib = FakeLibrary();
    lib.texts[{kHeadphones, L"EQ_Slider3"}] = "7";
    lib.texts[{kMic, L"MuteControl"}] = "1";
    Init();
    EXPECT_EQ(lib.Text(kHeadphones, L"EQ_Slider3"), "7");
    EXPECT_EQ(lib.Text(kMic, L"MuteControl"), "1");
    for (const auto& name : property::kEqBands) EXPECT_TRUE(lib.Has(kHeadphones, std::wstring(name)));
    for (const wchar_t* name : {L"Enable_EQ_GFX", L"Enable_RFX_GFX", L"RFX_ENVIRONMENT", L"RFX_ROOMSIZE",
                                L"VirtualSurroundEffectControl"})
        EXPECT_EQ(lib.Text(kHeadphones, name), "0") << std::string(name, name + wcslen(name));
    for (const wchar_t* name : {L"Enable_ENC_LFX", L"VolumeControl", L"VolumeScalarControl", L"AAVolumeControl",
                                L"AAMuteControl", L"AAVolumeScalarControl", L"Enable_MAGICVOICE",
                                L"MagicVoice_Selection"})
        EXPECT_EQ(lib.Text(kMic, name), "0") << std::string(name, name + wcslen(name));
    EXPECT_TRUE(lib.CallsOf(L"EQ_Slider3").size() == 1);  // read only

    // Both calls for the surround property pass the channel words 4, -1, 0.
    const auto surround = lib.CallsOf(L"VirtualSurroundEffectControl");
    ASSERT_EQ(surround.size(), 2u);
    for (const auto& c : surround) {
        EXPECT_TRUE(c.hasChannel);
        EXPECT_EQ(c.channel, (std::array<int32_t, 3>{4, -1, 0}));
    }
    // For noise cancelling the first call carries a channel buffer and the second none; the
    // microphone level uses -1 as its first channel word, the monitor level 0, and MuteControl is
    // read without a channel.
    const auto noiseCancel = lib.CallsOf(L"Enable_ENC_LFX");
    ASSERT_EQ(noiseCancel.size(), 2u);
    EXPECT_TRUE(noiseCancel[0].hasChannel);
    EXPECT_FALSE(noiseCancel[1].hasChannel);
    const auto micLevel = lib.CallsOf(L"VolumeScalarControl");
    ASSERT_GE(micLevel.size(), 2u);
    EXPECT_EQ(micLevel[0].channel[0], -1);
    EXPECT_EQ(lib.CallsOf(L"AAVolumeScalarControl")[0].channel[0], 0);
    EXPECT_FALSE(lib.CallsOf(L"MuteControl")[0].hasChannel);
}

// Levels are truncated, not rounded: 0.999 gives 99 and 0.57 gives 57. Each Select is the opposite
// of its mute flag (micMuted 1 gives MicInSelect 0, monitorMuted 0 gives MicMonitorSelect 1), and
// MagicType is the selection plus one, so 2 gives 3. GetAAMaxVol is present, so the monitor values
// are read.
TEST_F(AudioBindingTest, ReadStateConvertsMuteFlagsAndLevels) {
    auto& lib = FakeLibrary();
    lib.texts[{kMic, L"MuteControl"}] = "1";
    lib.texts[{kMic, L"VolumeScalarControl"}] = "0.999";
    lib.texts[{kMic, L"GetAAMaxVol"}] = "100";
    lib.texts[{kMic, L"AAMuteControl"}] = "0";
    lib.texts[{kMic, L"AAVolumeScalarControl"}] = "0.57";
    lib.texts[{kMic, L"Enable_MAGICVOICE"}] = "1";
    lib.texts[{kMic, L"MagicVoice_Selection"}] = "2";
    Init();
    EXPECT_EQ(state.micMuted, 1);
    EXPECT_EQ(state.MicInSelect, 0);
    EXPECT_EQ(state.MicInValue, 99);
    EXPECT_EQ(state.monitorMuted, 0);
    EXPECT_EQ(state.MicMonitorSelect, 1);
    EXPECT_EQ(state.MicMonitorValue, 57);
    EXPECT_EQ(state.MagicEnable, 1);
    EXPECT_EQ(state.MagicType, 3);
}

TEST_F(AudioBindingTest, ReadStateLeavesWhatItCannotReadOrUse) {
    auto& lib = FakeLibrary();
    // Without that feature word the voice-changer fields are not read, and without GetAAMaxVol the
    // monitor fields are not read either.
    lib.texts[{kMic, L"GetSupportFeature"}] = "0,0,0,0,0,0,0";  // no voice changer
    lib.texts[{kMic, L"Enable_MAGICVOICE"}] = "1";
    lib.texts[{kMic, L"MagicVoice_Selection"}] = "5";
    lib.texts[{kMic, L"AAMuteControl"}] = "1";  // no "GetAAMaxVol": no monitoring
    lib.texts[{kMic, L"AAVolumeScalarControl"}] = "0.2";
    Init();
    // Clearing state and planting distinct values shows that ReadAudioState leaves these fields as
    // they were rather than zeroing them.
    state = {};
    state.MicMonitorSelect = 1;
    state.MicMonitorValue = 44;
    state.monitorMuted = 0;
    state.MagicEnable = 0;
    state.MagicType = 2;
    binding.ReadAudioState(buffers, state);
    EXPECT_EQ(state.MicMonitorSelect, 1);
    EXPECT_EQ(state.MicMonitorValue, 44);
    EXPECT_EQ(state.monitorMuted, 0);
    EXPECT_EQ(state.MagicEnable, 0);
    EXPECT_EQ(state.MagicType, 2);
    EXPECT_EQ(lib.CallsOf(L"AAMuteControl").size(), 1u);  // the defaults only, not the state reads
}

// SetInt copies the int32 and SetFloat the float's bytes into the first four bytes of the value
// buffer; Playback maps to the headphones, Recording to the microphone, and kAllChannels puts -1
// in the first channel word. Clearing the recorded calls after Init leaves exactly these two.
TEST_F(AudioBindingTest, WritesIntegersAndFloatsInTheFirstFourBytes) {
    Init();
    FakeLibrary().calls.clear();
    EXPECT_EQ(binding.SetInt(Endpoint::Playback, L"EQ_Slider4", -6, buffers, ChannelArg::None()), 0);
    EXPECT_EQ(binding.SetFloat(Endpoint::Recording, L"VolumeScalarControl", 0.25f, buffers, kAllChannels), 0);
    const auto& calls = FakeLibrary().calls;
    ASSERT_EQ(calls.size(), 2u);
    int32_t i;
    std::memcpy(&i, calls[0].value.data(), 4);
    EXPECT_EQ(i, -6);
    EXPECT_EQ(calls[0].endpoint, kHeadphones);
    float f;
    std::memcpy(&f, calls[1].value.data(), 4);
    EXPECT_EQ(f, 0.25f);
    EXPECT_EQ(calls[1].endpoint, kMic);
    EXPECT_EQ(calls[1].channel[0], -1);
}

// ParsePropertyPercent truncates the value times 100 (0.999 gives 99, 1.000000 gives 100), returns
// 0 for text with no number, and nullopt for a value too large or not a number; ParsePropertyInt
// reads a leading integer, ignoring trailing text, and gives nullopt when it does not fit in
// int32.
TEST(AudioPropertyText, ConvertsLikeTheDriverTools) {
    EXPECT_EQ(ParsePropertyPercent("0.999"), 99);
    EXPECT_EQ(ParsePropertyPercent("0.57"), 57);
    EXPECT_EQ(ParsePropertyPercent("1.000000"), 100);
    EXPECT_EQ(ParsePropertyPercent("junk"), 0);
    EXPECT_EQ(ParsePropertyPercent("1e30"), std::nullopt);
    EXPECT_EQ(ParsePropertyPercent("nan"), std::nullopt);
    EXPECT_EQ(ParsePropertyInt("-12"), -12);
    EXPECT_EQ(ParsePropertyInt("7 dB"), 7);
    EXPECT_EQ(ParsePropertyInt("99999999999"), std::nullopt);
}

// When the loader cannot load the library, InitAudio changes neither state nor observer and never
// calls the library's init, property calls return non-zero, and LoadError carries the loader's
// message.
TEST(AudioBindingWithoutLibrary, DoesNothingAndReportsFailure) {
    testing::ResetFakeLibrary();
    FakeLoader loader;
    loader.available = false;
    AudioBinding binding(loader, "/nowhere/SDK/x86_64/libosConfLib.so");
    PropertyBuffers buffers;
    AudioState state;
    state.MicInValue = 42;
    RecordingAudioObserver observer;
    binding.InitAudio(buffers, state, &observer);
    EXPECT_FALSE(binding.IsLoaded());
    EXPECT_FALSE(binding.LoadError().empty());
    EXPECT_EQ(state.MicInValue, 42);
    EXPECT_TRUE(observer.messages.empty());
    EXPECT_NE(binding.SetInt(Endpoint::Playback, L"Enable_EQ_GFX", 1, buffers, ChannelArg::None()), 0);
    EXPECT_NE(binding.GetProperty(Endpoint::Recording, L"MuteControl", buffers, ChannelArg::None()), 0);
    EXPECT_EQ(FakeLibrary().initCalls, 0);

    // A library that lacks an entry point is not used either.
    loader.available = true;
    // Any missing entry point makes LoadAudioLibrary fail before init is called, since initCalls
    // stays 0.
    loader.missingSymbols = {"PropertyControl"};
    EXPECT_FALSE(binding.LoadAudioLibrary());
    EXPECT_EQ(FakeLibrary().initCalls, 0);
}

}  // namespace
}  // namespace pinecrest::audio
