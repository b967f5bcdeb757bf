/*
 * Adapts the detection thread to the scanner interface the window uses. DetectionScanner runs a
 * DetectionThread over a HID backend and a presence list, and passes its arrival, removal and
 * first-scan reports unchanged to the listener given to Start. OwningScanner keeps its own list
 * and the system backend, for callers that never read the list. Stop destroys the thread, and so
 * does destruction.
 */
#include "ui/device_list/device_scanner.h"

#include "core/detection/detection_thread.h"
#include "core/hid/hid_backend.h"

#include <utility>

namespace pinecrest::ui {
namespace {

class DetectionScanner final : public IDeviceScanner, public detection::IDetectionListener {
public:
    DetectionScanner(std::shared_ptr<hid::IHidBackend> backend, detection::PresenceList& presence,
                     detection::DetectionTiming timing)
        : backend_(std::move(backend)), presence_(presence), timing_(timing) {}
    void Start(IDeviceScanListener& listener) override {
        // A second Start while the thread exists is ignored, so the first listener keeps receiving
        // reports.
        if (thread_) return;
        listener_ = &listener;
        thread_ = std::make_unique<detection::DetectionThread>(backend_, presence_, *this, timing_);
        thread_->Start();
    }
    void Stop() override { thread_.reset(); }
    ~DetectionScanner() override { Stop(); }

private:
    // listener_ is set in Start before the thread is created, so these calls from the detection
    // thread always find it.
    void OnInterfaceArrived(size_t index) override { listener_->OnDeviceArrived(index); }
    void OnInterfaceRemoved(size_t index) override { listener_->OnDeviceRemoved(index); }
    void OnInitialScanComplete() override { listener_->OnFirstScanDone(); }

    std::shared_ptr<hid::IHidBackend> backend_;
    detection::PresenceList& presence_;
    detection::DetectionTiming timing_;
    IDeviceScanListener* listener_ = nullptr;
    std::unique_ptr<detection::DetectionThread> thread_;
};

// Owns the presence list when nobody else needs to read it.
class OwningScanner final : public IDeviceScanner {
public:
    OwningScanner() : inner_(hid::MakeSystemHidBackend(), presence_, {}) {}
    void Start(IDeviceScanListener& listener) override { inner_.Start(listener); }
    void Stop() override { inner_.Stop(); }

private:
    // Declared before inner_, so it is built first and destroyed last: inner_ stops its thread
    // while the list it refers to still exists.
    detection::PresenceList presence_;
    DetectionScanner inner_;
};

}  // namespace

std::unique_ptr<IDeviceScanner> MakeSystemDeviceScanner() { return std::make_unique<OwningScanner>(); }

std::unique_ptr<IDeviceScanner> MakeDetectionScanner(std::shared_ptr<hid::IHidBackend> backend,
                                                     detection::PresenceList& presence,
                                                     detection::DetectionTiming timing) {
    return std::make_unique<DetectionScanner>(std::move(backend), presence, timing);
}

}  // namespace pinecrest::ui
