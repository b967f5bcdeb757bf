/*
 * Keeps the notification routes in two ordered lists, real ones and pending ones; registration
 * only appends. Dispatch works out the notification type and the split of the sender name once,
 * then hands them to TryRoute for each real route and then each pending route, stopping at the
 * first match. Keys, Shadows and ShadowedRoutes check the same order without handlers, to find
 * routes an earlier one makes unreachable.
 */
#include "ui/shell/page_router.h"

#include <array>
#include <utility>

#include "core/devices/common/usb_device.h"
#include "ui/kit/ui_trace.h"

namespace pinecrest::ui {

// Linear search, ignoring case, so "Click" and "click" both give Click; any sType not in the table
// gives Other.
NotifyType NotifyTypeOf(const QString& sType) {
    static const std::array<std::pair<const char*, NotifyType>, 9> kTypes{{
        {notify::kClick, NotifyType::Click},
        {notify::kSelectChanged, NotifyType::SelectChanged},
        {notify::kValueChanged, NotifyType::ValueChanged},
        {notify::kMoveValueChanged, NotifyType::MoveValueChanged},
        {notify::kKillFocus, NotifyType::KillFocus},
        {notify::kItemSelect, NotifyType::ItemSelect},
        {notify::kItemActivate, NotifyType::ItemActivate},
        {notify::kClickSelectEnd, NotifyType::ClickSelectEnd},
        {notify::kDoubleClick, NotifyType::DoubleClick},
    }};
    for (const auto& [name, type] : kTypes) {
        if (sType.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return type;
    }
    return NotifyType::Other;
}


// Shorthand that keeps the other defaults: ignores case, needs a device, no confirmation.
void PageRouter::RegisterRoute(NotifyType type, const QString& nameOrPrefix, bool prefix, RouteHandler handler) {
    RouteOptions options;
    options.prefix = prefix;
    RegisterRoute(type, nameOrPrefix, std::move(options), std::move(handler));
}

void PageRouter::RegisterRoute(NotifyType type, const QString& nameOrPrefix, RouteOptions options,
                               RouteHandler handler) {
    routes_.push_back({type, nameOrPrefix, std::move(options), std::move(handler)});
}

// The route keeps needsDevice set, so with no current device it matches silently without leaving a
// trace.
void PageRouter::RegisterPending(NotifyType type, const QString& nameOrPrefix, bool prefix) {
    const QString name = nameOrPrefix;
    RouteOptions options;
    options.prefix = prefix;
    pending_.push_back({type, nameOrPrefix, std::move(options),
                        [name](RouteContext& context) {
                            UiTrace(QStringLiteral("%1 %2: page not available yet").arg(context.msg.sType, name));
                        },
                        true});
}

// Type is checked first, then the name; a prefix route can match only a numbered sender. Once the
// name matches the search ends, even when the handler is then skipped.
bool PageRouter::TryRoute(const Route& route, NotifyType type, TNotifyUI& msg, const SplitName& split, bool numbered,
                          IRouteHost& host, devices::CUlviraUSBDevice* device, CDevicePageUI* page) {
    if (route.type != type) return false;
    const Qt::CaseSensitivity cs = route.options.caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const bool match = route.options.prefix ? numbered && split.prefix.compare(route.name, cs) == 0
                                            : msg.senderName.compare(route.name, cs) == 0;
    if (!match) return false;
    // Returning true here stops later routes for the same sender from running in its place.
    if (route.options.needsDevice && !device) return true;
    // A cancelled box, or any answer other than 1, also counts as matched.
    if (!route.options.confirmTextId.isEmpty() && host.ShowMessageBox(route.options.confirmTextId) != 1) return true;
    RouteContext context{msg, host, device, page, split, numbered};
    route.handler(context);
    return true;
}

bool PageRouter::Dispatch(TNotifyUI& msg, IRouteHost& host, devices::CUlviraUSBDevice* device,
                          CDevicePageUI* page) const {
    const NotifyType type = NotifyTypeOf(msg.sType);
    SplitName split;
    const bool numbered = SplitControlName(msg.senderName, split);
    // Real routes first, so a pending route only runs when no real route took the sender.
    for (const std::vector<Route>* table : {&routes_, &pending_}) {
        for (const Route& route : *table) {
            if (TryRoute(route, type, msg, split, numbered, host, device, page)) return true;
        }
    }
    return false;
}

RouteKey PageRouter::KeyOf(const Route& route) {
    return {route.type, route.name, route.options.prefix, route.options.caseSensitive, route.pending};
}

std::vector<RouteKey> PageRouter::Keys() const {
    std::vector<RouteKey> keys;
    // Same order as Dispatch, so an index here is a checking position.
    keys.reserve(Size());
    for (const Route& route : routes_) keys.push_back(KeyOf(route));
    for (const Route& route : pending_) keys.push_back(KeyOf(route));
    return keys;
}

bool Shadows(const RouteKey& earlier, const RouteKey& later) {
    if (earlier.type != later.type) return false;
    // The earlier route takes every spelling of the later one's name only
    // when it ignores case or the later one compares exactly as well.
    const bool coversCase = !earlier.caseSensitive || later.caseSensitive;
    const Qt::CaseSensitivity cs = earlier.caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    if (earlier.prefix == later.prefix) return coversCase && earlier.name.compare(later.name, cs) == 0;
    if (!earlier.prefix) return false;  // a whole name before a prefix: specific first
    SplitName split;
    // An earlier prefix takes a later whole name only when that name splits as numbered and its
    // prefix equals the earlier one.
    return coversCase && SplitControlName(later.name, split) && split.prefix.compare(earlier.name, cs) == 0;
}

// Compares every pair in checking order; each later route is reported once, with the first earlier
// route that shadows it.
std::vector<RouteShadowing> PageRouter::ShadowedRoutes() const {
    const std::vector<RouteKey> keys = Keys();
    std::vector<RouteShadowing> found;
    for (size_t later = 0; later < keys.size(); ++later) {
        for (size_t earlier = 0; earlier < later; ++earlier) {
            if (Shadows(keys[earlier], keys[later])) {
                found.push_back({keys[later], keys[earlier]});
                break;
            }
        }
    }
    return found;
}

}  // namespace pinecrest::ui
