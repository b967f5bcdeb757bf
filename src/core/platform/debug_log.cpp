/*
 * Routes debug lines to a sink installed with SetDebugSink or, when none is installed, to stderr
 * filtered by PINECREST_DEBUG. One process-wide state holds the sink under a mutex, plus an atomic
 * flag that lets DebugEnabled and DebugWrite check for a custom sink without locking. DebugWrite
 * copies the shared pointer under the lock and calls the sink outside it, so a sink replaced
 * during the call stays alive until the call ends.
 */
#include "core/platform/debug_log.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>

namespace pinecrest {
namespace {

struct SinkState {
    std::mutex mutex;
    std::shared_ptr<DebugSink> sink;
    std::atomic<bool> custom{false};
};

SinkState& State() {
    static SinkState state;
    return state;
}

bool EnvWants(std::string_view category) {
    // The variable is read once, on the first call, and kept; later changes to the environment are
    // not seen.
    static const std::string wanted = [] {
        const char* env = std::getenv("PINECREST_DEBUG");
        return std::string(env ? env : "");
    }();
    if (wanted.empty()) return false;
    if (wanted == "all" || wanted == "1") return true;
    std::string_view rest = wanted;
    // Items are compared exactly, spaces and case included: "channel,detection" matches
    // "detection", but "channel, detection" does not, because its second item is " detection".
    while (!rest.empty()) {
        auto comma = rest.find(',');
        auto item = rest.substr(0, comma);
        if (item == category) return true;
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return false;
}

}  // namespace

bool DebugEnabled(std::string_view category) {
    // An installed sink enables every category.
    return State().custom.load(std::memory_order_acquire) || EnvWants(category);
}

void DebugWrite(std::string_view category, std::string_view line) {
    auto& state = State();
    if (state.custom.load(std::memory_order_acquire)) {
        std::shared_ptr<DebugSink> sink;
        {
            std::lock_guard lock(state.mutex);
            sink = state.sink;
        }
        if (sink) {
            (*sink)(category, line);
            return;
        }
    }
    if (!EnvWants(category)) return;
    std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(category.size()), category.data(),
                 static_cast<int>(line.size()), line.data());
}

void SetDebugSink(DebugSink sink) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    if (sink) {
        state.sink = std::make_shared<DebugSink>(std::move(sink));
        state.custom.store(true, std::memory_order_release);
    } else {
        state.sink.reset();
        state.custom.store(false, std::memory_order_release);
    }
}

}  // namespace pinecrest
