/*
 * Formats a firmware's state as text lines, each prefixed "UHID STATE <kind> ", with byte blocks
 * written as lowercase hex by HexBytes and counters as decimal, and ends the block with a "UHID
 * STATE-END <kind>" line.
 */
#include "sim/uhid/firmware_state_text.h"

#include <ostream>

#include "sim/command_packet.h"

namespace pinecrest::sim::uhid {

std::string HexBytes(std::span<const uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string s;
    s.reserve(bytes.size() * 2);
    for (uint8_t b : bytes) {
        // High nibble first, so 0xA7 becomes "a7"; each byte gives exactly two characters.
        s.push_back(kDigits[b >> 4]);
        s.push_back(kDigits[b & 0x0F]);
    }
    return s;
}

void PrintFirmwareState(std::ostream& out, const std::string& kindSlug, const CommandFirmware& firmware) {
    const std::string prefix = "UHID STATE " + kindSlug + " ";
    const auto info = firmware.InfoBlock();
    out << prefix << "info " << HexBytes(info) << "\n";
    out << prefix << "params " << HexBytes(firmware.Parameters()) << "\n";
    out << prefix << "keytable " << HexBytes(firmware.KeyTable()) << "\n";
    // Printed through int so the value appears as a number even if it is a character-sized type.
    out << prefix << "active-profile " << int(firmware.ActiveProfile()) << "\n";
    out << prefix << "in-config " << (firmware.InConfig() ? 1 : 0) << "\n";
    out << prefix << "begin-config " << firmware.CommandCount(command::kBeginConfig) << "\n";
    out << prefix << "end-config " << firmware.CommandCount(command::kEndConfig) << "\n";
    out << prefix << "bad-checksums " << firmware.BadChecksumCount() << "\n";
    out << prefix << "writes-outside-config " << firmware.WritesOutsideConfig() << "\n";
    // std::endl flushes, so a reader at the other end of a pipe gets the whole block, end marker
    // included.
    out << "UHID STATE-END " << kindSlug << std::endl;
}

}  // namespace pinecrest::sim::uhid
