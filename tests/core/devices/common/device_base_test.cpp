// The device base: data folders, light records, clock steps, function pages.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>

#include "core/devices/common/clock_steps.h"
#include "core/devices/common/data_folders.h"
#include "core/devices/common/usb_device.h"
#include "sim/sim_hid_bus.h"

namespace pinecrest::devices {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Sets an environment variable for one scope.
class ScopedEnv {
public:
    // Keeps the earlier value for the destructor; a null value unsets the variable for the scope.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old, hadOld_ = true;
        if (value) ::setenv(name, value, 1); else ::unsetenv(name);
    }
    ~ScopedEnv() {
        // Puts the earlier value back, or unsets the variable if it was absent, so later tests see
        // the environment unchanged.
        if (hadOld_) ::setenv(name_, old_.c_str(), 1); else ::unsetenv(name_);
    }

private:
    const char* name_;
    std::string old_;
    bool hadOld_ = false;
};

TEST(DataFolders, UserDataFollowsXdgDataHomeAndFallsBackToLocalShare) {
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/srv/data");
        EXPECT_EQ(XdgDataHome(), fs::path("/srv/data"));
    }
    ScopedEnv home("HOME", "/home/someone");
    // A missing, empty or relative XDG_DATA_HOME is not used; each falls back to HOME plus
    // .local/share.
    for (const char* unusable : {static_cast<const char*>(nullptr), "", "relative/dir"}) {
        ScopedEnv xdg("XDG_DATA_HOME", unusable);
        EXPECT_EQ(XdgDataHome(), fs::path("/home/someone/.local/share"));
    }
}

TEST(DataFolders, DeviceFolderIsCreatedAndKindWordsThatAreNotFolderNamesAreRefused) {
    // A random suffix keeps repeated runs from sharing a folder; the whole tree is removed at the
    // end.
    const fs::path root = fs::temp_directory_path() / ("pinecrest_folders_" + std::to_string(std::random_device{}()));
    const fs::path folder = EnsureDeviceDataFolder(root / kProductFolderName, "keyboard");
    EXPECT_EQ(folder, root / kProductFolderName / "keyboard");
    EXPECT_TRUE(fs::is_directory(folder));
    // Empty words, dot segments and words containing either slash are all refused with an empty
    // path instead of a folder.
    for (const char* bad : {"", ".", "..", "../x", "a/b", "a\\b"})
        EXPECT_TRUE(EnsureDeviceDataFolder(root, bad).empty()) << bad;
    fs::remove_all(root);
}

TEST(LightRecords, OutOfRangeIndicesAreIgnoredAndReadAsZero) {
    LightRecordStore store;
    // With a count of 15 the valid indices are 0 to 14; negative and larger indices leave the
    // store unchanged and read as an all-zero record.
    store.SetCount(15);
    const LightRecord red{255, 0, 0, 255, 1, {}};
    for (int index : {-1, 15, 170, 1000}) {
        store.Set(index, red);
        EXPECT_EQ(store.Get(index), LightRecord{}) << index;
    }
    store.Set(14, red);
    EXPECT_EQ(store.Get(14), red);
    store.SetCount(10);  // lights beyond the count are cleared
    store.SetCount(15);
    // Shrinking to 10 and growing back to 15 shows index 14 was cleared, not merely hidden.
    EXPECT_EQ(store.Get(14), LightRecord{});
}

TEST(ClockSteps, CountsWholeStepsOfFifteenPointSixMilliseconds) {
    const IClock::TimePoint start{};
    ClockStepCounter steps(start);
    // 15 ms is short of one step, so nothing is counted and NextStep still points at the first
    // boundary.
    EXPECT_EQ(steps.Advance(start + 15ms), 0u);
    EXPECT_EQ(steps.NextStep(), start + kClockStep);
    EXPECT_EQ(steps.Advance(start + kClockStep), 1u);
    // Steps count from the last boundary, not the last call: 1 ms past step 1 adds no whole step.
    EXPECT_EQ(steps.Advance(start + kClockStep + 1ms), 0u);
    // From step 1 to step 10 nine whole steps pass, and the next boundary moves to step 11.
    EXPECT_EQ(steps.Advance(start + 10 * kClockStep), 9u);
    EXPECT_EQ(steps.NextStep(), start + 11 * kClockStep);
    EXPECT_EQ(steps.Advance(start - 1s), 0u);  // a clock that went back changes nothing
}

class DeviceBase : public ::testing::Test {
protected:
    DeviceBase() {
        env.backend = bus;
        env.roots = DataRoots{fs::temp_directory_path() / "pinecrest_unused", fs::path("DefaultData")};
    }
    std::shared_ptr<sim::SimHidBus> bus = std::make_shared<sim::SimHidBus>();
    DeviceEnvironment env;
};

