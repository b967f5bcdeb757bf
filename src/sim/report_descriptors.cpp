#include "sim/report_descriptors.h"

#include <initializer_list>

#include "sim/command_packet.h"
#include "sim/headset_firmware.h"

namespace pinecrest::sim {

namespace {

// One top-level collection: its descriptor bytes and its layout.
struct Fragment {
    std::vector<uint8_t> bytes;
    SimCollectionLayout layout;
};

SimInterfaceLayout Join(uint8_t number, std::initializer_list<Fragment> fragments) {
    SimInterfaceLayout i;
    i.number = number;
    for (const auto& f : fragments) {
        i.descriptor.insert(i.descriptor.end(), f.bytes.begin(), f.bytes.end());
        i.collections.push_back(f.layout);
    }
    return i;
}

Fragment BootKeyboard() {
    return {{0x05, 0x01, 0x09, 0x06, 0xA1, 0x01,              // Generic Desktop, Keyboard, Application
             0x05, 0x07, 0x19, 0xE0, 0x29, 0xE7,              // modifiers
             0x15, 0x00, 0x25, 0x01, 0x75, 0x01, 0x95, 0x08,  //
             0x81, 0x02,                                      // Input (Data, Var, Abs)
             0x95, 0x01, 0x75, 0x08, 0x81, 0x01,              // reserved byte
             0x95, 0x05, 0x75, 0x01, 0x05, 0x08, 0x19, 0x01,  // LEDs
             0x29, 0x05, 0x91, 0x02,                          // Output (Data, Var, Abs)
             0x95, 0x01, 0x75, 0x03, 0x91, 0x01,              // LED padding
             0x95, 0x06, 0x75, 0x08, 0x15, 0x00, 0x26, 0xFF, 0x00,
             0x05, 0x07, 0x19, 0x00, 0x2A, 0xFF, 0x00,  // key array
             0x81, 0x00,                                // Input (Data, Array, Abs)
             0xC0},
            {0x0001, 0x0006, {{0, 8}}, {{0, 1}}}};
}

Fragment BootMouse() {
    return {{0x05, 0x01, 0x09, 0x02, 0xA1, 0x01,  // Generic Desktop, Mouse, Application
             0x09, 0x01, 0xA1, 0x00,              // Pointer, Physical
             0x05, 0x09, 0x19, 0x01, 0x29, 0x05, 0x15, 0x00, 0x25, 0x01,
             0x95, 0x05, 0x75, 0x01, 0x81, 0x02,  // five buttons
             0x95, 0x01, 0x75, 0x03, 0x81, 0x01,  // padding
             0x05, 0x01, 0x09, 0x30, 0x09, 0x31, 0x09, 0x38,
             0x15, 0x81, 0x25, 0x7F, 0x75, 0x08, 0x95, 0x03,
             0x81, 0x06,  // X, Y, wheel: Input (Data, Var, Rel)
             0xC0, 0xC0},
            {0x0001, 0x0002, {{0, 4}}, {}}};
}

Fragment ReportKeyboard() {
    return {{0x05, 0x01, 0x09, 0x06, 0xA1, 0x01, 0x85, kKeyboardReportId,
             0x05, 0x07, 0x19, 0xE0, 0x29, 0xE7, 0x15, 0x00, 0x25, 0x01,
             0x75, 0x01, 0x95, 0x08, 0x81, 0x02,  // modifiers
             0x95, 0x01, 0x75, 0x08, 0x81, 0x01,  // reserved
             0x95, 0x06, 0x75, 0x08, 0x15, 0x00, 0x26, 0xFF, 0x00,
             0x05, 0x07, 0x19, 0x00, 0x2A, 0xFF, 0x00, 0x81, 0x00,  // key array
             0xC0},
            {0x0001, 0x0006, {{kKeyboardReportId, 8}}, {}}};
}

Fragment SystemControl() {
    return {{0x05, 0x01, 0x09, 0x80, 0xA1, 0x01, 0x85, kSystemControlReportId,
             0x19, 0x81, 0x29, 0x83, 0x15, 0x00, 0x25, 0x01,
             0x75, 0x01, 0x95, 0x03, 0x81, 0x02,  // power down, sleep, wake up
             0x95, 0x05, 0x81, 0x01,              // padding
             0xC0},
            {0x0001, 0x0080, {{kSystemControlReportId, 1}}, {}}};
}

// The usage array carries media keys and the device's own notification codes
// (0x401, 0x5xx, 0x10xx, 0x11xx ...) as 16-bit usages.
std::vector<uint8_t> ConsumerUsageArray() {
    return {0x19, 0x00, 0x2A, 0xFF, 0x1F,  // Usage Minimum 0, Usage Maximum 0x1FFF
            0x15, 0x00, 0x26, 0xFF, 0x1F,  // Logical 0..0x1FFF
            0x75, 0x10, 0x95, 0x01,        // one 16-bit entry
            0x81, 0x00};                   // Input (Data, Array, Abs)
}

Fragment ConsumerControl() {
    std::vector<uint8_t> b = {0x05, 0x0C, 0x09, 0x01, 0xA1, 0x01, 0x85, kConsumerReportId};
    const auto arr = ConsumerUsageArray();
    b.insert(b.end(), arr.begin(), arr.end());
    b.push_back(0xC0);
    return {b, {0x000C, 0x0001, {{kConsumerReportId, 2}}, {}}};
}

constexpr uint8_t kVendorData = kPacketSize - 1;  // 63 bytes after the report ID

Fragment Vendor() {
    return {{0x06, 0x1C, 0xFF, 0x09, 0x92, 0xA1, 0x01, 0x85, kVendorReportId,
             0x09, 0x01, 0x15, 0x00, 0x26, 0xFF, 0x00, 0x75, 0x08, 0x95, kVendorData,
             0x81, 0x02,  // Input (Data, Var, Abs)
             0x09, 0x02, 0x95, kVendorData,
             0x91, 0x02,  // Output (Data, Var, Abs)
             0xC0},
            {0xFF1C, 0x0092, {{kVendorReportId, kVendorData}}, {{kVendorReportId, kVendorData}}}};
}

constexpr uint8_t kLightData = kHeadsetLightReportSize - 1;

Fragment Headset() {
    std::vector<uint8_t> b = {0x05, 0x0C, 0x09, 0x01, 0xA1, 0x01, 0x85, kHeadsetConsumerReportId};
    const auto arr = ConsumerUsageArray();
    b.insert(b.end(), arr.begin(), arr.end());
    const std::vector<uint8_t> rest = {
        0x85, kVendorReportId, 0x06, 0x1C, 0xFF,  // command packets, vendor usages
        0x09, 0x01, 0x15, 0x00, 0x26, 0xFF, 0x00, 0x75, 0x08, 0x95, kVendorData, 0x81, 0x02,
        0x09, 0x02, 0x95, kVendorData, 0x91, 0x02,
        0x85, kHeadsetLightReportId,  // light report
        0x09, 0x03, 0x95, kLightData, 0x91, 0x02,
        0xC0};
    b.insert(b.end(), rest.begin(), rest.end());
    return {b,
            {0x000C,
             0x0001,
             {{kHeadsetConsumerReportId, 2}, {kVendorReportId, kVendorData}},
             {{kVendorReportId, kVendorData}, {kHeadsetLightReportId, kLightData}}}};
}

const SimReport* Find(const std::vector<SimReport>& reports, uint8_t id) {
    for (const auto& r : reports) {
        if (r.id == id) return &r;
    }
    return nullptr;
}

}  // namespace

const SimReport* SimCollectionLayout::Input(uint8_t id) const { return Find(inputs, id); }
const SimReport* SimCollectionLayout::Output(uint8_t id) const { return Find(outputs, id); }

const SimInterfaceLayout& BootKeyboardInterface() {
    static const SimInterfaceLayout i = Join(0, {BootKeyboard()});
    return i;
}

const SimInterfaceLayout& BootMouseInterface() {
    static const SimInterfaceLayout i = Join(0, {BootMouse()});
    return i;
}

const SimInterfaceLayout& CompositeVendorInterface() {
    static const SimInterfaceLayout i =
        Join(1, {ReportKeyboard(), SystemControl(), ConsumerControl(), Vendor()});
    return i;
}

const SimInterfaceLayout& HeadsetInterface() {
    static const SimInterfaceLayout i = Join(3, {Headset()});
    return i;
}

}  // namespace pinecrest::sim
