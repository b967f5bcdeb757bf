/*
 * Sets up each keyboard test with a fresh scratch folder, a simulated bus with one wired keyboard
 * plugged in, and a driver. The driver is bound to that bus, the manual worker clock and the
 * recording observer. Helpers read the bus's traffic log to list what the host sent, and write
 * macro files into the driver's data folder. Others drive the lighting thread by stepping the
 * manual clock and waiting until it has caught up. MakeDevice can be called again mid-test to
 * build a new driver over the same files.
 */
#include "keyboard_fixture.h"

#include <random>

#include "core/devices/common/clock_steps.h"
#include "core/devices/common/data_folders.h"
#include "core/devices/fixtures/lighting_catch_up.h"
#include "core/macros/macro_store.h"

namespace pinecrest::devices::testing {

namespace fs = std::filesystem;

void KeyboardFixture::SetUp() {
    std::random_device rd;
    // Two random numbers in the name give each run its own folder, so leftovers from another run
    // are not read back.
    scratch = fs::temp_directory_path() / ("pinecrest_keyboard_" + std::to_string(rd()) + "_" + std::to_string(rd()));
    fs::create_directories(scratch);
    bus = std::make_shared<sim::SimHidBus>();
    keyboard = bus->Plug(sim::SimDeviceKind::KeyboardWired);
    MakeDevice();
}

void KeyboardFixture::TearDown() {
    // The driver is destroyed before the folder it writes into is removed.
    device.reset();
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of TearDown.
    fs::remove_all(scratch, ec);
}

void KeyboardFixture::MakeDevice() {
    // The old driver is destroyed first, so two driver objects never hold the simulated keyboard
    // at the same time.
    device.reset();
    DeviceEnvironment env;
    env.backend = bus;
    env.workerClock = &workerClock;
    env.roots = DataRoots{scratch / "user", ProgramFolder() / kDefaultDataFolderName};
    device = std::make_unique<CUlviraKeyboardDevice>(env, 1234);
    device->SetObserver(&observer);
}

void KeyboardFixture::Open(sim::SimDeviceId id, bool wireless) {
    ASSERT_TRUE(device->OpenCommandInterface(bus->CommandPath(id), wireless));
    device->OnOpened();
}

std::vector<uint8_t> KeyboardFixture::CommandsSent(sim::SimDeviceId id) const {
    const std::string path = bus->CommandPath(id);
    std::vector<uint8_t> commands;
    for (const auto& r : bus->Traffic()) {
        // Byte 3 of a packet is its command byte, so packets of 3 bytes or fewer are skipped.
        if (r.direction == sim::TrafficDirection::HostToDevice && r.path == path && r.bytes.size() > 3)
            commands.push_back(r.bytes[3]);
    }
    return commands;
}

std::vector<std::pair<int, int>> KeyboardFixture::TransfersOf(sim::SimDeviceId id, uint8_t command) const {
    const std::string path = bus->CommandPath(id);
    std::vector<std::pair<int, int>> out;
    for (const auto& r : bus->Traffic()) {
        if (r.direction == sim::TrafficDirection::HostToDevice && r.path == path && r.bytes.size() > 6 &&
            r.bytes[3] == command)
            out.push_back({r.bytes[4], r.bytes[5] | (r.bytes[6] << 8)});
    }
    return out;
}

void KeyboardFixture::WriteMacros(size_t count, const std::vector<size_t>& steps) {
    const fs::path folder = device->DataFolder();
    ASSERT_FALSE(folder.empty());
    macros::MacroStore store(folder);
    store.LoadMacroList();
    for (size_t i = 0; i < count; ++i) {
        const auto index = store.AddMacro();
        ASSERT_TRUE(index.has_value());
        std::vector<macros::MacroEvent> events;
        // Macro i gets steps[i] events on key codes 4 to 23, with the flag true on even events and
        // timing 10*i+e. For example, macro 2 event 3 has code 7, flag false and 23.
        for (size_t e = 0; e < (i < steps.size() ? steps[i] : 0); ++e) {
            events.push_back({macros::event_type::kKey, static_cast<int32_t>(4 + e % 20), e % 2 == 0,
                              static_cast<uint16_t>(10 * i + e)});
        }
        ASSERT_EQ(store.SaveMacro(*index, events), macros::SaveResult::Saved);
    }
}

bool KeyboardFixture::WaitForPasses(uint64_t passes) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Polls in real time for up to 5 s, then waits until the thread is parked on the clock, so the
    // caller sees it settled.
    while (device->LightingPassCount() < passes) {
        if (std::chrono::steady_clock::now() > limit) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // The pass is counted just before its wait begins.
    return workerClock.WaitForSleepers(1);
}

bool KeyboardFixture::WaitUntilCaughtUp() { return WaitUntilLightingCaughtUp(*device, workerClock); }

void KeyboardFixture::StepClock(int steps) {
    for (int i = 0; i < steps; ++i) {
        // Advancing one step at a time lets each due pass run before the next step. A single large
        // advance counts as fewer passes.
        workerClock.Advance(kClockStep);
        ASSERT_TRUE(WaitUntilCaughtUp());
    }
}

}  // namespace pinecrest::devices::testing
