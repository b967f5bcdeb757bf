#pragma once
// Completions of a device worker land here instead of on a UI thread; the
// test drains them on its own thread when it is ready to look.
#include <functional>
#include <mutex>
#include <vector>

#include "core/devices/common/device_worker.h"

namespace pinecrest::devices::test {

struct CompletionInbox {
    std::mutex mutex;
    std::vector<std::function<void()>> queued;

    DeviceWorker::CompletionPoster Poster() {
        return [this](std::function<void()> f) {
            std::lock_guard lock(mutex);
            queued.push_back(std::move(f));
        };
    }
    // Runs what has arrived; returns how many.
    size_t Drain() {
        std::vector<std::function<void()>> now;
        {
            std::lock_guard lock(mutex);
            now.swap(queued);
        }
        for (auto& f : now) f();
        return now.size();
    }
};

}  // namespace pinecrest::devices::test
