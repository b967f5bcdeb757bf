/*
 * Provides the pure text and list steps used while listing hidraw nodes. UeventValue finds a
 * KEY=value line, from which InterfaceFromUevent and IdsFromUevent parse numbers with ParseNumber,
 * which demands that the whole text be a number. GroupByNode keeps the first row for each node,
 * and CollectionPaths formats one path per collection through FormatHidPath.
 */
#include "core/hid/hidraw_enumeration.h"

#include <algorithm>
#include <charconv>

#include "core/hid/hid_path.h"

namespace pinecrest::hid {
namespace {

// The value of `key=` in a uevent text (lines "KEY=value").
std::optional<std::string_view> UeventValue(std::string_view text, std::string_view key) {
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(pos, end - pos);
        // A line matches only with the exact key followed by '=', so "HID_ID" does not match
        // "HID_IDX=". The first matching line wins, and a final line without a newline is still
        // read.
        if (line.size() > key.size() && line.substr(0, key.size()) == key && line[key.size()] == '=')
            return line.substr(key.size() + 1);
        pos = end + 1;
    }
    return std::nullopt;
}

template <typename T>
bool ParseNumber(std::string_view s, T& value, int base) {
    if (s.empty()) return false;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, base);
    // The whole text must be a number: "12x" and "" fail, as does a "0x" prefix in base 16.
    return ec == std::errc() && end == s.data() + s.size();
}

}  // namespace

std::vector<EnumeratedNode> GroupByNode(const std::vector<EnumeratedNode>& rows) {
    std::vector<EnumeratedNode> nodes;
    for (const EnumeratedNode& row : rows) {
        auto same = [&](const EnumeratedNode& n) { return n.node == row.node; };
        // Later rows for a node already seen are dropped with all their fields, so the first row's
        // IDs and interface stand for the node.
        if (std::find_if(nodes.begin(), nodes.end(), same) == nodes.end()) nodes.push_back(row);
    }
    return nodes;
}

std::optional<int> InterfaceFromUevent(std::string_view uevent) {
    const auto phys = UeventValue(uevent, "HID_PHYS");
    if (!phys) return std::nullopt;
    const size_t slash = phys->rfind('/');
    // Only the part after the last '/' is examined; "input" without digits, or "input256", gives
    // no value.
    std::string_view last = slash == std::string_view::npos ? *phys : phys->substr(slash + 1);
    constexpr std::string_view kInput = "input";
    if (last.substr(0, kInput.size()) != kInput) return std::nullopt;
    int value = 0;
    if (!ParseNumber(last.substr(kInput.size()), value, 10) || value < 0 || value > 0xFF) return std::nullopt;
    return value;
}

bool IdsFromUevent(std::string_view uevent, uint16_t& vendorId, uint16_t& productId) {
    const auto id = UeventValue(uevent, "HID_ID");
    if (!id) return false;
    const size_t first = id->find(':');
    // For "HID_ID=0003:0000379A:00000909" the bus before the first ':' is ignored, giving vendor
    // 0x379A and product 0x0909.
    const size_t second = first == std::string_view::npos ? first : id->find(':', first + 1);
    if (second == std::string_view::npos) return false;
    uint32_t vendor = 0, product = 0;
    if (!ParseNumber(id->substr(first + 1, second - first - 1), vendor, 16) ||
        !ParseNumber(id->substr(second + 1), product, 16) || vendor > 0xFFFF || product > 0xFFFF)
        return false;
    vendorId = uint16_t(vendor);
    productId = uint16_t(product);
    return true;
}

std::vector<std::string> CollectionPaths(const EnumeratedNode& node, int interfaceNumber, size_t collectionCount) {
    HidPathParts parts;
    parts.vendorId = node.vendorId;
    parts.productId = node.productId;
    // Out-of-range interface numbers are clamped rather than rejected, so -1 becomes 0.
    parts.interfaceNumber = uint8_t(std::clamp(interfaceNumber, 0, 0xFF));
    parts.node = node.node;
    std::vector<std::string> paths;
    if (collectionCount <= 1) {
        paths.push_back(FormatHidPath(parts));
        return paths;
    }
    // Collections are numbered from 1, matching Adopt: a count of 3 gives col01, col02 and col03,
    // and counts above 255 stop at colff.
    for (size_t c = 1; c <= std::min<size_t>(collectionCount, 0xFF); ++c) {
        parts.collection = uint8_t(c);
        paths.push_back(FormatHidPath(parts));
    }
    return paths;
}

}  // namespace pinecrest::hid
