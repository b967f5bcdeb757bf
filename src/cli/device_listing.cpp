/*
 * Discovers devices for the tool. DetectOnce runs a single detection pass into a PresenceList; the
 * other functions only read that list. ListDevices prints two views of it. The first is every
 * present interface with its list index, type, role, ids and path. The second is one line per
 * device, deduplicated by the identity entry each vendor interface resolves to.
 */
#include "cli/device_listing.h"

#include <cstdio>
#include <iomanip>
#include <ostream>
#include <set>

#include "cli/cli_app.h"
#include "core/detection/detection_pass.h"
#include "core/detection/device_tables.h"
#include "core/devices/common/family_traits.h"

namespace pinecrest::cli {

namespace {

// A one-shot pass has no live view to update, so arrival and removal notifications are dropped.
struct SilentListener : detection::IDetectionListener {
    void OnInterfaceArrived(size_t) override {}
    void OnInterfaceRemoved(size_t) override {}
};

// Four lower-case hex digits, zero-padded. For example, 0x1a gives "001a".
std::string Hex4(uint16_t v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%04x", v);
    return buf;
}

}  // namespace

const char* TypeName(uint16_t type) {
    switch (type) {
        case detection::kTypeKeyboard: return "keyboard (cabled)";
        case detection::kTypeKeyboardReceiver: return "keyboard (receiver)";
        case detection::kTypeMouse: return "mouse (cabled)";
        case detection::kTypeMouseReceiver: return "mouse (receiver)";
        case detection::kTypeMousePad: return "mouse pad";
        case detection::kTypeHeadset: return "headset";
        default: return "unknown";
    }
}

bool DetectOnce(const std::shared_ptr<hid::IHidBackend>& backend, detection::PresenceList& list) {
    SilentListener listener;
    detection::DetectionPass pass(backend, list, listener);
    return pass.Run();
}

// A failed enumeration is not told apart from an empty one; both leave the list with nothing
// present, and the result is false.
bool AnySupportedDevicePresent(const std::shared_ptr<hid::IHidBackend>& backend) {
    if (!backend) return false;
    detection::PresenceList list;
    DetectOnce(backend, list);
    for (size_t i = 0; i < list.Size(); ++i) {
        if (list.Entry(i).present) return true;
    }
    return false;
}

int ListDevices(const std::shared_ptr<hid::IHidBackend>& backend, std::ostream& out, std::ostream& err) {
    detection::PresenceList list;
    if (!DetectOnce(backend, list)) {
        err << "pinecrestctl: could not list the HID devices of this system\n";
        return kExitCannotOpen;
    }
    bool any = false;
    out << "Interfaces:\n";
    for (size_t i = 0; i < list.Size(); ++i) {
        const auto e = list.Entry(i);
        if (!e.present) continue;
        any = true;
        // The bracketed number is the index in the PresenceList, so gaps show where interfaces are
        // not present.
        out << "  [" << std::setw(2) << i << "] " << std::left << std::setw(20) << TypeName(e.row.type) << std::right
            << (e.row.role == detection::kRoleVendor ? "vendor  " : "consumer") << "  " << Hex4(e.row.vendorId) << ":"
            << Hex4(e.row.productId) << "  " << e.path << "\n";
    }
    if (!any) {
        out << "  (none)\n";
        err << "No supported device found. If one is plugged in, check that its hidraw nodes are readable "
               "and writable by you (a udev rule for vendor 379a, 320f and 0c76).\n";
        return kExitNoDevice;
    }
    out << "Devices:\n";
    std::set<size_t> shown;
    for (size_t i = 0; i < list.Size(); ++i) {
        const auto e = list.Entry(i);
        // Only vendor interfaces are resolved to devices; consumer interfaces appear only in the
        // first section.
        if (!e.present || e.row.role != detection::kRoleVendor) continue;
        auto r = detection::ResolveDevice(list, i);
        // If two vendor interfaces resolve to the same identity entry, only the first prints a
        // line, because the set insert fails for the second.
        if (!r || !shown.insert(r->identityEntry).second) continue;
        // familyRow is used to index both kFamilyTable and kModelTable, so the two tables must
        // stay row-aligned.
        const auto& family = devices::TraitsOf(detection::kFamilyTable[r->familyRow].family);
        const auto& model = detection::kModelTable[r->familyRow];
        out << "  " << std::left << std::setw(10) << family.kindWord << std::right << model.brand << " " << model.modelCode << "  "
            << (r->wireless ? "wireless (receiver)" : "cabled") << "\n";
    }
    return kExitOk;
}

}  // namespace pinecrest::cli
