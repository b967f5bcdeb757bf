#include "core/platform/thread_activity.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unordered_map>

#if defined(__linux__)
#include <pthread.h>
#include <time.h>
#include <unistd.h>
#endif

namespace pinecrest {
namespace {

#if defined(__linux__)
bool ReadThread(const std::filesystem::path& folder, ThreadActivity& out) {
    {
        std::ifstream comm(folder / "comm");
        if (!std::getline(comm, out.name)) return false;
    }
    std::ifstream status(folder / "status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0) out.wakeups = std::stoll(line.substr(24));
        if (line.rfind("nonvoluntary_ctxt_switches:", 0) == 0) out.preemptions = std::stoll(line.substr(27));
    }
    // Fields 14 and 15 of stat (user and system time in clock ticks) follow
    // the name in parentheses, which may itself hold spaces.
    std::ifstream statFile(folder / "stat");
    std::string stat;
    std::getline(statFile, stat);
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) return true;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    long long user = 0, system = 0;
    for (int index = 3; fields >> field; ++index) {
        if (index == 14) user = std::stoll(field);
        if (index == 15) {
            system = std::stoll(field);
            break;
        }
    }
    out.cpuSeconds = static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
    // The thread's own CPU clock counts nanoseconds where stat counts clock
    // ticks (10 ms): a thread waking a few times a second uses well under a
    // tick in a measurement. Linux numbers a thread's clock from its id.
    const clockid_t threadClock = static_cast<clockid_t>((~static_cast<unsigned>(out.id) << 3) | 6u);
    timespec used{};
    if (clock_gettime(threadClock, &used) == 0) {
        out.cpuSeconds = static_cast<double>(used.tv_sec) + static_cast<double>(used.tv_nsec) / 1e9;
    }
    return true;
}
#endif

}  // namespace

std::vector<ThreadActivity> SnapshotThreadActivity() {
    std::vector<ThreadActivity> threads;
#if defined(__linux__)
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task", ec)) {
        ThreadActivity t;
        try {
            t.id = std::stoi(entry.path().filename().string());
            if (ReadThread(entry.path(), t)) threads.push_back(std::move(t));
        } catch (const std::exception&) {
            // The thread ended while it was read: it simply is not in this snapshot.
        }
    }
#endif
    return threads;
}

std::map<std::string, ThreadRate> RatesBetween(const std::vector<ThreadActivity>& before,
                                               const std::vector<ThreadActivity>& after, double seconds) {
    std::unordered_map<int, const ThreadActivity*> earlier;
    for (const ThreadActivity& t : before) earlier[t.id] = &t;
    std::map<std::string, ThreadRate> rates;
    if (seconds <= 0.0) return rates;
    for (const ThreadActivity& t : after) {
        const auto it = earlier.find(t.id);
        const ThreadActivity* start = it == earlier.end() ? nullptr : it->second;
        ThreadRate& rate = rates[t.name];
        rate.wakeupsPerSecond += static_cast<double>(t.wakeups - (start ? start->wakeups : 0)) / seconds;
        rate.cpuPercent += 100.0 * (t.cpuSeconds - (start ? start->cpuSeconds : 0.0)) / seconds;
        ++rate.threads;
    }
    return rates;
}

void SetCurrentThreadName(const std::string& name) {
#if defined(__linux__)
    pthread_setname_np(pthread_self(), name.substr(0, 15).c_str());
#else
    (void)name;
#endif
}

}  // namespace pinecrest
