/*
 * Builds the factory tool's device block and readable list from detection::kFamilyTable, taking
 * each model name from kModelTable at the same index, so the two tables are read row by row in
 * step.
 */
#include "core/features/companion/supported_devices.h"

#include "core/detection/device_tables.h"

namespace pinecrest::features::companion {

SupportedBlock SupportedDeviceBlock() {
    SupportedBlock block{};
    block[0] = 2;
    block[1] = 3;
    block[2] = 0;
    block[3] = 2;
    const auto& rows = detection::kFamilyTable;
    // Counts every table row, even rows the block has no room for.
    block[4] = static_cast<int32_t>(rows.size());
    // Row i fills entries 5+3i to 7+3i. The bound stops at the last row whose third entry fits
    // below 256, so at most 83 rows go in, and unused entries stay 0.
    for (std::size_t i = 0; i < rows.size() && 7 + 3 * i < block.size(); ++i) {
        block[5 + 3 * i] = static_cast<int32_t>(rows[i].vendorId);
        block[6 + 3 * i] = static_cast<int32_t>(rows[i].productId);
        block[7 + 3 * i] = static_cast<int32_t>(rows[i].type);
    }
    return block;
}

std::vector<SupportedDevice> SupportedDeviceList() {
    std::vector<SupportedDevice> list;
    for (std::size_t i = 0; i < detection::kFamilyTable.size(); ++i) {
        const auto& row = detection::kFamilyTable[i];
        SupportedDevice d;
        d.vendorId = row.vendorId;
        d.productId = row.productId;
        d.type = row.type;
        d.family = row.family;
        d.familyWord = FamilyWord(row.family);
        d.modelName = std::string(detection::kModelTable[i].displayName);
        list.push_back(std::move(d));
    }
    return list;
}

const char* FamilyWord(detection::Family family) {
    switch (family) {
        case detection::Family::Keyboard: return "keyboard";
        case detection::Family::Mouse: return "mouse";
        case detection::Family::MousePad: return "mousepad";
        case detection::Family::Headset: return "headset";
    }
    // Empty for a value outside the four families.
    return "";
}

}  // namespace pinecrest::features::companion
