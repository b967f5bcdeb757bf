#pragma once
// Routing of page notifications: every notification of a device page reaches
// the main window, which hands it to the first route whose notification type
// and sender name (or numbered-name prefix) match. Routes are registered in
// order; the order of registration is the order of the checks.
//
// Routes of pages not built yet ("pending": they only leave a trace) are
// checked after every real route, whatever the order of registration, so a
// pending prefix such as "key_" can never swallow a page's real route. A
// route that an earlier one makes unreachable (same type; the same name, the
// same prefix, or a name the earlier prefix takes) is reported by
// ShadowedRoutes(); the window's route table is tested to have none.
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

// What a route answers to, without its handler.
struct RouteKey {
    NotifyType type = NotifyType::Other;
    QString name;  // the whole name, or the prefix of numbered names
    bool prefix = false;
    bool caseSensitive = false;
    bool pending = false;  // its page is not built yet
};

// `shadowed` never runs for some sender that `by`, checked first, takes.
struct RouteShadowing {
    RouteKey shadowed;
    RouteKey by;
};

// True when every notification `later` answers to is taken by `earlier`
// when `earlier` is checked first. A whole name registered before a prefix
// that covers it is not shadowing: the specific route comes first on purpose.
bool Shadows(const RouteKey& earlier, const RouteKey& later);

class PageRouter {
public:
    void RegisterRoute(NotifyType type, const QString& nameOrPrefix, bool prefix, RouteHandler handler);
    void RegisterRoute(NotifyType type, const QString& nameOrPrefix, RouteOptions options, RouteHandler handler);
    // A route that only leaves a trace: its page does not exist yet. Checked
    // after every real route.
    void RegisterPending(NotifyType type, const QString& nameOrPrefix, bool prefix = false);

    // Runs the first matching route, real routes before pending ones. True
    // when one matched (even when it then did nothing for want of a device or
    // a confirmation).
    bool Dispatch(TNotifyUI& msg, IRouteHost& host, devices::CUlviraUSBDevice* device, CDevicePageUI* page) const;

    size_t Size() const { return routes_.size() + pending_.size(); }
    // Every route in the order Dispatch checks them.
    std::vector<RouteKey> Keys() const;
    // Every route that a route checked before it makes unreachable. A
    // pending route shadowed by a real one is reported too: its page exists
    // now and the pending entry is stale.
    std::vector<RouteShadowing> ShadowedRoutes() const;

private:
    struct Route {
        NotifyType type;
        QString name;
        RouteOptions options;
        RouteHandler handler;
        bool pending = false;
    };
    static RouteKey KeyOf(const Route& route);
    // Runs `route` when it matches; true when it matched.
    static bool TryRoute(const Route& route, NotifyType type, TNotifyUI& msg, const SplitName& split, bool numbered,
                         IRouteHost& host, devices::CUlviraUSBDevice* device, CDevicePageUI* page);

    std::vector<Route> routes_;
    std::vector<Route> pending_;
};

}  // namespace pinecrest::ui
