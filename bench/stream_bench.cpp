// The host-driven colour stream with the 1 ms link model, wired and behind the
// receiver, on a quiet machine and while a load this benchmark starts itself
// keeps both cores busy. Two effects: mode 30 at the fastest speed (keys light
// as they are pressed: frames mostly repeat) and mode 29 fed with music levels
// (most keys change every frame: close to whole frames each time). Printed
// beside each rate: the link's floor, the rate at which whole frames fit the
// link (chunks × round trip), and the effect's own rate (one frame per clock
// step). Only changed chunks go out, so the stream may beat the floor.
#include <benchmark/benchmark.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "core/channel/command_codes.h"
#include "core/devices/common/clock_steps.h"
#include "core/devices/common/data_folders.h"
#include "core/devices/keyboard/keyboard_device.h"
#include "sim/sim_hid_bus.h"

namespace {

using namespace pinecrest;
using namespace std::chrono_literals;

constexpr auto kLinkLatency = 1000us;  // per report and direction

// Busy processes, one per core, ended (by their ids) when this goes.
class CpuLoad {
public:
    explicit CpuLoad(bool on) {
        if (!on) return;
        const long cores = std::max(1L, sysconf(_SC_NPROCESSORS_ONLN));
        for (long i = 0; i < cores; ++i) {
            const pid_t pid = fork();
            if (pid == 0) {
                volatile unsigned long spin = 0;
                for (;;) spin = spin + 1;
            }
            if (pid > 0) children_.push_back(pid);
        }
    }
    ~CpuLoad() {
        for (pid_t pid : children_) kill(pid, SIGKILL);
        for (pid_t pid : children_) waitpid(pid, nullptr, 0);
    }

private:
    std::vector<pid_t> children_;
};

struct StreamingKeyboard {
    explicit StreamingKeyboard(bool wireless) {
        scratch = std::filesystem::temp_directory_path() /
                  ("pinecrest_stream_bench_" + std::to_string(std::random_device{}()));
        bus->SetLatency(kLinkLatency);
        bus->SetTrafficLogging(false);
        const auto id = bus->Plug(wireless ? sim::SimDeviceKind::KeyboardReceiver : sim::SimDeviceKind::KeyboardWired);
        devices::DeviceEnvironment env;
        env.backend = bus;
        env.roots = devices::DataRoots{scratch, devices::ProgramFolder() / devices::kDefaultDataFolderName};
        device = std::make_unique<devices::CUlviraKeyboardDevice>(env, 1);
        ok = device->OpenCommandInterface(bus->CommandPath(id), wireless);
        if (ok) device->OnOpened();
    }
    ~StreamingKeyboard() {
        device.reset();
        std::error_code ec;
        std::filesystem::remove_all(scratch, ec);
    }

    std::filesystem::path scratch;
    std::shared_ptr<sim::SimHidBus> bus = std::make_shared<sim::SimHidBus>();
    std::unique_ptr<devices::CUlviraKeyboardDevice> device;
    bool ok = false;
};

// Levels of a loud, changing piece of music, 100 times a second.
class MusicFeeder {
public:
    explicit MusicFeeder(devices::CUlviraKeyboardDevice* device) {
        if (!device) return;
        thread_ = std::jthread([device](std::stop_token stop) {
            std::mt19937 random(7);
            std::uniform_int_distribution<int32_t> level(0, 2000);
            std::vector<int32_t> levels(25);
            while (!stop.stop_requested()) {
                for (auto& v : levels) v = level(random);
                device->FeedAudioLevels(levels);
                std::this_thread::sleep_for(10ms);
            }
        });
    }

private:
    std::jthread thread_;
};

// Arg 0: 0 wired, 1 behind the receiver. Arg 1: 1 with both cores loaded.
// Arg 2: 0 mode 30, 1 mode 29 with music.
void BM_HostDrivenStream(benchmark::State& state) {
    const bool wireless = state.range(0) != 0;
    const bool music = state.range(2) != 0;
    StreamingKeyboard kb(wireless);
    if (!kb.ok) {
        state.SkipWithError("keyboard did not open");
        return;
    }
    auto settings = kb.device->GetLightingSettings();
    settings.mode = music ? 29 : 30;
    settings.speed = 4;
    settings.brightness = 4;
    kb.device->SetLightingSettings(settings);
    MusicFeeder feeder(music ? kb.device.get() : nullptr);
    CpuLoad load(state.range(1) != 0);
    std::this_thread::sleep_for(300ms);
    const auto span = 5s;
    uint64_t frames = 0, chunks = 0;
    for (auto _ : state) {
        const uint64_t frames0 = kb.device->StreamedFrameCount();
        const uint64_t chunks0 = kb.device->StreamedChunkCount();
        std::this_thread::sleep_for(span);
        frames = kb.device->StreamedFrameCount() - frames0;
        chunks = kb.device->StreamedChunkCount() - chunks0;
    }
    const double seconds = std::chrono::duration<double>(span).count();
    const size_t frameBytes = 3u * static_cast<size_t>(kb.device->InfoBlock()[5]);
    const size_t chunk = wireless ? channel::kWirelessChunkSize : channel::kWiredChunkSize;
    const size_t fullChunks = (frameBytes + chunk - 1) / chunk;
    const double roundTrip = 2.0 * std::chrono::duration<double>(kLinkLatency).count();
    const double linkFloor = 1.0 / (static_cast<double>(fullChunks) * roundTrip);
    // Mode 29 renders every second clock step, mode 30 on every one.
    const double effectRate = 1.0 / std::chrono::duration<double>(devices::kClockStep).count() / (music ? 2.0 : 1.0);
    const double fps = static_cast<double>(frames) / seconds;
    state.counters["fps"] = fps;
    state.counters["floor_fps"] = std::min(linkFloor, effectRate);
    state.counters["link_floor_fps"] = linkFloor;
    state.counters["effect_fps"] = effectRate;
    state.counters["of_floor"] = fps / std::min(linkFloor, effectRate);
    state.counters["chunks_per_frame"] = frames ? static_cast<double>(chunks) / static_cast<double>(frames) : 0.0;
    state.counters["full_frame_chunks"] = static_cast<double>(fullChunks);
}
BENCHMARK(BM_HostDrivenStream)
    ->ArgNames({"receiver", "loaded", "music"})
    ->ArgsProduct({{0, 1}, {0, 1}, {0, 1}})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
