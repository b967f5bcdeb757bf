/*
 * Runs the application's main window. It owns the device list, the route host, the companion link
 * and service, the audio capture, the sleep watcher and the device scanner, and connects their
 * signals to page refreshes and window actions. Skin notifications go through Notify: a handler in
 * the window's own table runs first, and anything it does not handle goes to the router with the
 * current device and page. Custom messages reach HandleCustomMessage, where instance, status,
 * lighting and factory-tool messages are handled in any power state and the rest only while awake.
 * Startup runs in two steps: InitWindow finds controls and sets up the tray, then OnWindowInit
 * applies the language, starts the workers and arms the fit and first-scan timers.
 */
#include "ui/shell/main_wnd.h"

#include "ui/pages/lighting/routes/lighting_shell.h"
#include "ui/shell/audio_capture_shell.h"
#include "ui/shell/companion_link.h"
#include "ui/shell/companion_service.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QScreen>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QWindow>

#include <cstdlib>

#include "core/features/key_assignment/key_editor.h"
#include "ui/windows/about_wnd.h"
#include "ui/windows/color_select_wnd.h"
#include "ui/shell/language.h"
#include "ui/windows/set_wnd.h"
#include "ui/windows/skin_frame.h"
#include "ui/shell/dpi_fitting.h"
#include "ui/shell/hook_messages.h"
#include "ui/windows/msg_wnd.h"
#include "ui/pages/device/page_refresh.h"
#include "ui/shell/window_messages.h"
#include "ui/device_list/device_operations.h"
#include "ui/device_list/ui_handover.h"
#include "ui/kit/control_name.h"
#include "ui/kit/font_table.h"
#include "ui/kit/menu_builder.h"
#include "ui/kit/product.h"
#include "ui/kit/skin.h"
#include "ui/kit/skin_loader.h"
#include "ui/kit/ui_scale.h"
#include "ui/kit/ui_trace.h"
#include "ui/pages/device/view/device_page.h"

