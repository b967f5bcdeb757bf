#pragma once
// Report descriptors of the simulated devices' HID interfaces, with the report
// layout of each top-level collection derived from the same fragments so the
// two cannot drift apart.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pinecrest::sim {

struct SimReport {
    uint8_t id = 0;        // 0: the collection uses no report IDs
    size_t dataBytes = 0;  // without the report ID byte
};

struct SimCollectionLayout {
    uint16_t usagePage = 0;
    uint16_t usage = 0;
    std::vector<SimReport> inputs;
    std::vector<SimReport> outputs;

    const SimReport* Input(uint8_t id) const;
    const SimReport* Output(uint8_t id) const;
};

struct SimInterfaceLayout {
    uint8_t number = 0;
    std::vector<uint8_t> descriptor;
    std::vector<SimCollectionLayout> collections;  // collection n at index n - 1
};

// Report IDs used on the composite interface 1 of keyboard, mouse and pad.
inline constexpr uint8_t kKeyboardReportId = 0x01;
inline constexpr uint8_t kSystemControlReportId = 0x02;
inline constexpr uint8_t kConsumerReportId = 0x03;
inline constexpr uint8_t kVendorReportId = 0x04;
// On the headset's single collection.
inline constexpr uint8_t kHeadsetConsumerReportId = 0x01;

// Interface 0 of the keyboard: boot keyboard, no report IDs.
const SimInterfaceLayout& BootKeyboardInterface();
// Interface 0 of the mouse and its receiver: boot mouse, no report IDs.
const SimInterfaceLayout& BootMouseInterface();
// Interface 1: keyboard (1), system control (2), consumer control (3), vendor (4).
const SimInterfaceLayout& CompositeVendorInterface();
// Interface 3 of the headset: one consumer-control collection carrying the
// notifications, the command packets and the light reports.
const SimInterfaceLayout& HeadsetInterface();

}  // namespace pinecrest::sim
