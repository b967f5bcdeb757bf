#pragma once
// Where the application finds its devices: the machine's HID interfaces, or
// the simulated keyboard, mouse (through its receiver), mouse pad and headset
// of the demo. Chosen by the command line (--demo, --real, --auto) or else the
// environment (PINECREST_DEVICES=sim|real|auto); auto takes the real devices
// when a supported one is present and the demo otherwise.
#include <memory>

#include <QString>
#include <QStringList>

#include "core/hid/hid_backend.h"

namespace pinecrest::ui {

enum class DeviceSource { Auto, Simulated, Real };

// The choice of `arguments` (the first device option wins over the
// environment value `environment`, which may be null). False with `error`
// set for an unknown environment value.
bool ChooseDeviceSource(const QStringList& arguments, const char* environment, DeviceSource& source, QString& error);

// The four simulated devices of the demo, plugged in.
std::shared_ptr<hid::IHidBackend> MakeDemoDevices();

// True when a detection pass over `backend` finds a supported interface.
bool AnySupportedDevicePresent(const std::shared_ptr<hid::IHidBackend>& backend);

// The backend for `source`; `simulated` tells whether the demo was taken.
std::shared_ptr<hid::IHidBackend> OpenDeviceSource(DeviceSource source, bool& simulated);

}  // namespace pinecrest::ui