namespace pinecrest::ui {
namespace {

// Timer ids passed to SetTimer on the root. OnTimer kills each one on its first tick, so each
// fires once.
constexpr int kFitTimer = 1011;
constexpr int kFirstScanDeadlineTimer = 1077;

// Layout class names that stand for a whole nested layout.
constexpr std::pair<const char*, const char*> kSubtreeLayouts[] = {
    {"DeviceProfileUI", "XML\\CustomControlXML\\DeviceProfile.xml"},
    {"LightSetControlUI", "XML\\CustomControlXML\\LightControl.xml"},
    {"Voice6533SetControlUI", "XML\\CustomControlXML\\Voice6533Control.xml"},
    {"MagicSetControlUI", "XML\\CustomControlXML\\MagicControl.xml"},
    {"KeySetControlUI", "XML\\CustomControlXML\\KeySetControl.xml"},
    {"MacroSetControlUI", "XML\\CustomControlXML\\MacroControl.xml"},
    {"ShootKeySetControlUI", "XML\\CustomControlXML\\ShootControl.xml"},
    {"VirtualSetControlUI", "XML\\CustomControlXML\\VirtualSet.xml"},
};

// An invalid area leaves the window where it is, for example when the window is hidden and there
// is no screen. Otherwise the window's centre is moved onto the area's centre.
void CentreOn(QWidget* window, const QRect& area) {
    if (area.isValid()) window->move(area.center() - window->rect().center());
}

// What the routes may use of the main window.
class MainRouteHost final : public IRouteHost {
public:
    // Keeps a reference to the window, so it must not outlive it; CMainWnd owns it in routeHost_.
    explicit MainRouteHost(CMainWnd& window) : window_(window) {}
    int ShowMessageBox(const QString& textId) override {
        // Same call as ShowNotice except for a last argument of 1, with the box's result returned
        // to the route.
        return pinecrest::ui::ShowMessageBox(&window_, {}, textId, window_.Scale(), true, 1);
    }
    void ShowNotice(const QString& textId) override {
        pinecrest::ui::ShowMessageBox(&window_, {}, textId, window_.Scale(), true, 0);
    }
    int OpenColorPicker(uint32_t initial, uint32_t* chosen) override {
        return window_.OpenColorPicker(initial, chosen);
    }
    QWidget* FindControl(const QString& name) const override { return window_.FindControl(name); }
    QSize ScreenSize() const override { return window_.ScreenSize(); }
    void SetBusy(bool lockList, bool enabled) override { window_.DeviceList().SetBusy(lockList, enabled); }

private:
    CMainWnd& window_;
};

}  // namespace

CMainWnd::CMainWnd(MainWndOptions options) : options_(std::move(options)) {
    setWindowTitle(QString::fromUtf8(kProductName));
    // A system HID backend is created only when neither a backend nor a scanner factory was
    // injected. If only makeScanner is given, the device environment gets no backend.
    if (!options_.hidBackend && !options_.makeScanner) options_.hidBackend = hid::MakeSystemHidBackend();
    devices::DeviceEnvironment environment;
    environment.backend = options_.hidBackend;
    if (options_.dataRoots) environment.roots = *options_.dataRoots;
    // presence_ is shared by the device list and the detection scanner, which OnWindowInit
    // creates.
    deviceList_ = std::make_unique<CDeviceList>(*this, presence_, std::move(environment));
    if (options_.pageFactory) deviceList_->SetPageFactory(options_.pageFactory);
    if (options_.deviceSetup) deviceList_->SetDeviceSetup(options_.deviceSetup);
    routeHost_ = std::make_unique<MainRouteHost>(*this);
    // Ignored until OnFirstScanDone sets firstScanDone_. Before that, the instance message and the
    // deadline timer decide whether the window comes up.
    connect(deviceList_.get(), &CDeviceList::BringToFrontRequested, this, [this] {
        if (firstScanDone_.load()) BringToFront();
    });
    connect(deviceList_.get(), &CDeviceList::ChildWindowsCloseRequested, this, [this] { CloseChildWindows(); });
    // The device has (re)read its profile: its pages show it from now on.
    auto showProfile = [this](devices::CUlviraUSBDevice* device) {
        if (CDevicePageUI* page = deviceList_->PageOf(device)) ShowProfileOnPage(*page);
    };
    connect(deviceList_.get(), &CDeviceList::DeviceRefreshed, this, showProfile);
    // A profile or DPI stage chosen on the device: the device takes the
    // report into its profile when its pages are refreshed (and then ends up
    // in DeviceRefreshed above).
    connect(deviceList_.get(), &CDeviceList::ActiveProfileChanged, this,
            [this](devices::CUlviraUSBDevice* device, int, int) {
                // The refresh loads the profile: in order with the device's other exchanges.
                if (device) PostDeviceOperation(*device, this, [device](std::stop_token) {
                    // The posted operation returns 0 as its result; the refreshed device then
                    // raises DeviceRefreshed, which shows its profile.
                    device->RefreshPages();
                    return 0;
                });
            });
    // A device chosen before it has read its profile keeps its page untouched.
    connect(deviceList_.get(), &CDeviceList::CurrentDeviceChanged, this, [this](devices::CUlviraUSBDevice* device) {
        // RefreshPageIfShown leaves the page alone unless it is shown.
        if (CDevicePageUI* page = deviceList_->PageOf(device)) RefreshPageIfShown(*page);
    });
    connect(deviceList_.get(), &CDeviceList::DeviceMessageRaised, this,
            [this](devices::CUlviraUSBDevice* device, int message, int value) {
                OnDeviceMessage(device, message, value);
            });
    // Must come before the lines below: RegisterRoutes creates lighting_, which is then given
    // companion_ as its audio style sink.
    RegisterRoutes();
    companion_ = std::make_unique<CompanionLink>(*deviceList_);
    if (options_.companionClock) companion_->SetClock(*options_.companionClock);
    if (lighting_) lighting_->SetAudioStyleSink(companion_.get());
    companionService_ = std::make_unique<CompanionService>(
        *companion_, [this](int stage, qlonglong data) { PostMessage(UwmUpdateStatusMsg(), stage, data); });
    audioCapture_ = std::make_unique<AudioCaptureShell>(*companion_);
    // The capture follows the devices' modes: told when one changes or a
    // device is read out, it needs no check while none is in an audio mode.
    connect(deviceList_.get(), &CDeviceList::LightingModeChanged, audioCapture_.get(), &AudioCaptureShell::Refresh);
    connect(deviceList_.get(), &CDeviceList::DeviceRefreshed, audioCapture_.get(), &AudioCaptureShell::Refresh);
    connect(companion_.get(), &CompanionLink::LightingOwnerChanged, this, [this] { ShowLightControl(); });
    // Handlers keyed by notification type. A type found here is used up and never reaches the
    // router, so clicks reach the routes only through OnClick.
    notifyTable_ = {
        {notify::kWindowInit, [](CMainWnd* w, TNotifyUI&) { w->OnWindowInit(); }},
        {notify::kWindowSize,
         [](CMainWnd* w, TNotifyUI& msg) {
             // Only the root's first size notification after OnWindowInit fits the window.
             // firstResize_ is cleared before the fit, so resizes caused by FitToMonitor itself do
             // not refit.
             if (msg.From("root") && w->firstResize_) {
                 w->firstResize_ = false;
                 w->FitToMonitor();
             }
         }},
        {notify::kClick, [](CMainWnd* w, TNotifyUI& msg) { w->OnClick(msg); }},
        {notify::kTimer, [](CMainWnd* w, TNotifyUI& msg) { w->OnTimer(static_cast<int>(msg.wParam)); }},
        {notify::kSetFocus,
         [](CMainWnd* w, TNotifyUI& msg) {
             // Focus entering the key text edit sends kInputHookSwitch with wParam 1, which
             // HandleCustomMessage only traces.
             if (msg.From("keyset_keyboard_text_edit")) w->SendMessage(wm::kInputHookSwitch, 1, 0);
         }},
    };
}

CMainWnd::~CMainWnd() {
    // Shutdown runs first so the workers stop while the device list they use still exists. The
    // lighting sink is then cleared, because it points at companion_.
    Shutdown();
    if (lighting_) lighting_->SetAudioStyleSink(nullptr);
    deviceList_.reset();
    SkinChangeObserver::Instance().RemoveReceiver(this);
}

QWidget* CMainWnd::CreateControl(const QString& className, QWidget* parent) {
    for (const auto& [name, layout] : kSubtreeLayouts) {
        // Class names match case-insensitively; a match loads the nested XML layout under parent,
        // and any other name returns null.
        if (className.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) {
            SkinLoader nested;
            return nested.LoadLayout(QString::fromLatin1(layout), parent);
        }
    }
    return nullptr;
}

void CMainWnd::InitWindow() {
    UiTrace(QStringLiteral("InitWindow"));
    // The first paint already has texts; the saved language follows at init.
    if (Skin::Instance().Texts().Size() == 0) Skin::Instance().LoadLanguage(QStringLiteral("lan_cn.xml"));
    ReloadText();
    SkinChangeObserver::Instance().AddReceiver(this);
    closeBtn_ = FindControl(QStringLiteral("closebtn"));
    maxBtn_ = FindControl(QStringLiteral("maxbtn"));
    restoreBtn_ = FindControl(QStringLiteral("restorebtn"));
    minBtn_ = FindControl(QStringLiteral("minbtn"));
    skinBtn_ = FindControl(QStringLiteral("skinbtn"));
    setBtn_ = FindControl(QStringLiteral("setbtn"));
    // The restore button starts hidden; OnClick swaps it with the maximise button.
    if (restoreBtn_) restoreBtn_->hide();

    const QIcon icon(Skin::Instance().FilePath(QStringLiteral("images/app_icon.svg")));
    setWindowIcon(icon);
    tray_ = new QSystemTrayIcon(icon, this);
    tray_->setToolTip(QString::fromUtf8(kProductName));
    connect(tray_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger) TrayToggle();
    });
    BuildTrayMenu();
    // The tray icon is created in any case but shown only when a system tray exists; StaysInTray
    // depends on that visibility.
    if (QSystemTrayIcon::isSystemTrayAvailable()) tray_->show();

    const QString stored = ReadSkinImageChoice();
    // A stored background image is applied through the same Receive path as a skin change, with
    // bColor false.
    if (!stored.isEmpty()) Receive({false, 0, stored});
    deviceList_->Attach();
}

