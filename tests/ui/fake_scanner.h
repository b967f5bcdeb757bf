#pragma once
// A device-capture worker on its own thread that reports what a test tells it.
#include <atomic>
#include <thread>

#include <QSize>

#include "ui/device_list/device_scanner.h"
#include "ui/shell/main_wnd.h"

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

// Options of a main window whose device scan is the fake one sharing
// `shared`, on a `monitor`-sized screen, that never quits the test process.
inline MainWndOptions FakeScanOptions(FakeScanner::Shared& shared, QSize monitor = {1366, 768}) {
    MainWndOptions options;
    options.makeScanner = [&shared] { return std::make_unique<FakeScanner>(shared); };
    options.monitorSize = [monitor] { return monitor; };
    options.quit = [](int) {};
    return options;
}

}  // namespace pinecrest::ui::test
