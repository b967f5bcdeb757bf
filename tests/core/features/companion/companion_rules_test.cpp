// The rules companion programs meet: lighting requests, the supported-device
// block, spectrum levels, audio parameters and game-event lighting.
#include <chrono>
#include <numeric>
#include <vector>

#include <gtest/gtest.h>

#include "core/detection/device_tables.h"
#include "core/features/companion/audio_parameters.h"
#include "core/features/companion/bus_names.h"
#include "core/features/companion/game_event_lighting.h"
#include "core/features/companion/lighting_ownership.h"
#include "core/features/companion/spectrum_levels.h"
#include "core/features/companion/supported_devices.h"

namespace pinecrest::features::companion {
namespace {

TEST(LightingOwnership, RequestsTakeOrReleaseAndSuspendOnlyMasksTheFlag) {
    struct Case {
        long long value;
        std::optional<LightRequest> request;
    };
    const Case cases[] = {{0, LightRequest::Release}, {1, LightRequest::Take}, {2, std::nullopt},
                          {-1, std::nullopt},          {1LL << 32, std::nullopt}};
    // Only 0 and 1 are requests. 2, -1 and 1 << 32 all give nullopt, so the value is not cut to 32
    // bits and read as 0.
    for (const Case& c : cases) EXPECT_EQ(LightRequestOf(c.value), c.request) << c.value;

    LightingOwnership owner;
    // Ownership starts at state 1, and Apply and Toggle return whether the state changed.
    EXPECT_EQ(owner.State(), 1);
    EXPECT_FALSE(owner.Apply(LightRequest::Take));  // already the owner: no change to announce
    EXPECT_TRUE(owner.Apply(LightRequest::Release));
    EXPECT_EQ(owner.HostFlag(), 0);
    EXPECT_TRUE(owner.Toggle());
    // Suspension masks the host flag to 0 while State keeps 1, and lifting it restores the flag.
    owner.SetSuspended(true);
    EXPECT_EQ(owner.State(), 1);
    EXPECT_EQ(owner.HostFlag(), 0);
    owner.SetSuspended(false);
    EXPECT_EQ(owner.HostFlag(), 1);
}

TEST(SupportedDevices, TheBlockCarriesEveryFamilyRowAndZeroesElsewhere) {
    const SupportedBlock block = SupportedDeviceBlock();
    // The header is 2, 3, 0, 2 and the row count. Each family row then takes three ints from index
    // 5, row 0 at 5 to 7 and row 1 at 8 to 10, holding vendor id, product id and type.
    EXPECT_EQ((std::vector<int32_t>{block[0], block[1], block[2], block[3], block[4]}),
              (std::vector<int32_t>{2, 3, 0, 2, static_cast<int32_t>(detection::kFamilyTable.size())}));
    const auto list = SupportedDeviceList();
    ASSERT_EQ(list.size(), detection::kFamilyTable.size());
    for (std::size_t i = 0; i < detection::kFamilyTable.size(); ++i) {
        const auto& row = detection::kFamilyTable[i];
        EXPECT_EQ(block[5 + 3 * i], static_cast<int32_t>(row.vendorId)) << i;
        EXPECT_EQ(block[6 + 3 * i], static_cast<int32_t>(row.productId)) << i;
        EXPECT_EQ(block[7 + 3 * i], static_cast<int32_t>(row.type)) << i;
        EXPECT_EQ(list[i].vendorId, row.vendorId);
        EXPECT_EQ(list[i].type, row.type);
        EXPECT_EQ(list[i].family, row.family);
    }
    // Everything after the last row is zero up to the block's end.
    for (std::size_t i = 5 + 3 * detection::kFamilyTable.size(); i < block.size(); ++i) EXPECT_EQ(block[i], 0) << i;
}

TEST(BusNames, DerivedFromTheProductName) {
    // The object path is the bus name with dots turned into slashes; the interface and error names
    // extend the bus name.
    EXPECT_EQ(CompanionBusName(), "com.norda.Pinecrest104");
    EXPECT_EQ(CompanionObjectPath(), "/com/norda/Pinecrest104");
    EXPECT_EQ(CompanionInterface(), "com.norda.Pinecrest104.Companion");
    EXPECT_EQ(CompanionErrorName(kErrorNoDevice), "com.norda.Pinecrest104.Error.NoDevice");
}

TEST(SpectrumLevels, BandsAreMeansAndSampleDeviationsOfTheChangeSinceTheLastFrame) {
    SpectrumLevels levels;
    std::vector<int32_t> frame(kSpectrumValues, 0);
    // Band 0: values 0..19, band 1: all 100; the mouse sees the same first bands.
    for (int i = 0; i < 20; ++i) frame[static_cast<std::size_t>(i)] = i;
    for (int i = 20; i < 40; ++i) frame[static_cast<std::size_t>(i)] = 100;
    // Bands are 20 values wide and the first frame is measured against zero, so its band means are
    // the means of the values themselves.
    levels.Feed(frame);
    EXPECT_EQ(levels.Keyboard().means[0], 9);        // 190 / 20
    EXPECT_EQ(levels.Keyboard().deviations[0], 5);   // sqrt(sum (i-9)^2 / 19) = 5.9 truncated
    EXPECT_EQ(levels.Keyboard().means[1], 100);
    EXPECT_EQ(levels.Keyboard().deviations[1], 0);
    EXPECT_EQ(levels.Mouse().count, kMouseBands);
    EXPECT_EQ(levels.Mouse().means[1], 100);
    // The same frame again: nothing changed.
    levels.Feed(frame);
    EXPECT_EQ(levels.Keyboard().means[1], 0);
    // Lower again: the change counts, whichever way it went.
    std::vector<int32_t> lower(kSpectrumValues, 0);
    levels.Feed(lower);
    EXPECT_EQ(levels.Keyboard().means[1], 100);
}

TEST(SpectrumLevels, DeliveredAfterTheThirdFrameThenCountingAgain) {
    SpectrumLevels levels;
    const std::vector<int32_t> frame(kSpectrumValues, 7);
    std::vector<bool> keyboard;
    // Feed reports keyboard delivery on the third and sixth frames: the count restarts after each
    // delivery.
    for (int i = 0; i < 7; ++i) keyboard.push_back(levels.Feed(frame).keyboard);
    EXPECT_EQ(keyboard, (std::vector<bool>{false, false, true, false, false, true, false}));
}

TEST(SpectrumLevels, FramesOutsideTheBoundsChangeNothingAndExtremesDoNotOverflow) {
    SpectrumLevels levels;
    const std::vector<int32_t> tooLong(kSpectrumValues + 1, 5);
    // A frame one value too long and an empty frame are both refused without counting as frames.
    EXPECT_FALSE(levels.Feed(tooLong).keyboard);
    EXPECT_FALSE(levels.Feed({}).keyboard);
    EXPECT_EQ(levels.KeyboardFrames(), 0);

    // A short frame: the rest reads as 0. Extreme values swing by 2^32.
    std::vector<int32_t> high(20, std::numeric_limits<int32_t>::max());
    std::vector<int32_t> low(20, std::numeric_limits<int32_t>::min());
    // Band 0 first changes by int32 max from zero, then by min minus max, about -2^32 in size; its
    // mean saturates at int32 max and the deviation stays non-negative. Band 1 holds only padding
    // zeros, so its mean is 0.
    levels.Feed(high);
    levels.Feed(low);
    EXPECT_EQ(levels.Keyboard().means[0], std::numeric_limits<int32_t>::max());  // saturated, not wrapped
    EXPECT_EQ(levels.Keyboard().means[1], 0);
    EXPECT_GE(levels.Keyboard().deviations[0], 0);
}

TEST(AudioParameters, OneToSixBytes) {
    const uint8_t bytes[] = {1, 2, 3, 4, 5, 6, 7};
    // One to six bytes are widened to int32 and missing ones read 0; seven bytes or none give
    // nullopt.
    EXPECT_EQ(AudioParametersOf(std::span(bytes, 6)), (std::array<int32_t, 6>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(AudioParametersOf(std::span(bytes, 2)), (std::array<int32_t, 6>{1, 2, 0, 0, 0, 0}));
    EXPECT_EQ(AudioParametersOf(std::span(bytes, 7)), std::nullopt);
    EXPECT_EQ(AudioParametersOf({}), std::nullopt);
}

TEST(GameEvents, NamesAndTheModeRules) {
    // Names match regardless of case, and "Game_Death" shows the Game_ form is accepted; an
    // unknown name gives nullopt.
    EXPECT_EQ(GameEventOf("kill"), GameEvent::Kill);
    EXPECT_EQ(GameEventOf("Game_Death"), GameEvent::Death);
    EXPECT_EQ(GameEventOf("START"), GameEvent::Start);
    EXPECT_EQ(GameEventOf("respawn"), std::nullopt);

    struct Case {
        int previous;
        int wParam;
        int mode;
        int remembered;  // OldLedmode afterwards (it starts at 9)
    };
    const Case cases[] = {
        {5, 0, 23, 5},   // wParam 0 remembers the mode in use
        {0, 0, 23, 1},   // ... but not mode 0
        {21, 0, 23, 1},  // ... nor a mode above 20
        {20, 0, 23, 20},
        {5, 1, 23, 9},   // wParam 1 and 2 keep what was remembered
        {5, 2, 23, 9},
    };
    // Whatever wParam is, each case ends with the new mode selected and Light untouched, and
    // RestoredLightInfo brings back exactly the mode that OldLedMode holds.
    for (const Case& c : cases) {
        profiles::LightInfo info;
        info.SelectItem = static_cast<uint8_t>(c.previous);
        info.OldLedMode = 9;
        info.Light = 3;
        const profiles::LightInfo after = GameEventLightInfo(info, c.wParam, c.mode);
        EXPECT_EQ(after.SelectItem, c.mode) << c.previous << "/" << c.wParam;
        EXPECT_EQ(after.OldLedMode, c.remembered) << c.previous << "/" << c.wParam;
        EXPECT_EQ(after.Light, 3);
        EXPECT_EQ(RestoredLightInfo(after).SelectItem, c.remembered);
    }
}

TEST(GameEvents, WithoutADeviceOrWithABadParameterNothingIsAccepted) {
    // wParam is checked before the device: 3 and -1 are refused even with no device, and only a
    // valid 0 reaches the missing-device answer.
    EXPECT_EQ(CheckGameEvent(nullptr, 3, 1), GameEventCheck::BadWParam);
    EXPECT_EQ(CheckGameEvent(nullptr, -1, 1), GameEventCheck::BadWParam);
    EXPECT_EQ(CheckGameEvent(nullptr, 0, 1), GameEventCheck::NoDevice);
}

TEST(GameEventRestore, ASecondEventRestartsTheFiveSecondWait) {
    using namespace std::chrono_literals;
    ManualClock clock;
    GameEventRestore restore(clock);
    auto* device = reinterpret_cast<devices::CUlviraUSBDevice*>(0x1000);  // only compared, never used
    EXPECT_EQ(restore.Remaining(), std::nullopt);
    // Start begins a five-second wait for this device, so nothing is due after 4 s.
    restore.Start(device);
    clock.Advance(4s);
    EXPECT_EQ(restore.TakeDue(), nullptr);
    restore.Start(device);  // the second event
    clock.Advance(4s);
    EXPECT_EQ(restore.TakeDue(), nullptr) << "the first wait would have ended here";
    // Starting again at 4 s moved the deadline to 9 s, leaving 1 s at the 8 s mark.
    EXPECT_EQ(restore.Remaining(), IClock::Duration(1s));
    clock.Advance(1s);
    // TakeDue hands the device back once it is due and clears the pending state.
    EXPECT_EQ(restore.TakeDue(), device);
    EXPECT_FALSE(restore.Pending());

    restore.Start(device);
    restore.Forget(device);  // the device went away
    clock.Advance(10s);
    // Forget dropped the pending restore, so even 10 s later nothing is due.
    EXPECT_EQ(restore.TakeDue(), nullptr);
}

}  // namespace
}  // namespace pinecrest::features::companion