void CMainWnd::BuildTrayMenu() {
    // Rebuilt on each successful language change, so the old menu is deleted first. Each action's
    // object name is captured for OnMenuClick to match.
    delete trayMenu_;
    trayMenu_ = BuildMenu(QStringLiteral("menu.xml"), this);
    if (!trayMenu_) return;
    for (QAction* action : trayMenu_->actions()) {
        const QString name = action->objectName();
        connect(action, &QAction::triggered, this, [this, name] { OnMenuClick(name); });
    }
    if (tray_) tray_->setContextMenu(trayMenu_);
}

void CMainWnd::OnWindowInit() {
    UiTrace(QStringLiteral("windowinit"));
    ApplyLanguage(ReadLanguageIndex());
    // The window stays hidden until BringToFront runs from the first scan, the deadline timer, an
    // instance message or the tray.
    hide();
    // Cached for the routes' ScreenSize; it is not updated here when the window moves to another
    // screen.
    if (screen()) screenSize_ = screen()->geometry().size();
    deviceList_->CreateStartupEntries();
    if (lighting_) lighting_->Start();
    ShowLightControl();
    // Without a session bus (no desktop session) there is nobody to talk to;
    // asking for one would try to start it.
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (bus && *bus) companionService_->Publish();
    sleepWatcher_ = std::make_unique<SleepWatcher>(*companion_);
    audioCapture_->Start();
    // An injected scanner factory takes priority over the detection scanner built from the HID
    // backend and the timing options.
    if (options_.makeScanner) {
        scanner_ = options_.makeScanner();
    } else {
        scanner_ = MakeDetectionScanner(options_.hidBackend, presence_, options_.detectionTiming);
    }
    // The scanner is given this window; OnDeviceArrived, OnDeviceRemoved and OnFirstScanDone below
    // are the calls that come back from detection.
    if (scanner_) scanner_->Start(*this);
    // The fit runs 100 ms after init. The deadline timer brings the window up if the first scan
    // has not finished within firstScanDeadlineMs.
    SetTimer(Root(), kFitTimer, 100);
    SetTimer(Root(), kFirstScanDeadlineTimer, options_.firstScanDeadlineMs);
    firstResize_ = true;
}

