// The headset driver against the simulated headset.
#include <gtest/gtest.h>

#include <thread>

#include "core/channel/command_codes.h"
#include "core/profiles/json_file.h"
#include "core/profiles/lighting_presets.h"
#include "headset_fixture.h"

namespace pinecrest::devices::testing {
namespace {

using channel::Command;
namespace b = headset_block;

// Raw command bytes used to filter recorded bus traffic.
constexpr uint8_t kReadParams = static_cast<uint8_t>(Command::ReadParams);
constexpr uint8_t kWriteParams = static_cast<uint8_t>(Command::WriteParams);

// Lighting with brightness 4 and white colour; only mode and speed vary between tests.
LightingSettings Lighting(uint8_t mode, uint8_t speed = 4) {
    LightingSettings s;
    s.mode = mode;
    s.brightness = 4;
    s.speed = speed;
    s.red = 255;
    s.green = 255;
    s.blue = 255;
    return s;
}

TEST_F(HeadsetFixture, OpeningTakesTheProfileIntoTheBlockAndTheAudioState) {
    device->BindControls();
    Open();
    // The template: flow (0), brightness 4, speed 2, colourful, red.
    const HeadsetBlock block = device->SettingsBlock();
    EXPECT_EQ(block[b::kMode], 0);
    EXPECT_EQ(block[b::kBrightness], 4);
    EXPECT_EQ(block[b::kSpeed], 2);
    EXPECT_EQ(block[b::kColourful], 1);
    EXPECT_EQ(block[b::kRed], 255);
    EXPECT_EQ(device->Bands().size(), 10u);
    // The stand-in driver's microphone (0.8, not muted) and monitoring (0.3, muted).
    EXPECT_EQ(device->AudioSettings().MicInValue, 80);
    EXPECT_EQ(device->AudioSettings().MicInSelect, 1);
    EXPECT_EQ(device->AudioSettings().MicMonitorValue, 30);
    EXPECT_EQ(device->MonitorMuted(), 1);
    // Opening also starts the lighting thread, which later tests drive with StepClock.
    EXPECT_TRUE(device->LightingThreadRunning());
}

// A macro list changed behind the device's back shows at the next refresh.
TEST_F(HeadsetFixture, RefreshingThePagesReloadsTheNameLists) {
    device->BindControls();
    Open();
    // The list file sits in the device's data folder, named from the family number; writing it
    // directly leaves the device unaware until the refresh.
    const auto list = device->DataFolder() / profiles::MacroListFileName(device->FamilyNumber());
    Json::Value doc;
    doc["MacroInfo"][0]["MacroName"] = "Reload";
    ASSERT_TRUE(profiles::CJsonFile().WriteJson(list, doc));
    device->RefreshPages();
    EXPECT_EQ(device->NameLists().macroNames, std::vector<std::string>{"Reload"});
}

TEST_F(HeadsetFixture, WithoutTheAudioLibraryTheHeadsetStillOpens) {
    // The binding points at a library file that is not there, so it stays unloaded.
    audio::AudioBinding missing(audio::SystemLibraryLoader(), scratch / "SDK" / "none" / "libosConfLib.so");
    DeviceEnvironment env;
    env.backend = bus;
    env.workerClock = &workerClock;
    env.roots = DataRoots{scratch / "user", ProgramFolder() / kDefaultDataFolderName};
    CUlviraHS6533Device other(env, missing);
    other.BindControls();
    ASSERT_TRUE(other.OpenCommandInterface(bus->CommandPath(headset), false));
    other.OnOpened();
    EXPECT_FALSE(missing.IsLoaded());
    EXPECT_EQ(other.AudioSettings().MicInValue, 80);  // the profile's own value
    // Without the library the audio values come from the profile: monitoring is 50 here, where the
    // loaded library gave 30.
    EXPECT_EQ(other.AudioSettings().MicMonitorValue, 50);
    // Calls on the unloaded binding return a non-zero code instead of succeeding.
    EXPECT_NE(missing.SetInt(audio::Endpoint::Playback, L"Enable_EQ_GFX", 1, *other.PropertyBuffers(),
                             audio::ChannelArg::None()),
              0);
}

TEST_F(HeadsetFixture, WritesTheDeviceFormAtProfileTimes64AndKeepsThePageMode) {
    Open();
    device->SetLightingSettings(Lighting(7, 1));
    bus->ClearTraffic();
    // Profile 2 goes out in one transfer whose second value is the offset 2 × 64 = 128 and whose
    // first is 21.
    EXPECT_TRUE(device->WriteSettings(2, 0).IsWritten());
    const auto writes = TransfersOf(kWriteParams);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0], (std::pair{21, 128}));
    const auto memory = Firmware().Parameters();
    EXPECT_EQ(memory[128 + b::kMode], 7);   // the headset's mode values are its page modes
    EXPECT_EQ(memory[128 + b::kSpeed], 3);  // 4 - speed level 1
    EXPECT_EQ(device->SettingsBlock()[b::kMode], 7);
    // The device's own block keeps the page values, mode 7 and speed 1; only the written copy is
    // converted.
    EXPECT_EQ(device->SettingsBlock()[b::kSpeed], 1);
}

