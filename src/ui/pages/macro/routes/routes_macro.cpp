#include "ui/pages/macro/routes/routes_macro.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QFileDialog>
#include <QIntValidator>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTimer>

#include "core/devices/common/capabilities.h"
#include "core/devices/common/usb_device.h"
#include "core/features/macro_editor/macro_page_model.h"
#include "core/features/macro_editor/menu_steps.h"
#include "core/macros/macro_key_renumbering.h"
#include "core/profiles/lighting_presets.h"
#include "ui/device_list/device_list.h"
#include "ui/kit/menu_builder.h"
#include "ui/kit/skin.h"
#include "ui/kit/ui_trace.h"
#include "ui/kit/window_base.h"
#include "ui/pages/device/view/device_page.h"
#include "ui/pages/key_assignment/routes/routes_keys.h"
#include "ui/pages/macro/macro_controls.h"
#include "ui/pages/macro/view/macro_view.h"
#include "ui/shell/hook_delivery.h"
#include "ui/shell/page_router.h"

namespace pinecrest::ui {

namespace me = features::macro_editor;
namespace mc = macro_controls;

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

    QPointer<CDevicePageUI> page;
    devices::CUlviraUSBDevice* device;
    me::MacroPageModel model;
    // Scrolls to a new step once the list has laid it out; a burst of steps scrolls once.
    QTimer scroll;
};

namespace {

constexpr int kScrollDelayMs = 50;

QString RunMacroDialog(QWidget* owner, QFileDialog::AcceptMode mode) {
    const bool save = mode == QFileDialog::AcceptSave;
    QFileDialog dialog(owner, Skin::Instance().Text(QLatin1String(save ? "macro_export_text" : "macro_import_text")));
    dialog.setAcceptMode(mode);
    dialog.setNameFilter(QLatin1String(kMacroFileFilter));
    dialog.setDefaultSuffix(QStringLiteral("mac"));
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

std::optional<std::pair<bool, me::InsertKind>> HookMessageKind(const QString& name) {
    struct Entry {
        const char* name;
        bool mouse;
        me::InsertKind kind;
    };
    static constexpr Entry kEntries[] = {
        {"WM_HOOK_KEY_KBMACRO_MSG", false, me::InsertKind::Append},
        {"WM_HOOK_KEY_KBMACROPREVIOUS_MSG", false, me::InsertKind::Before},
        {"WM_HOOK_KEY_KBMACROLATER_MSG", false, me::InsertKind::After},
        {"WM_HOOK_KEY_KBMACROSINGLE_MSG", false, me::InsertKind::Replace},
        {"WM_HOOK_KEY_MSMACRO_MSG", true, me::InsertKind::Append},
        {"WM_HOOK_KEY_MSMACROPREVIOUS_MSG", true, me::InsertKind::Before},
        {"WM_HOOK_KEY_MSMACROLATER_MSG", true, me::InsertKind::After},
        {"WM_HOOK_KEY_MSMACROSINGLE_MSG", true, me::InsertKind::Replace},
    };
    for (const Entry& e : kEntries) {
        if (name == QLatin1String(e.name)) return std::make_pair(e.mouse, e.kind);
    }
    return std::nullopt;
}

platform::HookMode ModeOf(me::InsertKind kind) {
    switch (kind) {
        case me::InsertKind::Append: return platform::HookMode::MacroAppend;
        case me::InsertKind::Before: return platform::HookMode::MacroBefore;
        case me::InsertKind::After: return platform::HookMode::MacroAfter;
        case me::InsertKind::Replace: return platform::HookMode::MacroReplace;
    }
    return platform::HookMode::MacroAppend;
}

// Every change to the steps is written at once.
void Save(MacroPageHolder& holder, IRouteHost& host) {
    if (holder.model.SelectedMacro() < 0) return;
    const macros::SaveResult result = holder.model.Save();
    if (result == macros::SaveResult::Saved) return;
    UiTrace(QStringLiteral("macro not saved (%1)").arg(static_cast<int>(result)));
    host.ShowNotice(QLatin1String(me::message_id::kNotSaved));
}

void ShowStepsAndScroll(MacroPageHolder& holder) {
    holder.View().ShowSteps(holder.model.Steps());
    holder.scroll.start(kScrollDelayMs);
}

// The device's own macro names (captions of macro keys) and the key page's list follow the store.
void MacroListChanged(MacroPageHolder& holder) {
    holder.device->LoadNameLists();
    if (holder.page) holder.page->RefreshKeyCaptions();
}

// After a macro was deleted: the keys of the profile in memory follow it as
// the profile files did.
void RenumberKeysInMemory(devices::CUlviraUSBDevice& device, size_t deleted) {
    devices::KeyAssignments* keys = device.GetKeyAssignments();
    if (!keys) return;
    auto list = keys->GetKeyList();
    bool changed = false;
    for (auto& key : list) changed |= macros::RenumberAfterMacroDeleted(key.assignment, key.defaultAssignment, deleted);
    if (!changed) return;
    keys->SetKeyList(std::move(list));
    device.SaveProfileData();
}

}  // namespace

MacroFileDialogs DefaultMacroFileDialogs() {
    MacroFileDialogs dialogs;
    dialogs.openFile = [](QWidget* owner) { return RunMacroDialog(owner, QFileDialog::AcceptOpen); };
    dialogs.saveFile = [](QWidget* owner) { return RunMacroDialog(owner, QFileDialog::AcceptSave); };
    return dialogs;
}

// ---- Recording ----------------------------------------------------------------------------

MacroRecordingShell::MacroRecordingShell(CDeviceList& list, CWindowBase& window, HookFactory factory)
    : QObject(&window), list_(&list), window_(&window), factory_(std::move(factory)),
      target_(std::make_unique<WindowHookTarget>(&window)) {
    window.installEventFilter(this);
    // The hook never outlives the device it records for, nor the application.
    connect(&list, &CDeviceList::RecordingStopRequested, this, &MacroRecordingShell::StopRecording);
    connect(&list, &CDeviceList::DeviceDestroying, this, [this](devices::CUlviraUSBDevice* device) {
        if (recordingPage_ && &recordingPage_->Device() == device) StopRecording();
    });
    connect(&list, &CDeviceList::CurrentDeviceChanged, this, [this](devices::CUlviraUSBDevice* device) {
        if (recording_ && (!recordingPage_ || &recordingPage_->Device() != device)) StopRecording();
        if (list_) HolderOf(list_->PageOf(device));
    });
    connect(&list, &CDeviceList::DeviceRefreshed, this, [this](devices::CUlviraUSBDevice* device) {
        if (list_) HolderOf(list_->PageOf(device));
    });
    if (qApp) connect(qApp, &QCoreApplication::aboutToQuit, this, &MacroRecordingShell::StopRecording);
}

MacroRecordingShell::~MacroRecordingShell() {
    if (hook_) hook_->Stop();
    recording_ = false;
}

bool MacroRecordingShell::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::Hide) StopRecording();
    return false;
}

