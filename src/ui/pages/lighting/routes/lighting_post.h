#pragma once
// A lighting change as one operation on the device's worker: the profile is
// changed, saved and applied on the thread that then sends it, in the order
// the user made the changes. A device without a running worker has no
// connection: the change is stored at once and nothing is sent (the next
// connection sends the profile).
#include <functional>

#include <QObject>
#include <QSize>

namespace pinecrest::devices {
class CUlviraUSBDevice;
}

namespace pinecrest::ui {

// `change` answers 1 when the settings are to be written, anything else
// when not. `done` (may be empty) runs on the UI thread afterwards.
void PostLightingWork(devices::CUlviraUSBDevice& device, QObject* context, QSize screen, std::function<int()> change,
                      std::function<void()> done = {});

}  // namespace pinecrest::ui