bool CMainWnd::ApplyLanguage(int index) {
    // Returns false and does nothing when this index is already applied.
    if (index == languageIndex_) return false;
    Skin::Instance().SetFontFamilies(DefaultFontFamilies());
    languageIndex_ = index;
    const auto languages = ReadInstalledLanguageList();
    // An out-of-range index (for example -1, or 0 with an empty list) skips loading and storing.
    // It is still recorded as applied, and the open child windows are still told.
    const bool known = index >= 0 && index < static_cast<int>(languages.size());
    if (known && Skin::Instance().LoadLanguage(languages[static_cast<size_t>(index)].file)) {
        ReloadTextOfAllWindows();
        // Texts made of a language text and a value (the repeat delay's
        // label) lose the value to the reload: fill the pages again.
        for (CDevicePageUI* page : deviceList_->Pages()) RefreshPageIfShown(*page);
        BuildTrayMenu();
        // The id is stored rather than the index, so the choice survives a reordering of
        // Language.config.
        StoreLanguageId(languages[static_cast<size_t>(index)].id);
    }
    update();
    // The colour picker has no language-dependent state beyond its texts.
    for (CWindowBase* window : {static_cast<CWindowBase*>(setWnd_.data()), static_cast<CWindowBase*>(aboutWnd_.data())}) {
        if (window) window->SendMessage(wm::kLanguageChanged, 0, 0);
    }
    return true;
}

void CMainWnd::Notify(TNotifyUI& msg) {
    if (!msg.Is(notify::kTimer)) UiTrace(msg.sType + QLatin1Char(' ') + msg.senderName);
    // The window's own handlers first; clicks go on to the routes from OnClick.
    if (const NotifyHandler* handler = notifyTable_.Find(msg.sType)) {
        (*handler)(this, msg);
        return;
    }
    // Reached only for types with no entry in notifyTable_.
    RouteNotify(msg);
}

void CMainWnd::RouteNotify(TNotifyUI& msg) {
    // The current device and page may be null when nothing is selected; an unmatched notification
    // is only traced, and timer notifications are not traced at all.
    if (!router_.Dispatch(msg, *routeHost_, deviceList_->CurrentDevice(), deviceList_->CurrentPage())) {
        if (!msg.Is(notify::kTimer)) UiTrace(QStringLiteral("no route: %1 %2").arg(msg.sType, msg.senderName));
    }
}

