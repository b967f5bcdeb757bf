/*
 * Decides which reports read from or written to a shared hidraw node belong to one top-level
 * collection. The constructor turns the collection's input and output report ID lists into two
 * 256-entry lookup tables, and Deliver and AcceptsOutput only index them. Deliver hands on every
 * accepted report with the ID in byte 0, prefixing a 0 byte when the interface uses no report IDs.
 */
#include "core/hid/report_id_filter.h"

#include <algorithm>

namespace pinecrest::hid {

ReportIdFilter::ReportIdFilter(const ParsedDescriptor& descriptor, unsigned collection)
    : usesReportIds_(descriptor.usesReportIds) {
    // Collections are 1-based, so 0 or a number past the end leaves both tables all false; Deliver
    // then skips everything and AcceptsOutput refuses every ID.
    if (collection == 0 || collection > descriptor.collections.size()) return;
    const ReportLayout& layout = descriptor.collections[collection - 1];
    for (uint8_t id : layout.reportIds[int(ReportType::Input)]) input_[id] = true;
    for (uint8_t id : layout.reportIds[int(ReportType::Output)]) output_[id] = true;
}

FilterResult ReportIdFilter::Deliver(std::span<const uint8_t> raw, std::span<uint8_t> out, size_t& delivered) const {
    delivered = 0;
    if (raw.empty()) return FilterResult::Skipped;
    if (usesReportIds_) {
        if (!input_[raw[0]]) return FilterResult::Skipped;
        // On TooSmall `out` is left untouched and `delivered` stays 0.
        if (out.size() < raw.size()) return FilterResult::TooSmall;
        std::copy(raw.begin(), raw.end(), out.begin());
        delivered = raw.size();
        return FilterResult::Delivered;
    }
    // Without report IDs the node gives the bare data; prepend the 0 ID byte.
    if (!input_[0]) return FilterResult::Skipped;
    // One extra byte is needed for the prefixed ID: an 8-byte raw report needs at least 9 bytes in
    // `out`.
    if (out.size() < raw.size() + 1) return FilterResult::TooSmall;
    out[0] = 0;
    std::copy(raw.begin(), raw.end(), out.begin() + 1);
    delivered = raw.size() + 1;
    return FilterResult::Delivered;
}

bool ReportIdFilter::AcceptsOutput(uint8_t reportId) const {
    // Without report IDs only ID 0 can match, whatever the output table holds.
    if (!usesReportIds_ && reportId != 0) return false;
    return output_[reportId];
}

}  // namespace pinecrest::hid
