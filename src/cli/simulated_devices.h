#pragma once
#include <memory>

#include "sim/sim_hid_bus.h"

namespace pinecrest::cli {

// The demo set: the keyboard on its cable, the mouse through its receiver,
// the mouse pad and the headset.
std::shared_ptr<sim::SimHidBus> MakeSimulatedDevices();

}  // namespace pinecrest::cli