MacroPageHolder* MacroRecordingShell::HolderOf(CDevicePageUI* page) {
    if (!page || !page->Device().GetKeyAssignments()) return nullptr;
    QWidget* item = page->FindSubControl(QLatin1String(mc::kPage));
    if (!item) return nullptr;
    for (QObject* child : item->children()) {
        if (auto* holder = dynamic_cast<MacroPageHolder*>(child)) return holder;
    }
    auto* holder = new MacroPageHolder(item, page);
    // The delay and distance edits take digits only (values too large are cut when read).
    for (const char* name : {mc::kConstantDelay, mc::kMoveEdits[0], mc::kMoveEdits[1], mc::kMoveEdits[2], mc::kMoveEdits[3]}) {
        if (auto* edit = qobject_cast<QLineEdit*>(page->FindSubControl(QLatin1String(name))))
            edit->setValidator(new QIntValidator(0, 999999, edit));
    }
    holder->model.LoadList();
    holder->ShowAll();
    return holder;
}

void MacroRecordingShell::StartRecording(CDevicePageUI* page, me::InsertKind kind, me::DelayMode mode) {
    MacroPageHolder* holder = HolderOf(page);
    if (!holder || recording_ || holder->model.SelectedMacro() < 0) return;
    MacroView view = holder->View();
    holder->Read();
    if (mode == me::DelayMode::ConstantTime) {
        if (const auto shown = holder->model.Recorder().ReadConstantDelay(view.ConstantDelayText().toStdString()))
            view.SetConstantDelayText(QString::number(*shown));
    }
    holder->model.Recorder().Start(mode);
    if (!hook_ && factory_) hook_ = factory_();
    recording_ = true;
    recordingPage_ = page;
    kind_ = kind;
    view.SetRecordingControls(false);
    // Without the hook the recording still runs; it just hears nothing.
    const bool started = hook_ && hook_->Start(ModeOf(kind), *target_);
    if (!started) UiTrace(QStringLiteral("input hook refused"));
    view.ShowOwnWindowNotice(!started || !hook_->SeesWholeDesktop());
    if (list_) list_->SetBusy(true, false);
}

