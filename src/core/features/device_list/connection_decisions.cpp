/*
 * Makes pure decisions from an interface's facts. Consumer interfaces are settled first, and only
 * dual-form interfaces with a usable partner switch between forms; every other interface opens or
 * closes on its own.
 */
#include "core/features/device_list/connection_decisions.h"

namespace pinecrest::features::device_list {

ArrivalAction DecideArrival(const InterfaceFacts& f) {
    if (f.consumer) return ArrivalAction::OpenConsumer;
    const bool dual = f.form != InterfaceForm::Single;
    // A switch needs the partner to point back and the device to be open already; otherwise the
    // vendor interface opens fresh.
    if (dual && f.partnerUsable && f.partnerPointsBack && f.deviceOpen) {
        return f.form == InterfaceForm::Cable ? ArrivalAction::SwitchToThis : ArrivalAction::KeepOtherForm;
    }
    return ArrivalAction::OpenVendor;
}

RemovalAction DecideRemoval(const InterfaceFacts& f) {
    if (f.consumer) return RemovalAction::CloseConsumer;
    if (f.form != InterfaceForm::Single && f.partnerUsable) {
        return f.form == InterfaceForm::Cable ? RemovalAction::SwitchToPartner : RemovalAction::DropReceiver;
    }
    return RemovalAction::Close;
}

}  // namespace pinecrest::features::device_list
