/*
 * Gives each headset test a driver on a simulated HID bus, with its data under a randomly named
 * scratch folder and its worker threads on workerClock. SetUp resets the audio library loaded from
 * beside the test executable before binding it. Tests call Open, then step the clock and wait for
 * the lighting thread to catch up. TearDown destroys the device before deleting the folder.
 */
#include "headset_fixture.h"

#include <random>
#include <thread>

#include "core/audio/audio_library_path.h"
#include "core/devices/common/clock_steps.h"
#include "core/devices/common/data_folders.h"
#include "core/devices/fixtures/lighting_catch_up.h"
#include "sim/audio_stub/audio_stub_hooks.h"

namespace pinecrest::devices::testing {

namespace fs = std::filesystem;

void HeadsetFixture::SetUp() {
    std::random_device rd;
    scratch = fs::temp_directory_path() / ("pinecrest_headset_" + std::to_string(rd()) + "_" + std::to_string(rd()));
    fs::create_directories(scratch);
    bus = std::make_shared<sim::SimHidBus>();
    headset = bus->Plug(sim::SimDeviceKind::Headset);

    const fs::path library = audio::ExecutableFolder() / audio::AudioLibraryRelativePath();
    std::string error;
    auto hooks = audio::SystemLibraryLoader().Load(library, error);
    // A failed load ends SetUp here, so gtest skips the test body; TearDown still runs, with
    // device null.
    ASSERT_TRUE(hooks) << error;
    reinterpret_cast<sim::audio_stub::ResetFn>(hooks->Symbol(sim::audio_stub::kResetName))(0);
    binding = std::make_unique<audio::AudioBinding>(audio::SystemLibraryLoader(), library);

    DeviceEnvironment env;
    env.backend = bus;
    env.workerClock = &workerClock;
    env.roots = DataRoots{scratch / "user", ProgramFolder() / kDefaultDataFolderName};
    device = std::make_unique<CUlviraHS6533Device>(env, *binding);
    device->SetObserver(&observer);
}

void HeadsetFixture::TearDown() {
    device.reset();
    std::error_code ec;
    fs::remove_all(scratch, ec);
}

void HeadsetFixture::Open() {
    ASSERT_TRUE(device->OpenCommandInterface(bus->CommandPath(headset), false));
    device->OnOpened();
}

std::vector<std::pair<int, int>> HeadsetFixture::TransfersOf(uint8_t command) const {
    const std::string path = bus->CommandPath(headset);
    std::vector<std::pair<int, int>> out;
    for (const auto& r : bus->Traffic()) {
        // Keeps packets whose byte 0 is 4 and byte 3 is the command. Byte 4 is the length and
        // bytes 5–6 a little-endian offset, so {4, x, x, cmd, 16, 0x20, 0x01} gives (16, 288). The
        // size check makes byte 6 readable.
        if (r.direction == sim::TrafficDirection::HostToDevice && r.path == path && r.bytes.size() > 6 &&
            r.bytes[0] == 4 && r.bytes[3] == command)
            out.push_back({r.bytes[4], r.bytes[5] | (r.bytes[6] << 8)});
    }
    return out;
}

bool HeadsetFixture::WaitForPasses(uint64_t passes) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Polls in real time for up to five seconds, then reports whether the worker clock has one
    // sleeper.
    while (device->LightingPassCount() < passes) {
        if (std::chrono::steady_clock::now() > limit) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return workerClock.WaitForSleepers(1);
}

bool HeadsetFixture::WaitUntilCaughtUp() { return WaitUntilLightingCaughtUp(*device, workerClock); }

void HeadsetFixture::StepClock(int steps) {
    for (int i = 0; i < steps; ++i) {
        // A failed wait ends this helper early, so the remaining steps are not taken.
        workerClock.Advance(kClockStep);
        ASSERT_TRUE(WaitUntilCaughtUp());
    }
}

}  // namespace pinecrest::devices::testing
