#pragma once
// The device-capture worker as the main window sees it: arrivals, removals
// and the end of the first scan, reported from the worker's thread.
#include <cstddef>
#include <memory>

#include "core/detection/detection_thread.h"
#include "core/detection/interface_presence.h"
#include "core/hid/hid_backend.h"

namespace pinecrest::ui {

class IDeviceScanListener {
public:
    virtual ~IDeviceScanListener() = default;
    virtual void OnDeviceArrived(size_t presenceIndex) = 0;
    virtual void OnDeviceRemoved(size_t presenceIndex) = 0;
    virtual void OnFirstScanDone() = 0;
};

class IDeviceScanner {
public:
    virtual ~IDeviceScanner() = default;
    virtual void Start(IDeviceScanListener& listener) = 0;
    // Cooperative: returns once the worker has ended.
    virtual void Stop() = 0;
};

// Detection over the machine's HID interfaces.
std::unique_ptr<IDeviceScanner> MakeSystemDeviceScanner();

// Detection over `backend` into `presence`, which the caller owns and keeps
// alive for the scanner's lifetime (the window reads it during each report).
std::unique_ptr<IDeviceScanner> MakeDetectionScanner(std::shared_ptr<hid::IHidBackend> backend,
                                                     detection::PresenceList& presence,
                                                     detection::DetectionTiming timing = {});

}  // namespace pinecrest::ui
