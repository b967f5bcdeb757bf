/*
 * Maps each SimDeviceKind to a static device model, a new firmware and a display name. The model
 * gives the USB IDs and the interface layouts. It also tells on which interface commands and
 * consumer reports travel. ParseSimDeviceKind turns names back into kinds and also accepts a
 * hyphenated or joined spelling.
 */
#include "sim/sim_device_catalog.h"

#include "sim/headset_firmware.h"
#include "sim/keyboard_firmware.h"
#include "sim/mouse_firmware.h"
#include "sim/mouse_pad_firmware.h"

namespace pinecrest::sim {

namespace {

// Builds the model of the composite devices. An optional boot interface 0 comes first, then the
// composite interface 1. Commands and consumer reports both use interface 1, and consumer control
// is collection 3 in that interface's order.
SimDeviceModel Composite(uint16_t vid, uint16_t pid, uint16_t version, const SimInterfaceLayout* boot,
                         bool receiver) {
    SimDeviceModel m;
    m.vendorId = vid;
    m.productId = pid;
    m.version = version;
    // The pad passes nullptr, so its only interface is the composite one.
    if (boot) m.interfaces.push_back(boot);
    // The model stores pointers to function-local static layouts, which stay valid for the rest of
    // the program.
    m.interfaces.push_back(&CompositeVendorInterface());
    m.commandInterface = 1;
    m.consumerInterface = 1;
    m.consumerCollection = 3;
    m.consumerReportId = kConsumerReportId;
    m.receiver = receiver;
    return m;
}

// The headset has a single interface 3. Commands, consumer reports and light reports all use its
// collection 1.
SimDeviceModel HeadsetModel() {
    SimDeviceModel m;
    m.vendorId = 0x0C76;
    m.productId = 0x1630;
    m.version = 0x0100;
    m.interfaces.push_back(&HeadsetInterface());
    m.commandInterface = 3;
    m.consumerInterface = 3;
    m.consumerCollection = kHeadsetCollection;
    m.consumerReportId = kHeadsetConsumerReportId;
    return m;
}

}  // namespace

// Each model is built once, on the first call, and the returned references stay valid. A receiver
// model differs from its wired model only in product ID and the receiver flag.
const SimDeviceModel& DeviceModel(SimDeviceKind kind) {
    static const SimDeviceModel keyboard = Composite(0x379A, 0x0909, 0x0102, &BootKeyboardInterface(), false);
    static const SimDeviceModel keyboardReceiver =
        Composite(0x379A, kKeyboardReceiverProductId, 0x0102, &BootKeyboardInterface(), true);
    static const SimDeviceModel mouse = Composite(0x320F, 0x50EF, 0x0105, &BootMouseInterface(), false);
    static const SimDeviceModel mouseReceiver = Composite(0x320F, 0x221D, 0x0105, &BootMouseInterface(), true);
    static const SimDeviceModel pad = Composite(0x320F, 0x1004, 0x0101, nullptr, false);
    static const SimDeviceModel headset = HeadsetModel();
    switch (kind) {
        case SimDeviceKind::KeyboardWired: return keyboard;
        case SimDeviceKind::KeyboardReceiver: return keyboardReceiver;
        case SimDeviceKind::MouseWired: return mouse;
        case SimDeviceKind::MouseReceiver: return mouseReceiver;
        case SimDeviceKind::MousePad: return pad;
        case SimDeviceKind::Headset: return headset;
    }
    // A value outside the enumerators falls back to the wired keyboard model.
    return keyboard;
}

// Each call makes a new firmware, so devices never share state. Receiver kinds get the same
// firmware as their wired kind; nothing here wraps it in ReceiverFirmware.
std::shared_ptr<CommandFirmware> MakeDeviceFirmware(SimDeviceKind kind) {
    switch (kind) {
        case SimDeviceKind::KeyboardWired:
        case SimDeviceKind::KeyboardReceiver:
            return MakeKeyboardFirmware();
        case SimDeviceKind::MouseWired:
        case SimDeviceKind::MouseReceiver:
            return MakeMouseFirmware();
        case SimDeviceKind::MousePad:
            return MakeMousePadFirmware();
        case SimDeviceKind::Headset:
            return std::make_shared<HeadsetFirmware>();
    }
    return MakeKeyboardFirmware();
}

// Each name returned here is also accepted by ParseSimDeviceKind, so a kind survives a round trip
// through its name.
std::string_view SimDeviceKindName(SimDeviceKind kind) {
    switch (kind) {
        case SimDeviceKind::KeyboardWired: return "keyboard";
        case SimDeviceKind::KeyboardReceiver: return "keyboard receiver";
        case SimDeviceKind::MouseWired: return "mouse";
        case SimDeviceKind::MouseReceiver: return "mouse receiver";
        case SimDeviceKind::MousePad: return "mouse pad";
        case SimDeviceKind::Headset: return "headset";
    }
    return "unknown";
}

// Matches whole names exactly and with case kept. An empty or unknown name gives nullopt.
std::optional<SimDeviceKind> ParseSimDeviceKind(std::string_view name) {
    static constexpr struct {
        std::string_view name;
        SimDeviceKind kind;
    } kNames[] = {
        {"keyboard", SimDeviceKind::KeyboardWired},
        {"keyboard receiver", SimDeviceKind::KeyboardReceiver},
        {"keyboard-receiver", SimDeviceKind::KeyboardReceiver},
        {"mouse", SimDeviceKind::MouseWired},
        {"mouse receiver", SimDeviceKind::MouseReceiver},
        {"mouse-receiver", SimDeviceKind::MouseReceiver},
        {"mouse pad", SimDeviceKind::MousePad},
        {"mousepad", SimDeviceKind::MousePad},
        {"headset", SimDeviceKind::Headset},
    };
    for (const auto& n : kNames) {
        if (n.name == name) return n.kind;
    }
    return std::nullopt;
}

}  // namespace pinecrest::sim
