/*
 * Converts between collection path strings and their parts. FormatHidPath writes vendor and
 * product as four hex digits and interface and collection as two, then appends the node.
 * ParseHidPath reverses this. It accepts a path only when the path begins with "hid#", the text
 * after the last '#' is a hidraw node, the vendor and product fields are present, and every field
 * fits its type.
 */
#include "core/hid/hid_path.h"

#include <cstdio>

#include "core/hid/hid_interface.h"

namespace pinecrest::hid {
namespace {

constexpr const char kNodePrefix[] = "/dev/hidraw";

// Accepts "/dev/hidraw" followed by one to six characters that are all decimal digits, so
// "/dev/hidraw" alone, "/dev/hidraw1a" and "/dev/hidraw1234567" all fail.
bool IsHidrawNode(const std::string& node) {
    const std::string prefix = kNodePrefix;
    if (node.size() <= prefix.size() || node.size() > prefix.size() + 6 || node.compare(0, prefix.size(), prefix) != 0)
        return false;
    for (size_t i = prefix.size(); i < node.size(); ++i)
        if (node[i] < '0' || node[i] > '9') return false;
    return true;
}

bool HasField(const std::string& path, const char* key) {
    // ParsePathField answers 0 both for "absent" and for "_00"; presence needs its own test.
    std::string lower;
    lower.reserve(path.size());
    // Lower-cases ASCII letters only, so "VID_" and "vid_" are both found; the keys passed in are
    // already lower case.
    for (char c : path) lower += char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return lower.find(key) != std::string::npos;
}

}  // namespace

std::string FormatHidPath(const HidPathParts& p) {
    char head[64];
    // All fields are hex: collection 10 is written "col0a" and interface 1 "mi_01". Collection 0
    // drops the "&col" field entirely.
    if (p.collection == 0)
        std::snprintf(head, sizeof head, "hid#vid_%04x&pid_%04x&mi_%02x#", p.vendorId, p.productId, p.interfaceNumber);
    else
        std::snprintf(head, sizeof head, "hid#vid_%04x&pid_%04x&mi_%02x&col%02x#", p.vendorId, p.productId,
                      p.interfaceNumber, p.collection);
    return head + p.node;
}

bool ParseHidPath(const std::string& path, HidPathParts& parts) {
    const size_t hash = path.rfind('#');
    if (hash == std::string::npos || path.compare(0, 4, "hid#") != 0) return false;
    const std::string node = path.substr(hash + 1);
    if (!IsHidrawNode(node) || !HasField(path, "vid_") || !HasField(path, "pid_")) return false;
    const uint32_t vid = ParsePathField(path, "vid_");
    const uint32_t pid = ParsePathField(path, "pid_");
    const uint32_t mi = ParsePathField(path, "&mi_");
    const uint32_t col = ParsePathField(path, "&col");
    if (vid > 0xFFFF || pid > 0xFFFF || mi > 0xFF || col > 0xFF) return false;
    // A "&col" field that is present must name collection 1 or higher, since 0 stands for "no
    // &col"; FormatHidPath never writes "col00".
    if (HasField(path, "&col") && col == 0) return false;
    // Parts are written only after every check passes, so on false the caller's struct is left as
    // it was.
    parts.vendorId = uint16_t(vid);
    parts.productId = uint16_t(pid);
    parts.interfaceNumber = uint8_t(mi);
    parts.collection = uint8_t(col);
    parts.node = node;
    return true;
}

std::string NodeName(const std::string& node) {
    // Takes the text after the last '/', or the whole string when there is none.
    const size_t slash = node.rfind('/');
    return slash == std::string::npos ? node : node.substr(slash + 1);
}

}  // namespace pinecrest::hid
