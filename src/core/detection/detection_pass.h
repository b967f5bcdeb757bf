#pragma once
// One detection pass: claims newly present supported interfaces and releases
// the ones that are gone, reporting each change to a listener.
#include <cstddef>
#include <memory>

#include "core/detection/interface_presence.h"
#include "core/hid/hid_interface.h"

namespace pinecrest::detection {

// Receives the outcome of detection. Called on the detection thread; an
// implementation that hands the report to another thread should do so
// synchronously (wait until it is handled), since the presence list may
// change again in the next pass.
class IDetectionListener {
public:
    virtual ~IDetectionListener() = default;
    virtual void OnInterfaceArrived(size_t presenceIndex) = 0;
    virtual void OnInterfaceRemoved(size_t presenceIndex) = 0;
    // Once, after the first full scan.
    virtual void OnInitialScanComplete() {}
};

class DetectionPass {
public:
    DetectionPass(std::shared_ptr<hid::IHidBackend> backend, PresenceList& list, IDetectionListener& listener);

    // Runs one pass. False when enumeration failed: detection stops for the
    // rest of the run (claimed devices stay as they are).
    bool Run();

    bool InitialScanDone() const { return initialScanDone_; }

private:
    void Scan();
    void CheckPresence();

    std::shared_ptr<hid::IHidBackend> backend_;
    hid::CHidInterface probe_;  // the record used by detection alone
    PresenceList& list_;
    IDetectionListener& listener_;
    bool initialScanDone_ = false;
};

}  // namespace pinecrest::detection
