/*
 * Decides where devices come from and builds the matching HID backend. ChooseDeviceSource reads
 * the command line and then the environment. OpenDeviceSource turns that choice into either the
 * system backend or a simulated bus with the four demo devices plugged in. For Auto it runs one
 * detection pass with a listener that ignores every report, and falls back to the demo when
 * nothing supported is present.
 */
#include "ui/device_list/device_source.h"

#include "core/detection/detection_pass.h"
#include "sim/sim_hid_bus.h"

namespace pinecrest::ui {
namespace {

class SilentListener final : public detection::IDetectionListener {
public:
    void OnInterfaceArrived(size_t) override {}
    void OnInterfaceRemoved(size_t) override {}
};

}  // namespace

bool ChooseDeviceSource(const QStringList& arguments, const char* environment, DeviceSource& source, QString& error) {
    // The first of --demo, --real or --auto in argument order wins, and the environment is then
    // not read at all; for example {"--real", "--demo"} gives Real.
    for (const QString& argument : arguments) {
        if (argument == QLatin1String("--demo")) {
            source = DeviceSource::Simulated;
            return true;
        }
        if (argument == QLatin1String("--real")) {
            source = DeviceSource::Real;
            return true;
        }
        if (argument == QLatin1String("--auto")) {
            source = DeviceSource::Auto;
            return true;
        }
    }
    // A null environment counts as empty and gives Auto. Spaces around the value and case do not
    // matter, so " SIM " means Simulated.
    const QString value = QString::fromLocal8Bit(environment ? environment : "").trimmed().toLower();
    if (value.isEmpty() || value == QLatin1String("auto")) {
        source = DeviceSource::Auto;
    } else if (value == QLatin1String("sim") || value == QLatin1String("demo")) {
        source = DeviceSource::Simulated;
    } else if (value == QLatin1String("real")) {
        source = DeviceSource::Real;
    } else {
        error = QStringLiteral("PINECREST_DEVICES must be sim, real or auto, not \"%1\"").arg(value);
        return false;
    }
    return true;
}

std::shared_ptr<hid::IHidBackend> MakeDemoDevices() {
    auto bus = std::make_shared<sim::SimHidBus>();
    // Nobody reads the demo's traffic: kept, it would grow with every frame
    // the headset is sent for as long as the demo runs.
    bus->SetTrafficLogging(false);
    bus->Plug(sim::SimDeviceKind::KeyboardWired);
    bus->Plug(sim::SimDeviceKind::MouseReceiver);
    bus->Plug(sim::SimDeviceKind::MousePad);
    bus->Plug(sim::SimDeviceKind::Headset);
    return bus;
}

bool AnySupportedDevicePresent(const std::shared_ptr<hid::IHidBackend>& backend) {
    if (!backend) return false;
    detection::PresenceList list;
    SilentListener listener;
    detection::DetectionPass pass(backend, list, listener);
    pass.Run();
    // The pass fills only this local list; an entry that is listed but not present does not count.
    for (size_t i = 0; i < list.Size(); ++i) {
        if (list.Entry(i).present) return true;
    }
    return false;
}

std::shared_ptr<hid::IHidBackend> OpenDeviceSource(DeviceSource source, bool& simulated) {
    simulated = false;
    if (source == DeviceSource::Simulated) {
        simulated = true;
        return MakeDemoDevices();
    }
    auto real = hid::MakeSystemHidBackend();
    if (source == DeviceSource::Real) return real;
    // A null system backend also falls back to the demo, with simulated set so the caller knows.
    if (real && AnySupportedDevicePresent(real)) return real;
    simulated = true;
    return MakeDemoDevices();
}

}  // namespace pinecrest::ui
