/*
 * Sits between the host and a wrapped device firmware. The receiver itself answers the link query
 * and any command while the device is unreachable. Other packets go to the device.
 */
#include "sim/receiver_firmware.h"

namespace pinecrest::sim {

void ReceiverFirmware::OnOutputReport(unsigned collection, std::span<const uint8_t> report, IReportSink& sink) {
    const unsigned commands = device_->CommandCollection();
    // Reports with no reply and no forwarding: those on another collection, those too short to
    // hold byte 3, and those without the command report ID.
    if (collection != commands || report.size() <= packet_byte::kCommand || report[0] != kCommandReportId) return;
    // Read once, so the choice of path and the reply's payload see the same value.
    const bool reachable = reachable_.load();
    const uint8_t cmd = report[packet_byte::kCommand];
    if (cmd == command::kQueryLink || !reachable) {
        Packet reply{};
        reply[packet_byte::kReportId] = kCommandReportId;
        // An out-of-reach reply has status 0 and an empty payload. Only the link query sets status
        // and byte 8.
        reply[packet_byte::kCommand] = cmd == command::kQueryLink ? command::kQueryLink : kOutOfReach;
        if (cmd == command::kQueryLink) {
            reply[packet_byte::kStatus] = status::kOk;
            reply[kPayloadOffset] = reachable ? kLinkReachable : 0x00;
        }
        StoreChecksum(reply);
        sink.EmitInput(commands, reply);
        return;
    }
    device_->OnOutputReport(collection, report, sink);
}

}  // namespace pinecrest::sim
