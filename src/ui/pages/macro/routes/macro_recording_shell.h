#pragma once
// Recording macros through the input hook, whose events come back as the main
// window's hook messages, and the step menu.
//
// One recording at a time, on the current device. It ends with the stop
// button, and also when the device goes, the window is hidden or the
// application ends: the hook is removed, the device list unlocked and the
// steps saved.
#include <functional>
#include <memory>

#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QString>

#include "core/features/macro_editor/macro_recorder.h"
#include "core/platform/input_hook.h"
#include "ui/pages/device/view/device_page.h"
#include "ui/shell/hook_delivery.h"

class QWidget;

namespace pinecrest::devices {
class CUlviraUSBDevice;
}

namespace pinecrest::ui {

class CDeviceList;
class CWindowBase;
class IRouteHost;
class MacroPageHolder;

inline constexpr char kMacroFileFilter[] = "Macro Files(*.mac)";

// The file dialogs of import and export; an empty path: cancelled.
struct MacroFileDialogs {
    std::function<QString(QWidget* owner)> openFile;
    std::function<QString(QWidget* owner)> saveFile;
};
MacroFileDialogs DefaultMacroFileDialogs();

class MacroRecordingShell final : public QObject {
    Q_OBJECT
public:
    using HookFactory = std::function<std::unique_ptr<platform::IInputHook>()>;
    // The hook made by `factory` on the first recording sends its events to
    // `window` as the hook messages, which come back through OnHookMessage.
    MacroRecordingShell(CDeviceList& list, CWindowBase& window, HookFactory factory);
    ~MacroRecordingShell() override;

    bool Recording() const { return recording_; }
    platform::IInputHook* Hook() const { return hook_.get(); }
    // The page the recording runs on (null: none).
    CDevicePageUI* RecordingPage() const { return recordingPage_; }

    // A hook message ("WM_HOOK_KEY_KBMACRO_MSG", ...) with its message and
    // event record; the record is read here and not kept.
    void OnHookMessage(const QString& name, qintptr wParam, qintptr lParam);

    void StartRecording(CDevicePageUI* page, features::macro_editor::InsertKind kind,
                        features::macro_editor::DelayMode mode);
    // Safe when nothing records.
    void StopRecording();

    // The step menu at the cursor (a menu still open is closed first).
    void OpenStepMenu(CDevicePageUI* page, IRouteHost& host);
    QMenu* StepMenu() const { return menu_; }
    // One item of the step menu.
    void RunMenuItem(CDevicePageUI* page, IRouteHost& host, const QString& item);

    // The import and export dialogs (tests give their own).
    void SetFileDialogs(MacroFileDialogs dialogs) { dialogs_ = std::move(dialogs); }
    const MacroFileDialogs& FileDialogs() const { return dialogs_; }

    // The page's state, made (and its list shown) on first use; null for a
    // device without a macro page.
    MacroPageHolder* HolderOf(CDevicePageUI* page);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<CDeviceList> list_;
    // Compared with and used as a parent only: it may be half destroyed when it hides for the last time.
    QPointer<QWidget> window_;
    HookFactory factory_;
    std::unique_ptr<WindowHookTarget> target_;
    std::unique_ptr<platform::IInputHook> hook_;
    bool recording_ = false;
    QPointer<CDevicePageUI> recordingPage_;
    features::macro_editor::InsertKind kind_ = features::macro_editor::InsertKind::Append;
    QPointer<QMenu> menu_;
    MacroFileDialogs dialogs_ = DefaultMacroFileDialogs();
};

}  // namespace pinecrest::ui
