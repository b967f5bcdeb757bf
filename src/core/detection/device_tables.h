#pragma once
// The supported devices, as four fixed tables: which HID interfaces belong to a
// supported device and what each carries (interface table), which family each
// product is and how its list entry is built (family table), how its device
// object is built (definition table) and which models exist (model table).
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace pinecrest::detection {

// Kind of interface and connection.
enum TypeCode : uint16_t {
    kTypeKeyboard = 1,
    kTypeMouse = 2,
    kTypeMousePad = 3,
    kTypeMouseReceiver = 6,
    kTypeHeadset = 7,
    kTypeKeyboardReceiver = 9,
};

// What an interface carries.
enum Role : uint16_t {
    kRoleVendor = 0,     // the command channel
    kRoleConsumer = 255, // the device's own notifications
};

enum class Family { Keyboard, Mouse, MousePad, Headset };

struct InterfaceRow {
    uint16_t vendorId;
    uint16_t productId;
    uint16_t interfaceNumber;
    uint16_t collectionNumber;
    uint16_t type;
    uint16_t role;
    uint16_t present;  // always 0 in the table
    uint16_t usagePage;
    uint16_t usage;
    uint16_t hasPartner;
    uint16_t partner;
};

inline constexpr std::array<InterfaceRow, 11> kInterfaceTable{{
    {0x379A, 0x0909, 1, 4, kTypeKeyboard, kRoleVendor, 0, 0xFF1C, 0x0092, 1, 2},
    {0x379A, 0x0909, 1, 3, kTypeKeyboard, kRoleConsumer, 0, 0x000C, 0x0001, 1, 3},
    // The keyboard's receiver form carries no IDs, so it never matches a real
    // interface; it keeps the pairing with the cabled rows.
    {0x0000, 0x0000, 1, 4, kTypeKeyboardReceiver, kRoleVendor, 0, 0xFF1C, 0x0092, 1, 0},
    {0x0000, 0x0000, 1, 3, kTypeKeyboardReceiver, kRoleConsumer, 0, 0x000C, 0x0001, 1, 1},
    {0x320F, 0x50EF, 1, 4, kTypeMouse, kRoleVendor, 0, 0xFF1C, 0x0092, 1, 6},
    {0x320F, 0x50EF, 1, 3, kTypeMouse, kRoleConsumer, 0, 0x000C, 0x0001, 1, 7},
    {0x320F, 0x221D, 1, 4, kTypeMouseReceiver, kRoleVendor, 0, 0xFF1C, 0x0092, 1, 4},
    {0x320F, 0x221D, 1, 3, kTypeMouseReceiver, kRoleConsumer, 0, 0x000C, 0x0001, 1, 5},
    {0x320F, 0x1004, 1, 4, kTypeMousePad, kRoleVendor, 0, 0xFF1C, 0x0092, 0, 0},
    {0x320F, 0x1004, 1, 3, kTypeMousePad, kRoleConsumer, 0, 0x000C, 0x0001, 0, 0},
    {0x0C76, 0x1630, 3, 0, kTypeHeadset, kRoleVendor, 0, 0x000C, 0x0001, 0, 0},
}};

struct FamilyRow {
    std::string_view layoutFile;
    std::string_view tabHeader;
    std::string_view powerSwitch;
    std::string_view kindWord;
    int32_t familyNumber;
    uint32_t vendorId;
    uint32_t productId;
    uint32_t type;
    uint32_t attachRole;
};

inline constexpr std::array<FamilyRow, 4> kFamilyTable{{
    {"XML\\CustomControlXML\\DeviceOption.xml", "tab_header_device", "device_power_switch", "mouse", 1, 0x320F, 0x50EF,
     kTypeMouse, 0},
    {"XML\\CustomControlXML\\DeviceOption.xml", "tab_header_device", "device_power_switch", "keyboard", 0, 0x379A, 0x0909,
     kTypeKeyboard, 0},
    {"XML\\CustomControlXML\\DeviceOption.xml", "tab_header_device", "device_power_switch", "MousePad", 2, 0x320F, 0x1004,
     kTypeMousePad, 0},
    {"XML\\CustomControlXML\\DeviceOption.xml", "tab_header_device", "device_power_switch", "HD", 3, 0x0C76, 0x1630,
     kTypeHeadset, 0},
}};

struct DefinitionRow {
    int32_t lightCount;
    int32_t keyCount;
    int32_t powerDisplay;
    int32_t furtherValue;
    std::string_view deviceLayoutFile;
    std::string_view lightingFileBase;
};

// Same order and index as kFamilyTable.
inline constexpr std::array<DefinitionRow, 4> kDefinitionTable{{
    {15, 11, 1, -1, "XML\\DeviceXml\\mousedevice.xml", "telmo_light"},
    {170, 170, 0, -1, "XML\\DeviceXml\\keyboarddevice.xml", "telmo_light"},
    {15, 0, 0, -1, "XML\\DeviceXml\\mousepaddevice.xml", "telmo_light"},
    {13, 0, 0, -1, "XML\\DeviceXml\\hs6533device.xml", "telmo_light"},
}};

struct ModelRow {
    int32_t kind;
    int32_t second;
    int32_t third;
    std::string_view brand;
    std::string_view modelCode;
    std::string_view displayName;
    std::string_view secondName;
    std::string_view extraName;
};

inline constexpr std::array<ModelRow, 4> kModelTable{{
    {1, 1, 0, "TELMO", "RT20B11C", "MS", "MS", ""},
    {1, 1, 0, "TELMO", "RT20B10C", "Pinecrest 104", "Pinecrest 104", ""},
    {2, 1, 0, "TELMO", "RT20B03C_1", "Q71", "Q71", ""},
    {0, 1, 0, "TELMO", "ALL", "Pinecrest 104", "AP", "W4400"},
}};

// Row of kInterfaceTable with these four values, or -1.
int FindInterfaceRow(uint16_t type, uint16_t role, uint16_t vendorId, uint16_t productId);

// Row of kFamilyTable with these four values, or -1.
int FindFamilyRow(uint32_t vendorId, uint32_t productId, uint32_t type, uint32_t attachRole);

// Keyboard for 1 and 9, mouse for 2 and 6, mouse pad for 3, headset for 7.
std::optional<Family> FamilyOfType(uint32_t type);

// The kind word that names a family's data folder ("keyboard", "mouse", ...).
std::string_view KindWordOf(Family family);

}  // namespace pinecrest::detection
