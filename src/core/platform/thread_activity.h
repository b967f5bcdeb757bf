#pragma once
// What each thread of this process has done so far, as the kernel counts it:
// its name, CPU time and how often it went to sleep and was woken (voluntary
// context switches: one per wait that blocked). Two snapshots taken some time
// apart give each thread's wake-ups per second. Linux (/proc); elsewhere the
// snapshot is empty.
#include <map>
#include <string>
#include <vector>

namespace pinecrest {

struct ThreadActivity {
    int id = 0;            // the kernel's thread id
    std::string name;      // as set with SetCurrentThreadName (15 characters at most)
    long long wakeups = 0;         // voluntary context switches
    long long preemptions = 0;     // involuntary ones: the thread wanted to run on
    double cpuSeconds = 0.0;
};

std::vector<ThreadActivity> SnapshotThreadActivity();

// Wake-ups per second and CPU share (percent of one core) per thread name
// between two snapshots `seconds` apart; threads of the same name are summed.
// A thread that started in between counts from zero.
struct ThreadRate {
    double wakeupsPerSecond = 0.0;
    double cpuPercent = 0.0;
    int threads = 0;
};
std::map<std::string, ThreadRate> RatesBetween(const std::vector<ThreadActivity>& before,
                                               const std::vector<ThreadActivity>& after, double seconds);

// Names the calling thread (cut to the 15 characters the kernel keeps), so
// measurements and debuggers can tell the threads apart.
void SetCurrentThreadName(const std::string& name);

}  // namespace pinecrest
