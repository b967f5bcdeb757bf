#pragma once
#include <iosfwd>
#include <memory>

#include "core/detection/interface_presence.h"
#include "core/hid/hid_backend.h"

namespace pinecrest::cli {

// Runs one detection pass filling `list`; false when enumeration failed.
bool DetectOnce(const std::shared_ptr<hid::IHidBackend>& backend, detection::PresenceList& list);

bool AnySupportedDevicePresent(const std::shared_ptr<hid::IHidBackend>& backend);

// "list": claimed interfaces, then one line per device.
int ListDevices(const std::shared_ptr<hid::IHidBackend>& backend, std::ostream& out, std::ostream& err);

// Human-readable name of an interface type code ("keyboard (cabled)").
const char* TypeName(uint16_t type);

}  // namespace pinecrest::cli
