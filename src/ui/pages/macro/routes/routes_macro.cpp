/*
 * Registers the macro page's handlers with the page router. Each route is keyed by notification
 * type and control name, and it runs only when the shell can give the page's MacroPageHolder. Step
 * handlers copy the page's typed delays and selection into the model, change the model, redraw and
 * save through the host. Changes to the macro list also reload the device's name lists, refresh
 * key captions and keep the key page's macro names in step. Recording buttons go to the
 * MacroRecordingShell, whose file dialogs serve import and export.
 */
#include "ui/pages/macro/routes/routes_macro.h"

#include <QListWidget>

#include "core/devices/common/capabilities.h"
#include "core/devices/common/usb_device.h"
#include "core/features/macro_editor/macro_page_model.h"
#include "core/features/macro_editor/menu_steps.h"
#include "core/macros/macro_key_renumbering.h"
#include "ui/pages/key_assignment/routes/routes_keys.h"
#include "ui/pages/macro/macro_controls.h"
#include "ui/pages/macro/routes/macro_page_holder.h"
#include "ui/shell/page_router.h"

namespace pinecrest::ui {

namespace me = features::macro_editor;
namespace mc = macro_controls;

namespace {
// Called after the macro list itself changed, so that the device's name lists and any key captions
// showing macro names match the new list; a holder without a page only reloads the lists.
void MacroListChanged(MacroPageHolder& holder) {
    holder.device->LoadNameLists();
    if (holder.page) holder.page->RefreshKeyCaptions();
}

// After a macro was deleted: the keys of the profile in memory follow it as
// the profile files did.
void RenumberKeysInMemory(devices::CUlviraUSBDevice& device, size_t deleted) {
    devices::KeyAssignments* keys = device.GetKeyAssignments();
    // A device without key assignments has nothing to renumber.
    if (!keys) return;
    auto list = keys->GetKeyList();
    bool changed = false;
    // Both the assignment and the default assignment of every key go through the renumbering; the
    // |= keeps the loop running over all keys after the first change.
    for (auto& key : list) changed |= macros::RenumberAfterMacroDeleted(key.assignment, key.defaultAssignment, deleted);
    // When no key referred to a changed macro number, neither the list nor the profile is written.
    if (!changed) return;
    keys->SetKeyList(std::move(list));
    device.SaveProfileData();
}

}  // namespace

void RegisterMacroRoutes(PageRouter& router, MacroRecordingShell& shell) {
    MacroRecordingShell* s = &shell;
    // Each handler is wrapped so that it runs only when HolderOf returns a holder; notifications
    // from a device without a macro page are dropped. A confirm text id, when given, becomes the
    // route's confirmation, and names match case-insensitively unless asked otherwise.
    auto route = [&router, s](NotifyType type, const char* name, std::function<void(RouteContext&, MacroPageHolder&)> f,
                              const char* confirm = nullptr, bool caseSensitive = false) {
        RouteOptions options;
        options.caseSensitive = caseSensitive;
        if (confirm) options.confirmTextId = QLatin1String(confirm);
        router.RegisterRoute(type, QLatin1String(name), options, [s, f](RouteContext& ctx) {
            if (MacroPageHolder* holder = s->HolderOf(ctx.page)) f(ctx, *holder);
        });
    };
    // A step edit: the page's typed delays and selection first, then the
    // edit, the rows shown anew and the macro saved.
    auto stepEdit = [](std::function<void(me::StepList&)> edit) {
        return [edit](RouteContext& ctx, MacroPageHolder& holder) {
            // Reading first keeps delays typed into the rows and the current selection, which the
            // edit and the redraw that follows would otherwise lose.
            holder.Read();
            edit(holder.model.Steps());
            holder.ShowStepsAndScroll();
            holder.Save(ctx.host);
        };
    };

    route(NotifyType::ItemSelect, mc::kNameList, [](RouteContext& ctx, MacroPageHolder& holder) {
        // The notification's wParam is taken as the index of the chosen macro.
        holder.model.SelectMacro(static_cast<int>(ctx.msg.wParam));
        holder.ShowAll();
    });
    route(NotifyType::Click, mc::kStartRecording, [s](RouteContext& ctx, MacroPageHolder& holder) {
        // The constant-time checkbox picks the delay mode; recordings started from this button
        // always append.
        const bool constant = holder.View().ConstantTimeChecked();
        s->StartRecording(ctx.page, me::InsertKind::Append,
                          constant ? me::DelayMode::ConstantTime : me::DelayMode::RecordTime);
    });
    route(NotifyType::Click, mc::kStopRecording, [s](RouteContext&, MacroPageHolder&) { s->StopRecording(); });
    route(NotifyType::Click, mc::kSave, [](RouteContext& ctx, MacroPageHolder& holder) {
        holder.Read();
        holder.Save(ctx.host);
    });
    route(NotifyType::Click, mc::kCancel, [](RouteContext&, MacroPageHolder& holder) {
        holder.model.ReloadSteps();
        holder.View().ShowSteps(holder.model.Steps());
    });
    route(NotifyType::Click, mc::kUp, stepEdit([](me::StepList& steps) { steps.MoveUp(); }));
    route(NotifyType::Click, mc::kDown, stepEdit([](me::StepList& steps) { steps.MoveDown(); }));
    route(NotifyType::Click, mc::kTop, stepEdit([](me::StepList& steps) { steps.MoveToTop(); }));
    route(NotifyType::Click, mc::kBottom, stepEdit([](me::StepList& steps) { steps.MoveToBottom(); }));
    route(NotifyType::Click, mc::kDeleteStep, stepEdit([](me::StepList& steps) { steps.DeleteSelected(); }));
    route(NotifyType::Click, mc::kDeleteAll, stepEdit([](me::StepList& steps) { steps.DeleteAll(); }));
    route(NotifyType::KillFocus, mc::kDelayEdit, [](RouteContext& ctx, MacroPageHolder& holder) {
        holder.Read();
        holder.Save(ctx.host);
    });
    // One route per move button; direction 0 to 3 indexes both the button name and the matching
    // distance edit, and these names are matched case-sensitively.
    for (int direction = 0; direction < 4; ++direction) {
        route(
            NotifyType::Click, mc::kMoveButtons[direction],
            [direction](RouteContext& ctx, MacroPageHolder& holder) {
                holder.Read();
                const int distance = me::MoveDistance(holder.View().MoveDistanceText(direction).toStdString());
                // The rows are redrawn only when a step was inserted, but the macro is saved in
                // either case, which also stores the delays read just before.
                if (me::InsertMenuMouseStep(holder.model.Steps(), {me::mouse_message::kMove, direction}, distance,
                                            holder.model.Recorder().ConstantDelay()))
                    holder.ShowStepsAndScroll();
                holder.Save(ctx.host);
            },
            nullptr, /*caseSensitive=*/true);
    }
    route(NotifyType::ItemActivate, mc::kStepRow,
          [s](RouteContext& ctx, MacroPageHolder&) { s->OpenStepMenu(ctx.page, ctx.host); });

    route(
        NotifyType::Click, mc::kAdd,
        [](RouteContext& ctx, MacroPageHolder& holder) {
            // The list is reloaded from the store first, so the limit is checked against the
            // stored macros; with kMaxMacros of them already, only the notice is shown.
            holder.model.Store().LoadMacroList();
            if (holder.model.Macros().size() >= macros::kMaxMacros) {
                ctx.host.ShowNotice(QLatin1String(me::message_id::kListFull));
                return;
            }
            // An empty index means the new macro could not be saved.
            const auto index = holder.model.AddMacro();
            if (!index) {
                ctx.host.ShowNotice(QLatin1String(me::message_id::kNotSaved));
                return;
            }
            MacroListChanged(holder);
            if (auto* names = KeyPageMacroNames(ctx)) names->AddMacroName(holder.model.Macros()[*index].name);
            holder.ShowAll();
        },
        me::message_id::kConfirmAdd);
    route(
        NotifyType::Click, mc::kDelete,
        [](RouteContext& ctx, MacroPageHolder& holder) {
            // The index is taken before deletion, because it is what the renumbering and the key
            // page's name list need afterwards.
            const int index = holder.model.SelectedMacro();
            if (index < 0) return;
            // The profile in memory is what the key files must match.
            holder.device->SaveProfileData();
            profiles::ProfileStore& store = holder.device->Profiles();
            const std::filesystem::path current = store.GetProfileFilePath(store.GetCurSelIndex());
            IRouteHost* host = &ctx.host;
            // The callback is asked when the macro is still used; it returns true only for a
            // message-box answer of 1.
            const auto outcome = holder.model.DeleteSelected(current, [host] {
                return host->ShowMessageBox(QLatin1String(me::message_id::kConfirmDeleteUsed)) == 1;
            });
            // Only a completed deletion renumbers the keys and updates the name lists; an outcome
            // that is neither Deleted nor Failed changes nothing but the redraw.
            if (outcome == macros::MacroDeletion::Deleted) {
                RenumberKeysInMemory(*holder.device, static_cast<size_t>(index));
                MacroListChanged(holder);
                if (auto* names = KeyPageMacroNames(ctx)) names->RemoveMacroName(index);
            } else if (outcome == macros::MacroDeletion::Failed) {
                ctx.host.ShowNotice(QLatin1String(me::message_id::kNotSaved));
            }
            holder.ShowAll();
        },
        me::message_id::kConfirmDelete);
    route(NotifyType::Click, mc::kRename, [](RouteContext& ctx, MacroPageHolder& holder) {
        // The index is read before renaming so the key page renames the same entry.
        const int index = holder.model.SelectedMacro();
        const std::string name = holder.View().NameText().toStdString();
        switch (holder.model.RenameSelected(name)) {
            case macros::RenameResult::Renamed:
                MacroListChanged(holder);
                if (auto* names = KeyPageMacroNames(ctx)) names->RenameMacroName(index, name);
                holder.ShowAll();
                break;
            case macros::RenameResult::Duplicate: ctx.host.ShowNotice(QLatin1String(me::message_id::kDuplicateName)); break;
            case macros::RenameResult::Blank: ctx.host.ShowNotice(QLatin1String(me::message_id::kBlankName)); break;
            case macros::RenameResult::WriteFailed: ctx.host.ShowNotice(QLatin1String(me::message_id::kNotSaved)); break;
            case macros::RenameResult::NoSuchMacro: break;
        }
    });
    route(NotifyType::Click, mc::kExport, [s](RouteContext& ctx, MacroPageHolder& holder) {
        const MacroFileDialogs& dialogs = s->FileDialogs();
        // Export needs a selected macro and a save dialog; the page's steps are read and saved
        // first, so the file holds what is on screen.
        if (holder.model.SelectedMacro() < 0 || !dialogs.saveFile) return;
        holder.Read();
        holder.Save(ctx.host);
        const QString path = dialogs.saveFile(holder.page);
        // An empty path means the dialog was cancelled.
        if (path.isEmpty()) return;
        if (!holder.model.ExportSelected(path.toStdString())) ctx.host.ShowNotice(QLatin1String(me::message_id::kNotSaved));
    });
    route(NotifyType::Click, mc::kImport, [s](RouteContext& ctx, MacroPageHolder& holder) {
        const MacroFileDialogs& dialogs = s->FileDialogs();
        if (!dialogs.openFile) return;
        const QString path = dialogs.openFile(holder.page);
        if (path.isEmpty()) return;
        switch (holder.model.Import(path.toStdString())) {
            case me::ImportOutcome::Imported: {
                MacroListChanged(holder);
                const auto& macros = holder.model.Macros();
                // The imported macro is taken to be the last in the list; an empty list adds no
                // name.
                if (auto* names = KeyPageMacroNames(ctx); names && !macros.empty()) names->AddMacroName(macros.back().name);
                holder.ShowAll();
                break;
            }
            case me::ImportOutcome::TooManySteps: ctx.host.ShowNotice(QLatin1String(me::message_id::kTooManySteps)); break;
            case me::ImportOutcome::ListFull: ctx.host.ShowNotice(QLatin1String(me::message_id::kListFull)); break;
            case me::ImportOutcome::Unreadable: ctx.host.ShowNotice(QLatin1String(me::message_id::kNotAMacroFile)); break;
        }
    });
}

}  // namespace pinecrest::ui