void CMainWnd::OnClick(TNotifyUI& msg) {
    // Window-level names end handling at once. The title bar buttons below are matched by pointer
    // and then fall through to the device-select checks and the router.
    if (msg.From("closebtn")) {
        HideToTray();
        return;
    }
    if (msg.From("nodevice_ok_btn")) {
        hide();
        return;
    }
    if (msg.From("control_light_status")) {
        companion_->ToggleLightControl();
        return;
    }
    QWidget* sender = msg.pSender;
    if (sender && sender == minBtn_) {
        showMinimized();
    } else if (sender && sender == maxBtn_) {
        showMaximized();
        maxBtn_->hide();
        if (restoreBtn_) restoreBtn_->show();
    } else if (sender && sender == restoreBtn_) {
        showNormal();
        restoreBtn_->hide();
        if (maxBtn_) maxBtn_->show();
    } else if (sender && sender == skinBtn_) {
        // A chooser that was dismissed is only hidden: it goes, and a new one opens.
        if (skinFrame_ && !skinFrame_->isVisible()) {
            skinFrame_->deleteLater();
            skinFrame_ = nullptr;
        }
        if (!skinFrame_) {
            // Parented to the skin button so it can be placed under it. If Create fails, the frame
            // stays unshown, and the next click finds it hidden and deletes it.
            skinFrame_ = new CSkinFrame(skinBtn_);
            if (skinFrame_->Create()) {
                skinFrame_->SetDpi(Scale());
                skinFrame_->PlaceUnderAnchor();
                skinFrame_->show();
            }
        }
    } else if (sender && sender == setBtn_) {
        OpenSettings(true);
    }
    if (msg.From("device_select_prev")) {
        deviceList_->SelectPrevious();
        return;
    }
    if (msg.From("device_select_next")) {
        deviceList_->SelectNext();
        return;
    }
    RouteNotify(msg);
}

void CMainWnd::OnTimer(int id) {
    // Every timer is killed before it is handled, so each one fires only once.
    KillTimer(Root(), id);
    if (id == kFitTimer) {
        FitToMonitor();
        update();
    } else if (id == kFirstScanDeadlineTimer && !firstScanDone_.load()) {
        UiTrace(QStringLiteral("first device scan not finished; showing the window"));
        if (!StaysInTray()) BringToFront();
    }
}

qintptr CMainWnd::HandleCustomMessage(unsigned msg, qintptr wParam, qintptr lParam, bool& handled) {
    // handled stays true unless no branch matches, at the end.
    handled = true;
    // Handled in every power state.
    if (msg == UwmInstanceMsg()) {
        UiTrace(QStringLiteral("instance message %1 %2").arg(wParam).arg(lParam));
        // OnFirstScanDone posts lParam 0, which may leave the window in the tray. Any non-zero
        // lParam always brings the window up.
        const bool firstScanDone = lParam == 0;
        if (firstScanDone && StaysInTray()) return 0;
        BringToFront();
        return 0;
    }
    if (msg == UwmUpdateStatusMsg()) {
        // Forwarded unchanged to an open settings window; without one, the status is dropped.
        if (setWnd_) setWnd_->PostMessage(msg, wParam, lParam);
        return 0;
    }
    if (msg == UwmLightRequestMsg()) {
        // Only wParam 1 requests lighting; other values are consumed without effect.
        if (wParam == 1) companion_->RequestLighting(lParam);
        return 0;
    }
    if (msg == UwmWorktoolQueryMsg()) {
        UiTrace(QStringLiteral("factory tool query"));
        return 0;
    }
    if (!PowerAwake()) return 0;  // suspended: device messages are stale
    switch (msg) {
        case wm::kOpenSettings: OpenSettings(false); return 0;
        case wm::kSettingsBadgeClear:
            if (setBtn_) {
                setBtn_->setProperty("badge", false);
                setBtn_->style()->unpolish(setBtn_);
                setBtn_->style()->polish(setBtn_);
            }
            return 0;
        // wParam carries the language index, not the language id.
        case wm::kLanguageChanged: ApplyLanguage(static_cast<int>(wParam)); return 0;
        case wm::kSettingProgress:
            if (QWidget* progress = FindControl(QStringLiteral("setting_progress"))) progress->show();
            return 0;
        case wm::kDpiNotice:
        case wm::kInputHookSwitch: UiTrace(QStringLiteral("message 0x%1").arg(msg, 0, 16)); return 0;
        default: break;
    }
    // Hook message ids are registered at run time, so they cannot be switch cases; they are looked
    // up by name after the switch.
    if (const QString hook = HookMessageName(msg); !hook.isEmpty()) {
        devices::CUlviraUSBDevice* device = deviceList_->CurrentDevice();
        // With no current device the family is 0, so every hook message is ignored. The call
        // returns 1 when the signal was emitted and 0 otherwise.
        const HookTarget target = HookTargetOf(hook, device ? device->Traits().profileKind : 0);
        if (target != HookTarget::Ignored) emit HookMessage(static_cast<int>(target), hook, wParam, lParam);
        return target == HookTarget::Ignored ? 0 : 1;
    }
    handled = false;
    return 0;
}

