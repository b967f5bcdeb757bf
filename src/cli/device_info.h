#pragma once
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "core/detection/device_tables.h"
#include "core/hid/hid_backend.h"

namespace pinecrest::cli {

// "keyboard", "mouse", "mousepad"/"pad", "headset"/"hd" (any case).
std::optional<detection::Family> ParseFamilyName(const std::string& name);
// The name the tool's commands use for a family ("keyboard", "mousepad", ...).
const char* FamilyName(detection::Family family);

// "info <device>": opens the device's command channel and prints its
// information block.
int PrintDeviceInfo(const std::shared_ptr<hid::IHidBackend>& backend, const std::string& device, std::ostream& out,
                    std::ostream& err);

// Why a path could not be opened, in words a user can act on.
std::string OpenFailureHint(const std::string& path);

}  // namespace pinecrest::cli
