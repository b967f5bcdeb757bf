/*
 * Sets up the mouse and pad fixtures. Each test gets a fresh scratch folder and simulated HID bus,
 * and the device under test is built on them with DefineFromTables and the recording observer.
 * Environment hands the device the bus, the manual worker clock and its data roots. SentOn decodes
 * the bus traffic back into command packets. StepClock advances the manual clock one step at a
 * time and waits in real time for each lighting pass. Each TearDown destroys the device before the
 * scratch folder is removed.
 */
#include "device_fixture.h"

#include <random>
#include <thread>

#include "core/devices/clock_steps.h"
#include "core/devices/data_folders.h"

namespace pinecrest::devices::testing {

namespace fs = std::filesystem;

void SimFixture::SetUp() {
    std::random_device rd;
    // Two random numbers in the name keep tests that run in parallel from sharing a scratch
    // folder.
    scratch = fs::temp_directory_path() / ("pinecrest_mouse_" + std::to_string(rd()) + "_" + std::to_string(rd()));
    fs::create_directories(scratch);
    bus = std::make_shared<sim::SimHidBus>();
}

void SimFixture::TearDown() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing during teardown.
    fs::remove_all(scratch, ec);
}

DeviceEnvironment SimFixture::Environment() {
    DeviceEnvironment env;
    env.backend = bus;
    env.workerClock = &workerClock;
    // User data goes under the scratch folder, and the default data folder is taken from the
    // program's own folder.
    env.roots = DataRoots{scratch / "user", ProgramFolder() / kDefaultDataFolderName};
    return env;
}

std::vector<Sent> SimFixture::SentOn(sim::SimDeviceId id) const {
    const std::string path = bus->CommandPath(id);
    std::vector<Sent> out;
    for (const auto& r : bus->Traffic()) {
        // Only host-to-device packets longer than 6 bytes on this device's command path count.
        // Byte 3 is the command, byte 4 the length and bytes 5 and 6 a little-endian offset, so
        // 0x06, 0x47, 0x80, 0x01 there decode to command 6, length 71, offset 384.
        if (r.direction == sim::TrafficDirection::HostToDevice && r.path == path && r.bytes.size() > 6)
            out.push_back({r.bytes[3], r.bytes[4], r.bytes[5] | (r.bytes[6] << 8)});
    }
    return out;
}

std::vector<Sent> SimFixture::SentOn(sim::SimDeviceId id, uint8_t command) const {
    std::vector<Sent> out;
    // Keeps the order of SentOn and drops packets with any other command.
    for (const Sent& s : SentOn(id))
        if (s.command == command) out.push_back(s);
    return out;
}

bool SimFixture::WaitForPasses(const CUlviraUSBDevice& device, uint64_t passes) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Polls every 200 microseconds and gives up after five seconds of real time.
    while (device.LightingPassCount() < passes) {
        if (std::chrono::steady_clock::now() > limit) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // Reaching the pass count alone is not enough: the call also waits until the manual clock has
    // a sleeper again, so the pass has run to its end.
    return workerClock.WaitForSleepers(1);
}

void SimFixture::StepClock(const CUlviraUSBDevice& device, int steps) {
    for (int i = 0; i < steps; ++i) {
        // Each step needs at least one more pass before the next step, so the steps never run
        // ahead of the lighting loop.
        const uint64_t before = device.LightingPassCount();
        workerClock.Advance(kClockStep);
        ASSERT_TRUE(WaitForPasses(device, before + 1));
    }
}

void MouseFixture::SetUp() {
    SimFixture::SetUp();
    wired = bus->Plug(sim::SimDeviceKind::MouseWired);
    MakeDevice();
}

void MouseFixture::TearDown() {
    // The device is destroyed before the base class removes the folder that holds its files.
    device.reset();
    SimFixture::TearDown();
}

void MouseFixture::MakeDevice() {
    // The old device is destroyed before the new one is made, so two never exist at once.
    device.reset();
    device = std::make_unique<CUlviraMouseDevice>(Environment(), 77);
    // The mouse is defined from row kMouseRow of the detection tables, and 77 is passed as the
    // device's second constructor argument.
    ASSERT_TRUE(device->DefineFromTables(kMouseRow));
    device->SetObserver(&observer);
}

void MouseFixture::Open(sim::SimDeviceId id, bool wireless) {
    ASSERT_TRUE(device->OpenCommandInterface(bus->CommandPath(id), wireless));
    // OnOpened runs the opening read-out once the command interface is open.
    device->OnOpened();
}

void PadFixture::SetUp() {
    SimFixture::SetUp();
    pad = bus->Plug(sim::SimDeviceKind::MousePad);
    device = std::make_unique<CUlviraMousePadDevice>(Environment());
    ASSERT_TRUE(device->DefineFromTables(kPadRow));
    device->SetObserver(&observer);
}

void PadFixture::TearDown() {
    device.reset();
    SimFixture::TearDown();
}

void PadFixture::Open() {
    // The pad's command interface is always opened as not wireless.
    ASSERT_TRUE(device->OpenCommandInterface(bus->CommandPath(pad), false));
    device->OnOpened();
}

}  // namespace pinecrest::devices::testing
