/*
 * Runs macro recording for the main window. It finds or creates a device page's MacroPageHolder,
 * starts and stops a platform input hook, and turns hook messages into steps of the recording
 * page's macro. StartRecording reads the page into the model and starts the recorder and then the
 * hook; OnHookMessage feeds each message to the recorder and redraws only the rows that changed;
 * StopRecording ends the hook and the recorder and saves. recording_ and recordingPage_ are the
 * shared state. Recording also stops when the device list requests it, when the window hides, when
 * the device changes or goes away, and when the application quits.
 */
#include "ui/pages/macro/routes/macro_recording_shell.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QFileDialog>
#include <QIntValidator>
#include <QLineEdit>
#include <QListWidget>

#include "core/features/macro_editor/menu_steps.h"
#include "ui/device_list/device_list.h"
#include "ui/kit/menu_builder.h"
#include "ui/kit/skin.h"
#include "ui/kit/window_base.h"
#include "ui/kit/ui_trace.h"
#include "ui/pages/macro/macro_controls.h"
#include "ui/pages/macro/routes/macro_page_holder.h"

namespace pinecrest::ui {

namespace me = features::macro_editor;
namespace mc = macro_controls;

namespace {

// Returns an empty string when the dialog is cancelled or nothing is chosen; saving accepts any
// name and adds ".mac" when no suffix is given, while opening needs an existing file.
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

// Maps a hook message name to a pair of values: whether it is a mouse message, and the insertion
// kind. An unknown name gives nullopt, which makes OnHookMessage ignore the message.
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
    // Reached only for a value outside the four enumerators, which is then treated as Append.
    return platform::HookMode::MacroAppend;
}
}  // namespace

MacroFileDialogs DefaultMacroFileDialogs() {
    MacroFileDialogs dialogs;
    dialogs.openFile = [](QWidget* owner) { return RunMacroDialog(owner, QFileDialog::AcceptOpen); };
    dialogs.saveFile = [](QWidget* owner) { return RunMacroDialog(owner, QFileDialog::AcceptSave); };
    return dialogs;
}

MacroRecordingShell::MacroRecordingShell(CDeviceList& list, CWindowBase& window, HookFactory factory)
    : QObject(&window), list_(&list), window_(&window), factory_(std::move(factory)),
      target_(std::make_unique<WindowHookTarget>(&window)) {
    // The filter only watches for the window hiding, see eventFilter.
    window.installEventFilter(this);
    // The hook never outlives the device it records for, nor the application.
    connect(&list, &CDeviceList::RecordingStopRequested, this, &MacroRecordingShell::StopRecording);
    connect(&list, &CDeviceList::DeviceDestroying, this, [this](devices::CUlviraUSBDevice* device) {
        if (recordingPage_ && &recordingPage_->Device() == device) StopRecording();
    });
    connect(&list, &CDeviceList::CurrentDeviceChanged, this, [this](devices::CUlviraUSBDevice* device) {
        // Switching to any device other than the recording page's device stops the recording; the
        // new device's holder is then created if needed, so its macro list is loaded.
        if (recording_ && (!recordingPage_ || &recordingPage_->Device() != device)) StopRecording();
        if (list_) HolderOf(list_->PageOf(device));
    });
    connect(&list, &CDeviceList::DeviceRefreshed, this, [this](devices::CUlviraUSBDevice* device) {
        // A refreshed device also gets its holder, created and filled if missing.
        if (list_) HolderOf(list_->PageOf(device));
    });
    if (qApp) connect(qApp, &QCoreApplication::aboutToQuit, this, &MacroRecordingShell::StopRecording);
}

MacroRecordingShell::~MacroRecordingShell() {
    // Only the hook is stopped here; the recorder, the views and the device list are not touched.
    if (hook_) hook_->Stop();
    recording_ = false;
}

bool MacroRecordingShell::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::Hide) StopRecording();
    // Returning false lets the Hide event still reach the window.
    return false;
}

MacroPageHolder* MacroRecordingShell::HolderOf(CDevicePageUI* page) {
    // A page whose device has no key assignments gets no holder, and neither does a page without
    // the macro container.
    if (!page || !page->Device().GetKeyAssignments()) return nullptr;
    QWidget* item = page->FindSubControl(QLatin1String(mc::kPage));
    if (!item) return nullptr;
    // The holder is a child of the page item and is found again by type, so each item has at most
    // one holder and that holder dies with the item.
    for (QObject* child : item->children()) {
        if (auto* holder = dynamic_cast<MacroPageHolder*>(child)) return holder;
    }
    auto* holder = new MacroPageHolder(item, page);
    // The delay and distance edits take digits only (values too large are cut when read).
    for (const char* name : {mc::kConstantDelay, mc::kMoveEdits[0], mc::kMoveEdits[1], mc::kMoveEdits[2], mc::kMoveEdits[3]}) {
        if (auto* edit = qobject_cast<QLineEdit*>(page->FindSubControl(QLatin1String(name))))
            edit->setValidator(new QIntValidator(0, 999999, edit));
    }
    // The list is loaded and shown only when the holder is created; later lookups return the
    // existing holder unchanged.
    holder->model.LoadList();
    holder->ShowAll();
    return holder;
}