void MacroRecordingShell::StopRecording() {
    if (!recording_) return;
    recording_ = false;
    if (hook_) hook_->Stop();
    if (list_) list_->SetBusy(true, true);
    if (!recordingPage_) return;
    MacroPageHolder* holder = HolderOf(recordingPage_);
    recordingPage_.clear();
    if (!holder) return;
    holder->model.Recorder().Stop();
    MacroView view = holder->View();
    view.SetRecordingControls(true);
    view.ShowOwnWindowNotice(false);
    if (holder->model.SelectedMacro() >= 0 && holder->model.Save() != macros::SaveResult::Saved)
        UiTrace(QStringLiteral("recorded macro not saved"));
}

void MacroRecordingShell::OnHookMessage(const QString& name, qintptr wParam, qintptr lParam) {
    const auto kind = HookMessageKind(name);
    if (!kind || !recording_ || !recordingPage_ || lParam == 0) return;
    MacroPageHolder* holder = HolderOf(recordingPage_);
    if (!holder) return;
    me::MacroRecorder& recorder = holder->model.Recorder();
    me::StepOutcome outcome = me::StepOutcome::Ignored;
    // The record is only valid during this call: take what is needed, keep nothing.
    if (kind->first) {
        const auto& record = *reinterpret_cast<const platform::MouseHookRecord*>(lParam);
        me::MouseInput input;
        input.message = static_cast<uint16_t>(wParam);
        input.extraButton = static_cast<uint16_t>(record.mouseData >> 16);
        input.time = record.time;
        if (QWidget* stop = holder->View().StopButton(); stop && stop->isVisible()) {
            const QRect area(stop->mapToGlobal(QPoint(0, 0)), stop->size());
            input.onStopButton = area.contains(record.x, record.y);
        }
        outcome = recorder.OnMouse(kind->second, input);
    } else {
        const auto& record = *reinterpret_cast<const platform::KeyboardHookRecord*>(lParam);
        me::KeyInput input;
        input.press = wParam == platform::kKeyDownMessage || wParam == platform::kSysKeyDownMessage;
        input.scanCode = static_cast<uint16_t>(record.scanCode);
        input.extended = (record.flags & platform::kExtendedKeyFlag) != 0;
        input.time = record.time;
        outcome = recorder.OnKey(kind->second, input);
    }
    const me::StepList& steps = holder->model.Steps();
    MacroView view = holder->View();
    const int selected = steps.Selected();
    if (outcome == me::StepOutcome::Replaced) {
        view.ShowRow(steps, selected);
    } else if (outcome == me::StepOutcome::Added) {
        int row = selected;
        if (kind->second == me::InsertKind::Before) row = selected - 1;
        view.InsertRow(steps, row);
        if (row > 0) view.ShowRow(steps, row - 1);
        view.ShowSelection(selected);
        holder->scroll.start(kScrollDelayMs);
    }
}

void MacroRecordingShell::OpenStepMenu(CDevicePageUI* page, IRouteHost& host) {
    if (menu_) menu_->close();
    if (!HolderOf(page) || recording_) return;
    QMenu* menu = BuildMenu(QLatin1String(mc::kMenuLayout), window_);
    if (!menu) return;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<CDevicePageUI> target = page;
    IRouteHost* routeHost = &host;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator()) continue;
        const QString item = action->objectName();
        connect(action, &QAction::triggered, this, [this, target, routeHost, item] {
            if (target) RunMenuItem(target, *routeHost, item);
        });
    }
    menu_ = menu;
    menu->popup(QCursor::pos());
}

