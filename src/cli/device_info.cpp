/*
 * Implements the "info" command and the helpers it shares with other commands: mapping between
 * family names and detection::Family, and turning a failed open into advice. PrintDeviceInfo runs
 * one detection pass and opens a command channel on the first vendor interface of the family that
 * resolves to a device. It reads the fixed-size information block, closes the channel, and only
 * then prints a hex dump with three decoded fields.
 */
#include "cli/device_info.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ostream>

#include "cli/cli_app.h"
#include "cli/device_listing.h"
#include "core/channel/command_channel.h"
#include "core/detection/interface_presence.h"
#include "core/devices/common/family_traits.h"

namespace pinecrest::cli {

// Lower-cases the name first, so "Mouse" and "MS" are accepted as well. Each family has a long
// form and a short alias.
std::optional<detection::Family> ParseFamilyName(const std::string& name) {
    std::string n = name;
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return std::tolower(c); });
    if (n == "keyboard" || n == "kb") return detection::Family::Keyboard;
    if (n == "mouse" || n == "ms") return detection::Family::Mouse;
    if (n == "mousepad" || n == "pad") return detection::Family::MousePad;
    if (n == "headset" || n == "hd") return detection::Family::Headset;
    return std::nullopt;
}

const char* FamilyName(detection::Family family) {
    switch (family) {
        case detection::Family::Keyboard: return "keyboard";
        case detection::Family::Mouse: return "mouse";
        case detection::Family::MousePad: return "mousepad";
        case detection::Family::Headset: return "headset";
    }
    // Reached only for a value outside the four named enumerators.
    return "device";
}

// Keeps only the text after the last '#'; a path with no '#' is used whole. For example,
// "usb-1#/dev/hidraw3" becomes "/dev/hidraw3".
std::string OpenFailureHint(const std::string& path) {
    // Real paths end in the hidraw node ("...#/dev/hidraw3").
    const auto hash = path.rfind('#');
    const std::string node = hash == std::string::npos ? path : path.substr(hash + 1);
    // Paths not under /dev/, such as simulated ones, get the generic message because no file can
    // be checked.
    if (node.rfind("/dev/", 0) != 0) return "the device did not answer the open request";
    if (::access(node.c_str(), F_OK) != 0) return node + " no longer exists (device unplugged?)";
    // This runs only after the node was found to exist, so reaching it means the node exists but
    // cannot be opened for both reading and writing.
    if (::access(node.c_str(), R_OK | W_OK) != 0) {
        return "no permission to read and write " + node +
               "; on Linux add a udev rule granting your user access to the device's hidraw nodes "
               "(for example TAG+=\"uaccess\" for vendor 379a, 320f and 0c76), or run as root";
    }
    return std::string("open failed: ") + std::strerror(errno);
}

namespace {

// Prints sixteen bytes per line. After every sixteenth byte a newline plus one leading space
// starts the next line, and each byte carries its own space, so lines start with two spaces.
void PrintBlock(std::ostream& out, const std::array<uint8_t, channel::kDeviceInfoSize>& block) {
    char buf[8];
    out << "Information block (" << block.size() << " bytes):\n ";
    for (size_t i = 0; i < block.size(); ++i) {
        std::snprintf(buf, sizeof buf, " %02x", block[i]);
        out << buf;
        if (i % 16 == 15) out << "\n ";
    }
    out << "\n";
    out << "  keys in key table:  " << static_cast<int>(block[5]) << "\n";
    // Byte 6 counts 128-byte units. For example, a value of 32 reports 4096 bytes.
    out << "  macro memory:       " << static_cast<int>(block[6]) * 128 << " bytes\n";
    std::snprintf(buf, sizeof buf, "0x%02x", block[7]);
    out << "  link state:         " << buf << "\n";
}

}  // namespace

int PrintDeviceInfo(const std::shared_ptr<hid::IHidBackend>& backend, const std::string& device, std::ostream& out,
                    std::ostream& err) {
    const auto family = ParseFamilyName(device);
    if (!family) {
        err << "pinecrestctl: unknown device \"" << device << "\" (keyboard, mouse, mousepad or headset)\n";
        return kExitUsage;
    }
    detection::PresenceList list;
    if (!DetectOnce(backend, list)) {
        err << "pinecrestctl: could not list the HID devices of this system\n";
        return kExitCannotOpen;
    }
    // The vendor interface of that family; a cabled device before its receiver.
    std::optional<detection::DeviceResolution> found;
    std::string path;
    // The loop ends at the first entry that resolves, so the list order decides which device is
    // used. An entry whose resolution fails leaves found empty, and the search continues.
    for (size_t i = 0; i < list.Size() && !found; ++i) {
        const auto e = list.Entry(i);
        if (!e.present || e.row.role != detection::kRoleVendor) continue;
        if (detection::FamilyOfType(e.row.type) != family) continue;
        found = detection::ResolveDevice(list, i);
        path = e.path;
    }
    if (!found) {
        err << "No " << devices::TraitsOf(*family).kindWord << " found. If one is plugged in, check that its hidraw "
               "nodes are readable and writable by you.\n";
        return kExitNoDevice;
    }

    channel::CCommandChannel channel(backend);
    // Opening takes the wireless flag from the resolution, and the connection type below follows
    // it as well: 2 for wireless, 1 for cabled.
    if (!channel.OpenInterface(found->wireless, path)) {
        err << "pinecrestctl: cannot open " << path << ": " << OpenFailureHint(path) << "\n";
        return kExitCannotOpen;
    }
    channel.SetOpen(true);
    channel.SetConnectionType(found->wireless ? 2 : 1);

    std::array<uint8_t, channel::kDeviceInfoSize> block{};
    const int result = channel.ReadDeviceInfo(block);
    // The channel is closed before the result is checked, so the interface is released on the
    // failure path too.
    channel.SetOpen(false);
    channel.CloseInterfaces();
    if (result != channel::kResultOk) {
        err << "pinecrestctl: the " << devices::TraitsOf(*family).kindWord
            << " did not return its information block (result " << result << ")\n";
        return kExitDeviceError;
    }
    out << devices::TraitsOf(*family).kindWord << " at " << path << (found->wireless ? " (wireless)" : " (cabled)") << "\n";
    PrintBlock(out, block);
    return kExitOk;
}

}  // namespace pinecrest::cli
