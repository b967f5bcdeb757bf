/*
 * Implements the system backend on hidapi and sysfs. Enumerate lists devices through hidapi under
 * a process-wide mutex and keeps one row per node. It fills in the interface number from sysfs
 * when hidapi has none, then emits one path per top-level collection, counted from the sysfs
 * report descriptor. Open and Probe accept only paths that ParseHidPath accepts: Open hands the
 * parts to HidrawConnection, while Probe compares the path's IDs with what sysfs or the node
 * reports. The change monitor is built lazily on first request.
 */
#include "core/hid/hidapi_backend.h"

#include <fcntl.h>
#include <hidapi/hidapi.h>
#include <linux/hidraw.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

#include "core/hid/hid_path.h"
#include "core/hid/hidraw_connection.h"
#include "core/hid/hidraw_enumeration.h"
#include "core/hid/report_descriptor.h"
#include "core/hid/udev_change_monitor.h"

namespace pinecrest::hid {
namespace {

// hidapi keeps process-wide state; enumerations are serialised through it.
std::mutex& HidapiMutex() {
    static std::mutex m;
    return m;
}

// Zero when the sysfs descriptor cannot be read, which CollectionPaths turns into a single path
// without "&col".
size_t CollectionCount(const std::string& nodeName) {
    std::vector<uint8_t> descriptor;
    if (!ReadDescriptorFromSysfs(nodeName, descriptor)) return 0;
    return ParseReportDescriptor(descriptor).collections.size();
}

}  // namespace

HidapiBackend::HidapiBackend() {
    std::lock_guard lock(HidapiMutex());
    hid_init();
}

// Defined here rather than in the header because destroying monitor_ needs UdevChangeMonitor to be
// a complete type, which it is only after its header is included above.
HidapiBackend::~HidapiBackend() = default;

bool HidapiBackend::Enumerate(std::vector<std::string>& paths) {
    paths.clear();
    std::vector<EnumeratedNode> rows;
    {
        std::lock_guard lock(HidapiMutex());
        // Arguments 0, 0 ask hidapi for every device. The strings are copied into rows before
        // hid_free_enumeration releases the list, so the lock can be dropped before sysfs is read.
        hid_device_info* list = hid_enumerate(0, 0);
        for (hid_device_info* d = list; d; d = d->next) {
            if (!d->path) continue;
            rows.push_back(EnumeratedNode{d->path, d->vendor_id, d->product_id, d->release_number, d->interface_number});
        }
        hid_free_enumeration(list);
    }
    for (const EnumeratedNode& node : GroupByNode(rows)) {
        HidPathParts check;
        check.node = node.node;
        const std::string name = NodeName(node.node);
        int interfaceNumber = node.interfaceNumber;
        // A negative number means hidapi found no USB interface; the sysfs uevent's HID_PHYS
        // suffix supplies it instead, and 0 is used when that is absent too.
        if (interfaceNumber < 0)
            interfaceNumber = InterfaceFromUevent(ReadSysfsText("/sys/class/hidraw/" + name + "/device/uevent")).value_or(0);
        // The same check struct is reused, and ParseHidPath serves only as a filter that drops any
        // node whose name is not /dev/hidraw plus digits.
        for (std::string& path : CollectionPaths(node, interfaceNumber, CollectionCount(name)))
            if (ParseHidPath(path, check)) paths.push_back(std::move(path));  // only real hidraw nodes
    }
    return true;
}

std::unique_ptr<IHidConnection> HidapiBackend::Open(const std::string& path, const OpenMode& mode) {
    HidPathParts parts;
    if (!ParseHidPath(path, parts)) return nullptr;
    return HidrawConnection::Open(parts, mode);
}

bool HidapiBackend::Probe(const std::string& path) {
    HidPathParts parts;
    if (!ParseHidPath(path, parts)) return false;
    const std::string uevent = ReadSysfsText("/sys/class/hidraw/" + NodeName(parts.node) + "/device/uevent");
    uint16_t vendorId = 0, productId = 0;
    // With a readable uevent the answer rests on its IDs alone, so a node whose number now belongs
    // to another device reads as absent.
    if (IdsFromUevent(uevent, vendorId, productId))
        return vendorId == parts.vendorId && productId == parts.productId;
    // No sysfs: ask the node itself. Lacking the rights to open it still
    // means it is there.
    const int fd = ::open(parts.node.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == EACCES || errno == EPERM;
    hidraw_devinfo info{};
    const bool same = ioctl(fd, HIDIOCGRAWINFO, &info) >= 0 && uint16_t(info.vendor) == parts.vendorId &&
                      uint16_t(info.product) == parts.productId;
    ::close(fd);
    return same;
}

IHidChangeMonitor* HidapiBackend::ChangeMonitor() {
    // The monitor is created on the first call only, even with concurrent callers, and lives as
    // long as the backend.
    std::call_once(monitorOnce_, [this] { monitor_ = UdevChangeMonitor::Create(); });
    return monitor_.get();
}

std::shared_ptr<IHidBackend> MakeSystemHidBackend() {
    return std::make_shared<HidapiBackend>();
}

}  // namespace pinecrest::hid
