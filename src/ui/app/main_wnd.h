#pragma once
// The main window: title bar, tray icon and menu, the auxiliary windows, the
// language, scaling to the monitor, and the device-capture worker whose
// reports reach this window as messages on the UI thread.
#include <functional>
#include <memory>
#include <stop_token>

#include <QPointer>
#include <QSize>

#include "ui/app/about_wnd.h"
#include "ui/app/color_select_wnd.h"
#include "ui/app/device_scanner.h"
#include "ui/app/set_wnd.h"
#include "ui/app/skin_frame.h"
#include "ui/app/skin_change.h"
#include "ui/kit/dispatch_table.h"
#include "ui/kit/window_base.h"

class QMenu;
class QSystemTrayIcon;

namespace pinecrest::ui {

struct MainWndOptions {
    std::function<std::unique_ptr<IDeviceScanner>()> makeScanner = MakeSystemDeviceScanner;
    // Size of the monitor the window is on; empty: ask the screen.
    std::function<QSize()> monitorSize;
    // Ends the application; empty: QCoreApplication::exit.
    std::function<void(int)> quit;
    // The window appears after this long even when the first scan never ends
    // (for instance when the machine's HID devices cannot be listed).
    int firstScanDeadlineMs = 3000;
};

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

    CSetWnd* SettingsWindow() const { return setWnd_; }
    CAboutWnd* AboutWindow() const { return aboutWnd_; }
    CColorSelectWnd* ColorPicker() const { return colorWnd_; }
    QSystemTrayIcon* TrayIcon() const { return tray_; }
    QMenu* TrayMenu() const { return trayMenu_; }
    int LightControlState() const { return lightControl_; }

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

protected:
    QWidget* CreateControl(const QString& className, QWidget* parent) override;
    void InitWindow() override;
    void Notify(TNotifyUI& msg) override;
    qintptr HandleCustomMessage(unsigned msg, qintptr wParam, qintptr lParam, bool& handled) override;
    void OnSystemClose() override { HideToTray(); }
    const char* DpiErrorTrace() const override { return "MAIN_WND DPI SET ERROR"; }
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    using NotifyHandler = std::function<void(CMainWnd*, TNotifyUI&)>;

    void OnWindowInit();
    void OnClick(TNotifyUI& msg);
    void OnTimer(int id);
    void RefreshNoDeviceNotice();
    void BuildTrayMenu();

    // Worker side (device-capture thread).
    void OnDeviceArrived(size_t presenceIndex) override;
    void OnDeviceRemoved(size_t presenceIndex) override;
    void OnFirstScanDone() override;

    MainWndOptions options_;
    int languageIndex_ = -1;
    int lightControl_ = 1;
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
};

}  // namespace pinecrest::ui
