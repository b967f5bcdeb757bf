#pragma once
// The main window: title bar, tray icon and menu, the auxiliary windows, the
// language, scaling to the monitor, and the device-capture worker whose
// reports reach this window as messages on the UI thread.
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>

#include <QPointer>
#include <QSize>

#include "core/detection/detection_thread.h"
#include "core/detection/interface_presence.h"
#include "core/hid/hid_backend.h"
#include "core/platform/clock.h"
#include "ui/windows/about_wnd.h"
#include "ui/windows/color_select_wnd.h"
#include "ui/device_list/device_list.h"
#include "ui/device_list/device_scanner.h"
#include "ui/shell/page_router.h"
#include "ui/windows/set_wnd.h"
#include "ui/windows/skin_frame.h"
#include "ui/shell/skin_change.h"
#include "ui/kit/dispatch_table.h"
#include "ui/kit/window_base.h"

class QMenu;
class QSystemTrayIcon;

namespace pinecrest::ui {

struct MainWndOptions {
    // Where devices are found and opened; null: the machine's HID interfaces.
    std::shared_ptr<hid::IHidBackend> hidBackend;
    detection::DetectionTiming detectionTiming;
    // A worker of the test's own in place of detection over `hidBackend`.
    std::function<std::unique_ptr<IDeviceScanner>()> makeScanner;
    // Device pages; empty: the device page factory.
    DevicePageFactory pageFactory;
    // Where the devices keep their files; empty: the user's data folders.
    std::optional<devices::DataRoots> dataRoots;
    // Called with every device object once it is defined.
    std::function<void(devices::CUlviraUSBDevice&)> deviceSetup;
    // Size of the monitor the window is on; empty: ask the screen.
    std::function<QSize()> monitorSize;
    // Ends the application; empty: QCoreApplication::exit.
    std::function<void(int)> quit;
    // The window appears after this long even when the first scan never ends
    // (for instance when the machine's HID devices cannot be listed).
    int firstScanDeadlineMs = 3000;
    // "--minimized": after the first scan the window stays in the tray (it
    // still comes up when there is no tray to bring it back from).
    bool startInTray = false;
    // Time of the game-event lighting's wait; null: the steady clock.
    IClock* companionClock = nullptr;
};

class LightingShell;
class CompanionLink;
class CompanionService;
class SleepWatcher;
class AudioCaptureShell;

class CMainWnd : public CWindowBase, public SkinChangeReceiver, private IDeviceScanListener {
    Q_OBJECT
public:
    explicit CMainWnd(MainWndOptions options = {});
    ~CMainWnd() override;

    QString GetSkinFile() const override { return QStringLiteral("XML_MAIN"); }
    QString GetWindowClassName() const override { return QStringLiteral("MainWnd"); }

    int CurrentLanguageIndex() const { return languageIndex_; }
    // False when `index` is already the current language (nothing happens).
    bool ApplyLanguage(int index);

    // Launchers: each refuses (returns null / -1) while its window is open.
    CSetWnd* OpenSettings(bool anchoredToButton);
    CAboutWnd* OpenAbout();
    // Modal; 1 with `chosen` set when the user confirmed.
    int OpenColorPicker(uint32_t initial, uint32_t* chosen);
    void CloseChildWindows();

    CDeviceList& DeviceList() { return *deviceList_; }
    PageRouter& Router() { return router_; }
    IRouteHost& RouteHost() { return *routeHost_; }
    devices::CUlviraUSBDevice* CurrentDevice() const { return deviceList_->CurrentDevice(); }
    const detection::PresenceList& Presence() const { return presence_; }
    QSize ScreenSize() const { return screenSize_; }
    CSetWnd* SettingsWindow() const { return setWnd_; }
    CAboutWnd* AboutWindow() const { return aboutWnd_; }
    CColorSelectWnd* ColorPicker() const { return colorWnd_; }
    QSystemTrayIcon* TrayIcon() const { return tray_; }
    QMenu* TrayMenu() const { return trayMenu_; }
    int LightControlState() const;
    CompanionLink& Companion() { return *companion_; }
    CompanionService& CompanionBus() { return *companionService_; }
    AudioCaptureShell& AudioCapture() { return *audioCapture_; }

