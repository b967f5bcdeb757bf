#pragma once
// A device-capture worker on its own thread that reports what a test tells it.
#include <atomic>
#include <thread>

#include "ui/device_list/device_scanner.h"

namespace pinecrest::ui::test {

class FakeScanner : public IDeviceScanner {
public:
    struct Shared {
        std::atomic<bool> finishFirstScan{true};
        std::atomic<int> arrivalsHandled{0};
        std::atomic<bool> stopped{false};
    };
    explicit FakeScanner(Shared& shared) : shared_(shared) {}
    void Start(IDeviceScanListener& listener) override {
        thread_ = std::jthread([this, &listener](std::stop_token stop) {
            listener.OnDeviceArrived(0);  // waits until the UI thread handled it
            shared_.arrivalsHandled.fetch_add(1);
            if (shared_.finishFirstScan.load()) listener.OnFirstScanDone();
            while (!stop.stop_requested()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
    }
    void Stop() override {
        thread_ = {};
        shared_.stopped = true;
    }

private:
    Shared& shared_;
    std::jthread thread_;
};

}  // namespace pinecrest::ui::test
