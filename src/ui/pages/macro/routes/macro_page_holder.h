#pragma once
// The macro page's state of one device page: its model (macro list, steps,
// recorder) and the view on the page's controls.
#include <QObject>
#include <QPointer>
#include <QTimer>

#include "core/devices/common/usb_device.h"
#include "core/features/macro_editor/macro_page_model.h"
#include "core/platform/clock.h"
#include "core/profiles/lighting_presets.h"
#include "ui/pages/device/view/device_page.h"
#include "ui/pages/macro/view/macro_view.h"

namespace pinecrest::ui {

class IRouteHost;

// The macro page's state lives with its page: when the device's page goes,
// so does the state, and a page only ever edits its own device's macros.
class MacroPageHolder final : public QObject {
public:
    MacroPageHolder(QWidget* pageItem, CDevicePageUI* page)
        : QObject(pageItem),
          page(page),
          device(&page->Device()),
          model(page->Device().DataFolder(),
                std::string(profiles::MacroListFileName(page->Device().Traits().familyNumber)),
                SteadyClock::Instance()) {
        scroll.setSingleShot(true);
        connect(&scroll, &QTimer::timeout, this, [this] { View().ScrollToSelection(); });
    }
    static constexpr int kScrollDelayMs = 50;

    MacroView View() const {
        return MacroView([p = page](const QString& name) -> QWidget* { return p ? p->FindSubControl(name) : nullptr; });
    }
    // The list and the steps as the model has them.
    void ShowAll() {
        MacroView view = View();
        view.ShowMacros(model);
        view.ShowSteps(model.Steps());
    }
    // The page's typed delays and selected step into the model.
    void Read() { View().ReadSteps(model.Steps()); }
    // Every change to the steps is written at once; a failure is told.
    void Save(IRouteHost& host);
    // The rows anew; the list scrolls to the selection once laid out.
    void ShowStepsAndScroll();

    QPointer<CDevicePageUI> page;
    devices::CUlviraUSBDevice* device;
    features::macro_editor::MacroPageModel model;
    // Scrolls to a new step once the list has laid it out; a burst of steps scrolls once.
    QTimer scroll;
};

}  // namespace pinecrest::ui