void CMainWnd::OnDeviceMessage(devices::CUlviraUSBDevice* device, int message, int value) {
    if (!device) return;
    if (message == static_cast<int>(devices::DeviceMessage::MacroMemoryFull)) {
        // The device kept its old macros; the user has to shorten the new ones.
        // The translation's own placeholder takes the number; its text is never a format string.
        const QString text = QString::fromStdString(features::key_assignment::FormatCount(
            Skin::Instance().Text(QStringLiteral("message_text_16")).toStdString(), value));
        pinecrest::ui::ShowMessageBox(this, {}, text, Scale(), false, 0);
        return;
    }
    UiTrace(QStringLiteral("device message %1 (%2)").arg(message).arg(value));
}

int CMainWnd::LightControlState() const { return companion_->LightControl(); }

void CMainWnd::ShowLightControl() {
    SetTextId(FindControl(QStringLiteral("control_light_status")),
              companion_->LightControl() ? QStringLiteral("control_light_on_text") : QStringLiteral("control_light_off_text"));
}

void CMainWnd::RefreshNoDeviceNotice() {
    QWidget* notice = FindControl(QStringLiteral("No_device_Link"));
    if (!notice) return;
    // The notice is shown only when the device list shows no device.
    notice->setVisible(deviceList_->ShownCount() == 0);
}

void CMainWnd::BringToFront() {
    RefreshNoDeviceNotice();
    showNormal();
    raise();
    activateWindow();
    // The keyboard starts at the selected device rather than at the first
    // control of the title bar.
    QWidget* focused = focusWidget();
    const QString role = focused ? focused->property("role").toString() : QString();
    if (!focused || role == QLatin1String("titlebtn") || role == QLatin1String("lightowner")) {
        CDeviceOptionUI* entry = deviceList_->Entry(deviceList_->SelectedPosition());
        // Focus moves only if the entry and its option control exist and the entry is visible.
        if (entry && entry->SelectOption() && entry->isVisible()) entry->SelectOption()->setFocus(Qt::ActiveWindowFocusReason);
    }
    emit BroughtToFront();
}

void CMainWnd::FitToMonitor() {
    // Visibility is captured here and restored after scaling and centring, so a hidden or
    // minimised window ends up hidden and a shown one stays shown.
    const bool visible = isVisible() && !isMinimized();
    // An injected monitorSize wins, and an invalid result falls back to the window's screen.
    // Example: 1920×1080 gives scale 144, while 1366×768, or no size at all, gives 96.
    QSize monitor = options_.monitorSize ? options_.monitorSize() : QSize();
    if (!monitor.isValid() && screen()) monitor = screen()->geometry().size();
    SetDpi(ChooseMainWindowScale(monitor));
    if (screen()) CentreOn(this, screen()->availableGeometry());
    setVisible(visible);
}

bool CMainWnd::StaysInTray() const {
    // Without a tray the user would have no way to bring the window up.
    return options_.startInTray && tray_ && tray_->isVisible();
}

void CMainWnd::HideToTray() {
    // Child windows are closed first, so none stays open while the main window is hidden.
    CloseChildWindows();
    hide();
}