void MacroRecordingShell::RunMenuItem(CDevicePageUI* page, IRouteHost& host, const QString& item) {
    MacroPageHolder* holder = HolderOf(page);
    if (!holder || recording_) return;
    MacroView view = holder->View();
    holder->Read();
    const std::string name = item.toStdString();
    if (const auto recording = me::MenuItemRecording(name, view.ConstantTimeChecked())) {
        StartRecording(page, recording->kind, recording->mode);
        return;
    }
    const auto steps = me::MenuItemSteps(name);
    if (steps.empty()) return;
    bool inserted = false;
    for (const me::MenuMouseStep& step : steps)
        inserted |= me::InsertMenuMouseStep(holder->model.Steps(), step, 0, holder->model.Recorder().ConstantDelay());
    if (inserted) ShowStepsAndScroll(*holder);
    Save(*holder, host);
}

// ---- Routes ------------------------------------------------------------------------------

void RegisterMacroRoutes(PageRouter& router, MacroRecordingShell& shell) {
    MacroRecordingShell* s = &shell;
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
            holder.Read();
            edit(holder.model.Steps());
            ShowStepsAndScroll(holder);
            Save(holder, ctx.host);
        };
    };

    route(NotifyType::ItemSelect, mc::kNameList, [](RouteContext& ctx, MacroPageHolder& holder) {
        holder.model.SelectMacro(static_cast<int>(ctx.msg.wParam));
        holder.ShowAll();
    });
    route(NotifyType::Click, mc::kStartRecording, [s](RouteContext& ctx, MacroPageHolder& holder) {
        const bool constant = holder.View().ConstantTimeChecked();
        s->StartRecording(ctx.page, me::InsertKind::Append,
                          constant ? me::DelayMode::ConstantTime : me::DelayMode::RecordTime);
    });
    route(NotifyType::Click, mc::kStopRecording, [s](RouteContext&, MacroPageHolder&) { s->StopRecording(); });
    route(NotifyType::Click, mc::kSave, [](RouteContext& ctx, MacroPageHolder& holder) {
        holder.Read();
        Save(holder, ctx.host);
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
        Save(holder, ctx.host);
    });
    for (int direction = 0; direction < 4; ++direction) {
        route(
            NotifyType::Click, mc::kMoveButtons[direction],
            [direction](RouteContext& ctx, MacroPageHolder& holder) {
                holder.Read();
                const int distance = me::MoveDistance(holder.View().MoveDistanceText(direction).toStdString());
                if (me::InsertMenuMouseStep(holder.model.Steps(), {me::mouse_message::kMove, direction}, distance,
                                            holder.model.Recorder().ConstantDelay()))
                    ShowStepsAndScroll(holder);
                Save(holder, ctx.host);
            },
            nullptr, /*caseSensitive=*/true);
    }
    route(NotifyType::ItemActivate, mc::kStepRow,
          [s](RouteContext& ctx, MacroPageHolder&) { s->OpenStepMenu(ctx.page, ctx.host); });

    route(
        NotifyType::Click, mc::kAdd,
        [](RouteContext& ctx, MacroPageHolder& holder) {
            holder.model.Store().LoadMacroList();
            if (holder.model.Macros().size() >= macros::kMaxMacros) {
                ctx.host.ShowNotice(QLatin1String(me::message_id::kListFull));
                return;
            }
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
            const int index = holder.model.SelectedMacro();
            if (index < 0) return;
            // The profile in memory is what the key files must match.
            holder.device->SaveProfileData();
            profiles::ProfileStore& store = holder.device->Profiles();
            const std::filesystem::path current = store.GetProfileFilePath(store.GetCurSelIndex());
            IRouteHost* host = &ctx.host;
            const auto outcome = holder.model.DeleteSelected(current, [host] {
                return host->ShowMessageBox(QLatin1String(me::message_id::kConfirmDeleteUsed)) == 1;
            });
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
        if (holder.model.SelectedMacro() < 0 || !dialogs.saveFile) return;
        holder.Read();
        Save(holder, ctx.host);
        const QString path = dialogs.saveFile(holder.page);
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
