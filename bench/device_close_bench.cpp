// How long closing a device takes while its worker waits on a silent device:
// the worker's queue is cancelled, the interfaces are closed to wake the
// waiting read, and the worker is joined (what the device list does on unplug
// and at shutdown). Reported as manual time per close.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <thread>

#include "core/devices/common/device_worker.h"
#include "core/devices/common/data_folders.h"
#include "core/devices/keyboard/keyboard_device.h"
#include "sim/sim_hid_bus.h"

namespace {

using namespace pinecrest;
using namespace std::chrono_literals;

void BM_CloseWhileTheWorkerWaitsOnASilentDevice(benchmark::State& state) {
    const auto scratch = std::filesystem::temp_directory_path() /
                         ("pinecrest_close_bench_" + std::to_string(std::random_device{}()));
    auto bus = std::make_shared<sim::SimHidBus>();
    bus->SetTrafficLogging(false);
    devices::DeviceEnvironment env;
    env.backend = bus;
    env.roots = devices::DataRoots{scratch, devices::ProgramFolder() / devices::kDefaultDataFolderName};
    devices::CUlviraKeyboardDevice device(env, 1);
    const auto id = bus->Plug(sim::SimDeviceKind::KeyboardWired);
    bus->SetFaults(id, {.noReply = true});
    const std::string path = bus->CommandPath(id);
    for (auto _ : state) {
        if (!device.OpenCommandInterface(path, false)) {
            state.SkipWithError("the simulated keyboard could not be opened");
            break;
        }
        devices::DeviceWorker worker("keyboard");
        std::atomic<bool> waiting{false};
        // One exchange that waits for an answer, ten queued behind it.
        worker.Post([&](std::stop_token stop) {
            waiting = true;
            while (!stop.stop_requested() && device.Channel().IsOpen()) device.RefreshPowerStatus();
            return 0;
        });
        for (int i = 0; i < 10; ++i) worker.Post([](std::stop_token) { return 0; });
        while (!waiting) std::this_thread::yield();
        std::this_thread::sleep_for(5ms);  // inside the read

        const auto start = std::chrono::steady_clock::now();
        worker.CancelQueued();
        device.CloseInterfaces();
        worker.Stop();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
}
BENCHMARK(BM_CloseWhileTheWorkerWaitsOnASilentDevice)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
