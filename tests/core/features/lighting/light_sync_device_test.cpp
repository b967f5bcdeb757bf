// The sync thread rendering into a simulated keyboard while the UI thread
// changes the effect, the sync flag and the device set — the sharing a TSan
// build checks — and stopping while it writes.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "core/devices/common/data_folders.h"
#include "core/devices/keyboard/keyboard_device.h"
#include "core/features/lighting/light_sync.h"
#include "sim/sim_hid_bus.h"

namespace pinecrest::features::lighting {
namespace {

using namespace std::chrono_literals;
namespace dv = pinecrest::devices;

// A simulated wired keyboard is opened on a fresh folder, and the engine renders into it on its
// own thread. Meanwhile this thread keeps changing parameters, toggling the device's sync flag,
// and removing and re-adding the device.
TEST(LightSyncWithADevice, ChangesFromAnotherThreadWhileRenderingThenABoundedStop) {
    auto bus = std::make_shared<sim::SimHidBus>();
    const auto id = bus->Plug(sim::SimDeviceKind::KeyboardWired);
    // The folder is removed before use, so files left by an earlier run cannot affect the
    // keyboard.
    const auto folder = std::filesystem::temp_directory_path() / "pinecrest_light_sync_device_test";
    std::filesystem::remove_all(folder);
    dv::DeviceEnvironment env;
    env.backend = bus;
    env.roots = dv::DataRoots{folder, dv::ProgramFolder() / dv::kDefaultDataFolderName};
    dv::CUlviraKeyboardDevice keyboard(env, 7);
    ASSERT_TRUE(keyboard.OpenCommandInterface(bus->CommandPath(id), false));
    keyboard.SetLightCount(126);
    // The engine renders only into devices with sync on; the loop turns this off and on again to
    // check that.
    keyboard.SetLightSync(true);

    LightSyncEngine engine;
    SyncParameters p;
    p.effect = SyncEffect::ColourCycle;
    p.speed = 4;
    p.brightness = 4;
    engine.SetParameters(p);
    dv::CUlviraUSBDevice* devices[] = {&keyboard};
    engine.SetDevices(devices);
    engine.Start();

    // Taken after Start, so the later check shows frames written while the parameters were being
    // changed.
    const auto framesBefore = keyboard.Lights().FrameCount();
    const SyncEffect effects[] = {SyncEffect::Breathing, SyncEffect::Blink, SyncEffect::Static, SyncEffect::ColourCycle};
    // Forty changes about 3 ms apart. The effect rotates and red counts up to 39. At i 5, 15, 25
    // and 35 sync is switched off and on with a Wake after each switch. At i 20 the keyboard is
    // forgotten and set again.
    for (int i = 0; i < 40; ++i) {
        p.effect = effects[i % 4];
        p.red = static_cast<uint8_t>(i);
        engine.SetParameters(p);
        if (i % 10 == 5) {
            keyboard.SetLightSync(false);
            engine.Wake();
            keyboard.SetLightSync(true);
            engine.Wake();
        }
        if (i == 20) {
            engine.Forget(&keyboard);
            engine.SetDevices(devices);
        }
        std::this_thread::sleep_for(3ms);
    }
    // Parameters() must return the last value set, 39, whatever the thread was rendering at that
    // moment.
    EXPECT_EQ(engine.Parameters().red, 39);
    EXPECT_GT(engine.Steps(), 0u);
    EXPECT_GT(keyboard.Lights().FrameCount(), framesBefore);

    // The last change is what the lights end up showing.
    p.effect = SyncEffect::Static;
    p.red = 200;
    p.green = 0;
    p.blue = 0;
    engine.SetParameters(p);
    std::this_thread::sleep_for(50ms);
    const auto light = keyboard.Lights().Get(0);
    EXPECT_GT(light.red, 0);
    EXPECT_EQ(light.green, 0);
    EXPECT_EQ(light.blue, 0);

    // Stop must return with the thread no longer running before the keyboard is closed and the
    // folder removed.
    engine.Stop();
    EXPECT_FALSE(engine.Running());
    keyboard.CloseCommandInterface();
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace pinecrest::features::lighting
