#pragma once
// The device-capture worker as the main window sees it: arrivals, removals
// and the end of the first scan, reported from the worker's thread.
#include <cstddef>
#include <memory>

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

}  // namespace pinecrest::ui
