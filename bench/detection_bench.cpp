// Detection costs: one pass with the four simulated devices present, and the
// CPU an idle detection loop uses (change-driven versus blind 100 ms polling).
// The idle runs last PINECREST_IDLE_SECONDS seconds each (default 60).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
#include <thread>

#include "core/detection/detection_thread.h"
#include "sim/sim_hid_bus.h"

namespace {

using namespace pinecrest;
using namespace std::chrono_literals;

// Times detection passes over a simulated bus with four devices plugged and over the system HID
// backend, and measures the CPU use and pass count of an idle detection thread over a fixed
// window. NullListener discards arrival and removal events, so only detection work is counted.
// PollingOnly forwards every call to the wrapped backend but reports no change monitor, so the
// idle loop has to poll; the idle benchmarks compare that against the unwrapped bus. Each idle run
// reads its window length from the environment, waits out start-up, then samples process CPU time
// and the thread's pass count before and after the window.
struct NullListener : detection::IDetectionListener {
    void OnInterfaceArrived(size_t) override {}
    void OnInterfaceRemoved(size_t) override {}
};

std::shared_ptr<sim::SimHidBus> FourDevices() {
    auto bus = std::make_shared<sim::SimHidBus>();
    bus->SetTrafficLogging(false);
    bus->Plug(sim::SimDeviceKind::KeyboardWired);
    bus->Plug(sim::SimDeviceKind::MouseReceiver);
    bus->Plug(sim::SimDeviceKind::MousePad);
    bus->Plug(sim::SimDeviceKind::Headset);
    return bus;
}

// The same bus without change notifications: the loop must poll.
class PollingOnly final : public hid::IHidBackend {
public:
    explicit PollingOnly(std::shared_ptr<hid::IHidBackend> inner) : inner_(std::move(inner)) {}
    bool Enumerate(std::vector<std::string>& p) override { return inner_->Enumerate(p); }
    std::unique_ptr<hid::IHidConnection> Open(const std::string& p, const hid::OpenMode& m) override {
        return inner_->Open(p, m);
    }
    bool Probe(const std::string& p) override { return inner_->Probe(p); }
    // Returning no monitor is what denies the detection thread change notifications.
    hid::IHidChangeMonitor* ChangeMonitor() override { return nullptr; }

private:
    std::shared_ptr<hid::IHidBackend> inner_;
};

double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // User and system time are summed; the microsecond parts are added first and divided by 1e6,
    // so 600000 + 700000 µs contributes 1.3 s.
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void BM_DetectionPass_FourDevicesClaimed(benchmark::State& state) {
    auto bus = FourDevices();
    detection::PresenceList list;
    NullListener listener;
    detection::DetectionPass pass(bus, list, listener);
    // This untimed first pass fills the list with the four devices, so the timed passes measure
    // the steady state where every device is already claimed.
    pass.Run();
    for (auto _ : state) benchmark::DoNotOptimize(pass.Run());
}
BENCHMARK(BM_DetectionPass_FourDevicesClaimed);

void BM_DetectionPass_FirstScanOfFourDevices(benchmark::State& state) {
    auto bus = FourDevices();
    NullListener listener;
    for (auto _ : state) {
        // A fresh list and pass each iteration make every timed Run a first scan.
        detection::PresenceList list;
        detection::DetectionPass pass(bus, list, listener);
        benchmark::DoNotOptimize(pass.Run());
    }
}
BENCHMARK(BM_DetectionPass_FirstScanOfFourDevices);

void BM_DetectionPass_SystemBackend(benchmark::State& state) {
    auto backend = hid::MakeSystemHidBackend();
    if (!backend) {
        state.SkipWithError("no system HID backend");
        return;
    }
    detection::PresenceList list;
    NullListener listener;
    // There is no warm-up pass here, so the first timed iteration is also a first scan.
    detection::DetectionPass pass(backend, list, listener);
    for (auto _ : state) benchmark::DoNotOptimize(pass.Run());
}
BENCHMARK(BM_DetectionPass_SystemBackend);

void IdleLoop(benchmark::State& state, std::shared_ptr<hid::IHidBackend> backend) {
    const char* env = std::getenv("PINECREST_IDLE_SECONDS");
    // With the variable unset the window is 60 seconds.
    const auto seconds = std::chrono::seconds(env ? std::atoi(env) : 60);
    for (auto _ : state) {
        detection::PresenceList list;
        NullListener listener;
        detection::DetectionThread thread(backend, list, listener);
        thread.Start();
        std::this_thread::sleep_for(2s);  // past the start-up settling period
        const double cpu0 = ProcessCpuSeconds();
        const auto passes0 = thread.PassCount();
        std::this_thread::sleep_for(seconds);
        // CPU time is for the whole process, which includes the detection thread.
        const double cpu = ProcessCpuSeconds() - cpu0;
        // For example, 0.3 s of CPU over a 60 s window reports 0.5 percent.
        state.counters["cpu_percent"] = 100.0 * cpu / static_cast<double>(seconds.count());
        // Passes are counted over the same window as the CPU sample.
        state.counters["passes"] = static_cast<double>(thread.PassCount() - passes0);
        thread.Stop();
    }
}

void BM_IdleDetection_ChangeDriven(benchmark::State& state) { IdleLoop(state, FourDevices()); }
// A single iteration is enough because one iteration already lasts the whole window.
BENCHMARK(BM_IdleDetection_ChangeDriven)->Iterations(1)->Unit(benchmark::kSecond);

void BM_IdleDetection_Polling100ms(benchmark::State& state) {
    // The same four-device bus, wrapped so that no change monitor is available.
    IdleLoop(state, std::make_shared<PollingOnly>(FourDevices()));
}
BENCHMARK(BM_IdleDetection_Polling100ms)->Iterations(1)->Unit(benchmark::kSecond);

void BM_IdleDetection_SystemBackend(benchmark::State& state) {
    auto backend = hid::MakeSystemHidBackend();
    if (!backend) {
        state.SkipWithError("no system HID backend");
        return;
    }
    IdleLoop(state, backend);
}
BENCHMARK(BM_IdleDetection_SystemBackend)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