TEST_F(DeviceBase, DefinitionComesFromTheFamilyTraits) {
    struct Case {
        Family family;
        const char* kindWord;
        int lights;
        int keys;
        int familyNumber;
        bool showsPower;
    };
    const Case cases[] = {
        {Family::Keyboard, "keyboard", 170, 170, 0, false},
        {Family::Mouse, "mouse", 15, 11, 1, true},
        {Family::MousePad, "MousePad", 15, 0, 2, false},
        {Family::Headset, "HD", 13, 0, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kindWord);
        // The base class alone, built for each family, takes its counts, words and numbers from
        // that family's traits.
        CUlviraUSBDevice device(env, c.family);
        EXPECT_EQ(device.GetFamily(), c.family);
        EXPECT_EQ(device.KindWord(), c.kindWord);
        EXPECT_EQ(device.LightCount(), c.lights);
        EXPECT_EQ(device.KeyCount(), c.keys);
        EXPECT_EQ(device.FamilyNumber(), c.familyNumber);
        EXPECT_EQ(device.Traits().showsPower, c.showsPower);
        // Template names join the kind word and ".Json" under the default data root, for example
        // DefaultData/mouse.Json.
        EXPECT_EQ(device.TemplatePath(), fs::path("DefaultData") / (std::string(c.kindWord) + ".Json"));
        EXPECT_EQ(device.SelectedKey(), kNoKeySelected);
        EXPECT_EQ(device.GetFunctionPage(), 1);
        EXPECT_EQ(device.HostLighting(), 1);
        // The base has no family capabilities; the drivers add theirs.
        EXPECT_EQ(device.GetKeyAssignments(), nullptr);
        EXPECT_EQ(device.GetMouseSettings(), nullptr);
    }
}

TEST_F(DeviceBase, LightRecordWordsUnpackInByteOrder) {
    CUlviraUSBDevice device(env, Family::MousePad);
    device.SetLightCount(3);
    // The two words fill the record's fields in order, lowest byte first: 0x04030201 and
    // 0x08070605 give 1 to 8.
    device.SetLightRecord(2, 0x04030201u, 0x08070605u);
    EXPECT_EQ(device.GetLightRecord(2), (LightRecord{1, 2, 3, 4, 5, {6, 7, 8}}));
    // Index 3 is past the count of 3, so the write is dropped and the read gives an empty record.
    device.SetLightRecord(3, 0xFFFFFFFFu, 0);
    EXPECT_EQ(device.GetLightRecord(3), LightRecord{});
}

TEST_F(DeviceBase, FunctionPagesByType) {
    struct Case {
        int family;  // 0 mouse pad, 1 keyboard
        int type;
        FunctionPageSelection expected;
    };
    const Case cases[] = {
        {1, 2, {0, 1, true}},  {1, 6, {0, 1, true}},  {1, 3, {1, 0, false}}, {1, 8, {1, 0, false}},
        {1, 4, {3, 0, false}}, {0, 4, {0, 2, true}},  {1, 7, {0, 2, true}},  {1, 5, {2, 0, false}},
        {1, 0, {0, 0, true}},  {1, 99, {0, 0, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "family " << c.family << " type " << c.type);
        CUlviraUSBDevice base(env, Family::MousePad);
        CUlviraUSBDevice keyboard(env, Family::Keyboard);
        // Family 1 runs on a keyboard, anything else on the mouse-pad base; type 4 shows the
        // family matters: page 3 on the keyboard, key page 2 on the mouse pad.
        CUlviraUSBDevice& device = c.family == 1 ? static_cast<CUlviraUSBDevice&>(keyboard) : base;
        const FunctionPageSelection got = device.SetFunctionPage(c.type);
        EXPECT_EQ(got.functionPage, c.expected.functionPage);
        EXPECT_EQ(got.keyFunctionPage, c.expected.keyFunctionPage);
        EXPECT_EQ(got.showsKeyFunction, c.expected.showsKeyFunction);
        // The device stores the requested type as given, even 99, which maps to all-zero pages.
        EXPECT_EQ(device.GetFunctionPage(), c.type);
    }
}

TEST_F(DeviceBase, HostLightingIsAnnouncedToKeyboardsOnly) {
    const auto kb = bus->Plug(sim::SimDeviceKind::KeyboardWired);
    CUlviraUSBDevice keyboard(env, Family::Keyboard);
    CUlviraUSBDevice other(env, Family::Mouse);
    // Both devices open the same simulated keyboard, so its command count shows which one sent the
    // command.
    ASSERT_TRUE(keyboard.OpenCommandInterface(bus->CommandPath(kb), false));
    ASSERT_TRUE(other.OpenCommandInterface(bus->CommandPath(kb), false));
    other.SetHostLighting(1);
    keyboard.SetHostLighting(0);
    // Neither the mouse switching on nor the keyboard switching off sends command 0x1C; only the
    // keyboard's switch to 1 sends one.
    EXPECT_EQ(bus->Firmware(kb)->CommandCount(0x1C), 0u);
    keyboard.SetHostLighting(1);
    EXPECT_EQ(bus->Firmware(kb)->CommandCount(0x1C), 1u);
}

}  // namespace
}  // namespace pinecrest::devices
