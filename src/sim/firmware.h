#pragma once
// Transport-independent firmware models. A firmware sees the output reports the
// host writes to its command interface and answers with input reports through
// a sink; the transport (the simulated HID bus, or a kernel uhid device) decides
// how those reports reach the host. Collections are the 1-based top-level
// collection numbers of the command interface's report descriptor.
#include <cstdint>
#include <span>

namespace pinecrest::sim {

class IReportSink {
public:
    virtual ~IReportSink() = default;
    // One input report (report ID in byte 0) of top-level collection `collection`.
    virtual void EmitInput(unsigned collection, std::span<const uint8_t> report) = 0;
};

class IFirmware {
public:
    virtual ~IFirmware() = default;
    // An output report written by the host to `collection`. Replies go to `sink`
    // before the call returns (the transport adds any delay).
    virtual void OnOutputReport(unsigned collection, std::span<const uint8_t> report, IReportSink& sink) = 0;
};

}  // namespace pinecrest::sim
