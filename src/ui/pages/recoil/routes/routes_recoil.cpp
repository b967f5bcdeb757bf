/*
 * Routes the recoil page's notifications to a per-page RecoilModel and then puts the result back
 * on the controls. Each registered route checks that the context's device has recoil support. It
 * then finds or makes the RecoilPageState parented to the page widget, runs its handler on that
 * state, and calls Show so the view matches the model. Saving writes the files through the model,
 * then posts WriteRecoil to the device's operation queue. Import and export go through the
 * injected file dialogs, held in one shared RecoilFileDialogs.
 */
#include "ui/pages/recoil/routes/routes_recoil.h"

#include <memory>

#include <QDir>
#include <QFileDialog>
#include <QPointer>

#include "core/devices/common/capabilities.h"
#include "core/devices/common/usb_device.h"
#include "core/features/recoil/recoil_model.h"
#include "ui/device_list/device_operations.h"
#include "ui/kit/ui_trace.h"
#include "ui/pages/device/view/device_page.h"
#include "ui/pages/recoil/recoil_controls.h"
#include "ui/pages/recoil/view/recoil_view.h"
#include "ui/shell/page_router.h"

namespace pinecrest::ui {

namespace rc = recoil_controls;
namespace rf = features::recoil;

namespace {

// The page's model lives with the page's widget: a device page that goes
// takes its recoil state along, and a page only ever edits its own mouse.
class RecoilPageState : public QObject {
public:
    // Parented to the page widget, so Qt deletes the state, with its model and options, when the
    // page goes; the model is given the device's data folder to read from.
    RecoilPageState(QObject* parent, const devices::CUlviraUSBDevice* device, std::filesystem::path folder)
        : QObject(parent), device(device), model(std::move(folder)) {
        setObjectName(QStringLiteral("recoil_page_state"));
    }
    // Not owned; State compares it with ctx.device to tell a current state from one made for a
    // device object that is gone.
    const devices::CUlviraUSBDevice* device;
    rf::RecoilModel model;
    // Plot and insert-place choices; view-only state kept across refreshes and never saved with
    // the patterns.
    RecoilViewOptions options;
    // Set once the first load problem has been shown, so Show reports problems at most once per
    // state.
    bool problemsShown = false;
};

// Looks in the route's page first, then falls back to the window-wide search through the host;
// null when neither has the control.
QWidget* Control(RouteContext& ctx, const char* name) {
    const QString n = QLatin1String(name);
    if (ctx.page) {
        if (QWidget* w = ctx.page->FindSubControl(n)) return w;
    }
    return ctx.host.FindControl(n);
}

RecoilView View(RouteContext& ctx) {
    // Same page-then-host order as Control; the page is held through a QPointer, so a view used
    // after the page is deleted falls back to the host instead of touching the deleted page.
    return RecoilView([page = QPointer<CDevicePageUI>(ctx.page), host = &ctx.host](const QString& name) -> QWidget* {
        if (page) {
            if (QWidget* w = page->FindSubControl(name)) return w;
        }
        return host->FindControl(name);
    });
}

// The state of the page the notification came from; made (reading the
// mouse's pattern files) on first use.
RecoilPageState* State(RouteContext& ctx) {
    // The state hangs off the control named kPage, found through Control, so every route fired
    // from that page reaches the same state.
    QWidget* page = Control(ctx, rc::kPage);
    // No page control: the route wrapper sees null and does nothing.
    if (!page) return nullptr;
    // No Q_OBJECT on the state (its class is local), so look it up by type.
    for (QObject* child : page->children()) {
        auto* s = dynamic_cast<RecoilPageState*>(child);
        if (!s) continue;
        if (s->device == ctx.device) return s;
        // Another device object's: a page belongs to one device object, so
        // that one is gone (a device object made anew reads its files anew).
        delete s;
        // Only the first state child is examined; once a stale one is deleted a fresh state is
        // made below.
        break;
    }
    // The first notification after a device change builds the model here, reading that device's
    // data folder.
    auto* state = new RecoilPageState(page, ctx.device, ctx.device->DataFolder());
    return state;
}

void Show(RouteContext& ctx, RecoilPageState& state) {
    // Every recoil control is refreshed from the model before any load problem is reported.
    View(ctx).Show(state.model, state.options);
    if (!state.problemsShown && !state.model.LoadProblems().empty()) {
        // Once per page: the stored file is left alone until the next save.
        state.problemsShown = true;
        // Only the first collected problem is shown; the rest are not reported.
        ctx.host.ShowNotice(QString::fromStdString(state.model.LoadProblems().front()));
    }
}

void EditFromControls(RouteContext& ctx, RecoilPageState& state) {
    // Without a selection Show has disabled the editor controls, so there is nothing to read.
    const auto selected = state.model.SelectedStep();
    if (!selected) return;
    // Starts from the stored step so a missing control keeps its stored value, then overlays what
    // the editor shows.
    const rf::RecoilStep step = View(ctx).ReadStep(state.model.Steps()[*selected]);
    // A refused edit is reported with the recoil_pattern_full notice.
    if (!state.model.EditSelected(step)) ctx.host.ShowNotice(QStringLiteral("recoil_pattern_full"));
}

void SaveAndWrite(RouteContext& ctx, RecoilPageState& state) {
    // Files first: when saving fails nothing is sent to the mouse, and the user sees the
    // write-failed notice.
    if (!state.model.Save()) {
        ctx.host.ShowNotice(QLatin1String(rf::file_message::kWriteFailed));
        return;
    }
    devices::Recoil* recoil = ctx.device->GetRecoil();
    // A device without a Recoil object keeps the saved files and gets no write.
    if (!recoil) return;
    // Copied out of ctx because the completion runs after this RouteContext has returned.
    IRouteHost* host = &ctx.host;
    // The operation is tied to the page, or to the sending widget when the route has no page.
    QObject* context = ctx.page ? static_cast<QObject*>(ctx.page) : ctx.msg.pSender.data();
    // The mouse reads the files just written; later saves queue behind this one.
    PostDeviceOperation(
        *ctx.device, context,
        [recoil](std::stop_token) { return recoil->WriteRecoil().IsWritten() ? 1 : 0; },
        [host](devices::OperationOutcome outcome) {
            // Result 1 means WriteRecoil reported the patterns written; 0 or a cancelled operation
            // leaves the files saved but the mouse unchanged, which is traced and shown.
            if (outcome.cancelled || outcome.result != 1) {
                UiTrace(QStringLiteral("recoil patterns saved but not written to the mouse"));
                host->ShowNotice(QStringLiteral("recoil_saved_not_sent"));
            }
        });
}

// Modal non-native dialog starting in the home folder with the recoil file filter; returns the
// first chosen path, or an empty string when cancelled or nothing was chosen.
QString RunDialog(QWidget* owner, QFileDialog::AcceptMode mode) {
    QFileDialog dialog(owner, QString(), QDir::homePath(), QLatin1String(rc::kFileFilter));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(mode);
    // Opening needs an existing file; saving may name a new one.
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // A save name typed without an extension gets .shoot appended.
    if (mode == QFileDialog::AcceptSave) dialog.setDefaultSuffix(QStringLiteral("shoot"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

}  // namespace

RecoilFileDialogs DefaultRecoilFileDialogs() {
    return {[](QWidget* owner) { return RunDialog(owner, QFileDialog::AcceptOpen); },
            [](QWidget* owner) { return RunDialog(owner, QFileDialog::AcceptSave); }};
}

void RegisterRecoilRoutes(PageRouter& router, RecoilFileDialogs dialogs) {
    // Shared so the import and export lambdas still hold the dialogs after this function returns.
    auto dialogsPtr = std::make_shared<RecoilFileDialogs>(std::move(dialogs));
    // Every route: mouse only, on its page's state, and the page shown afresh after.
    auto route = [&router](NotifyType type, const char* name, bool prefix,
                           std::function<void(RouteContext&, RecoilPageState&)> handler) {
        RouteOptions options;
        options.prefix = prefix;
        router.RegisterRoute(type, QLatin1String(name), options, [handler](RouteContext& ctx) {
            // No device, or a device without recoil support: dropped before any state is made.
            if (!ctx.device || !ctx.device->GetRecoil()) return;
            RecoilPageState* state = State(ctx);
            if (!state) return;
            handler(ctx, *state);
            // Shown after every handler, even one that changed nothing, so controls the user
            // touched are set back to the model's values.
            Show(ctx, *state);
        });
    };
    // A numbered option counts when it is checked, not when it is cleared.
    auto checked = [](RouteContext& ctx) { return ctx.numbered && ctx.msg.wParam != 0; };

    route(NotifyType::ItemSelect, rc::kPlot, false, [](RouteContext& ctx, RecoilPageState& state) {
        // The step index arrives in wParam; the plot's -1, sent when it is shown, selects nothing
        // but still leads to the Show that fills the page.
        if (ctx.msg.wParam >= 0) state.model.SelectStep(static_cast<size_t>(ctx.msg.wParam));
    });
    route(NotifyType::ItemSelect, rc::kStepList, false, [](RouteContext& ctx, RecoilPageState& state) {
        if (ctx.msg.wParam >= 0) state.model.SelectStep(static_cast<size_t>(ctx.msg.wParam));
    });
    route(NotifyType::Click, rc::kPrevious, false,
          [](RouteContext&, RecoilPageState& state) { state.model.PreviousPattern(); });
    route(NotifyType::Click, rc::kNext, false, [](RouteContext&, RecoilPageState& state) { state.model.NextPattern(); });
    route(NotifyType::SelectChanged, rc::kPattern, true, [checked](RouteContext& ctx, RecoilPageState& state) {
        // split.index is the number after the kPattern prefix, so checking pattern option 2
        // selects pattern 2.
        if (checked(ctx)) state.model.SelectPattern(static_cast<size_t>(ctx.split.index));
    });
    route(NotifyType::SelectChanged, rc::kPlotShows, true, [checked](RouteContext& ctx, RecoilPageState& state) {
        // Option 1 means all patterns; any other checked option shows only the selected one.
        if (checked(ctx)) state.options.plotAll = ctx.split.index == 1;
    });
    route(NotifyType::SelectChanged, rc::kInsertPlace, true, [checked](RouteContext& ctx, RecoilPageState& state) {
        // Out-of-range indices are ignored, so only 0 to kInsertOptions - 1 are cast to
        // InsertPlace.
        if (checked(ctx) && ctx.split.index >= 0 && ctx.split.index < rc::kInsertOptions)
            state.options.insertPlace = static_cast<rf::InsertPlace>(ctx.split.index);
    });
    // Toggling either move check box re-reads the whole step from the editor.
    for (const char* check : {rc::kMoveX, rc::kMoveY}) route(NotifyType::SelectChanged, check, false, EditFromControls);
    // Text edits are taken when focus leaves, not on each keystroke.
    for (const char* edit : {rc::kX, rc::kY, rc::kDelay}) route(NotifyType::KillFocus, edit, false, EditFromControls);
    route(NotifyType::Click, rc::kInsert, false, [](RouteContext& ctx, RecoilPageState& state) {
        // Uses the insert place from the view options; a refused insert gets the pattern-full
        // notice.
        if (!state.model.InsertStep(state.options.insertPlace))
            ctx.host.ShowNotice(QStringLiteral("recoil_pattern_full"));
    });
    route(NotifyType::Click, rc::kDelete, false,
          [](RouteContext&, RecoilPageState& state) { state.model.DeleteSelected(); });
    route(NotifyType::Click, rc::kReset, false, [](RouteContext&, RecoilPageState& state) { state.model.ResetPattern(); });
    route(NotifyType::Click, rc::kSave, false, SaveAndWrite);
    route(NotifyType::Click, rc::kImport, false, [dialogsPtr](RouteContext& ctx, RecoilPageState& state) {
        // A missing openFile callback behaves like a cancelled dialog.
        const QString file = dialogsPtr->openFile ? dialogsPtr->openFile(ctx.page) : QString();
        if (file.isEmpty()) return;
        // Import returns a problem text on failure, shown as is.
        if (auto problem = state.model.Import(file.toStdString()))
            ctx.host.ShowNotice(QString::fromStdString(*problem));
    });
    route(NotifyType::Click, rc::kExport, false, [dialogsPtr](RouteContext& ctx, RecoilPageState& state) {
        const QString file = dialogsPtr->saveFile ? dialogsPtr->saveFile(ctx.page) : QString();
        if (file.isEmpty()) return;
        // A failed export shows the same write-failed notice as Save.
        if (!state.model.Export(file.toStdString()))
            ctx.host.ShowNotice(QLatin1String(rf::file_message::kWriteFailed));
    });
}

}  // namespace pinecrest::ui