void CMainWnd::TrayToggle() {
    RefreshNoDeviceNotice();
    // A minimised window counts as not visible, so a tray click refits it and brings it up rather
    // than hiding it.
    const bool visible = isVisible() && !isMinimized();
    CloseChildWindows();
    if (visible) {
        hide();
    } else {
        FitToMonitor();
        BringToFront();
    }
}

void CMainWnd::OnMenuClick(const QString& name) {
    // Names compare case-insensitively with the action object names captured in BuildTrayMenu.
    if (name.compare(QLatin1String("exit"), Qt::CaseInsensitive) == 0) {
        CloseChildWindows();
        // Runs before quitting; the destructor's later call returns at once because shutDown_ is
        // set.
        Shutdown();
        hide();
        // An injected quit callback replaces QCoreApplication::exit.
        if (options_.quit) options_.quit(0);
        else QCoreApplication::exit(0);
    } else if (name.compare(QLatin1String("about_menu"), Qt::CaseInsensitive) == 0) {
        OpenAbout();
    } else if (name.compare(QLatin1String("setwnd_menu"), Qt::CaseInsensitive) == 0) {
        OpenSettings(false);
    } else {
        UiTrace(QStringLiteral("menu item %1").arg(name));
    }
}

CSetWnd* CMainWnd::OpenSettings(bool anchoredToButton) {
    // Only one settings window can be open; a second request returns null and leaves the open one
    // as it is.
    if (setWnd_) return nullptr;
    auto* window = new CSetWnd(this);
    if (!window->Create()) {
        delete window;
        return nullptr;
    }
    setWnd_ = window;
    window->SetDpi(Scale());
    window->SetMainWindow(this);
    window->SetLanguageIndex(languageIndex_);
    window->SetAudioCapture(audioCapture_.get());
    if (anchoredToButton && isVisible()) {
        const QRect main = geometry();
        // When anchored, the right edge sits 30 scaled units inside the main window's right edge
        // and the top sits 60 scaled units below its top.
        window->move(main.right() - Scaled(30, Scale()) - window->width(), main.top() + Scaled(60, Scale()));
    } else {
        CentreOn(window, isVisible() ? geometry() : (screen() ? screen()->availableGeometry() : QRect()));
    }
    // The handler clears setWnd_ only if it still points at this window, then defers deletion to
    // the event loop.
    connect(window, &CWindowBase::Closed, this, [this, window] {
        if (setWnd_ == window) setWnd_ = nullptr;
        window->deleteLater();
    });
    window->Open();
    return window;
}

CAboutWnd* CMainWnd::OpenAbout() {
    if (aboutWnd_) return nullptr;
    auto* window = new CAboutWnd(this);
    if (!window->Create()) {
        delete window;
        return nullptr;
    }
    aboutWnd_ = window;
    window->setWindowTitle(QStringLiteral("  "));
    window->SetDpi(Scale());
    window->FillVersion();
    CentreOn(window, isVisible() ? geometry() : (screen() ? screen()->availableGeometry() : QRect()));
    connect(window, &CWindowBase::Closed, this, [this, window] {
        if (aboutWnd_ == window) aboutWnd_ = nullptr;
        window->deleteLater();
    });
    window->Open();
    return window;
}

int CMainWnd::OpenColorPicker(uint32_t initial, uint32_t* chosen) {
    // Returns -1 when a picker is already open or creation fails. Otherwise it returns ShowModal's
    // result, and chosen is written only for result 1 with a non-null pointer.
    if (colorWnd_) return -1;
    auto* window = new CColorSelectWnd(this);
    if (!window->Create()) {
        delete window;
        return -1;
    }
    colorWnd_ = window;
    window->SetDpi(Scale());
    window->SetColor(initial);
    window->SetPage(0);
    CentreOn(window, isVisible() ? geometry() : (screen() ? screen()->availableGeometry() : QRect()));
    const int result = window->ShowModal();
    if (result == 1 && chosen) *chosen = window->GetColor();
    colorWnd_ = nullptr;
    window->deleteLater();
    return result;
}

