/*
 * Parses a HID report descriptor into one ReportLayout per top-level collection and decodes
 * reports against those layouts. The parser walks the short items, keeping the global table with a
 * bounded Push/Pop stack, plus the local usages, which are cleared after every main item. Each
 * Input, Output or Feature item becomes a field whose bit offset continues its report's running
 * length, tracked per type and report ID. After parsing, each layout gets its per-type byte length
 * and its button and value caps. The layout methods take a report whose first byte is the ID, and
 * use ExtractBits, UsageAt and FindValue to list pressed buttons and read raw or scaled values.
 */
#include "core/hid/report_descriptor.h"

#include <algorithm>
#include <limits>

namespace pinecrest::hid {
namespace {

// Limits that keep a hostile descriptor from exhausting memory; real devices
// stay far below them.
constexpr size_t kMaxCollectionDepth = 64;
constexpr size_t kMaxPushDepth = 16;
constexpr size_t kMaxLocalUsages = 1024;
constexpr size_t kMaxTopLevelCollections = 255;  // the path numbers them in two hex digits
constexpr uint32_t kMaxReportSize = 256;         // bits per element
// 16384 bytes of report data, that is 131072 bits.
constexpr uint32_t kMaxReportBits = 16384 * 8;   // one report, without its ID byte

// Values of bits 2-3 of a short item's prefix byte; type 3 is reserved.
enum ItemType : uint8_t { kMain = 0, kGlobal = 1, kLocal = 2 };

// Tags are the high four bits of the prefix byte, so prefix 0x81 is an Input item with one data
// byte.
enum MainTag : uint8_t { kInput = 0x8, kOutput = 0x9, kCollection = 0xA, kFeature = 0xB, kEndCollection = 0xC };

enum GlobalTag : uint8_t {
    kUsagePage = 0x0, kLogicalMin = 0x1, kLogicalMax = 0x2, kPhysicalMin = 0x3, kPhysicalMax = 0x4,
    kUnitExponent = 0x5, kUnit = 0x6, kReportSize = 0x7, kReportId = 0x8, kReportCount = 0x9,
    kPush = 0xA, kPop = 0xB,
};

enum LocalTag : uint8_t { kUsage = 0x0, kUsageMin = 0x1, kUsageMax = 0x2, kDelimiter = 0xA };

// The global item table, which Push and Pop copy whole. Maxima are kept raw with their byte size
// because whether they are signed depends on the minimum, which may be set later.
struct GlobalState {
    uint16_t usagePage = 0;
    int64_t logicalMin = 0;
    uint32_t logicalMaxRaw = 0;
    uint8_t logicalMaxSize = 0;
    int64_t physicalMin = 0;
    uint32_t physicalMaxRaw = 0;
    uint8_t physicalMaxSize = 0;
    uint32_t reportSize = 0;
    uint32_t reportCount = 0;
    uint8_t reportId = 0;
};

// Usages gathered since the last main item. Clear does not reset minPage, minUsage, maxPage or
// maxUsage; haveMin and haveMax decide whether those values mean anything.
struct LocalState {
    std::vector<UsageRange> usages;
    bool haveMin = false, haveMax = false;
    uint16_t minPage = 0, minUsage = 0, maxPage = 0, maxUsage = 0;
    int delimiterDepth = 0;
    int usagesInDelimiterSet = 0;

