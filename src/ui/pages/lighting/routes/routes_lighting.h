#pragma once
// The lighting page's routes of the main window: every control of the page,
// the drag selection on the keyboard's picture, "apply to every device" and
// the audio light styles window. Each route reads its control through the
// view, shows what the user chose, and posts the change to the device's
// worker (stored, saved, applied, written).
#include <functional>
#include <memory>
#include <vector>

namespace pinecrest::devices {
class CUlviraUSBDevice;
}
namespace pinecrest::features::lighting {
class LightSyncEngine;
class AudioStyleStore;
}  // namespace pinecrest::features::lighting

class QWidget;

namespace pinecrest::ui {

class PageRouter;

struct LightingServices {
    // Shared effect renderer; null: "deng_same_mode" does nothing.
    features::lighting::LightSyncEngine* sync = nullptr;
    // Every device object, in the device list's order.
    std::function<std::vector<devices::CUlviraUSBDevice*>()> devices;
    // The page of a device, to show what synchronisation gave it (may be null).
    std::function<QWidget*(devices::CUlviraUSBDevice*)> pageOf;
    // Opens the audio light styles window (modally); null: the button does nothing.
    std::function<void()> openAudioStyles;
};

void RegisterLightingRoutes(PageRouter& router, LightingServices services = {});

struct RouteContext;

// A key of the picture clicked while the lighting page is shown: in the
// keyboard's custom mode, with one of the user's own entries selected, the
// key takes the current colour, switched on, and the entry is kept.
void PaintClickedKey(RouteContext& ctx, int key);

// The profile reset also restores the audio light styles from their default
// file; the lighting shell that owns them registers how (null: nothing).
void SetAudioStyleRestorer(std::function<void()> restore);
void RestoreAudioStyles();

}  // namespace pinecrest::ui
