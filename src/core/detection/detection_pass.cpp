/*
 * Runs one detection pass over the presence list. While any interface is unclaimed, it enumerates
 * with its own probe record and opens each pre-matched path to read the real vendor, product and
 * usage. It then claims the interface and reports the arrival. Every claimed path is then probed,
 * and each one that is gone and released is reported as removed. The initial-scan notice fires
 * once: after the first scan, or on the first pass that finds nothing to claim.
 */
#include "core/detection/detection_pass.h"

#include <cstdio>

#include "core/platform/debug_log.h"

namespace pinecrest::detection {

DetectionPass::DetectionPass(std::shared_ptr<hid::IHidBackend> backend, PresenceList& list,
                             IDetectionListener& listener)
    : backend_(std::move(backend)), probe_(backend_), list_(list), listener_(listener) {}

bool DetectionPass::Run() {
    if (!list_.AllInterfacesClaimed()) {
        if (!probe_.Enumerate()) {
            DebugWrite("detection", "enumeration failed; detection stops");
            return false;
        }
        Scan();
    } else if (!initialScanDone_) {
        // Nothing left to claim before the first scan (cannot happen with the
        // fixed tables, but the window must still be told to appear).
        initialScanDone_ = true;
        listener_.OnInitialScanComplete();
    }
    CheckPresence();
    return true;
}

void DetectionPass::Scan() {
    while (const std::string* p = probe_.NextPath()) {
        const std::string path = *p;
        InterfaceIdentity id = ParsePathIdentity(path);
        if (!list_.PreMatch(id)) continue;
        // The path is opened read-only and shared, and only long enough to read attributes and
        // caps. A path that fails to open is skipped and comes up again in a later enumeration.
        if (!probe_.Open(path, /*read*/ true, /*write*/ false, /*overlapped*/ true, /*exclusive*/ false)) continue;
        // The opened interface's own identity replaces what the path said.
        id.vendorId = probe_.Attributes().vendorId;
        id.productId = probe_.Attributes().productId;
        id.usagePage = probe_.Caps().usagePage;
        id.usage = probe_.Caps().usage;
        probe_.Close();
        if (auto index = list_.ClaimInterface(id, path)) {
            if (DebugEnabled("detection")) {
                char line[160];
                std::snprintf(line, sizeof line, "arrived: entry %zu type %u role %u %s", *index, id.type, id.role,
                              path.c_str());
                DebugWrite("detection", line);
            }
            listener_.OnInterfaceArrived(*index);
        }
    }
    probe_.FreePaths();
    if (!initialScanDone_) {
        initialScanDone_ = true;
        listener_.OnInitialScanComplete();
    }
}

void DetectionPass::CheckPresence() {
    for (const auto& [index, path] : list_.ClaimedEntries()) {
        if (backend_->Probe(path)) continue;
        // Only a successful release is reported, so a refused one produces no removal notice.
        if (!list_.Release(index)) continue;
        if (DebugEnabled("detection")) {
            char line[160];
            std::snprintf(line, sizeof line, "removed: entry %zu %s", index, path.c_str());
            DebugWrite("detection", line);
        }
        listener_.OnInterfaceRemoved(index);
    }
}

}  // namespace pinecrest::detection
