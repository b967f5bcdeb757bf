// The family traits table against what stored files, devices and the
// detection tables rely on, and the capabilities each driver gives.
#include "core/devices/common/family_traits.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "core/detection/device_tables.h"
#include "core/devices/headset/headset_device.h"
#include "core/devices/keyboard/keyboard_device.h"
#include "core/devices/mouse/mouse_device.h"
#include "core/devices/mouse_pad/mouse_pad_device.h"
#include "sim/sim_hid_bus.h"

namespace pinecrest::devices {
namespace {

using std::chrono::milliseconds;

TEST(FamilyTraits, StoredNumbersAndNamesStayWhatFilesAndFoldersUse) {
    struct Case {
        Family family;
        int32_t profileKind;  // written into profile documents
        const char* kindWord; // the data folder and template name
        int32_t familyNumber; // the macro list file name
        milliseconds syncDelay;
    };
    const Case cases[] = {
        {Family::Keyboard, 1, "keyboard", 0, milliseconds(50)},
        {Family::Mouse, 2, "mouse", 1, milliseconds(50)},
        {Family::MousePad, 3, "MousePad", 2, milliseconds(500)},
        // The headset needs the longer wait too before it is read again.
        {Family::Headset, 7, "HD", 3, milliseconds(500)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kindWord);
        // Checks the traits for each family and the reverse look-up from profile kind back to
        // family.
        const FamilyTraits& t = TraitsOf(c.family);
        EXPECT_EQ(t.family, c.family);
        EXPECT_EQ(t.profileKind, c.profileKind);
        EXPECT_EQ(t.kindWord, c.kindWord);
        EXPECT_EQ(t.familyNumber, c.familyNumber);
        EXPECT_EQ(t.syncDelay, c.syncDelay);
        EXPECT_EQ(FamilyOfProfileKind(c.profileKind), c.family);
    }
    // Only the listed kinds map back; the kinds jump from 3 to 7, so 0 and 5 give nullopt.
    EXPECT_EQ(FamilyOfProfileKind(0), std::nullopt);
    EXPECT_EQ(FamilyOfProfileKind(5), std::nullopt);
}

TEST(FamilyTraits, EveryDetectionRowMatchesItsFamilysTypeCode) {
    for (Family family : detection::kAllFamilies) {
        // The row must be non-negative before it indexes kFamilyTable, and that row's type code
        // must map back to the same family.
        const int row = detection::FamilyRowOf(family);
        ASSERT_GE(row, 0);
        EXPECT_EQ(detection::FamilyOfType(detection::kFamilyTable[static_cast<size_t>(row)].type), family);
    }
}

TEST(FamilyTraits, KeysAndTabsGoTogether) {
    for (Family family : detection::kAllFamilies) {
        const FamilyTraits& t = TraitsOf(family);
        SCOPED_TRACE(t.kindWord);
        // A positive key count goes with the Keys and Macros tabs, a caption family and hook
        // messages; a family without keys has none of these.
        const bool hasKeys = t.keyCount > 0;
        EXPECT_EQ(t.visibleTabs.Has(FunctionTab::Keys), hasKeys);
        EXPECT_EQ(t.visibleTabs.Has(FunctionTab::Macros), hasKeys);
        EXPECT_EQ(t.captionFamily.has_value(), hasKeys);
        EXPECT_EQ(t.receivesHookMessages, hasKeys);
        // Every family shows Lighting; only the headset shows Voice and only the mouse shows Dpi.
        EXPECT_TRUE(t.visibleTabs.Has(FunctionTab::Lighting));
        EXPECT_EQ(t.visibleTabs.Has(FunctionTab::Voice), family == Family::Headset);
        EXPECT_EQ(t.visibleTabs.Has(FunctionTab::Dpi), family == Family::Mouse);
    }
}

// Each driver answers the capability look-ups the pages make instead of
// asking which class it is.
TEST(FamilyCapabilities, EachDriverOffersWhatItsFamilyCanDo) {
    // The devices are only built, never opened, so the bus needs no plugged device.
    auto bus = std::make_shared<sim::SimHidBus>();
    DeviceEnvironment env;
    env.backend = bus;
    env.roots = DataRoots{std::filesystem::temp_directory_path() / "pinecrest_unused", "DefaultData"};

    struct Case {
        std::unique_ptr<CUlviraUSBDevice> device;
        // Each flag says whether the matching getter returns non-null for that driver; secondTable
        // also needs key assignments.
        bool keys, secondTable, keyboardSettings, mouseSettings, audioLighting, headsetAudio, recoil, forms;
    };
    // The keyboard has keys with a second table, keyboard settings and audio lighting; the mouse
    // has keys, mouse settings, recoil and forms; the mouse pad has none; the headset has only
    // headset audio.
    Case cases[] = {
        {std::make_unique<CUlviraKeyboardDevice>(env, 1), true, true, true, false, true, false, false, false},
        {std::make_unique<CUlviraMouseDevice>(env, 1), true, false, false, true, false, false, true, true},
        {std::make_unique<CUlviraMousePadDevice>(env), false, false, false, false, false, false, false, false},
        {std::make_unique<CUlviraHS6533Device>(env), false, false, false, false, false, true, false, false},
    };
    for (Case& c : cases) {
        CUlviraUSBDevice& d = *c.device;
        SCOPED_TRACE(d.KindWord());
        EXPECT_EQ(d.GetKeyAssignments() != nullptr, c.keys);
        // The && keeps HasSecondTable from being called on a null pointer, so a driver without
        // keys expects false.
        EXPECT_EQ(d.GetKeyAssignments() && d.GetKeyAssignments()->HasSecondTable(), c.secondTable);
        EXPECT_EQ(d.GetKeyboardSystemSettings() != nullptr, c.keyboardSettings);
        EXPECT_EQ(d.GetMouseSettings() != nullptr, c.mouseSettings);
        EXPECT_EQ(d.GetAudioLighting() != nullptr, c.audioLighting);
        EXPECT_EQ(d.GetHeadsetAudio() != nullptr, c.headsetAudio);
        EXPECT_EQ(d.GetRecoil() != nullptr, c.recoil);
        EXPECT_EQ(d.GetCableReceiverForms() != nullptr, c.forms);
        // The counts a page lays out come from the family.
        EXPECT_EQ(d.LightCount(), d.Traits().lightCount);
        EXPECT_EQ(d.KeyCount(), d.Traits().keyCount);
    }
}

}  // namespace
}  // namespace pinecrest::devices
