// A whole profile write (macros, key table, settings: WriteProfileToDevice)
// to the simulated keyboard and mouse, wired and behind the receiver, with the
// 1 ms link model. Reports the measured time divided by the floor: the packets
// sent times the link's round trip, and separately that floor plus the pauses
// the protocol itself asks for (EndConfig waits 10 ms before it is sent).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <vector>

#include "core/channel/command_codes.h"
#include "core/devices/common/data_folders.h"
#include "core/devices/keyboard/keyboard_device.h"
#include "core/devices/mouse/mouse_device.h"
#include "core/keycodes/key_assignment.h"
#include "core/macros/macro_store.h"
#include "sim/sim_hid_bus.h"
#include "sim/traffic_log.h"

namespace {

using namespace pinecrest;
using namespace std::chrono_literals;

// RunProfileWrite doubles this for one packet's round trip: 1000 µs gives 2 ms, so a write of 150
// packets has a floor of 0.3 s.
constexpr auto kLinkLatency = 1000us;  // per report and direction
constexpr int kMacros = 4;
// Each macro gets 24 key events whose codes cycle through 4 to 23 (4 + e % 20), whose flag is true
// on even steps and whose last field runs 10, 11, … 33.
constexpr int kStepsPerMacro = 24;

template <class Device>
struct Writer {
    // Macros are saved before the interface opens, keys are edited after OnOpened, and the latency
    // is set only at the end, so all of this setup runs over a link with no delay.
    Writer(sim::SimDeviceKind kind, bool wireless) {
        // A random suffix gives each run its own scratch folder.
        scratch = std::filesystem::temp_directory_path() /
                  ("pinecrest_profile_write_bench_" + std::to_string(std::random_device{}()));
        // Logging must be on: RunProfileWrite scans the logged traffic to count EndConfig packets.
        bus->SetTrafficLogging(true);
        id = bus->Plug(kind);
        devices::DeviceEnvironment env;
        env.backend = bus;
        env.roots = devices::DataRoots{scratch, devices::ProgramFolder() / devices::kDefaultDataFolderName};
        device = std::make_unique<Device>(env, 1);
        WriteMacros();
        ok = device->OpenCommandInterface(bus->CommandPath(id), wireless);
        // On failure ok stays false and the rest of setup is skipped; RunProfileWrite then reports
        // the error and measures nothing.
        if (!ok) return;
        device->OnOpened();
        device->StopLightingThread();  // only the write's own packets on the link
        // Some keys play the macros, so the whole image goes out.
        auto keys = device->GetKeyList();
        // Keys 10, 13, 16 and 19 get macros 0 to 3; the size check drops any index beyond a
        // shorter key list.
        for (int m = 0; m < kMacros && static_cast<size_t>(10 + 3 * m) < keys.size(); ++m)
            keys[static_cast<size_t>(10 + 3 * m)].assignment = {keycodes::assignment_type::kMacroMode,
                                                               static_cast<uint8_t>(m), 0};
        device->SetKeyList(keys);
        bus->SetLatency(kLinkLatency);
    }
    // The device goes first, then its scratch folder; errors from remove_all are swallowed through
    // ec.
    ~Writer() {
        device.reset();
        std::error_code ec;
        std::filesystem::remove_all(scratch, ec);
    }
    void WriteMacros() {
        macros::MacroStore store(device->DataFolder());
        store.LoadMacroList();
        for (int m = 0; m < kMacros; ++m) {
            const auto index = store.AddMacro();
            // Without a free macro slot no further macros are added.
            if (!index) return;
            std::vector<macros::MacroEvent> events;
            for (int e = 0; e < kStepsPerMacro; ++e)
                events.push_back({macros::event_type::kKey, 4 + e % 20, e % 2 == 0, static_cast<uint16_t>(10 + e)});
            store.SaveMacro(*index, events);
        }
    }

    std::filesystem::path scratch;
    std::shared_ptr<sim::SimHidBus> bus = std::make_shared<sim::SimHidBus>();
    sim::SimDeviceId id = sim::kNoSimDevice;
    std::unique_ptr<Device> device;
    bool ok = false;
};

template <class Device>
void RunProfileWrite(benchmark::State& state, sim::SimDeviceKind kind, bool wireless) {
    Writer<Device> w(kind, wireless);
    if (!w.ok) {
        state.SkipWithError("device did not open");
        return;
    }
    double seconds = 0.0;
    uint32_t packets = 0;
    size_t endConfigs = 0;
    int runs = 0;
    bool written = true;
    // Traffic is cleared each run, so only this write's reports are scanned, and packets are
    // counted as the rise in the bus counter.
    for (auto _ : state) {
        w.bus->ClearTraffic();
        const uint32_t before = w.bus->CommandPacketCount(w.id);
        const auto start = std::chrono::steady_clock::now();
        // Once a write fails, the && stops later iterations from calling WriteProfileToDevice at
        // all.
        written = written && w.device->WriteProfileToDevice().IsWritten();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        packets += w.bus->CommandPacketCount(w.id) - before;
        for (const auto& record : w.bus->Traffic()) {
            // Byte 3 of a host-to-device report holds the command; the size check keeps that index
            // in range.
            if (record.direction == sim::TrafficDirection::HostToDevice && record.bytes.size() > 3 &&
                record.bytes[3] == static_cast<uint8_t>(channel::Command::EndConfig))
                ++endConfigs;
        }
        ++runs;
    }
    if (!written) state.SkipWithError("the profile was not written");
    // Seconds, packets and pauses are all summed over runs, so the ratios need no division by
    // runs: 5 runs of 100 packets give a floor of 500 × 2 ms = 1 s, and 1.5 s measured gives
    // of_packet_floor 1.5.
    const double roundTrip = 2.0 * std::chrono::duration<double>(kLinkLatency).count();
    const double floor = packets * roundTrip;
    // kEndConfigPauseMs is in milliseconds; dividing by 1000 puts the pauses in seconds like the
    // floor.
    const double pauses = static_cast<double>(endConfigs) * channel::kEndConfigPauseMs / 1000.0;
    state.counters["ms_per_write"] = 1000.0 * seconds / runs;
    state.counters["packets_per_write"] = static_cast<double>(packets) / runs;
    state.counters["end_config_pauses"] = static_cast<double>(endConfigs) / runs;
    state.counters["of_packet_floor"] = seconds / floor;
    state.counters["of_floor_with_pauses"] = seconds / (floor + pauses);
}

void BM_KeyboardProfileWrite(benchmark::State& state) {
    // One argument picks both the receiver kind of device and the wireless flag passed to
    // OpenCommandInterface.
    const bool wireless = state.range(0) != 0;
    RunProfileWrite<devices::CUlviraKeyboardDevice>(
        state, wireless ? sim::SimDeviceKind::KeyboardReceiver : sim::SimDeviceKind::KeyboardWired, wireless);
}
BENCHMARK(BM_KeyboardProfileWrite)->ArgName("receiver")->Arg(0)->Arg(1)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_MouseProfileWrite(benchmark::State& state) {
    const bool wireless = state.range(0) != 0;
    RunProfileWrite<devices::CUlviraMouseDevice>(
        state, wireless ? sim::SimDeviceKind::MouseReceiver : sim::SimDeviceKind::MouseWired, wireless);
}
BENCHMARK(BM_MouseProfileWrite)->ArgName("receiver")->Arg(0)->Arg(1)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