    void BringToFront();
    void FitToMonitor();
    void TrayToggle();
    void HideToTray();
    void OnMenuClick(const QString& name);
    // Stops the workers and removes the tray icon; safe to call again.
    void Shutdown();

    bool Receive(const SkinChangedParam& param) override;

signals:
    // Each time the window has been brought to the front.
    void BroughtToFront();
    // A hook message for the current keyboard's or mouse's pages (a
    // HookTarget value, the message's name and parameters).
    void HookMessage(int target, const QString& name, qintptr wParam, qintptr lParam);

protected:
    QWidget* CreateControl(const QString& className, QWidget* parent) override;
    void InitWindow() override;
    void Notify(TNotifyUI& msg) override;
    qintptr HandleCustomMessage(unsigned msg, qintptr wParam, qintptr lParam, bool& handled) override;
    void OnSystemClose() override { HideToTray(); }
    bool ClosesOnEscape() const override { return false; }
    const char* DpiErrorTrace() const override { return "MAIN_WND DPI SET ERROR"; }
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // F1 opens the about window (the tray menu is not there on every desktop).
    void keyPressEvent(QKeyEvent* event) override;

private:
    using NotifyHandler = std::function<void(CMainWnd*, TNotifyUI&)>;

    void OnWindowInit();
    void OnClick(TNotifyUI& msg);
    void OnTimer(int id);
    void RegisterRoutes();
    // The profile, system and DPI routes of the pages' own modules.
    void RegisterPeerRoutes();
    void RouteNotify(TNotifyUI& msg);
    void RefreshNoDeviceNotice();
    // Started with "--minimized" and a tray icon to come back from.
    bool StaysInTray() const;
    // A devices::DeviceMessage of a device for the user.
    void OnDeviceMessage(devices::CUlviraUSBDevice* device, int message, int value);
    void BuildTrayMenu();
    // The "control_light_status" label shows who drives the lighting.
    void ShowLightControl();

    // Worker side (device-capture thread).
    void OnDeviceArrived(size_t presenceIndex) override;
    void OnDeviceRemoved(size_t presenceIndex) override;
    void OnFirstScanDone() override;

    MainWndOptions options_;
    int languageIndex_ = -1;
    bool firstResize_ = false;
    bool active_ = false;
    bool shutDown_ = false;
    bool screenHooked_ = false;
    std::atomic<bool> firstScanDone_{false};
    QPointer<QWidget> closeBtn_, maxBtn_, restoreBtn_, minBtn_, skinBtn_, setBtn_;
    QSystemTrayIcon* tray_ = nullptr;
    QMenu* trayMenu_ = nullptr;
    QPointer<CSetWnd> setWnd_;
    QPointer<CAboutWnd> aboutWnd_;
    QPointer<CColorSelectWnd> colorWnd_;
    QPointer<CSkinFrame> skinFrame_;
    std::stop_source workerStop_;
    std::unique_ptr<IDeviceScanner> scanner_;
    NameTable<NotifyHandler> notifyTable_;
    detection::PresenceList presence_;
    std::unique_ptr<CDeviceList> deviceList_;
    std::unique_ptr<IRouteHost> routeHost_;
    std::unique_ptr<LightingShell> lighting_;
    std::unique_ptr<CompanionLink> companion_;
    std::unique_ptr<CompanionService> companionService_;
    std::unique_ptr<SleepWatcher> sleepWatcher_;
    std::unique_ptr<AudioCaptureShell> audioCapture_;
    PageRouter router_;
    QSize screenSize_;
};

}  // namespace pinecrest::ui
