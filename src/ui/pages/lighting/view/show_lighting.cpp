/*
 * Reads the device's lighting object and pushes its record, its mode table and its audio colours
 * into a view on the page. The function returns early, leaving the page untouched, when the page,
 * the lighting object or the page's mode list is missing.
 */
#include "ui/pages/lighting/view/show_lighting.h"

#include "core/devices/common/usb_device.h"
#include "core/features/lighting/lighting_operations.h"
#include "ui/pages/lighting/lighting_control_names.h"
#include "ui/pages/lighting/view/lighting_view.h"

namespace pinecrest::ui {

namespace fl = features::lighting;

void ShowLighting(QWidget* page, devices::CUlviraUSBDevice& device) {
    devices::Lighting* lighting = device.GetLighting();
    if (!page || !lighting) return;
    LightingView view = LightingView::Below(page);
    // The mode list stands for the whole set of lighting controls; without it nothing is shown.
    if (!view.Has(lighting_controls::kModeList)) return;
    view.ShowModeList(device.NameLists());
    const profiles::LightInfo info = lighting->GetLightInfo();
    fl::LightingPageContext context;
    // The custom list shows the record's CustomGroup.
    context.customEntry = info.CustomGroup;
    // Every family that offers the button may synchronise; the mode table
    // decides in which modes.
    context.sameModeFlag = true;
    view.ShowLightInfo(info, device.GetFamily(), context);
    view.ShowAudio(lighting->GetAudioLightInfo());
}

}  // namespace pinecrest::ui