void CMainWnd::CloseChildWindows() {
    // Each child closes with result 0. The Closed handlers clear setWnd_ and aboutWnd_, while
    // OpenColorPicker clears colorWnd_ once its modal loop returns.
    if (setWnd_) setWnd_->Close(0);
    if (aboutWnd_) aboutWnd_->Close(0);
    if (colorWnd_) colorWnd_->Close(0);
    if (skinFrame_) skinFrame_->close();
}

void CMainWnd::Shutdown() {
    // Runs at most once: the exit menu and the destructor both call it.
    if (shutDown_) return;
    shutDown_ = true;
    if (tray_) tray_->hide();
    // A worker waiting for this thread gives up first, so joining cannot hang.
    workerStop_.request_stop();
    // Every worker is stopped and released before deviceList_->CloseAll, which comes last.
    if (scanner_) scanner_->Stop();
    scanner_.reset();
    if (audioCapture_) audioCapture_->Stop();
    companionService_.reset();
    sleepWatcher_.reset();
    if (lighting_) lighting_->Stop();
    deviceList_->CloseAll();
    UiTrace(QStringLiteral("workers stopped"));
}

bool CMainWnd::Receive(const SkinChangedParam& param) {
    QWidget* root = Root();
    if (!root) return false;
    // A colour change replaces the root's style with a plain background. Only the low 24 bits of
    // bkcolor are used, padded to six hex digits: 0xFF12AB34 becomes #12ab34.
    if (param.bColor) {
        root->setStyleSheet(QStringLiteral("#%1 { background-color: #%2; border-image: none; }")
                                .arg(root->objectName())
                                .arg(param.bkcolor & 0xFFFFFF, 6, 16, QLatin1Char('0')));
        return true;
    }
    QString path = param.bgimage;
    // A relative image path resolves against the skin folder. A missing file leaves the style
    // unchanged and returns false.
    if (QFileInfo(path).isRelative()) path = Skin::Instance().FilePath(path);
    if (!QFileInfo::exists(path)) return false;
    root->setStyleSheet(QStringLiteral("#%1 { border-image: url(\"%2\") 0 0 0 0 stretch stretch; }")
                            .arg(root->objectName(), path));
    return true;
}

void CMainWnd::keyPressEvent(QKeyEvent* event) {
    // Only F1 with no modifiers opens the about window; every other key goes to the base class.
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        OpenAbout();
        return;
    }
    CWindowBase::keyPressEvent(event);
}

void CMainWnd::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange) active_ = isActiveWindow();
    CWindowBase::changeEvent(event);
}

void CMainWnd::hideEvent(QHideEvent* event) {
    deviceList_->SetWindowHidden(true);
    CWindowBase::hideEvent(event);
}

void CMainWnd::showEvent(QShowEvent* event) {
    deviceList_->SetWindowHidden(false);
    // windowHandle is null until the native window exists, so the screen signal is connected on
    // the first show that has one, and only once.
    if (!screenHooked_ && windowHandle()) {
        screenHooked_ = true;
        // Moving to a monitor of another size refits the window.
        connect(windowHandle(), &QWindow::screenChanged, this, [this] {
            UiTrace(QStringLiteral("screen changed"));
            FitToMonitor();
        });
    }
    CWindowBase::showEvent(event);
}

// The detection thread waits until the list has read the presence entry:
// the entry may change as soon as the thread goes on.
void CMainWnd::OnDeviceArrived(size_t presenceIndex) {
    // The wait uses workerStop_'s token, which Shutdown cancels before it stops the scanner.
    RunOnUiThreadAndWait(*this, workerStop_.get_token(), [this, presenceIndex] {
        if (PowerAwake()) deviceList_->OnDeviceArrived(presenceIndex);  // suspended: the report is stale
    });
}

void CMainWnd::OnDeviceRemoved(size_t presenceIndex) {
    RunOnUiThreadAndWait(*this, workerStop_.get_token(), [this, presenceIndex] {
        if (PowerAwake()) deviceList_->OnDeviceRemoved(presenceIndex);
    });
}

void CMainWnd::OnFirstScanDone() {
    // The flag is set before the post, so the deadline timer and the BringToFrontRequested handler
    // treat the scan as done. lParam 0 lets StaysInTray keep the window hidden.
    firstScanDone_.store(true);
    PostMessage(UwmInstanceMsg(), 0, 0);
}

}  // namespace pinecrest::ui