TEST_F(HeadsetFixture, WriteOnAClosedChannelReportsNothingWritten) {
    // Nothing is open, so the write reports NotSent and no transfer is recorded.
    EXPECT_EQ(device->WriteSettings(1, 0).Status(), WriteStatus::NotSent);
    EXPECT_TRUE(TransfersOf(kWriteParams).empty());
}

TEST_F(HeadsetFixture, SyncReadsTheActiveProfilesBlockAtProfileTimes33) {
    Open();
    const HeadsetBlock before = device->SettingsBlock();
    std::vector<uint8_t> stored(21, 0);
    stored[b::kMode] = 3;
    stored[b::kBrightness] = 2;
    stored[b::kSpeed] = 0;  // fastest on the device
    stored[4] = 0x44;
    // The block is stored at 2 × 33 = 66 and profile 2 is reported active; device speed 0 becomes
    // page speed 4, the inverse of the 4 - level conversion on write.
    Firmware().SetParameters(2 * 33, stored);
    Firmware().SetActiveProfile(2);
    bus->ClearTraffic();
    device->OnSyncRequest();

    const auto reads = TransfersOf(kReadParams);
    ASSERT_GE(reads.size(), 2u);
    // The sync first reads the active profile with the pair {1, 0}, then that profile's block at
    // offset 66.
    EXPECT_EQ(reads[0], (std::pair{1, 0}));
    EXPECT_EQ(reads[1].second, 66);
    const HeadsetBlock block = device->SettingsBlock();
    EXPECT_EQ(block[b::kActiveProfile], 2);
    EXPECT_EQ(block[b::kMode], 3);
    EXPECT_EQ(block[b::kSpeed], 4);
    EXPECT_EQ(block[4], 0x44);
    // The block from before the sync becomes the previous block, and the observer hears the new
    // active profile once.
    EXPECT_EQ(device->PreviousSettingsBlock(), before);
    EXPECT_EQ(observer.Read([&] { return observer.activeProfiles; }), std::vector<int>{2});
}

TEST_F(HeadsetFixture, SyncOnAClosedChannelKeepsTheBlock) {
    Open();
    const HeadsetBlock before = device->SettingsBlock();
    device->CloseCommandInterface();
    device->OnSyncRequest();
    // With the channel closed the sync reads nothing and the block stays as it was.
    EXPECT_EQ(device->SettingsBlock(), before);
}

TEST_F(HeadsetFixture, PushSendsTwelveCappedReportsOnlyWhileHostLightingIsOn) {
    Open();
    // Stopping the thread leaves PushLightColours the only sender; counts are taken relative to
    // what the thread already sent.
    device->StopLightingThread();
    for (int i = 0; i < kHeadsetLights; ++i) device->SetLightRecord(i, 0xFFFFFFFF, 0);
    const auto sentBefore = Firmware().LightReportCount();  // the thread's own frames
    // Records of 0xFF in every byte arrive as 247 per channel in both groups, over 12 well-formed
    // reports.
    EXPECT_EQ(device->PushLightColours(), 12);
    EXPECT_EQ(Firmware().LightReportCount(), sentBefore + 12);
    EXPECT_EQ(Firmware().MalformedLightReportCount(), 0u);
    for (uint8_t group : {0x22, 0x44}) {
        for (const auto& light : Firmware().LightColours(group)) EXPECT_EQ(light, (std::array<uint8_t, 3>{247, 247, 247}));
    }
    // With host lighting off a push sends nothing; with it on but the channel closed it also sends
    // nothing, both returning 0.
    device->SetHostLighting(0);
    EXPECT_EQ(device->PushLightColours(), 0);
    EXPECT_EQ(Firmware().LightReportCount(), sentBefore + 12);
    device->SetHostLighting(1);
    device->CloseCommandInterface();
    EXPECT_EQ(device->PushLightColours(), 0);
}

// The headset's lights show only what the host sends: every frame that
// changes the records reaches it, an unchanged one only once a second.
TEST_F(HeadsetFixture, TheLightingThreadSendsChangedFramesToTheHeadset) {
    Open();
    ASSERT_TRUE(WaitForPasses(1));
    LightingSettings blue = Lighting(3, 4);  // static, a frame every step
    blue.red = 0;
    blue.green = 0;
    blue.blue = 200;
    device->SetLightingSettings(blue);
    // Two steps let the static mode render and send; a blue of 200 arrives as 199.
    StepClock(2);
    for (uint8_t group : {0x22, 0x44}) {
        for (const auto& light : Firmware().LightColours(group)) EXPECT_EQ(light, (std::array<uint8_t, 3>{0, 0, 199}));
    }
    const auto sent = Firmware().LightReportCount();
    StepClock(10);  // the same static frame again and again
    EXPECT_EQ(Firmware().LightReportCount(), sent);
    StepClock(64);  // a second later it is sent once more
    // The repeat is a full set of 12 reports.
    EXPECT_EQ(Firmware().LightReportCount(), sent + 12);

    device->SetMainWindowHidden(true);  // nobody sees the picture, the headset still needs its frames
    blue.blue = 100;
    device->SetLightingSettings(blue);
    StepClock(2);
    // With the window hidden the frame is still rendered and sent: blue 100 arrives as 99.
    EXPECT_EQ(Firmware().LightColours(0x22)[0], (std::array<uint8_t, 3>{0, 0, 99}));
    device->SetMainWindowHidden(false);

    device->SetHostLighting(0);  // a companion program drives the lights now
    device->SetLightingSettings(Lighting(3, 4));
    const auto hostOff = Firmware().LightReportCount();
    StepClock(2);
    // Even a changed lighting setting sends no report while host lighting is off.
    EXPECT_EQ(Firmware().LightReportCount(), hostOff);
    EXPECT_EQ(Firmware().MalformedLightReportCount(), 0u);
}

