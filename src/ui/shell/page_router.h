#pragma once
// Routing of page notifications: every notification of a device page reaches
// the main window, which hands it to the first route whose notification type
// and sender name (or numbered-name prefix) match. Routes are registered in
// order; the order of registration is the order of the checks.
//
// Names compare without regard to case unless a route asks otherwise. A route
// that needs the current device (the default) is skipped silently when there
// is none. A route with a confirmation text id runs only when the user
// confirms the message box.
#include <cstdint>
#include <functional>
#include <vector>

#include <QSize>
#include <QString>

#include "ui/kit/control_name.h"
#include "ui/kit/notify.h"

class QWidget;

namespace pinecrest::devices {
class CUlviraUSBDevice;
}

namespace pinecrest::ui {

class CDevicePageUI;

enum class NotifyType {
    Click,
    SelectChanged,
    ValueChanged,
    MoveValueChanged,
    KillFocus,
    ItemSelect,
    ItemActivate,
    ClickSelectEnd,
    DoubleClick,
    Other,
};

// The type of a notification's sType ("click" → Click, unknown → Other).
NotifyType NotifyTypeOf(const QString& sType);

// What a route may use of the main window. The main window implements it;
// tests give a fake.
class IRouteHost {
public:
    virtual ~IRouteHost() = default;
    // The confirmation box with the text id; 1 when confirmed.
    virtual int ShowMessageBox(const QString& textId) = 0;
    // A message with only an OK button (something did not happen, and why).
    virtual void ShowNotice(const QString& textId) = 0;
    // The modal colour picker; 1 with `chosen` (0xRRGGBB) set when confirmed.
    virtual int OpenColorPicker(uint32_t initial, uint32_t* chosen) = 0;
    // A control of the main window (any page) by name, or null.
    virtual QWidget* FindControl(const QString& name) const = 0;
    // The screen size taken at start-up (the settings writes pass it on).
    virtual QSize ScreenSize() const = 0;
    // Locks or unlocks the device list and the current pages (macro recording).
    virtual void SetBusy(bool lockList, bool enabled) = 0;
};

struct RouteContext {
    TNotifyUI& msg;
    IRouteHost& host;
    devices::CUlviraUSBDevice* device = nullptr;  // the current device; null only for routes that allow it
    CDevicePageUI* page = nullptr;                // its page, when built
    SplitName split;                              // prefix and index of a numbered sender name
    bool numbered = false;                        // whether `split` holds a valid split

    // Family type of the current device (1 keyboard, 2 mouse, 3 pad, 7 headset; 0 none).
};

using RouteHandler = std::function<void(RouteContext&)>;

struct RouteOptions {
    bool prefix = false;         // compare the numbered-name prefix, not the whole name
    bool caseSensitive = false;  // a few routes compare exactly
    bool needsDevice = true;     // skipped (as matched) when there is no current device
    QString confirmTextId;       // when set: run only when ShowMessageBox returns 1
};

class PageRouter {
public:
    void RegisterRoute(NotifyType type, const QString& nameOrPrefix, bool prefix, RouteHandler handler);
    void RegisterRoute(NotifyType type, const QString& nameOrPrefix, RouteOptions options, RouteHandler handler);
    // A route that only leaves a trace: its page does not exist yet.
    void RegisterPending(NotifyType type, const QString& nameOrPrefix, bool prefix = false);

    // Runs the first matching route. True when one matched (even when it then
    // did nothing for want of a device or a confirmation).
    bool Dispatch(TNotifyUI& msg, IRouteHost& host, devices::CUlviraUSBDevice* device, CDevicePageUI* page) const;

    size_t Size() const { return routes_.size(); }

private:
    struct Route {
        NotifyType type;
        QString name;
        RouteOptions options;
        RouteHandler handler;
    };
    std::vector<Route> routes_;
};

}  // namespace pinecrest::ui
