#pragma once
// Every open file of a hidraw node receives every input report of the whole
// interface. A connection stands for one top-level collection, so it passes on
// only the reports whose ID belongs to that collection, in the form callers
// expect: report ID in byte 0, 0 when the interface numbers no reports.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/hid/report_descriptor.h"

namespace pinecrest::hid {

enum class FilterResult { Delivered, Skipped, TooSmall };

class ReportIdFilter {
public:
    ReportIdFilter() = default;
    // `collection` is 1-based; an unknown collection accepts nothing.
    ReportIdFilter(const ParsedDescriptor& descriptor, unsigned collection);

    // Copies `raw` (as read from the node) into `out` when it belongs here.
    FilterResult Deliver(std::span<const uint8_t> raw, std::span<uint8_t> out, size_t& delivered) const;

    // Whether an output report starting with `reportId` belongs to this collection.
    bool AcceptsOutput(uint8_t reportId) const;

private:
    bool usesReportIds_ = false;
    std::array<bool, 256> input_{};
    std::array<bool, 256> output_{};
};

}  // namespace pinecrest::hid
