/*
 * Builds the simulated bus behind --simulate and the Auto fallback, with one keyboard on a cable,
 * one mouse through a receiver, one mouse pad and one headset plugged in.
 */
#include "cli/simulated_devices.h"

namespace pinecrest::cli {

std::shared_ptr<sim::SimHidBus> MakeSimulatedDevices() {
    auto bus = std::make_shared<sim::SimHidBus>();
    bus->Plug(sim::SimDeviceKind::KeyboardWired);
    bus->Plug(sim::SimDeviceKind::MouseReceiver);
    bus->Plug(sim::SimDeviceKind::MousePad);
    bus->Plug(sim::SimDeviceKind::Headset);
    return bus;
}

}  // namespace pinecrest::cli
