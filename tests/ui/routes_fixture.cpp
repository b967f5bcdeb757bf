/*
 * Builds route tests without the main window: a simulated HID bus with a wired keyboard and mouse,
 * each opened on its command path and given a DeviceOperations worker, plus a fake host over an
 * empty controls container. Send turns a control name into a notification, runs it through the
 * router and then waits until both workers are idle, so device traffic has settled before the test
 * reads it. PacketsOf and PacketsTo count host-to-device records on the bus. TearDown destroys the
 * controls first, then each worker before the device it was built on.
 */
#include "routes_fixture.h"

#include <QDir>

#include "core/devices/common/data_folders.h"
#include "ui/kit/window_base.h"

namespace pinecrest::ui::test {

// Looks the name up inside the container given at construction, using the same lookup that Send
// uses to find the sender.
QWidget* FakeRouteHost::FindControl(const QString& name) const {
    return CWindowBase::FindSubControlByName(controls_, name);
}

void RoutesTest::SetUp() {
    UiTest::SetUp();
    bus = std::make_shared<sim::SimHidBus>();
    keyboardId = bus->Plug(sim::SimDeviceKind::KeyboardWired);
    mouseId = bus->Plug(sim::SimDeviceKind::MouseWired);

    env.backend = bus;
    env.roots = devices::DataRoots{std::filesystem::path(QDir(UserDataDir()).filePath("devices").toStdU16String()),
                                   devices::ProgramFolder() / devices::kDefaultDataFolderName};
    keyboard = std::make_unique<devices::CUlviraKeyboardDevice>(env, 7);
    // The ASSERT only ends SetUp; the device object then stays unopened and the test fails here
    // instead of inside a route.
    ASSERT_TRUE(keyboard->OpenCommandInterface(bus->CommandPath(keyboardId), false));
    keyboard->OnOpened();
    keyboardOperations = std::make_unique<DeviceOperations>(*keyboard);
    keyboardOperations->Start();
    MakeMouse();

    controls = std::make_unique<QWidget>();
    host = std::make_unique<FakeRouteHost>(controls.get());
}

void RoutesTest::MakeMouse() {
    // The old worker goes before the old device because it was built on that device; the new mouse
    // then reads its profile files again.
    mouseOperations.reset();
    mouse.reset();
    mouse = std::make_unique<devices::CUlviraMouseDevice>(env, 7);
    ASSERT_TRUE(mouse->OpenCommandInterface(bus->CommandPath(mouseId), false));
    mouse->OnOpened();
    mouseOperations = std::make_unique<DeviceOperations>(*mouse);
    mouseOperations->Start();
}

void RoutesTest::WaitForDeviceWork() {
    EXPECT_TRUE(WaitFor([this] {
        // A missing worker counts as idle, so a test that resets one (a device that left the list)
        // does not wait out the timeout.
        return (!keyboardOperations || !keyboardOperations->Busy()) && (!mouseOperations || !mouseOperations->Busy());
    }));
}

void RoutesTest::TearDown() {
    // The controls go first, while the workers and devices that routes may have touched still
    // exist.
    controls.reset();
    keyboardOperations.reset();
    mouseOperations.reset();
    keyboard.reset();
    mouse.reset();
    UiTest::TearDown();
}

bool RoutesTest::Send(devices::CUlviraUSBDevice* device, const char* type, const QString& name, qintptr wParam) {
    TNotifyUI msg;
    msg.sType = QLatin1String(type);
    // The sender is null when no control has that name; senderName still carries the name, so
    // routes matched by name alone still run.
    msg.pSender = CWindowBase::FindSubControlByName(controls.get(), name);
    msg.senderName = name;
    msg.wParam = wParam;
    const bool routed = router.Dispatch(msg, *host, device, nullptr);
    // What the route posted to the device has run when Send returns, so a
    // test reads the device's traffic as the user would see it settle.
    WaitForDeviceWork();
    return routed;
}

size_t RoutesTest::PacketsOf(sim::SimDeviceId id, uint8_t command) const {
    const std::string path = bus->CommandPath(id);
    size_t n = 0;
    for (const auto& r : bus->Traffic()) {
        // Byte 3 holds the command code, and the size check skips records too short to have it.
        // For example, a five-byte packet whose byte 3 equals the command is counted, and a
        // three-byte one never is.
        if (r.direction == sim::TrafficDirection::HostToDevice && r.path == path && r.bytes.size() > 3 &&
            r.bytes[3] == command)
            ++n;
    }
    return n;
}

size_t RoutesTest::PacketsTo(sim::SimDeviceId id) const {
    const std::string path = bus->CommandPath(id);
    size_t n = 0;
    for (const auto& r : bus->Traffic()) {
        if (r.direction == sim::TrafficDirection::HostToDevice && r.path == path) ++n;
    }
    return n;
}

}  // namespace pinecrest::ui::test
