/*
 * Adapts the detection thread to the window's scanner interface: Start creates a DetectionThread
 * over the system HID backend with this object as its listener, and each detection callback is
 * forwarded unchanged to the window's listener on the worker's thread.
 */
#include "ui/app/device_scanner.h"

#include "core/detection/detection_thread.h"
#include "core/hid/hid_backend.h"

namespace pinecrest::ui {
namespace {

class SystemDeviceScanner final : public IDeviceScanner, public detection::IDetectionListener {
public:
    void Start(IDeviceScanListener& listener) override {
        // A second Start while running is ignored; after Stop has cleared thread_, Start may run
        // again.
        if (thread_) return;
        // Set before the thread starts so the first callback finds it.
        listener_ = &listener;
        thread_ = std::make_unique<detection::DetectionThread>(hid::MakeSystemHidBackend(), presence_, *this);
        thread_->Start();
    }
    void Stop() override { thread_.reset(); }
    ~SystemDeviceScanner() override { Stop(); }

private:
    void OnInterfaceArrived(size_t index) override { listener_->OnDeviceArrived(index); }
    void OnInterfaceRemoved(size_t index) override { listener_->OnDeviceRemoved(index); }
    void OnInitialScanComplete() override { listener_->OnFirstScanDone(); }

    detection::PresenceList presence_;
    IDeviceScanListener* listener_ = nullptr;
    // Declared last, so it is destroyed before presence_ and listener_ even without Stop.
    std::unique_ptr<detection::DetectionThread> thread_;
};

}  // namespace

std::unique_ptr<IDeviceScanner> MakeSystemDeviceScanner() { return std::make_unique<SystemDeviceScanner>(); }

}  // namespace pinecrest::ui
