/*
 * Wires the profile page's controls to actions through the PageRouter and puts the profile page
 * into a device page. Each click route first finds the page's CDeviceProfileUI (attaching one on
 * demand), runs the action on it, and then refreshes the device page or shows a notice. The import
 * and export routes get their paths from an injected ProfileFileDialogs pair. The default dialogs
 * share one remembered folder for the whole process. AttachProfilePage must run before the page's
 * routes can act, and ProfilePage calls it lazily when a device page has no profile page yet.
 */
#include "ui/pages/profile/routes/routes_profile.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLayout>
#include <QPointer>

#include "core/devices/common/usb_device.h"
#include "ui/pages/device/page_refresh.h"
#include "ui/pages/key_assignment/routes/routes_keys.h"
#include "ui/pages/lighting/routes/routes_lighting.h"
#include "ui/shell/page_router.h"
#include "ui/pages/settings/view/show_settings.h"
#include "ui/kit/notify_bridge.h"
#include "ui/kit/ui_trace.h"
#include "ui/pages/device/view/device_page.h"
#include "ui/pages/profile/profile_controls.h"
#include "ui/pages/profile/view/device_profile_ui.h"
#include "core/features/profile/profile_page.h"

namespace pinecrest::ui {

namespace pc = profile_controls;
namespace fp = features::profile;

namespace {

const QString kProfileItemName = QLatin1String(pc::kPage);

QString DialogFilter() { return QString::fromLatin1(kProfileFileFilter); }

// With a device page, the page's own child is used and one is attached when it is missing. Without
// one, the host is searched by the shared control name.
CDeviceProfileUI* ProfilePage(RouteContext& ctx) {
    if (ctx.page) {
        if (CDeviceProfileUI* profile = ProfilePageOf(ctx.page)) return profile;
        return AttachProfilePage(*ctx.page);
    }
    return qobject_cast<CDeviceProfileUI*>(ctx.host.FindControl(kProfileItemName));
}

// Registers a click route on the profile page, with an optional confirmation.
void OnProfileClick(PageRouter& router, const char* name, const char* confirmTextId,
                    std::function<void(RouteContext&, CDeviceProfileUI&)> action, bool caseSensitive = false) {
    RouteOptions options;
    options.caseSensitive = caseSensitive;
    if (confirmTextId) options.confirmTextId = QLatin1String(confirmTextId);
    router.RegisterRoute(NotifyType::Click, QLatin1String(name), options,
                         [action = std::move(action)](RouteContext& ctx) {
                             // When no profile page can be found, the click is dropped silently.
                             if (CDeviceProfileUI* profile = ProfilePage(ctx)) action(ctx, *profile);
                         });
}

// The page shows the profile as the store and the device now have it;
// `loaded`: the device has just loaded its profile (else only a page that
// already showed the profile is filled again).
void RefreshAfterProfileChange(RouteContext& ctx, bool loaded) {
    // Without a device page there is nothing to refresh, for example when the route comes from the
    // host lookup.
    if (!ctx.page) return;
    if (loaded) ShowProfileOnPage(*ctx.page);
    else RefreshPageIfShown(*ctx.page);
}

}  // namespace

namespace {

// A function-local static, empty until the first accepted dialog and shared by the open and save
// dialogs.
QString& LastProfileFolder() {
    static QString folder;
    return folder;
}

// Qt's own dialog is a child of the owner and so takes the window's theme;
// a desktop's native dialog would mix its colours with the theme's text.
QString RunProfileDialog(QWidget* owner, QFileDialog::AcceptMode mode) {
    QFileDialog dialog(owner, QString(), ProfileDialogFolder(), DialogFilter());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(mode);
    // Opening accepts only a file that exists, while saving accepts a new name too.
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // Saving "mine" is stored as "mine.json".
    if (mode == QFileDialog::AcceptSave) dialog.setDefaultSuffix(QStringLiteral("json"));
    // A cancel, or an accept with no file, gives an empty path, which the routes read as "do
    // nothing". The folder is then not remembered.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    const QString path = dialog.selectedFiles().constFirst();
    RememberProfileDialogFolder(path);
    return path;
}

}  // namespace

QString ProfileDialogFolder() {
    const QString& last = LastProfileFolder();
    // A remembered folder that has since been removed or renamed falls back to the home folder.
    return !last.isEmpty() && QFileInfo(last).isDir() ? last : QDir::homePath();
}

void RememberProfileDialogFolder(const QString& chosenFile) {
    // Keeps the chosen file's folder, not the file: "/data/p/a.json" is remembered as "/data/p".
    if (!chosenFile.isEmpty()) LastProfileFolder() = QFileInfo(chosenFile).absolutePath();
}

ProfileFileDialogs DefaultProfileFileDialogs() {
    ProfileFileDialogs dialogs;
    dialogs.openFile = [](QWidget* owner) { return RunProfileDialog(owner, QFileDialog::AcceptOpen); };
    dialogs.saveFile = [](QWidget* owner) { return RunProfileDialog(owner, QFileDialog::AcceptSave); };
    return dialogs;
}

CDeviceProfileUI* ProfilePageOf(QWidget* devicePage) {
    if (!devicePage) return nullptr;
    if (auto* own = devicePage->findChild<CDeviceProfileUI*>()) return own;
    return nullptr;
}

// Calling it twice on the same page returns the first profile page and builds nothing new.
CDeviceProfileUI* AttachProfilePage(CDevicePageUI& page) {
    if (CDeviceProfileUI* existing = ProfilePageOf(&page)) return existing;
    auto* profile = new CDeviceProfileUI(page.Device(), &page);
    QWidget* placeholder = page.FindSubControl(kProfileItemName);
    QWidget* parent = placeholder ? placeholder->parentWidget() : nullptr;
    // replaceWidget gives back the layout item that held the placeholder, or null when the
    // placeholder is not in that layout. In the null case, control falls to the branch that adds
    // the page.
    QLayoutItem* replaced = placeholder && parent && parent->layout()
                                ? parent->layout()->replaceWidget(placeholder, profile)
                                : nullptr;
    if (replaced) {
        delete replaced;  // the layout hands its old item over
        placeholder->hide();
        // The placeholder and the profile page share the name "DeviceProfileItem". Clearing it
        // stops a lookup by that name from finding the placeholder before deleteLater removes it.
        placeholder->setObjectName(QString());
        placeholder->deleteLater();
    } else if (page.layout()) {
        page.layout()->addWidget(profile);
    }
    BindNotifications(profile);
    // The kind is set before InitProfilePage, which reads the store and uses the kind to choose
    // the visible tabs.
    profile->SetDeviceKind(page.Device().Traits().profileKind);
    profile->InitProfilePage();
    profile->SelectOptionTab(1);
    // A switch also brings the settings pages up to date with the new profile.
    QPointer<CDevicePageUI> owner(&page);
    // The QPointer lets a switch that fires after the device page is gone still reach the device
    // while skipping the page refresh.
    profile->SetSwitchAction([owner](CDeviceProfileUI& p) {
        SwitchDeviceToSelectedProfile(p.Device());
        if (owner) ShowProfileOnPage(*owner);
    });
    ShowSystemSettings(&page, page.Device());
    return profile;
}

void RegisterProfileRoutes(PageRouter& router, ProfileFileDialogs dialogs) {
    // Registered before any route so that layouts built afterwards can make the "DeviceProfile"
    // control.
    RegisterProfilePagePlaceholder();
    OnProfileClick(router, pc::kAdd, "message_text_27",
                   [](RouteContext&, CDeviceProfileUI& profile) { profile.AddProfile(); });
    OnProfileClick(router, pc::kDelete, "message_text_29", [](RouteContext&, CDeviceProfileUI& profile) {
        // The device must not go on running a profile whose file is gone.
        if (profile.DeleteProfile()) profile.SwitchNow();
    });
    OnProfileClick(router, pc::kCopy, "message_text_26",
                   [](RouteContext&, CDeviceProfileUI& profile) { profile.CopyProfile(); });
    OnProfileClick(router, pc::kExport, nullptr, [dialogs](RouteContext&, CDeviceProfileUI& profile) {
        // Only selections that CanTransfer accepts can be exported, and nothing happens when no
        // save dialog was given.
        if (!fp::CanTransfer(profile.GetCurSelIndex()) || !dialogs.saveFile) return;
        const QString path = dialogs.saveFile(profile.window());
        if (path.isEmpty()) return;
        if (!profile.ExportProfile(path)) UiTrace(QStringLiteral("profile not exported to %1").arg(path));
    });
    OnProfileClick(router, pc::kImport, nullptr, [dialogs](RouteContext& ctx, CDeviceProfileUI& profile) {
        if (!fp::CanTransfer(profile.GetCurSelIndex()) || !dialogs.openFile) return;
        const QString path = dialogs.openFile(profile.window());
        if (path.isEmpty()) return;
        if (!profile.CanImport(path)) {
            // Silence here would leave the user guessing why nothing changed.
            ctx.host.ShowNotice(QStringLiteral("message_text_30"));
            return;
        }
        profile.ImportProfile(path);
        // The import only adds to the store, so the device is not switched and only an already
        // shown page is filled again.
        RefreshAfterProfileChange(ctx, false);
    });
    OnProfileClick(router, pc::kReset, "message_text_22", [](RouteContext& ctx, CDeviceProfileUI& profile) {
        if (!profile.ResetProfile()) {
            UiTrace(QStringLiteral("profile not reset: the device template cannot be read"));
            return;
        }
        // After a reset the key editor is cleared, the device gets the reset profile, and the page
        // is filled as after a fresh load.
        ResetKeyEditor(ctx);
        SwitchDeviceToSelectedProfile(*ctx.device);
        RefreshAfterProfileChange(ctx, true);
        RestoreAudioStyles();
    });
    OnProfileClick(router, pc::kSaveName, nullptr, [](RouteContext& ctx, CDeviceProfileUI& profile) {
        const QString name = profile.GetNameEditText();
        if (name.isEmpty()) return;
        // RenameNotice maps the store's result code to an optional text id. A value means the
        // rename did not happen and is shown to the user, while none means the name changed and
        // the page is refreshed.
        const auto notice = fp::RenameNotice(profile.RenameProfile(name));
        if (notice) ctx.host.ShowMessageBox(QString::fromLatin1(notice->data(), static_cast<qsizetype>(notice->size())));
        else RefreshAfterProfileChange(ctx, false);
    });
    OnProfileClick(
        router, pc::kSpread, nullptr,
        [](RouteContext&, CDeviceProfileUI& profile) { profile.ShowProfileMenu(!profile.IsProfileMenuVisible()); },
        true);

    router.RegisterRoute(NotifyType::ItemSelect, QLatin1String(pc::kCombo), false, [](RouteContext& ctx) {
        // Each selection restarts the delay, so only the last of several quick selections reaches
        // the device.
        if (CDeviceProfileUI* profile = ProfilePage(ctx)) profile->RequestSwitch();
    });

    for (int i = 0; i < fp::kTabCount; ++i) {
        // Tab numbers start at 1: i = 0 registers "deng_Op_tab" as function page 1.
        const int n = i + 1;
        router.RegisterRoute(NotifyType::SelectChanged, QLatin1String(pc::kTabs[i].name), false,
                             [n](RouteContext& ctx) {
                                 // The function page is set on the device page when there is one,
                                 // otherwise on the device, and the tab buttons then show n as
                                 // checked.
                                 if (ctx.page) ctx.page->SetFunctionPage(n);
                                 else ctx.device->SetFunctionPage(n);
                                 if (CDeviceProfileUI* profile = ProfilePage(ctx)) profile->SelectOptionTab(n);
                             });
    }
}

}  // namespace pinecrest::ui
