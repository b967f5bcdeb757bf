#pragma once
// Routes driven without the main window: a host whose answers the test sets,
// a keyboard and a mouse on the simulated bus with their files in the test's
// scratch folder, and a container holding the controls a route reads.
#include <memory>
#include <vector>

#include <QSize>
#include <QStringList>
#include <QWidget>

#include "core/devices/keyboard/keyboard_device.h"
#include "core/devices/mouse/mouse_device.h"
#include "sim/sim_hid_bus.h"
#include "ui/device_list/device_operations.h"
#include "ui/shell/page_router.h"
#include "ui_test_support.h"

namespace pinecrest::ui::test {

class FakeRouteHost : public IRouteHost {
public:
    explicit FakeRouteHost(QWidget* controls) : controls_(controls) {}

    int ShowMessageBox(const QString& textId) override {
        asked.push_back(textId);
        return confirm;
    }
    void ShowNotice(const QString& textId) override { notices.push_back(textId); }
    int OpenColorPicker(uint32_t initial, uint32_t* chosen) override {
        pickerInitial.push_back(initial);
        if (pickerResult == 1) *chosen = pickedColour;
        return pickerResult;
    }
    QWidget* FindControl(const QString& name) const override;
    QSize ScreenSize() const override { return {1920, 1080}; }
    void SetBusy(bool, bool) override {}

    int confirm = 1;
    QStringList asked;
    QStringList notices;
    int pickerResult = 1;
    uint32_t pickedColour = 0;
    std::vector<uint32_t> pickerInitial;

private:
    QWidget* controls_;
};

class RoutesTest : public UiTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the router on a notification from the control `name` of the
    // container (or a name only, when there is no such control).
    bool Send(devices::CUlviraUSBDevice* device, const char* type, const QString& name, qintptr wParam = 0);
    template <class T>
    T* Add(const QString& name) {
        auto* w = new T(controls.get());
        w->setObjectName(name);
        return w;
    }
    // A new mouse object on the same simulated mouse, reading its files anew.
    void MakeMouse();
    // Runs the event loop until the devices' workers ran every posted
    // operation and their completions came back.
    void WaitForDeviceWork();
    // Host-to-device packets of one command on a device's vendor interface.
    size_t PacketsOf(sim::SimDeviceId id, uint8_t command) const;
    size_t PacketsTo(sim::SimDeviceId id) const;

    std::shared_ptr<sim::SimHidBus> bus;
    sim::SimDeviceId keyboardId = sim::kNoSimDevice;
    sim::SimDeviceId mouseId = sim::kNoSimDevice;
    std::unique_ptr<devices::CUlviraKeyboardDevice> keyboard;
    std::unique_ptr<devices::CUlviraMouseDevice> mouse;
    // The devices' workers, as the device list gives them.
    std::unique_ptr<DeviceOperations> keyboardOperations;
    std::unique_ptr<DeviceOperations> mouseOperations;
    std::unique_ptr<QWidget> controls;
    std::unique_ptr<FakeRouteHost> host;
    PageRouter router;
    devices::DeviceEnvironment env;
};

}  // namespace pinecrest::ui::test
