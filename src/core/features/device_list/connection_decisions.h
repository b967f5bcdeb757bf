#pragma once
// What the device list does when an interface of a supported device arrives or
// leaves. A keyboard or mouse may be present twice, on its cable and through
// its receiver ("dual form"): one device object serves both, and the cable wins.
#include <cstdint>

namespace pinecrest::features::device_list {

enum class InterfaceForm : uint8_t { Single, Cable, Receiver };

struct InterfaceFacts {
    bool consumer = false;        // the consumer (notification) interface, not the vendor one
    InterfaceForm form = InterfaceForm::Single;
    bool partnerUsable = false;   // the other form of the same device is present
    bool partnerPointsBack = false;  // ... and names this interface as its partner
    bool deviceOpen = false;      // the device object already talks through some interface
};

enum class ArrivalAction : uint8_t {
    OpenConsumer,      // the notification interface joins the device
    OpenVendor,        // open the command interface and start the link check
    SwitchToThis,      // open already through the receiver: the cable takes over
    KeepOtherForm,     // open already through the cable: the receiver waits
};

enum class RemovalAction : uint8_t {
    CloseConsumer,     // the notification interface leaves
    SwitchToPartner,   // the cable left, the receiver is there: use it
    DropReceiver,      // the receiver left, the cable stays in use
    Close,             // the device is gone: close it and hide its entry
};

ArrivalAction DecideArrival(const InterfaceFacts& facts);
RemovalAction DecideRemoval(const InterfaceFacts& facts);

}  // namespace pinecrest::features::device_list