TEST_F(HeadsetFixture, UserEffectWithoutFramesSwitchesTheLightsOff) {
    Open();
    ASSERT_TRUE(WaitForPasses(1));
    ASSERT_EQ(device->FrameCount(), 0u);
    // With no stored frames, mode 5 clears every record at the next step, though each was set to
    // 0x80 in every byte.
    for (int i = 0; i < kHeadsetLights; ++i) device->SetLightRecord(i, 0x80808080, 0);
    device->SetLightingSettings(Lighting(5));
    StepClock();
    for (int i = 0; i < kHeadsetLights; ++i) EXPECT_EQ(device->GetLightRecord(i), LightRecord{}) << i;
}

TEST_F(HeadsetFixture, ModesRenderOnTheirSpeedThreshold) {
    Open();
    ASSERT_TRUE(WaitForPasses(1));
    device->SetLightingSettings(Lighting(3, 0));  // static white, 8 steps a frame
    for (int i = 0; i < kHeadsetLights; ++i) device->SetLightRecord(i, 0, 0);
    // Six steps are below the speed-0 threshold, so the records stay zero; three more pass it and
    // light 0 turns white.
    StepClock(6);
    EXPECT_EQ(device->GetLightRecord(0), LightRecord{});
    StepClock(3);
    EXPECT_EQ(device->GetLightRecord(0), (LightRecord{255, 255, 255, 255}));
}

TEST_F(HeadsetFixture, SettingsChangedNotificationAsksForOneSyncEvenWithCommandRepliesAround) {
    ASSERT_TRUE(device->OpenNotificationInterface(bus->ConsumerPath(headset)));
    // Opening an interface that is already open reports success.
    EXPECT_TRUE(device->OpenNotificationInterface(bus->ConsumerPath(headset)));  // already open
    Open();
    bus->InjectNotification(headset, 0x402);  // not the headset's
    // 0x402 is ignored and 0x401 asks for a sync, so the count reaches exactly 1.
    bus->InjectNotification(headset, 0x401);
    ASSERT_TRUE(observer.WaitFor([&] { return observer.syncRequests == 1; }));
    // The command replies of a sync share the collection with the notifications.
    device->OnSyncRequest();
    device->RefreshPowerStatus();
    bus->InjectNotification(headset, 0x401);
    ASSERT_TRUE(observer.WaitFor([&] { return observer.syncRequests >= 2; }));
    // The pause gives any extra request time to arrive; the sync's and power query's own replies
    // must not add one, so the count stays at 2.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(observer.Read([&] { return observer.syncRequests; }), 2);
    device->CloseNotificationInterface();
    // After closing, the cabled notification interface reports closed.
    EXPECT_FALSE(device->IsNotificationOpen(kNotificationCabled));
}

TEST_F(HeadsetFixture, PowerStatusCarriesTheChargeAndTheConnection) {
    device->RefreshPowerStatus();  // closed: nothing
    Open();
    device->RefreshPowerStatus();
    const auto power = observer.Read([&] { return observer.power; });
    // Only the refresh after opening reaches the observer, with byte 4 at 90 and byte 3 at 0.
    ASSERT_EQ(power.size(), 1u);
    EXPECT_EQ(power[0][4], 90);
    EXPECT_EQ(power[0][3], 0);
}

TEST_F(HeadsetFixture, ReloadRestoresAndSavesTheTemplateLighting) {
    device->BindControls();
    Open();
    device->SetLightingSettings(Lighting(8));
    device->SaveProfileData();
    device->ReloadProfile();
    // Reload goes back to the template, mode 0 and speed 2, not the mode 8 set before.
    EXPECT_EQ(device->SettingsBlock()[b::kMode], 0);
    EXPECT_EQ(device->GetLightingSettings().speed, 2);
    // What was saved is the template's lighting, so opening again shows it.
    device->LoadProfileToPages();
    EXPECT_EQ(device->Profile().GetLightInfo().SelectItem, 0);
    // The stored light info holds the template's selection 0 and red 255.
    EXPECT_EQ(device->Profile().GetLightInfo().Red, 255);
}

}  // namespace
}  // namespace pinecrest::devices::testing
