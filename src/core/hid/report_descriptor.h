#pragma once
// HID report-descriptor parsing. A descriptor describes one interface, which
// may hold several top-level collections; each becomes a ReportLayout with the
// figures CHidInterface reports (usage, report lengths, capabilities) and the
// field positions needed to unpack a received report without allocating.
//
// Reports handled here always carry the report ID in byte 0, 0 when the
// interface uses no report IDs, with the report data from byte 1 on.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/hid/hid_interface.h"

namespace pinecrest::hid {

// A run of usages within one usage page: a single usage (min == max) or a
// Usage Minimum / Usage Maximum pair.
struct UsageRange {
    uint16_t usagePage = 0;
    uint16_t usageMin = 0;
    uint16_t usageMax = 0;
    bool isRange = false;
    uint32_t Count() const { return uint32_t(usageMax) - usageMin + 1; }
};

// One Input, Output or Feature main item.
struct ReportField {
    ReportType type = ReportType::Input;
    uint8_t reportId = 0;
    uint32_t bitOffset = 0;  // from the first data byte (after the report ID byte)
    uint32_t reportSize = 0; // bits per element
    uint32_t reportCount = 0;
    uint32_t flags = 0;      // the main item's data bits
    int64_t logicalMin = 0, logicalMax = 0;
    int64_t physicalMin = 0, physicalMax = 0;
    std::vector<UsageRange> usages;

    bool IsConstant() const { return flags & 0x01; }
    bool IsArray() const { return (flags & 0x02) == 0; }
    // Arrays and one-bit variables report usages (buttons); wider variables
    // report values.
    bool IsButton() const { return IsArray() || reportSize == 1; }
    uint32_t UsageCount() const;
    // Page and usage of list position `index`; false when past the list.
    bool UsageAt(uint32_t index, uint16_t& page, uint16_t& usage) const;
};

struct ButtonCap {
    uint16_t usagePage = 0;
    uint8_t reportId = 0;
    uint16_t usageMin = 0, usageMax = 0;
    bool isRange = false;
};

struct ValueCap {
    uint16_t usagePage = 0;
    uint8_t reportId = 0;
    uint16_t usageMin = 0, usageMax = 0;
    bool isRange = false;
    uint32_t reportSize = 0;
    int32_t logicalMin = 0, logicalMax = 0;
    int32_t physicalMin = 0, physicalMax = 0;
};

// Status values of data entries and of the unpacking calls (0 = success).
inline constexpr int32_t kHidStatusSuccess = 0;
inline constexpr int32_t kHidStatusInvalidReportLength = 1;
inline constexpr int32_t kHidStatusUsageNotFound = 2;
inline constexpr int32_t kHidStatusBufferTooSmall = 3;
inline constexpr int32_t kHidStatusValueOutOfRange = 4;
inline constexpr int32_t kHidStatusBadLogPhyValues = 5;

class ReportLayout {
public:
    uint16_t usagePage = 0;
    uint16_t usage = 0;
    std::vector<uint8_t> reportIds[3];  // distinct IDs per report type, ascending
    uint16_t reportByteLength[3] = {0, 0, 0};
    std::vector<ReportField> fields;    // main items of this collection, nested ones included
    std::vector<ButtonCap> buttonCaps[3];
    std::vector<ValueCap> valueCaps[3];

    bool HasReportId(ReportType type, uint8_t id) const;

    // Largest number of usages of `page` that one report of `type` can hold as
    // pressed (the usage-list capacity a caller needs).
    uint32_t MaxUsageListLength(ReportType type, uint16_t page) const;

    // Pressed usages of `page` in `report` (byte 0 = report ID). Writes at most
    // out.size() usages and returns how many it wrote; `status` tells a short
    // report or a list that did not fit. Allocates nothing.
    size_t PressedUsages(ReportType type, uint16_t page, std::span<const uint8_t> report,
                         std::span<uint16_t> out, int32_t& status) const;

    // Raw bits of the value usage; returns the status.
    int32_t UsageValue(ReportType type, uint16_t page, uint16_t usage, std::span<const uint8_t> report,
                       uint32_t& raw) const;
    // The value scaled into its physical range (the logical value when the
    // descriptor gives no physical range); returns the status.
    int32_t ScaledUsageValue(ReportType type, uint16_t page, uint16_t usage, std::span<const uint8_t> report,
                             int32_t& scaled) const;

private:
    const ReportField* FindValue(ReportType type, uint8_t reportId, uint16_t page, uint16_t usage,
                                 uint32_t& element) const;
};

struct ParsedDescriptor {
    bool ok = false;            // false: malformed, collections hold what came before the fault
    bool usesReportIds = false; // any report ID item in the interface
    std::vector<ReportLayout> collections;  // top-level collections in descriptor order
};

// Never reads outside `descriptor`; nesting, push depth, usage counts and
// report sizes are bounded, so hostile input only yields ok == false.
ParsedDescriptor ParseReportDescriptor(std::span<const uint8_t> descriptor);

// Extracts `bits` (1..32) little-endian bits at `bitOffset`; false when they lie
// outside `data`.
bool ExtractBits(std::span<const uint8_t> data, uint32_t bitOffset, uint32_t bits, uint32_t& value);

}  // namespace pinecrest::hid
