#pragma once
// The supported devices, as three fixed tables: which HID interfaces belong to
// a supported device and what each carries (interface table), which family
// each product is (family table) and which models exist (model table). What a
// family is like once found - its data folder, layouts, counts, timings - is
// in the family traits (core/devices/common/family_traits.h).
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/detection/family.h"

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

// One product of a family, as the detection pass matches it. The row number
// is the device list's key for the product's device object.
struct FamilyRow {
    Family family;
    uint32_t vendorId;
    uint32_t productId;
    uint32_t type;
    uint32_t attachRole;
};

inline constexpr std::array<FamilyRow, 4> kFamilyTable{{
    {Family::Mouse, 0x320F, 0x50EF, kTypeMouse, 0},
    {Family::Keyboard, 0x379A, 0x0909, kTypeKeyboard, 0},
    {Family::MousePad, 0x320F, 0x1004, kTypeMousePad, 0},
    {Family::Headset, 0x0C76, 0x1630, kTypeHeadset, 0},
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

// Same order and index as kFamilyTable.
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

// The family table's row of `family`'s product, or -1.
int FamilyRowOf(Family family);

}  // namespace pinecrest::detection
