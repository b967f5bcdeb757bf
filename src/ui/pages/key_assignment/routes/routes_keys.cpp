#include "ui/pages/key_assignment/routes/routes_keys.h"

#include <functional>
#include <memory>

#include <QComboBox>
#include <QPointer>
#include <QSignalBlocker>

#include "core/devices/common/capabilities.h"
#include "core/devices/common/usb_device.h"
#include "core/features/key_assignment/key_editor.h"
#include "core/features/key_assignment/key_save.h"
#include "ui/device_list/device_operations.h"
#include "ui/kit/skin.h"
#include "ui/kit/ui_trace.h"
#include "ui/pages/device/view/device_page.h"
#include "ui/pages/key_assignment/key_assignment_controls.h"
#include "ui/pages/key_assignment/view/key_assignment_view.h"
#include "ui/pages/key_assignment/view/key_capture.h"
#include "ui/pages/lighting/routes/routes_lighting.h"
#include "ui/shell/page_router.h"

namespace pinecrest::ui {

namespace ka = features::key_assignment;
namespace kc = key_controls;

namespace {

// What the page remembers of one device between notifications: the key being
// edited, the editor's fields and whether there are changes not yet saved.
struct KeyPageState {
    ka::KeyRecord record;
    ka::EditorState editor;
    ka::ActionButtons buttons;
};

QWidget* Control(RouteContext& ctx, const char* name) {
    const QString n = QLatin1String(name);
    if (ctx.page) {
        if (QWidget* w = ctx.page->FindSubControl(n)) return w;
    }
    return ctx.host.FindControl(n);
}

// The page's state lives with its editor widget: when the device's page goes
// (the device went away), its state goes too, and a page only ever edits its
// own device's keys. It also keeps the page's macro list in step with the
// macro store.
class KeyPageHolder final : public QObject, public ka::IMacroNameObserver {
public:
    KeyPageHolder(QWidget* editor, const devices::CUlviraUSBDevice* device, std::function<QWidget*()> macroCombo)
        : QObject(editor), device(device), macroCombo_(std::move(macroCombo)) {
        macros.SetListener([this](ka::MacroNameList::Change change, int index, const std::string& name) {
            Mirror(change, index, name);
        });
    }

    void AddMacroName(std::string_view name) override { Track([&] { macros.AddMacroName(name); }); }
    void RemoveMacroName(int index) override { Track([&] { macros.RemoveMacroName(index); }); }
    void RenameMacroName(int index, std::string_view name) override {
        Track([&] { macros.RenameMacroName(index, name); });
    }

