/*
 * Turns a simulated device model into uhid devices, one per interface, and connects their output
 * reports to the simulated firmware. Plug reuses a given firmware or makes a new one, wraps it in
 * a receiver firmware when the model has a receiver, and creates each interface's kernel device
 * from the model's descriptor. Service then reads one event of an interface; an output report on
 * the command interface is mapped to its collection by report ID and passed to the firmware, with
 * a sink that writes replies back through that same interface.
 */
#include "sim/uhid/uhid_sim_device.h"

#include <linux/input.h>

#include <algorithm>
#include <array>

#include "sim/sim_device_catalog.h"

namespace pinecrest::sim::uhid {
namespace {

// The kinds KindFromName accepts, matched by their slug in this order.
constexpr std::array kKinds = {SimDeviceKind::KeyboardWired, SimDeviceKind::KeyboardReceiver,
                               SimDeviceKind::MouseWired,    SimDeviceKind::MouseReceiver,
                               SimDeviceKind::MousePad,      SimDeviceKind::Headset};

// Input reports of one interface go back through its own uhid device; the
// collection is implied by the report ID.
class InterfaceSink final : public IReportSink {
public:
    explicit InterfaceSink(UhidDevice& device, bool numbered) : device_(device), numbered_(numbered) {}
    void EmitInput(unsigned, std::span<const uint8_t> report) override {
        // Without report IDs the kernel expects the bare data.
        if (!numbered_ && !report.empty()) report = report.subspan(1);
        if (!report.empty()) device_.SendInput(report);
    }

private:
    UhidDevice& device_;
    bool numbered_;
};

// The collection whose output reports carry `reportId` (1-based; 0 if none).
unsigned CollectionOfOutput(const hid::ParsedDescriptor& layout, uint8_t reportId) {
    for (size_t c = 0; c < layout.collections.size(); ++c)
        if (layout.collections[c].HasReportId(hid::ReportType::Output, reportId)) return unsigned(c + 1);
    return 0;
}

}  // namespace

std::string KindSlug(SimDeviceKind kind) {
    std::string s(SimDeviceKindName(kind));
    // Special-cased before the hyphen rule below; for the other kinds each space in the name
    // becomes a hyphen.
    if (kind == SimDeviceKind::MousePad) return "mousepad";
    std::replace(s.begin(), s.end(), ' ', '-');
    return s;
}

std::optional<SimDeviceKind> KindFromName(std::string_view name) {
    for (SimDeviceKind k : kKinds)
        if (KindSlug(k) == name) return k;
    return std::nullopt;
}

std::unique_ptr<UhidSimDevice> UhidSimDevice::Plug(SimDeviceKind kind, std::shared_ptr<CommandFirmware> firmware,
                                                   std::string& error) {
    const SimDeviceModel& model = DeviceModel(kind);
    std::unique_ptr<UhidSimDevice> d(new UhidSimDevice());
    d->kind_ = kind;
    // A given firmware is the partner device's, already plugged, so both routes see one state.
    d->device_ = firmware ? std::move(firmware) : MakeDeviceFirmware(kind);
    if (model.receiver) {
        // The receiver wraps the device firmware, and output reports are handed to the receiver
        // rather than straight to the device.
        d->receiver_ = std::make_shared<ReceiverFirmware>(d->device_);
        d->firmware_ = d->receiver_.get();
    } else {
        d->firmware_ = d->device_.get();
    }
    for (const SimInterfaceLayout* layout : model.interfaces) {
        UhidIdentity id;
        id.name = "NORDA Pinecrest sim " + KindSlug(kind);
        // Like a USB device's "usb-<controller>-<port>/inputN".
        id.phys = "pinecrest-sim/" + KindSlug(kind) + "/input" + std::to_string(layout->number);
        id.uniq = "sim-" + KindSlug(kind);
        id.bus = BUS_USB;
        id.vendorId = model.vendorId;
        id.productId = model.productId;
        id.version = model.version;
        id.descriptor = layout->descriptor;
        auto uhid = UhidDevice::Create(id, error);
        // Returning here frees d, and with it the uhid devices of the interfaces already made.
        if (!uhid) return nullptr;
        d->interfaces_.push_back({layout->number, std::move(uhid), hid::ParseReportDescriptor(layout->descriptor)});
    }
    return d;
}

bool UhidSimDevice::Service(Interface& iface) {
    const SimDeviceModel& model = DeviceModel(kind_);
    return iface.uhid->HandleEvent([&](std::span<const uint8_t> report) {
        // Only the command interface has firmware behind it; LED reports and
        // the like on the other interfaces go nowhere, as on the real device.
        if (iface.number != model.commandInterface) return;
        // HandleEvent only forwards non-empty reports, so byte 0 exists.
        const uint8_t id = iface.layout.usesReportIds ? report[0] : 0;
        const unsigned collection = CollectionOfOutput(iface.layout, id);
        if (collection == 0) return;
        // Built per report so replies leave through the same uhid device the request arrived on.
        InterfaceSink sink(*iface.uhid, iface.layout.usesReportIds);
        firmware_->OnOutputReport(collection, report, sink);
    });
}

bool UhidSimDevice::InjectNotification(uint16_t code) {
    const SimDeviceModel& model = DeviceModel(kind_);
    for (Interface& iface : interfaces_) {
        if (iface.number != model.consumerInterface) continue;
        // Report ID, then the code little-endian: 0x1234 becomes {id, 0x34, 0x12}.
        const std::array<uint8_t, 3> report = {model.consumerReportId, uint8_t(code & 0xFF), uint8_t(code >> 8)};
        return iface.uhid->SendInput(report);
    }
    // No interface of the model matches its consumer interface number.
    return false;
}

}  // namespace pinecrest::sim::uhid
