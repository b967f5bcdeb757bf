#pragma once
// The Linux system backend: hidapi lists the hidraw nodes, each node's report
// descriptor splits it into one path per top-level collection, and the
// collections are opened on the node directly (see HidrawConnection).
#include <memory>
#include <mutex>

#include "core/hid/hid_backend.h"

namespace pinecrest::hid {

class UdevChangeMonitor;

class HidapiBackend final : public IHidBackend {
public:
    HidapiBackend();
    ~HidapiBackend() override;

    bool Enumerate(std::vector<std::string>& paths) override;
    std::unique_ptr<IHidConnection> Open(const std::string& path, const OpenMode& mode) override;
    bool Probe(const std::string& path) override;
    IHidChangeMonitor* ChangeMonitor() override;

private:
    std::once_flag monitorOnce_;
    std::unique_ptr<UdevChangeMonitor> monitor_;
};

}  // namespace pinecrest::hid