    const devices::CUlviraUSBDevice* device;
    KeyPageState state;
    ka::MacroNameList macros;

private:
    // The editor's chosen macro follows its macro through the change.
    template <class F>
    void Track(F&& change) {
        macros.Select(state.editor.macro);
        change();
        state.editor.macro = macros.Selected();
        if (auto* combo = qobject_cast<QComboBox*>(macroCombo_())) {
            const QSignalBlocker block(combo);
            combo->setCurrentIndex(state.editor.macro);
        }
    }
    void Mirror(ka::MacroNameList::Change change, int index, const std::string& name) {
        auto* combo = qobject_cast<QComboBox*>(macroCombo_());
        if (!combo) return;
        const QSignalBlocker block(combo);
        switch (change) {
            case ka::MacroNameList::Change::Added: combo->addItem(QString::fromStdString(name)); break;
            case ka::MacroNameList::Change::Removed: combo->removeItem(index); break;
            case ka::MacroNameList::Change::Renamed: combo->setItemText(index, QString::fromStdString(name)); break;
        }
    }
    std::function<QWidget*()> macroCombo_;
};

// The state of the page the notification came from; made on first use with
// the device's macro names (the page's start-up).
KeyPageHolder* HolderOf(RouteContext& ctx) {
    QWidget* editor = Control(ctx, kc::kEditor);
    if (!editor || !ctx.device) return nullptr;
    for (QObject* child : editor->children()) {
        auto* holder = dynamic_cast<KeyPageHolder*>(child);
        if (!holder) continue;
        if (holder->device == ctx.device) return holder;
        delete holder;  // another device object's: that one is gone
        break;
    }
    QPointer<CDevicePageUI> page = ctx.page;
    IRouteHost* host = &ctx.host;
    auto* holder = new KeyPageHolder(editor, ctx.device, [page, host]() -> QWidget* {
        if (page) {
            if (QWidget* w = page->FindSubControl(QLatin1String(kc::kMacro))) return w;
        }
        return host->FindControl(QLatin1String(kc::kMacro));
    });
    holder->macros.Fill(ctx.device->NameLists().macroNames);
    return holder;
}

std::string Translate(std::string_view id) {
    return Skin::Instance().Text(QString::fromUtf8(id.data(), static_cast<qsizetype>(id.size()))).toStdString();
}

KeyAssignmentView View(RouteContext& ctx) {
    return KeyAssignmentView([page = ctx.page, host = &ctx.host](const QString& name) -> QWidget* {
        if (page) {
            if (QWidget* w = page->FindSubControl(name)) return w;
        }
        return host->FindControl(name);
    });
}

ka::PageMode ModeOf(const devices::CUlviraUSBDevice& device) {
    const auto family = device.Traits().captionFamily;
    return family && *family == keycodes::CaptionFamily::Mouse ? ka::PageMode::Mouse : ka::PageMode::Keyboard;
}

std::vector<ka::KeyAssignment> Assignments(const std::vector<profiles::KeyListEntry>& keys) {
    std::vector<ka::KeyAssignment> out;
    out.reserve(keys.size());
    for (const auto& k : keys) out.push_back(k.assignment);
    return out;
}

// Stores the record in the device's key list. The key list is what the
// worker sends, so it is changed on the worker, in order with the writes;
// without a connection there is no worker to race with.
void StoreRecord(RouteContext& ctx, const ka::KeyRecord& record) {
    devices::KeyAssignments* keys = ctx.device->GetKeyAssignments();
    if (!keys || record.index < 0) return;
    devices::CUlviraUSBDevice* device = ctx.device;
    auto store = [device, keys, record] {
        auto list = keys->GetKeyList();
        if (static_cast<size_t>(record.index) >= list.size()) return;
        list[static_cast<size_t>(record.index)].assignment = record.current;
        keys->SetKeyList(std::move(list));
        device->SaveProfileData();
    };
    const DeviceOperations* operations = DeviceOperations::Of(ctx.device);
    if (!operations || !operations->Running()) {
        store();
        if (ctx.page) ctx.page->RefreshKeyCaptions();
        return;
    }
    QPointer<CDevicePageUI> page = ctx.page;
    QObject* context = ctx.page ? static_cast<QObject*>(ctx.page) : ctx.msg.pSender.data();
    PostDeviceOperation(
        *ctx.device, context,
        [store](std::stop_token) {
            store();
            return 0;
        },
        [page](devices::OperationOutcome) {
            if (page) page->RefreshKeyCaptions();
        });
}

// Apply: the editor's assignment into the record and the key list.
void Apply(RouteContext& ctx, KeyPageState& state, const KeyAssignmentView& view) {
    if (state.record.index < 0) return;
    state.editor = view.Read(state.editor);
    ka::ReadEditor(state.editor, state.record, ctx.device->NameLists().macroNames.size());
    StoreRecord(ctx, state.record);
    state.buttons.OnApply();
}

void ShowMessage(IRouteHost& host, const ka::KeySaveResult& result) {
    // The device reports macros that do not fit itself (its "macro memory
    // full" message, shown by the main window with the count); a second box
    // here would say the same again.
    if (result.macros.messageId.empty() || result.macros.messageId == "message_text_16") return;
    host.ShowNotice(QString::fromStdString(result.macros.messageId));
}

void SaveToDevice(RouteContext& ctx, KeyPageHolder* holder) {
    devices::CUlviraUSBDevice* device = ctx.device;
    devices::KeyAssignments* keys = device->GetKeyAssignments();
    if (!keys) return;
    const int profile = device->Profiles().GetCurSelIndex();
    auto result = std::make_shared<ka::KeySaveResult>();
    QPointer<CDevicePageUI> page = ctx.page;
    IRouteHost* host = &ctx.host;
    KeyAssignmentView view = View(ctx);
    QPointer<KeyPageHolder> state = holder;
    QObject* context = ctx.page ? static_cast<QObject*>(ctx.page) : ctx.msg.pSender.data();
    PostDeviceOperation(
        *device, context,
        [keys, profile, result](std::stop_token) {
            *result = ka::SaveKeysToDevice(*keys, profile);
            return result->keyTable.Code();
        },
        [=](devices::OperationOutcome outcome) mutable {
            if (outcome.cancelled) {
                UiTrace(QStringLiteral("key table not saved: the device went away"));
                return;
            }
            ShowMessage(*host, *result);
            if (result->macros.writeKeyTable && !result->Saved()) host->ShowNotice(QLatin1String(ka::kWriteFailedMessage));
            if (!state) return;  // the page went meanwhile
            if (result->Saved()) state->state.buttons.OnSaved(result->macros);
            view.SetActionButtonsEnabled(state->state.buttons.enabled);
            if (page && result->Saved()) page->RefreshKeyMarks();
        });
}

// A key captured by the key edit: into the editor, then applied like any
// other change.
void OnCapturedKey(KeyPageHolder& holder, devices::CUlviraUSBDevice* device, IRouteHost* host,
                   const QPointer<CDevicePageUI>& page, QWidget* edit, const keycodes::CapturedKey& key) {
    KeyPageState& state = holder.state;
    if (state.record.index < 0) return;
    if (!ka::CaptureKey(state.editor, state.record, key.makeCode, key.extended, Translate)) return;
    TNotifyUI msg;
    msg.sType = QLatin1String(notify::kKillFocus);
    msg.pSender = edit;
    msg.senderName = QLatin1String(kc::kKeyText);
    RouteContext ctx{msg, *host, device, page.data(), SplitName{}, false};
    KeyAssignmentView view = View(ctx);
    view.Show(state.editor);
    Apply(ctx, state, view);
    view.SetActionButtonsEnabled(state.buttons.enabled);
}

void SelectKey(RouteContext& ctx, KeyPageHolder& holder, int index) {
    KeyPageState& state = holder.state;
    devices::KeyAssignments* keys = ctx.device->GetKeyAssignments();
    if (!keys) return;
    const auto list = keys->GetKeyList();
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return;
    if (ModeOf(*ctx.device) == ka::PageMode::Mouse) {
        const auto codes = Assignments(list);
        if (ka::IsOnlyLeftButton(codes, static_cast<size_t>(index))) {
            ctx.host.ShowNotice(QStringLiteral("message_text_6"));
            return;
        }
    }
    const auto& entry = list[static_cast<size_t>(index)];
    state.record = {index, entry.assignment, entry.defaultAssignment};
    KeyAssignmentView view = View(ctx);
    // The device's list is the truth; the macro page's reports keep the two
    // equal between selections, a reload of the device's lists may not.
    const auto& macroNames = ctx.device->NameLists().macroNames;
    if (holder.macros.Names() != macroNames) holder.macros.Fill(macroNames);
    view.Fill(ModeOf(*ctx.device), macroNames);
    state.editor = view.Read(state.editor);
    ka::ShowAssignment(state.record, state.editor, macroNames.size(), Translate);
    view.Show(state.editor);
    view.SetActionButtonsEnabled(state.buttons.enabled);
    if (ctx.page) ctx.page->MarkSelectedKey(index);
    if (QWidget* edit = ctx.page ? ctx.page->FindSubControl(QLatin1String(kc::kKeyText))
                                 : ctx.host.FindControl(QLatin1String(kc::kKeyText))) {
        QtKeyCapture::Of(edit)->SetListener(
            [holder = QPointer<KeyPageHolder>(&holder), device = ctx.device, host = &ctx.host,
             page = QPointer<CDevicePageUI>(ctx.page), edit = QPointer<QWidget>(edit)](const keycodes::CapturedKey& key) {
                if (edit && holder) OnCapturedKey(*holder, device, host, page, edit, key);
            });
    }
}

}  // namespace

features::key_assignment::IMacroNameObserver* KeyPageMacroNames(RouteContext& ctx) {
    if (!ctx.device || !ctx.device->GetKeyAssignments()) return nullptr;
    return HolderOf(ctx);
}

void ResetKeyEditor(RouteContext& ctx) {
    if (!ctx.device || !ctx.device->GetKeyAssignments()) return;
    KeyPageHolder* holder = HolderOf(ctx);
    if (!holder) return;
    KeyPageState& state = holder->state;
    KeyAssignmentView view = View(ctx);
    // Fields not reset keep what they show, typed or not.
    state.editor = view.Read(state.editor);
    state.editor.visible = false;
    if (ModeOf(*ctx.device) == ka::PageMode::Mouse) ka::ResetEditor(state.editor);
    // Nothing is selected any more: a late capture or apply must not write
    // the old key's record over the reset key list.
    state.record = ka::KeyRecord{};
    state.buttons.OnCancel();
    view.Show(state.editor);
    view.SetActionButtonsEnabled(state.buttons.enabled);
    if (ctx.page) ctx.page->ClearKeyMarks();
}

void RegisterKeyAssignmentRoutes(PageRouter& router) {
    auto route = [&router](NotifyType type, const char* name, bool prefix,
                           std::function<void(RouteContext&, KeyPageHolder&)> handler) {
        RouteOptions options;
        options.prefix = prefix;
        router.RegisterRoute(type, QLatin1String(name), options, [handler](RouteContext& ctx) {
            if (!ctx.device || !ctx.device->GetKeyAssignments()) return;
            if (KeyPageHolder* holder = HolderOf(ctx)) handler(ctx, *holder);
        });
    };
    // Most routes need only the editor's state.
    auto onState = [](std::function<void(RouteContext&, KeyPageState&)> f) {
        return [f](RouteContext& ctx, KeyPageHolder& holder) { f(ctx, holder.state); };
    };
    auto applyAfter = [](RouteContext& ctx, KeyPageState& state) {
        KeyAssignmentView view = View(ctx);
        Apply(ctx, state, view);
        view.SetActionButtonsEnabled(state.buttons.enabled);
    };

    route(NotifyType::ItemSelect, kc::kFunction, false, onState([applyAfter](RouteContext& ctx, KeyPageState& state) {
        KeyAssignmentView view = View(ctx);
        state.editor = view.Read(state.editor);
        ka::SelectKind(state.editor, state.editor.kind);
        view.Show(state.editor);
        applyAfter(ctx, state);
    }));
    route(NotifyType::ItemSelect, kc::kPlayMode, false, onState([applyAfter](RouteContext& ctx, KeyPageState& state) {
        KeyAssignmentView view = View(ctx);
        state.editor = view.Read(state.editor);
        state.editor.repeatVisible = state.editor.playMode == ka::kRepeatPlayItem;
        view.Show(state.editor);
        applyAfter(ctx, state);
    }));
    for (const char* list : {kc::kMouseButton, kc::kSwingDirection, kc::kWheelDirection, kc::kDpi, kc::kMedia,
                             kc::kSystem, kc::kMacro, kc::kGun, kc::kShortcut})
        route(NotifyType::ItemSelect, list, false, onState(applyAfter));
    route(NotifyType::SelectChanged, kc::kModifier, true, onState([applyAfter](RouteContext& ctx, KeyPageState& state) {
        // Only the option being checked counts; the one being cleared follows it.
        if (!ctx.numbered || ctx.msg.wParam == 0) return;
        state.editor.modifierOption = ctx.split.index;
        applyAfter(ctx, state);
    }));
    for (const char* edit : {kc::kSwingCount, kc::kSwingDelay, kc::kSwingSpeed, kc::kWheelCount, kc::kWheelDelay,
                             kc::kWheelSpeed, kc::kFireInterval, kc::kFireCount, kc::kRepeatCount})
        route(NotifyType::KillFocus, edit, false, onState(applyAfter));
    route(NotifyType::Click, kc::kApply, false, onState(applyAfter));
    route(NotifyType::KillFocus, kc::kKeyText, false, [](RouteContext& ctx, KeyPageHolder&) {
        if (ctx.msg.pSender) QtKeyCapture::Of(ctx.msg.pSender)->Stop();
    });
    route(NotifyType::Click, kc::kCancel, false, onState([](RouteContext& ctx, KeyPageState& state) {
        KeyAssignmentView view = View(ctx);
        ka::ShowAssignment(state.record, state.editor, ctx.device->NameLists().macroNames.size(), Translate);
        view.Show(state.editor);
        state.buttons.OnCancel();
        view.SetActionButtonsEnabled(state.buttons.enabled);
    }));
    route(NotifyType::Click, kc::kDefault, false, [](RouteContext& ctx, KeyPageHolder& holder) {
        KeyPageState& state = holder.state;
        if (state.record.index < 0) return;
        KeyAssignmentView view = View(ctx);
        ka::KeyRecord shown = state.record;
        shown.current = shown.defaults;
        ka::ShowAssignment(shown, state.editor, ctx.device->NameLists().macroNames.size(), Translate);
        view.Show(state.editor);
        state.buttons.OnDefault();
        if (ModeOf(*ctx.device) == ka::PageMode::Keyboard) {
            Apply(ctx, state, view);
            SaveToDevice(ctx, &holder);
        }
        view.SetActionButtonsEnabled(state.buttons.enabled);
    });
    route(NotifyType::Click, kc::kSave, false,
          [](RouteContext& ctx, KeyPageHolder& holder) { SaveToDevice(ctx, &holder); });
    // Last: the key pictures' numbered prefix must not take the page's own "key_…" names.
    route(NotifyType::Click, "key_", true, [](RouteContext& ctx, KeyPageHolder& holder) {
        if (!ctx.numbered) return;
        // The key pictures serve the lighting tab too; only the key tab edits keys.
        if (ctx.page) {
            const QWidget* keyPage = ctx.page->FindSubControl(QLatin1String(kc::kKeyPage));
            if (!keyPage || !keyPage->isVisibleTo(ctx.page)) {
                PaintClickedKey(ctx, ctx.split.index);
                return;
            }
        }
        SelectKey(ctx, holder, ctx.split.index);
    });
}

}  // namespace pinecrest::ui
