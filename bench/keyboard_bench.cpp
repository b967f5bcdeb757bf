// The keyboard driver's running costs: CPU of one lighting thread with the
// main window shown and hidden, the frame rate of the host-driven colour
// stream against the simulated keyboard with a full-speed USB latency, and how
// long a removal takes while the device worker waits on a silent keyboard
// (the goal: within 50 ms).
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <thread>

#include "core/devices/common/data_folders.h"
#include "core/devices/keyboard/keyboard_device.h"
#include "sim/sim_hid_bus.h"

namespace {

using namespace pinecrest;
using namespace std::chrono_literals;

double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct OpenKeyboard {
    explicit OpenKeyboard(std::chrono::microseconds latency, bool wireless = false) {
        scratch = std::filesystem::temp_directory_path() /
                  ("pinecrest_keyboard_bench_" + std::to_string(std::random_device{}()));
        bus->SetLatency(latency);
        bus->SetTrafficLogging(false);
        id = bus->Plug(wireless ? sim::SimDeviceKind::KeyboardReceiver : sim::SimDeviceKind::KeyboardWired);
        devices::DeviceEnvironment env;
        env.backend = bus;
        env.roots = devices::DataRoots{scratch, devices::ProgramFolder() / devices::kDefaultDataFolderName};
        device = std::make_unique<devices::CUlviraKeyboardDevice>(env, 1);
        ok = device->OpenCommandInterface(bus->CommandPath(id), wireless);
        firmware = bus->Firmware(id);
        if (ok) device->OnOpened();
    }
    ~OpenKeyboard() {
        device.reset();
        std::error_code ec;
        std::filesystem::remove_all(scratch, ec);
    }
    void SetMode(uint8_t mode, uint8_t speed) {
        auto s = device->GetLightingSettings();
        s.mode = mode;
        s.speed = speed;
        s.brightness = 4;
        device->SetLightingSettings(s);
    }

    std::filesystem::path scratch;
    std::shared_ptr<sim::SimHidBus> bus = std::make_shared<sim::SimHidBus>();
    sim::SimDeviceId id = sim::kNoSimDevice;
    std::shared_ptr<sim::CommandFirmware> firmware;
    std::unique_ptr<devices::CUlviraKeyboardDevice> device;
    bool ok = false;
};

// Arg 0: main window shown; 1: hidden. Mode 6 at the fastest speed renders
// on every clock step, the most an on-screen mode costs.
void BM_LightingThreadCpu(benchmark::State& state) {
    const bool hidden = state.range(0) != 0;
    OpenKeyboard kb(0us);
    if (!kb.ok) {
        state.SkipWithError("keyboard did not open");
        return;
    }
    kb.SetMode(6, 4);
    kb.device->SetMainWindowHidden(hidden);
    std::this_thread::sleep_for(200ms);
    double cpu = 0;
    uint64_t frames = 0, passes = 0;
    const auto span = 10s;
    for (auto _ : state) {
        const uint64_t frames0 = kb.device->EffectFrameCount();
        const uint64_t passes0 = kb.device->LightingPassCount();
        const double cpu0 = ProcessCpuSeconds();
        std::this_thread::sleep_for(span);
        cpu = ProcessCpuSeconds() - cpu0;
        frames = kb.device->EffectFrameCount() - frames0;
        passes = kb.device->LightingPassCount() - passes0;
    }
    const double seconds = std::chrono::duration<double>(span).count();
    state.counters["cpu_ms_per_s"] = 1000.0 * cpu / seconds;
    state.counters["cpu_percent"] = 100.0 * cpu / seconds;
    state.counters["frames_per_s"] = static_cast<double>(frames) / seconds;
    state.counters["wakeups_per_s"] = static_cast<double>(passes) / seconds;
}
BENCHMARK(BM_LightingThreadCpu)->Arg(0)->Arg(1)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

// Arg 0: wired; 1: behind the receiver. Host-driven mode 30 at the fastest
// speed; 1 ms per report and direction.
void BM_HostDrivenStreamFps(benchmark::State& state) {
    const bool wireless = state.range(0) != 0;
    OpenKeyboard kb(1000us, wireless);
    if (!kb.ok) {
        state.SkipWithError("keyboard did not open");
        return;
    }
    kb.SetMode(30, 4);
    std::this_thread::sleep_for(200ms);
    const auto span = 5s;
    uint64_t frames = 0;
    for (auto _ : state) {
        // Counted by the keyboard: a frame that changed only a few keys sends
        // only their chunks, so the firmware cannot tell frames apart.
        const uint64_t frames0 = kb.device->StreamedFrameCount();
        std::this_thread::sleep_for(span);
        frames = kb.device->StreamedFrameCount() - frames0;
    }
    state.counters["fps"] = static_cast<double>(frames) / std::chrono::duration<double>(span).count();
}
BENCHMARK(BM_HostDrivenStreamFps)->Arg(0)->Arg(1)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

// Stop-to-join time of the keyboard's threads while the lighting thread waits
// for a colour-stream reply that never comes (a present but silent keyboard in
// host-driven mode 30). Arg 0: stop, then close (exit, removal, destructor);
// 1: close, then stop. Goal: 50 ms.
void BM_StopWithSilentKeyboard(benchmark::State& state) {
    const bool closeFirst = state.range(0) != 0;
    double worstMs = 0;
    for (auto _ : state) {
        OpenKeyboard kb(0us);
        if (!kb.ok) {
            state.SkipWithError("keyboard did not open");
            return;
        }
        sim::SimFaults silent;
        silent.noReply = true;
        silent.onlyCommand = 0x12;
        kb.bus->SetFaults(kb.id, silent);
        kb.SetMode(30, 4);
        // Well inside the first read of the silent exchange (1000 ms wired).
        std::this_thread::sleep_for(150ms);
        const auto start = std::chrono::steady_clock::now();
        if (closeFirst) kb.device->CloseInterfaces();
        kb.device->StopAllThreads();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(ms / 1000.0);
        worstMs = std::max(worstMs, ms);
    }
    state.counters["worst_ms"] = worstMs;
}
BENCHMARK(BM_StopWithSilentKeyboard)->Arg(0)->Arg(1)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

// Each iteration: a settings write on the worker waits for a reply that never
// comes; CloseInterfaces must drop the queue and get the write back at once.
void BM_CloseDuringSilentExchange(benchmark::State& state) {
    OpenKeyboard k(0us);
    if (!k.ok) {
        state.SkipWithError("keyboard not opened");
        return;
    }
    const auto id = k.bus->Plug(sim::SimDeviceKind::KeyboardWired);
    double worstMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        k.device->CloseInterfaces();
        k.device->OpenCommandInterface(k.bus->CommandPath(id), false);
        k.bus->SetFaults(id, {.noReply = true});
        devices::CUlviraKeyboardDevice* device = k.device.get();
        device->Worker().Post([device](std::stop_token) { return device->WriteSettings(0, 0).Code(); });
        device->Worker().Post([](std::stop_token) { return 0; });
        while (!device->Channel().IsBusy()) std::this_thread::sleep_for(100us);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        device->CloseInterfaces();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        worstMs = std::max(worstMs, ms);
        state.PauseTiming();
        k.bus->ClearFaults(id);
        state.ResumeTiming();
    }
    state.counters["worst_ms"] = worstMs;
}
BENCHMARK(BM_CloseDuringSilentExchange)->Iterations(20)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