void MacroRecordingShell::StartRecording(CDevicePageUI* page, me::InsertKind kind, me::DelayMode mode) {
    MacroPageHolder* holder = HolderOf(page);
    // Nothing starts while another recording runs or when no macro is selected.
    if (!holder || recording_ || holder->model.SelectedMacro() < 0) return;
    MacroView view = holder->View();
    // The typed delays and the selected step go into the model first, so recorded steps land
    // relative to what the user sees.
    holder->Read();
    if (mode == me::DelayMode::ConstantTime) {
        // When the typed constant delay is accepted, the value the recorder will use is written
        // back into the edit.
        if (const auto shown = holder->model.Recorder().ReadConstantDelay(view.ConstantDelayText().toStdString()))
            view.SetConstantDelayText(QString::number(*shown));
    }
    holder->model.Recorder().Start(mode);
    // The hook is created once, on the first recording, and reused afterwards.
    if (!hook_ && factory_) hook_ = factory_();
    // The recording state is set even when the hook fails, so a later StopRecording still restores
    // the controls and saves.
    recording_ = true;
    recordingPage_ = page;
    kind_ = kind;
    view.SetRecordingControls(false);
    // Without the hook the recording still runs; it just hears nothing.
    const bool started = hook_ && hook_->Start(ModeOf(kind), *target_);
    if (!started) UiTrace(QStringLiteral("input hook refused"));
    // The notice shows whenever the hook did not start or cannot see the whole desktop.
    view.ShowOwnWindowNotice(!started || !hook_->SeesWholeDesktop());
    // Paired with SetBusy(true, true) in StopRecording.
    if (list_) list_->SetBusy(true, false);
}

void MacroRecordingShell::StopRecording() {
    // Repeated stops, for example a hide followed by a quit, return here.
    if (!recording_) return;
    recording_ = false;
    if (hook_) hook_->Stop();
    if (list_) list_->SetBusy(true, true);
    // When the page is gone, the hook is stopped and the list is released, but no recorder stop or
    // save takes place.
    if (!recordingPage_) return;
    MacroPageHolder* holder = HolderOf(recordingPage_);
    recordingPage_.clear();
    if (!holder) return;
    holder->model.Recorder().Stop();
    MacroView view = holder->View();
    view.SetRecordingControls(true);
    view.ShowOwnWindowNotice(false);
    // The save runs only when a macro is selected; a failure is traced but, unlike
    // MacroPageHolder::Save, no notice is shown.
    if (holder->model.SelectedMacro() >= 0 && holder->model.Save() != macros::SaveResult::Saved)
        UiTrace(QStringLiteral("recorded macro not saved"));
}

void MacroRecordingShell::OnHookMessage(const QString& name, qintptr wParam, qintptr lParam) {
    const auto kind = HookMessageKind(name);
    // A zero lParam carries no record, so it is dropped along with unknown names and messages
    // arriving outside a recording.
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
        // The high 16 bits of mouseData become the extra button: 0x00020000 gives 2.
        input.extraButton = static_cast<uint16_t>(record.mouseData >> 16);
        input.time = record.time;
        // Both the hook's point and the visible stop button's rectangle are global coordinates, so
        // a click on the button itself is flagged for the recorder.
        if (QWidget* stop = holder->View().StopButton(); stop && stop->isVisible()) {
            const QRect area(stop->mapToGlobal(QPoint(0, 0)), stop->size());
            input.onStopButton = area.contains(record.x, record.y);
        }
        outcome = recorder.OnMouse(kind->second, input);
    } else {
        const auto& record = *reinterpret_cast<const platform::KeyboardHookRecord*>(lParam);
        me::KeyInput input;
        // Only key-down and system key-down count as presses; any other message is a release.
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
        // A replaced step redraws only the selected row.
        view.ShowRow(steps, selected);
    } else if (outcome == me::StepOutcome::Added) {
        int row = selected;
        // For Before, the new row is the one above the selection (selection 5 gives row 4); the
        // row above that is redrawn as well, then the selection is shown and a scroll is
        // scheduled.
        if (kind->second == me::InsertKind::Before) row = selected - 1;
        view.InsertRow(steps, row);
        if (row > 0) view.ShowRow(steps, row - 1);
        view.ShowSelection(selected);
        holder->scroll.start(MacroPageHolder::kScrollDelayMs);
    }
}

void MacroRecordingShell::OpenStepMenu(CDevicePageUI* page, IRouteHost& host) {
    // Any menu already open is closed first, so at most one is open.
    if (menu_) menu_->close();
    if (!HolderOf(page) || recording_) return;
    QMenu* menu = BuildMenu(QLatin1String(mc::kMenuLayout), window_);
    if (!menu) return;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // If the page is deleted before an item is chosen, the action does nothing.
    QPointer<CDevicePageUI> target = page;
    IRouteHost* routeHost = &host;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator()) continue;
        // The action's object name is the item name that RunMenuItem matches.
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
    // Recording items start a recording whose kind and mode come from the item, with the
    // constant-time check deciding the delay mode.
    if (const auto recording = me::MenuItemRecording(name, view.ConstantTimeChecked())) {
        StartRecording(page, recording->kind, recording->mode);
        return;
    }
    const auto steps = me::MenuItemSteps(name);
    if (steps.empty()) return;
    bool inserted = false;
    for (const me::MenuMouseStep& step : steps)
        inserted |= me::InsertMenuMouseStep(holder->model.Steps(), step, 0, holder->model.Recorder().ConstantDelay());
    if (inserted) holder->ShowStepsAndScroll();
    // The save runs even when nothing was inserted.
    holder->Save(host);
}

}  // namespace pinecrest::ui
