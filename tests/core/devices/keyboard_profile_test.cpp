// The keyboard's profile: loaded at opening, switched, reset to the factory
// template.
#include "core/keycodes/key_assignment.h"
#include "keyboard_fixture.h"

namespace pinecrest::devices::testing {
namespace {

namespace type = keycodes::assignment_type;
using KeyboardProfiles = KeyboardFixture;

TEST_F(KeyboardProfiles, OpeningMakesAFirstProfileFromTheTemplate) {
    Open();
    // An opening with no saved profiles leaves exactly one profile, built from the template and
    // saved to its file.
    EXPECT_EQ(device->Profiles().Names().size(), 1u);
    EXPECT_FALSE(device->GetProfileName().empty());
    EXPECT_EQ(device->GetKeyList().size(), kKeyPositions);
    EXPECT_TRUE(std::filesystem::exists(device->Profiles().GetProfileFilePath(0)));
}

TEST_F(KeyboardProfiles, SwitchingSendsTheProfilesKeysAndLighting) {
    Open();
    ASSERT_TRUE(device->Profiles().AddProfile());
    // Switching writes the profile's key table and lighting to the keyboard, and IsWritten reports
    // that the writes went through.
    ASSERT_TRUE(device->SwitchProfile(1).IsWritten());
    auto keys = device->GetKeyList();
    keys[0].assignment = {type::kKeyboard, 0, 0x3A};
    device->SetKeyList(keys);
    auto info = device->Profile().GetLightInfo();
    info.SelectItem = 5;
    info.Red = 7;
    device->Profile().SetLightInfo(info);
    // The edited keys and light info are stored in profile 1's file before switching away, so
    // switching back reloads them.
    device->SaveProfileData();

    ASSERT_TRUE(device->SwitchProfile(0).IsWritten());
    EXPECT_NE(device->GetKeyList()[0].assignment, keys[0].assignment);
    ASSERT_TRUE(device->SwitchProfile(1).IsWritten());
    // SelectItem 5 comes back as lighting mode 5.
    EXPECT_EQ(device->GetLightingSettings().mode, 5);
    const auto table = Firmware().KeyTable();
    const size_t slot = device->GetKeyMaps().first[0];
    // The key's code is the third of its slot's three bytes.
    EXPECT_EQ(table[3 * slot + 2], 0x3A);
    // The mode and red values show up as parameter bytes 1 and 6, the same places the opening
    // reads them from.
    EXPECT_EQ(Firmware().Parameters()[1], 5);
    EXPECT_EQ(Firmware().Parameters()[6], 7);
    EXPECT_EQ(device->SwitchProfile(7).Status(), WriteStatus::NotSent);  // no such profile: nothing changes
    EXPECT_EQ(device->Profiles().GetCurSelIndex(), 1);
}

TEST_F(KeyboardProfiles, ReloadTakesTheFactoryTemplateIntoTheCurrentProfileFile) {
    Open();
    auto keys = device->GetKeyList();
    const auto factory = keys[3].assignment;
    keys[3].assignment = {type::kMacroMode, 0, 0};
    device->SetKeyList(keys);
    device->SaveProfileData();
    // Reload puts the factory template into the current profile and saves it to its file.
    device->ReloadProfile();
    EXPECT_EQ(device->GetKeyList()[3].assignment, factory);
    // The file now holds the factory keys too.
    MakeDevice();
    Open();
    EXPECT_EQ(device->GetKeyList()[3].assignment, factory);
}

}  // namespace
}  // namespace pinecrest::devices::testing
