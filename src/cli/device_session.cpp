/*
 * Opens one device for a device verb. FindVendorInterface picks the family's first vendor
 * interface that resolves to a device. DeviceSession::Open then builds the driver through
 * MakeDevice and hands it the interface identity. It opens the command interface and reads the
 * profile page before handing back a session that owns the driver. Every failure returns null with
 * an exit code set; the driver's lifetime ends with the session.
 */
#include "cli/device_session.h"

#include <ostream>

#include "cli/cli_app.h"
#include "cli/device_info.h"
#include "cli/device_listing.h"
#include "core/detection/interface_presence.h"
#include "core/devices/device_factory.h"

namespace pinecrest::cli {

std::optional<FoundInterface> FindVendorInterface(const std::shared_ptr<hid::IHidBackend>& backend,
                                                  detection::Family family, bool& listed) {
    detection::PresenceList list;
    // The listed flag lets the caller tell a failed enumeration (kExitCannotOpen) apart from a
    // successful one that simply found nothing (kExitNoDevice).
    listed = DetectOnce(backend, list);
    if (!listed) return std::nullopt;
    for (size_t i = 0; i < list.Size(); ++i) {
        const auto e = list.Entry(i);
        if (!e.present || e.row.role != detection::kRoleVendor) continue;
        if (detection::FamilyOfType(e.row.type) != family) continue;
        const auto resolution = detection::ResolveDevice(list, i);
        // An interface that does not resolve is skipped, and the search goes on to later entries
        // of the same family.
        if (!resolution) continue;
        FoundInterface found;
        found.path = e.path;
        found.wireless = resolution->wireless;
        // The identity is copied from the presence row and the path of the chosen interface, and
        // the driver is given it before opening.
        found.identity = {e.row.vendorId, e.row.productId, e.row.type, e.row.interfaceNumber, e.row.collectionNumber,
                          e.path};
        return found;
    }
    return std::nullopt;
}

std::unique_ptr<DeviceSession> DeviceSession::Open(const std::shared_ptr<hid::IHidBackend>& backend,
                                                   detection::Family family, const devices::DataRoots& roots,
                                                   std::ostream& err, int& exitCode) {
    const std::string_view kind = FamilyName(family);
    bool listed = false;
    const std::optional<FoundInterface> found = FindVendorInterface(backend, family, listed);
    if (!listed) {
        err << "pinecrestctl: could not list the HID devices of this system\n";
        exitCode = kExitCannotOpen;
        return nullptr;
    }
    if (!found) {
        err << "pinecrestctl: no " << kind << " found\n";
        exitCode = kExitNoDevice;
        return nullptr;
    }
    devices::DeviceEnvironment environment;
    environment.backend = backend;
    environment.roots = roots;
    std::unique_ptr<devices::CUlviraUSBDevice> device = devices::MakeDevice(family, environment);
    if (!device) {
        // A null driver sets kExitDeviceError and, unlike the other failures here, writes no
        // message to err.
        exitCode = kExitDeviceError;
        return nullptr;
    }
    device->SetIdentity(found->identity);
    // Nothing is animated on a screen here.
    device->SetMainWindowHidden(true);
    // Identity and the hidden-window flag are set before the interface is opened. The open uses
    // the same path and wireless flag that detection found.
    if (!device->OpenCommandInterface(found->path, found->wireless)) {
        err << "pinecrestctl: cannot open the " << kind << ": " << OpenFailureHint(found->path) << "\n";
        exitCode = kExitCannotOpen;
        return nullptr;
    }
    device->OnOpened();
    // The profile page is read right after OnOpened, so each verb starts from the device's current
    // selected profile.
    device->Profiles().InitProfilePage();
    exitCode = kExitOk;
    // The constructor is private, so Open is the only way to get a session and every session holds
    // an opened driver.
    return std::unique_ptr<DeviceSession>(new DeviceSession(std::move(device)));
}

// The driver's destructor closes the interfaces and stops its threads.
DeviceSession::~DeviceSession() = default;

std::string DeviceSession::Name() const { return FamilyName(device_->GetFamily()); }

}  // namespace pinecrest::cli
