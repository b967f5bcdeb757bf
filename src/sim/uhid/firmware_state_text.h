#pragma once
// The firmware state the uhid tool prints on request, one "UHID STATE" line per
// field, so a test on the other side of a pipe can compare it with what it wrote.
#include <iosfwd>
#include <span>
#include <string>

#include "sim/command_firmware.h"

namespace pinecrest::sim::uhid {

std::string HexBytes(std::span<const uint8_t> bytes);

void PrintFirmwareState(std::ostream& out, const std::string& kindSlug, const CommandFirmware& firmware);

}  // namespace pinecrest::sim::uhid
