#pragma once
// The device-free steps of listing hidraw interfaces: folding hidapi's
// per-usage rows into one row per node, finding the interface number of
// devices without a USB parent, and turning a node into collection paths.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pinecrest::hid {

// One row of hidapi's enumeration (it repeats a node once per usage it finds).
struct EnumeratedNode {
    std::string node;  // "/dev/hidrawN"
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    uint16_t releaseNumber = 0;
    int interfaceNumber = -1;  // -1 without a USB parent
};

// One row per node, in order of first appearance.
std::vector<EnumeratedNode> GroupByNode(const std::vector<EnumeratedNode>& rows);

// Interface number from a HID device's uevent text: the "inputN" that ends its
// HID_PHYS line (e.g. "HID_PHYS=usb-0000:00:14.0-2/input1" gives 1).
std::optional<int> InterfaceFromUevent(std::string_view uevent);

// Vendor and product ID from the uevent's "HID_ID=bus:vendor:product" line.
bool IdsFromUevent(std::string_view uevent, uint16_t& vendorId, uint16_t& productId);

// Paths of the node's top-level collections; `collectionCount` 0 or 1 gives a
// single path without "&col".
std::vector<std::string> CollectionPaths(const EnumeratedNode& node, int interfaceNumber, size_t collectionCount);

}  // namespace pinecrest::hid
