/*
 * Holds one constant FamilyTraits row per device family. TraitsOf looks a row up by indexing with
 * the Family value, and FamilyOfProfileKind looks one up by scanning for the profileKind written
 * into profile documents. A compile-time check keeps the rows in Family order, which the direct
 * indexing depends on; a row out of place stops the build.
 */
#include "core/devices/common/family_traits.h"

#include <array>

namespace pinecrest::devices {

namespace {

using std::chrono::milliseconds;
using FT = FunctionTab;

constexpr std::string_view kEntryLayout = "XML\\CustomControlXML\\DeviceOption.xml";
constexpr std::string_view kEntryGroup = "tab_header_device";
constexpr std::string_view kPowerSwitch = "device_power_switch";
constexpr std::string_view kLightingFileBase = "telmo_light";

// In the order of Family.
constexpr std::array<FamilyTraits, 4> kTraits{{
    {Family::Keyboard, "keyboard", 1, 0, "XML\\DeviceXml\\keyboarddevice.xml", kEntryLayout, kEntryGroup, kPowerSwitch,
     {"kb", "kb_device_name_text"}, FunctionTabs{FT::Lighting, FT::Keys, FT::Macros, FT::System}, 170, 170, false,
     kLightingFileBase, milliseconds(50), keycodes::CaptionFamily::Keyboard, true, true, true},
    {Family::Mouse, "mouse", 2, 1, "XML\\DeviceXml\\mousedevice.xml", kEntryLayout, kEntryGroup, kPowerSwitch,
     {"ms", "ms_device_name_text"}, FunctionTabs{FT::Lighting, FT::Keys, FT::Macros, FT::System, FT::Dpi, FT::Magic}, 15, 11, true,
     kLightingFileBase, milliseconds(50), keycodes::CaptionFamily::Mouse, true, true, false},
    {Family::MousePad, "MousePad", 3, 2, "XML\\DeviceXml\\mousepaddevice.xml", kEntryLayout, kEntryGroup, kPowerSwitch,
     {"hard_mp", "hard_mp_device_name_text"}, FunctionTabs{FT::Lighting}, 15, 0, false, kLightingFileBase,
     milliseconds(500), std::nullopt, false, false, false},
    {Family::Headset, "HD", 7, 3, "XML\\DeviceXml\\hs6533device.xml", kEntryLayout, kEntryGroup, kPowerSwitch,
     {"hd", "hd_device_name_text"}, FunctionTabs{FT::Lighting, FT::Voice, FT::Magic, FT::Virtual71}, 13, 0,
     false, kLightingFileBase, milliseconds(500), std::nullopt, false, false, false},
}};

constexpr bool RowsInFamilyOrder() {
    for (size_t i = 0; i < kTraits.size(); ++i)
        if (static_cast<size_t>(kTraits[i].family) != i) return false;
    return true;
}
static_assert(RowsInFamilyOrder(), "the traits table is indexed by Family");

}  // namespace

const FamilyTraits& TraitsOf(Family family) { return kTraits[static_cast<size_t>(family)]; }

std::optional<Family> FamilyOfProfileKind(int32_t profileKind) {
    // The four kinds (1, 2, 3, 7) differ, so the first match is the only one: 7 gives Headset, and
    // a kind no row has gives nullopt.
    for (const FamilyTraits& t : kTraits)
        if (t.profileKind == profileKind) return t.family;
    return std::nullopt;
}

}  // namespace pinecrest::devices
