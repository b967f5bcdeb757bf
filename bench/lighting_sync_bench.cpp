// Processor time of synchronised lighting: the sync thread renders the shared
// effect into one synchronised device (the simulated keyboard) for a while at
// each speed level, and the process's CPU time over that wall time is
// reported as a share of one core (goal: at most 1 %). Also the cost of one
// step (render plus writing every light record).
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <memory>
#include <thread>

#include "core/devices/common/data_folders.h"
#include "core/devices/keyboard/keyboard_device.h"
#include "core/features/lighting/light_sync.h"
#include "sim/sim_hid_bus.h"

namespace {

namespace fl = pinecrest::features::lighting;
namespace dv = pinecrest::devices;
using namespace std::chrono_literals;

double ProcessCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

struct SyncedKeyboard {
    SyncedKeyboard() {
        bus = std::make_shared<pinecrest::sim::SimHidBus>();
        const auto id = bus->Plug(pinecrest::sim::SimDeviceKind::KeyboardWired);
        dv::DeviceEnvironment env;
        env.backend = bus;
        env.roots = dv::DataRoots{std::filesystem::temp_directory_path() / "pinecrest_sync_bench",
                                  dv::ProgramFolder() / dv::kDefaultDataFolderName};
        keyboard = std::make_unique<dv::CUlviraKeyboardDevice>(env, 7);
        keyboard->OpenCommandInterface(bus->CommandPath(id), false);
        keyboard->SetLightCount(126);
        keyboard->SetLightSync(true);
    }
    std::shared_ptr<pinecrest::sim::SimHidBus> bus;
    std::unique_ptr<dv::CUlviraKeyboardDevice> keyboard;
};

// One second of synchronised lighting per iteration, at speed level range(0)
// (4: a step every millisecond).
void BM_SyncThreadCpuShare(benchmark::State& state) {
    SyncedKeyboard synced;
    fl::LightSyncEngine engine;
    fl::SyncParameters p;
    p.effect = fl::SyncEffect::ColourCycle;
    p.speed = static_cast<uint8_t>(state.range(0));
    engine.SetParameters(p);
    dv::CUlviraUSBDevice* devices[] = {synced.keyboard.get()};
    engine.SetDevices(devices);
    engine.Start();
    double cpu = 0;
    double wall = 0;
    uint64_t steps = 0;
    for (auto _ : state) {
        const double cpu0 = ProcessCpuSeconds();
        const uint64_t steps0 = engine.Steps();
        const auto t0 = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(1s);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        cpu += ProcessCpuSeconds() - cpu0;
        steps += engine.Steps() - steps0;
    }
    engine.Stop();
    state.counters["cpu_percent_of_core"] = 100.0 * cpu / wall;
    state.counters["steps_per_second"] = static_cast<double>(steps) / wall;
}
BENCHMARK(BM_SyncThreadCpuShare)->Arg(0)->Arg(4)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// Nobody synchronised: the thread sleeps.
void BM_SyncThreadIdleCpuShare(benchmark::State& state) {
    fl::LightSyncEngine engine;
    engine.Start();
    double cpu = 0;
    double wall = 0;
    for (auto _ : state) {
        const double cpu0 = ProcessCpuSeconds();
        const auto t0 = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(1s);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        cpu += ProcessCpuSeconds() - cpu0;
    }
    state.counters["cpu_percent_of_core"] = 100.0 * cpu / wall;
    state.counters["wakeups"] = static_cast<double>(engine.Wakeups());
}
BENCHMARK(BM_SyncThreadIdleCpuShare)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// One step: render the shared effect and write it into 126 light records.
void BM_SyncStep(benchmark::State& state) {
    SyncedKeyboard synced;
    dv::CUlviraUSBDevice* devices[] = {synced.keyboard.get()};
    fl::SyncParameters p;
    p.effect = fl::SyncEffect::Breathing;
    p.colourful = 1;
    fl::SyncRenderState s;
    for (auto _ : state) {
        const fl::SyncColour c = fl::RenderSyncStep(p, s, std::chrono::steady_clock::now());
        fl::LightSyncEngine::SendSyncColour(devices, c);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SyncStep);

}  // namespace

BENCHMARK_MAIN();
