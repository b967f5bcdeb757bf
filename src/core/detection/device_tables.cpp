/*
 * Runs linear lookups over the constant device tables. It finds interface rows by type, role and
 * IDs, finds family rows by IDs, type and attach role, and maps interface type codes to families.
 * Each search returns the index of the first matching row, or -1, so a duplicate row would hide
 * any later one.
 */
#include "core/detection/device_tables.h"

namespace pinecrest::detection {

int FindInterfaceRow(uint16_t type, uint16_t role, uint16_t vendorId, uint16_t productId) {
    for (size_t i = 0; i < kInterfaceTable.size(); ++i) {
        const auto& row = kInterfaceTable[i];
        if (row.type == type && row.role == role && row.vendorId == vendorId && row.productId == productId) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int FindFamilyRow(uint32_t vendorId, uint32_t productId, uint32_t type, uint32_t attachRole) {
    for (size_t i = 0; i < kFamilyTable.size(); ++i) {
        const auto& row = kFamilyTable[i];
        if (row.vendorId == vendorId && row.productId == productId && row.type == type && row.attachRole == attachRole) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::optional<Family> FamilyOfType(uint32_t type) {
    switch (type) {
        case kTypeKeyboard:
        // A receiver type code maps to the same family as its cabled form, so 9 counts as a
        // keyboard just as 1 does.
        case kTypeKeyboardReceiver: return Family::Keyboard;
        case kTypeMouse:
        case kTypeMouseReceiver: return Family::Mouse;
        case kTypeMousePad: return Family::MousePad;
        case kTypeHeadset: return Family::Headset;
        // Any code not listed, such as 4, 5 or 8, gives no family, and ResolveDevice then makes no
        // device.
        default: return std::nullopt;
    }
}

int FamilyRowOf(Family family) {
    for (size_t i = 0; i < kFamilyTable.size(); ++i) {
        // Returns the first row of that family; kFamilyTable has one row per family, so that row
        // is the family's only product.
        if (kFamilyTable[i].family == family) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace pinecrest::detection