    void Clear() {
        usages.clear();
        haveMin = haveMax = false;
        delimiterDepth = 0;
        usagesInDelimiterSet = 0;
    }
};

// Byte size 0, an item with no data, gives 0. Raw 0xFF is -1 with size 1 and 255 with size 2.
int64_t SignExtend(uint32_t raw, uint8_t size) {
    switch (size) {
        case 1: return int8_t(raw);
        case 2: return int16_t(raw);
        case 4: return int32_t(raw);
        default: return 0;
    }
}

// The maximum is signed only when the minimum is negative, so that a byte
// field declared 0..255 is not read as 0..-1.
int64_t ResolveMaximum(int64_t minimum, uint32_t raw, uint8_t size) {
    // Minimum 0 with raw 0xFF of size 1 gives 255; minimum -1 with the same raw gives -1.
    return minimum < 0 ? SignExtend(raw, size) : int64_t(raw);
}

// A field's raw bits as a logical value: two's complement of the field's own
// width when the logical range reaches below zero.
int64_t ToLogical(uint32_t raw, uint32_t bits, bool isSigned) {
    if (!isSigned || bits == 0 || bits > 32) return raw;
    if (bits == 32) return int32_t(raw);
    // With 4 bits, raw 0xF becomes 15 - 16 = -1 and raw 0x7 stays 7. Unsigned fields, and widths
    // of 0 or over 32, keep the raw value.
    return (raw & (1u << (bits - 1))) ? int64_t(raw) - (int64_t(1) << bits) : int64_t(raw);
}

int32_t ClampToInt32(int64_t v) {
    return int32_t(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Splits a local usage item into page and usage: four-byte items carry their
// own page in the high half.
void SplitUsage(uint32_t raw, uint8_t size, uint16_t currentPage, uint16_t& page, uint16_t& usage) {
    // A 4-byte raw 0x00090001 gives page 0x9 and usage 0x1, whatever the current Usage Page.
    if (size == 4) {
        page = uint16_t(raw >> 16);
        usage = uint16_t(raw & 0xFFFF);
    } else {
        page = currentPage;
        usage = uint16_t(raw);
    }
}

bool AddUsage(LocalState& local, const UsageRange& range) {
    // The counter rises on every usage inside a delimiter, so only the first passes. The others
    // still return true, not an error.
    if (local.delimiterDepth > 0 && local.usagesInDelimiterSet++ > 0)
        return true;  // alternative usages of a delimited set: the first one stands for the set
    // Exceeding the cap returns false, which the parser turns into a malformed descriptor.
    if (local.usages.size() >= kMaxLocalUsages) return false;
    local.usages.push_back(range);
    return true;
}

// Completes a Usage Minimum / Usage Maximum pair once both halves are known.
bool FlushUsageRange(LocalState& local) {
    // Either half may come first. Nothing is added until both are present, after which both flags
    // reset for the next pair.
    if (!(local.haveMin && local.haveMax)) return true;
    local.haveMin = local.haveMax = false;
    // Minimum and maximum must share a page and be in order, so 4-byte halves with different pages
    // fail.
    if (local.minPage != local.maxPage || local.minUsage > local.maxUsage) return false;
    return AddUsage(local, UsageRange{local.minPage, local.minUsage, local.maxUsage, true});
}

void InsertSorted(std::vector<uint8_t>& ids, uint8_t id) {
    auto it = std::lower_bound(ids.begin(), ids.end(), id);
    // Keeps ids sorted and free of duplicates, which HasReportId's binary search relies on.
    if (it == ids.end() || *it != id) ids.insert(it, id);
}

void BuildCaps(ReportLayout& layout) {
    for (const ReportField& field : layout.fields) {
        // Constant fields are padding and get no caps. Each usage range of a field gets its own
        // cap, in field order.
        if (field.IsConstant()) continue;
        const int t = int(field.type);
        for (const UsageRange& range : field.usages) {
            if (field.IsButton()) {
                layout.buttonCaps[t].push_back(
                    ButtonCap{range.usagePage, field.reportId, range.usageMin, range.usageMax, range.isRange});
            } else {
                // Limits that do not fit in int32 are clamped to its range.
                layout.valueCaps[t].push_back(ValueCap{
                    range.usagePage, field.reportId, range.usageMin, range.usageMax, range.isRange,
                    field.reportSize, ClampToInt32(field.logicalMin), ClampToInt32(field.logicalMax),
                    ClampToInt32(field.physicalMin), ClampToInt32(field.physicalMax)});
            }
        }
    }
}

}  // namespace

uint32_t ReportField::UsageCount() const {
    uint32_t n = 0;
    // Sums Count() over the ranges; UsageAt indexes into their concatenation.
    for (const UsageRange& r : usages) n += r.Count();
    return n;
}

bool ReportField::UsageAt(uint32_t index, uint16_t& page, uint16_t& usage) const {
    for (const UsageRange& r : usages) {
        // Ranges with counts 3 and 5 and index 4 land in the second range at offset 1, giving
        // usage usageMin + 1. An index of 8 or more returns false.
        if (index < r.Count()) {
            page = r.usagePage;
            usage = uint16_t(r.usageMin + index);
            return true;
        }
        index -= r.Count();
    }
    return false;
}

bool ExtractBits(std::span<const uint8_t> data, uint32_t bitOffset, uint32_t bits, uint32_t& value) {
    if (bits == 0 || bits > 32) return false;
    // The end is computed in 64 bits so that a large offset cannot wrap; every byte the field
    // touches must lie inside data.
    const uint64_t end = uint64_t(bitOffset) + bits;
    if ((end + 7) / 8 > data.size()) return false;
    // At most 32 bits plus a shift of 7 are gathered, so acc never overflows 64 bits.
    uint64_t acc = 0;
    const size_t firstByte = bitOffset / 8;
    const size_t lastByte = size_t((end - 1) / 8);
    // Bytes are packed little-endian from the last down to the first, then shifted by the offset
    // within the first byte. For data {0xB4, 0x01}, offset 4 and 6 bits: acc is 0x01B4, shifting
    // gives 0x1B, and masking to 6 bits gives 27.
    for (size_t i = lastByte + 1; i-- > firstByte;) acc = (acc << 8) | data[i];
    acc >>= bitOffset % 8;
    value = bits == 32 ? uint32_t(acc) : uint32_t(acc & ((uint64_t(1) << bits) - 1));
    return true;
}

ParsedDescriptor ParseReportDescriptor(std::span<const uint8_t> d) {
    ParsedDescriptor out;
    GlobalState global;
    std::vector<GlobalState> pushed;
    LocalState local;
    size_t depth = 0;
    // Bit lengths so far of every report, per type and ID, across the whole
    // interface: a field's offset continues where the same report left off.
    std::array<std::array<uint32_t, 256>, 3> reportBits{};
    // Once this is set the loop stops, and what was parsed so far is still returned, with ok
    // false.
    bool malformed = false;

    size_t pos = 0;
    while (pos < d.size() && !malformed) {
        const uint8_t prefix = d[pos];
        if (prefix == 0xFE) {  // long item: size byte, tag byte, data; no defined meaning
            if (pos + 2 >= d.size()) { malformed = true; break; }
            const size_t size = d[pos + 1];
            // With prefix 0xFE and size 2, five bytes must remain from pos; otherwise the
            // descriptor is truncated.
            if (pos + 3 + size > d.size()) { malformed = true; break; }
            pos += 3 + size;
            continue;
        }
        const uint8_t sizeCode = prefix & 0x03;
        // Size code 3 means four data bytes: prefix 0x27 is a global Logical Maximum with four
        // data bytes.
        const uint8_t size = sizeCode == 3 ? 4 : sizeCode;
        const uint8_t type = (prefix >> 2) & 0x03;
        const uint8_t tag = prefix >> 4;
        if (pos + 1 + size > d.size()) { malformed = true; break; }
        uint32_t raw = 0;
        // Data bytes are little-endian, so 0x00 0x01 gives raw 0x0100.
        for (uint8_t i = 0; i < size; ++i) raw |= uint32_t(d[pos + 1 + i]) << (8 * i);
        pos += 1 + size;

        if (type == kGlobal) {
            switch (tag) {
                case kUsagePage: global.usagePage = uint16_t(raw); break;
                case kLogicalMin: global.logicalMin = SignExtend(raw, size); break;
                case kLogicalMax: global.logicalMaxRaw = raw; global.logicalMaxSize = size; break;
                case kPhysicalMin: global.physicalMin = SignExtend(raw, size); break;
                case kPhysicalMax: global.physicalMaxRaw = raw; global.physicalMaxSize = size; break;
                case kReportSize:
                    // Report Size must be 1 to 256 bits, and Report Count at most the bits one
                    // report can hold.
                    if (raw == 0 || raw > kMaxReportSize) malformed = true;
                    else global.reportSize = raw;
                    break;
                case kReportCount:
                    if (raw > kMaxReportBits) malformed = true;
                    else global.reportCount = raw;
                    break;
                case kReportId:
                    if (raw == 0 || raw > 0xFF) malformed = true;  // 0 is reserved for "no ID"
                    else { global.reportId = uint8_t(raw); out.usesReportIds = true; }
                    break;
                case kPush:
                    // Push depth is bounded at 16, and a Pop on an empty stack is malformed, so
                    // pops always pair with pushes.
                    if (pushed.size() >= kMaxPushDepth) malformed = true;
                    else pushed.push_back(global);
                    break;
                case kPop:
                    if (pushed.empty()) malformed = true;
                    else { global = pushed.back(); pushed.pop_back(); }
                    break;
                default: break;  // unit, unit exponent and reserved tags do not affect layout
            }
        } else if (type == kLocal) {
            uint16_t page = 0, usage = 0;
            switch (tag) {
                case kUsage:
                    // A usage shorter than four bytes takes the Usage Page current at this point,
                    // not one set later.
                    SplitUsage(raw, size, global.usagePage, page, usage);
                    if (!AddUsage(local, UsageRange{page, usage, usage, false})) malformed = true;
                    break;
                case kUsageMin:
                    SplitUsage(raw, size, global.usagePage, local.minPage, local.minUsage);
                    local.haveMin = true;
                    if (!FlushUsageRange(local)) malformed = true;
                    break;
                case kUsageMax:
                    SplitUsage(raw, size, global.usagePage, local.maxPage, local.maxUsage);
                    local.haveMax = true;
                    if (!FlushUsageRange(local)) malformed = true;
                    break;
                case kDelimiter:
                    // A Delimiter with data 1 opens a set of alternatives and restarts its usage
                    // count; any other value closes one level.
                    if (raw == 1) { ++local.delimiterDepth; local.usagesInDelimiterSet = 0; }
                    else if (local.delimiterDepth > 0) --local.delimiterDepth;
                    break;
                default: break;  // designators and strings are not used
            }
        } else if (type == kMain) {
            switch (tag) {
                case kCollection:
                    if (depth >= kMaxCollectionDepth) { malformed = true; break; }
                    // Only outermost collections get a layout. Nested ones just raise depth, so
                    // their fields land in the enclosing top-level layout.
                    if (depth == 0) {
                        if (out.collections.size() >= kMaxTopLevelCollections) { malformed = true; break; }
                        ReportLayout layout;
                        // The collection's own usage is the first local usage before it; without
                        // one the layout keeps its defaults.
                        if (!local.usages.empty()) {
                            layout.usagePage = local.usages.front().usagePage;
                            layout.usage = local.usages.front().usageMin;
                        }
                        out.collections.push_back(std::move(layout));
                    }
                    ++depth;
                    break;
                case kEndCollection:
                    if (depth == 0) malformed = true;
                    else --depth;
                    break;
                case kInput:
                case kOutput:
                case kFeature: {
                    // A field with a count above zero needs a size, while a count of zero with no
                    // size adds no bits.
                    if (global.reportSize == 0 && global.reportCount != 0) { malformed = true; break; }
                    const ReportType rt = tag == kInput ? ReportType::Input
                                        : tag == kOutput ? ReportType::Output : ReportType::Feature;
                    // The offset continues from earlier items of the same type and ID anywhere in
                    // the descriptor, even in another collection.
                    uint32_t& bits = reportBits[int(rt)][global.reportId];
                    const uint64_t itemBits = uint64_t(global.reportSize) * global.reportCount;
                    // Each report is capped at kMaxReportBits. The sum is computed in 64 bits, so
                    // a large size times count cannot wrap.
                    if (bits + itemBits > kMaxReportBits) { malformed = true; break; }
                    if (depth == 0) {  // outside every collection: belongs to no collection
                        // Items outside every collection still take room in their report, so later
                        // fields keep the right offsets.
                        bits += uint32_t(itemBits);
                        break;
                    }
                    ReportField field;
                    field.type = rt;
                    field.reportId = global.reportId;
                    // The field starts where its report ended: two Input items of 8 bits x 3 and
                    // then 1 bit x 8 under ID 2 get offsets 0 and 24.
                    field.bitOffset = bits;
                    field.reportSize = global.reportSize;
                    field.reportCount = global.reportCount;
                    // The main item's data bits are kept as the field's flags.
                    field.flags = raw;
                    field.logicalMin = global.logicalMin;
                    // Logical and physical maxima are resolved now, against the minima current at
                    // this item.
                    field.logicalMax = ResolveMaximum(global.logicalMin, global.logicalMaxRaw, global.logicalMaxSize);
                    field.physicalMin = global.physicalMin;
                    field.physicalMax = ResolveMaximum(global.physicalMin, global.physicalMaxRaw, global.physicalMaxSize);
                    field.usages = local.usages;
                    bits += uint32_t(itemBits);
                    ReportLayout& layout = out.collections.back();
                    // The ID is recorded even for a zero-bit item, so the collection still owns
                    // that report; only fields with bits are kept.
                    InsertSorted(layout.reportIds[int(rt)], global.reportId);
                    if (itemBits > 0) layout.fields.push_back(std::move(field));
                    break;
                }
                default: malformed = true; break;
            }
            // Local items apply to one main item only, including Collection and End Collection.
            local.Clear();
        } else {
            malformed = true;  // item type 3 is reserved
        }
    }

    for (ReportLayout& layout : out.collections) {
        for (int t = 0; t < 3; ++t) {
            uint32_t longest = 0;
            // The byte length is that of the longest report of this type among the IDs this
            // collection uses. IDs 1 and 2 with 12 and 30 bits give (30 + 7) / 8 + 1 = 5 bytes.
            for (uint8_t id : layout.reportIds[t]) longest = std::max(longest, reportBits[t][id]);
            // Like Windows, every report counts its ID byte, even without IDs.
            layout.reportByteLength[t] = layout.reportIds[t].empty() ? 0 : uint16_t((longest + 7) / 8 + 1);
        }
        BuildCaps(layout);
    }
    // A descriptor that leaves a collection open is not ok.
    out.ok = !malformed && depth == 0;
    return out;
}

bool ReportLayout::HasReportId(ReportType type, uint8_t id) const {
    const auto& ids = reportIds[int(type)];
    // reportIds is kept sorted by InsertSorted, which binary_search needs.
    return std::binary_search(ids.begin(), ids.end(), id);
}

uint32_t ReportLayout::MaxUsageListLength(ReportType type, uint16_t page) const {
    uint32_t n = 0;
    for (const ReportField& f : fields) {
        // Counts elements, not usages: a button field of count 8 with any range on the page adds
        // 8, however many usages its ranges name.
        if (f.type != type || f.IsConstant() || !f.IsButton()) continue;
        const bool onPage = std::any_of(f.usages.begin(), f.usages.end(),
                                        [page](const UsageRange& r) { return r.usagePage == page; });
        if (onPage) n += f.reportCount;
    }
    return n;
}

size_t ReportLayout::PressedUsages(ReportType type, uint16_t page, std::span<const uint8_t> report,
                                   std::span<uint16_t> out, int32_t& status) const {
    status = kHidStatusSuccess;
    if (report.empty()) {
        status = kHidStatusInvalidReportLength;
        return 0;
    }
    // The first byte is always taken as the report ID. Reports without IDs start with 0, which
    // matches fields whose reportId is 0.
    const uint8_t id = report[0];
    const auto data = report.subspan(1);
    size_t n = 0;
    auto emit = [&](uint16_t usagePage, uint16_t usage) {
        // Only non-zero usages on the requested page count. When out is full, status becomes
        // buffer-too-small but scanning goes on, and n stays at the number written.
        if (usagePage != page || usage == 0) return;
        if (n < out.size()) out[n++] = usage;
        else status = kHidStatusBufferTooSmall;
    };
    for (const ReportField& f : fields) {
        if (f.type != type || f.reportId != id || f.IsConstant() || !f.IsButton()) continue;
        const uint32_t usageCount = f.UsageCount();
        if (usageCount == 0) continue;
        if (!f.IsArray()) {
            // A variable field is read as one bit per element at bitOffset + e; elements past the
            // usage list reuse the last usage.
            for (uint32_t e = 0; e < f.reportCount; ++e) {
                uint32_t bit = 0;
                if (!ExtractBits(data, f.bitOffset + e, 1, bit)) {
                    // A report too short for a field stops the scan and returns the usages found
                    // so far.
                    status = kHidStatusInvalidReportLength;
                    return n;
                }
                uint16_t usagePage = 0, usage = 0;
                if (bit && f.UsageAt(std::min(e, usageCount - 1), usagePage, usage)) emit(usagePage, usage);
            }
            continue;
        }
        // Arrays whose elements exceed 32 bits cannot be extracted and are skipped.
        if (f.reportSize > 32) continue;
        for (uint32_t e = 0; e < f.reportCount; ++e) {
            uint32_t raw = 0;
            if (!ExtractBits(data, f.bitOffset + e * f.reportSize, f.reportSize, raw)) {
                status = kHidStatusInvalidReportLength;
                return n;
            }
            // In an array field each element holds an index. With logicalMin 1 and usages 0x04 to
            // 0x65, a value of 5 gives index 4 and usage 0x08.
            const int64_t value = ToLogical(raw, f.reportSize, f.logicalMin < 0);
            if (value < f.logicalMin || value > f.logicalMax) continue;  // "no usage" or out of range
            uint16_t usagePage = 0, usage = 0;
            if (f.UsageAt(uint32_t(value - f.logicalMin), usagePage, usage)) emit(usagePage, usage);
        }
    }
    return n;
}

const ReportField* ReportLayout::FindValue(ReportType type, uint8_t reportId, uint16_t page, uint16_t usage,
                                           uint32_t& element) const {
    for (const ReportField& f : fields) {
        if (f.type != type || f.reportId != reportId || f.IsConstant() || f.IsButton()) continue;
        // position counts the usages of earlier ranges, so with ranges 0x30-0x31 and 0x32 on one
        // page, usage 0x32 is element 2.
        uint32_t position = 0;
        for (const UsageRange& r : f.usages) {
            if (r.usagePage == page && usage >= r.usageMin && usage <= r.usageMax) {
                const uint32_t candidate = position + (usage - r.usageMin);
                // A usage beyond the field's element count does not match here, and the search
                // moves on to later ranges and fields.
                if (candidate < f.reportCount) {
                    element = candidate;
                    return &f;
                }
            }
            position += r.Count();
        }
    }
    return nullptr;
}

int32_t ReportLayout::UsageValue(ReportType type, uint16_t page, uint16_t usage, std::span<const uint8_t> report,
                                 uint32_t& raw) const {
    raw = 0;
    if (report.empty()) return kHidStatusInvalidReportLength;
    uint32_t element = 0;
    const ReportField* f = FindValue(type, report[0], page, usage, element);
    if (!f) return kHidStatusUsageNotFound;
    // Values wider than 32 bits are refused rather than truncated.
    if (f->reportSize > 32) return kHidStatusValueOutOfRange;
    // Raw bits come back unconverted; sign handling is left to the caller or to ScaledUsageValue.
    if (!ExtractBits(report.subspan(1), f->bitOffset + element * f->reportSize, f->reportSize, raw))
        return kHidStatusInvalidReportLength;
    return kHidStatusSuccess;
}

int32_t ReportLayout::ScaledUsageValue(ReportType type, uint16_t page, uint16_t usage,
                                       std::span<const uint8_t> report, int32_t& scaled) const {
    scaled = 0;
    if (report.empty()) return kHidStatusInvalidReportLength;
    uint32_t element = 0;
    const ReportField* f = FindValue(type, report[0], page, usage, element);
    if (!f) return kHidStatusUsageNotFound;
    uint32_t raw = 0;
    // UsageValue repeats the lookup and extracts the raw bits of that same field.
    const int32_t status = UsageValue(type, page, usage, report, raw);
    if (status != kHidStatusSuccess) return status;
    // The value is signed when the logical minimum is negative: 8 bits of 0xFF with minimum -127
    // give -1.
    const int64_t logical = ToLogical(raw, f->reportSize, f->logicalMin < 0);
    if (logical < f->logicalMin || logical > f->logicalMax) return kHidStatusValueOutOfRange;
    if (f->physicalMin == 0 && f->physicalMax == 0) {  // no physical range: physical equals logical
        scaled = ClampToInt32(logical);
        return kHidStatusSuccess;
    }
    // An empty or inverted range would divide by zero or flip the scale, so it is refused.
    if (f->logicalMax <= f->logicalMin || f->physicalMax < f->physicalMin) return kHidStatusBadLogPhyValues;
    const int64_t span = f->physicalMax - f->physicalMin;
    // A linear map in 64 bits, truncated toward zero: mapping logical 0..255 onto physical 0..1000
    // turns 128 into 128 * 1000 / 255 = 501.
    scaled = ClampToInt32(f->physicalMin + (logical - f->logicalMin) * span / (f->logicalMax - f->logicalMin));
    return kHidStatusSuccess;
}

}  // namespace pinecrest::hid
