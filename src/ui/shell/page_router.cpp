#include "ui/shell/page_router.h"

#include <array>
#include <utility>

#include "core/devices/common/usb_device.h"
#include "ui/kit/ui_trace.h"

namespace pinecrest::ui {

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


void PageRouter::RegisterRoute(NotifyType type, const QString& nameOrPrefix, bool prefix, RouteHandler handler) {
    RouteOptions options;
    options.prefix = prefix;
    RegisterRoute(type, nameOrPrefix, std::move(options), std::move(handler));
}

void PageRouter::RegisterRoute(NotifyType type, const QString& nameOrPrefix, RouteOptions options,
                               RouteHandler handler) {
    routes_.push_back({type, nameOrPrefix, std::move(options), std::move(handler)});
}

void PageRouter::RegisterPending(NotifyType type, const QString& nameOrPrefix, bool prefix) {
    const QString name = nameOrPrefix;
    RegisterRoute(type, nameOrPrefix, prefix, [name](RouteContext& context) {
        UiTrace(QStringLiteral("%1 %2: page not available yet").arg(context.msg.sType, name));
    });
}

bool PageRouter::Dispatch(TNotifyUI& msg, IRouteHost& host, devices::CUlviraUSBDevice* device,
                          CDevicePageUI* page) const {
    const NotifyType type = NotifyTypeOf(msg.sType);
    SplitName split;
    const bool numbered = SplitControlName(msg.senderName, split);
    for (const Route& route : routes_) {
        if (route.type != type) continue;
        const Qt::CaseSensitivity cs = route.options.caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
        const bool match = route.options.prefix ? numbered && split.prefix.compare(route.name, cs) == 0
                                                : msg.senderName.compare(route.name, cs) == 0;
        if (!match) continue;
        if (route.options.needsDevice && !device) return true;
        if (!route.options.confirmTextId.isEmpty() && host.ShowMessageBox(route.options.confirmTextId) != 1) {
            return true;
        }
        RouteContext context{msg, host, device, page, split, numbered};
        route.handler(context);
        return true;
    }
    return false;
}

}  // namespace pinecrest::ui
