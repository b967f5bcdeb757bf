#pragma once
// The device list of the main window: one list entry, one page and one power
// entry per device object, grown in step so an entry's list position equals
// its page index. Arrivals and removals of supported interfaces (from the
// detection thread, handed over synchronously) open, switch and close the
// device objects and show or hide their entries. When what happens next is
// decided by DeviceSessions (link check and watch, read-out, re-reads, power);
// every exchange with a device runs on the device's worker (DeviceOperations),
// so a slow receiver never freezes the window.
//
// Everything here runs on the UI thread.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include "core/detection/interface_presence.h"
#include "core/devices/common/device_observer.h"
#include "core/devices/common/usb_device.h"
#include "core/features/device_list/device_sessions.h"
#include "ui/device_list/device_operations.h"

class QLabel;
class QProgressBar;
class QStackedWidget;

namespace pinecrest::ui {

class CWindowBase;
class CDevicePageUI;
class CDeviceList;

// One list entry. Its option "device_select" selects the device; the
// entry's images and name follow its kind.
class CDeviceOptionUI : public QWidget {
    Q_OBJECT
public:
    explicit CDeviceOptionUI(QWidget* parent = nullptr);
    ~CDeviceOptionUI() override;

    // Image prefix and name text id of a kind ("kb", "kb_device_name_text").
    struct KindLook {
        QString imagePrefix;
        QString nameTextId;
    };
    // Kind 3 with a sub-kind other than 0 or 1 has no look (nothing changes).
    static bool LookOfKind(int kind, int subKind, KindLook& out);

    void SetKind(int kind, int subKind);
    int Kind() const { return kind_; }
    int SubKind() const { return subKind_; }
    QString ImagePath(int which) const;  // 0 normal, 1 selected, 2 sync normal, 3 sync selected

    void SetDevice(devices::CUlviraUSBDevice* device) { device_ = device; }
    devices::CUlviraUSBDevice* GetDevice() const { return device_; }
    void BindDevicePage(const QString& tabName, int index);
    int GetDevicePageIndex() const { return pageIndex_; }
    void SetPowerSwitch(const QString& containerName, int index);
    int GetPowerIndex() const { return powerIndex_; }
    void SetPowerIndex(int index) { powerIndex_ = index; }
    void SetDevicePageIndex(int index) { pageIndex_ = index; }

    bool IsShown() const { return shown_; }
    void setVisible(bool visible) override;

    bool IsDeviceSelected() const;
    void SetDeviceSelected(bool selected);
    bool IsSynchroSelected() const;
    void SetSynchroSelected(bool selected);
    void SetGroup(const QString& group);
    QString Group() const { return group_; }
    void SetNameText(const QString& text);
    QString NameText() const;

    // An exchange with the device is under way (property "busy" for the theme).
    void SetBusy(bool busy);
    bool IsBusy() const { return busy_; }

    QWidget* SelectOption() const;
    QWidget* SynchroOption() const;

signals:
    // The user activated the entry ("selectchanged" of "device_select").
    void Activated(CDeviceOptionUI* entry);

private:
    void ApplyImages();
    // The entry's name shows the selection too (the theme's "selected" rule).
    void ShowSelection();

    devices::CUlviraUSBDevice* device_ = nullptr;
    int kind_ = 0;
    int subKind_ = 0;
    std::array<QString, 4> images_;
    QString powerContainer_;
    QString tabName_;
    QString group_;
    int pageIndex_ = -1;
    int powerIndex_ = -1;
    bool shown_ = true;
    bool busy_ = false;
    QPointer<QWidget> selectOption_;
    QPointer<QWidget> synchroOption_;
    QPointer<QLabel> nameLabel_;
};

// One power entry: battery text and bar, charging image, wireless mark and,
// for mouse pads, the phone type.
class CMpDevicePowerUI : public QWidget {
    Q_OBJECT
public:
    explicit CMpDevicePowerUI(QWidget* parent = nullptr);

    void SetKind(int kind, int subKind);
    int Kind() const { return kind_; }
    void SetPowerVisible(bool visible);
    bool PowerVisible() const;
    // The power record: byte 0 battery percentage, 1 charging state, 3
    // wireless flag, 5 phone type. At most 64 bytes are taken.
    void ShowPowerStatus(const uint8_t* bytes, size_t length);

    QString ValueText() const;
    int ProgressValue() const;
    bool ProgressVisible() const;
    bool WirelessMarkVisible() const;
    QString StatusImage() const { return statusImage_; }
    // Empty when no phone type is shown (every kind but the mouse pad).
    QString PhoneTextId() const { return phoneTextId_; }
    QString PhoneImage() const { return phoneImage_; }

private:
    int kind_ = 0;
    int subKind_ = 0;
    std::array<uint8_t, 64> record_{};
    QString statusImage_;
    QString phoneTextId_;
    QString phoneImage_;
    QLabel* value_ = nullptr;
    QLabel* wireless_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* phone_ = nullptr;
    QWidget* layout_ = nullptr;
};

// What the list needs to build a device's page inside `parent` (a widget of
// `owner`). The real one is the device page factory; tests may give their own.
using DevicePageFactory = std::function<std::unique_ptr<QWidget>(devices::CUlviraUSBDevice& device,
                                                                 CWindowBase& owner, QWidget* parent)>;

class CDeviceList : public QObject, private features::device_list::IDeviceSessionsListener {
    Q_OBJECT
public:
    CDeviceList(CWindowBase& window, detection::PresenceList& presence, devices::DeviceEnvironment environment);
    ~CDeviceList() override;

    // Finds (or adds) the containers "device_select_layout", "device_switch",
    // "device_power_switch" and "No_device_Link" in the window.
    void Attach();
    // Entries of the mouse, keyboard and mouse pad rows, hidden.
    void CreateStartupEntries();

    // ---- Detection reports (already on the UI thread) ------------------------
    void OnDeviceArrived(size_t presenceIndex);
    void OnDeviceRemoved(size_t presenceIndex);
    // The device of a family-table row can be reached or not.
    void OnDeviceModeChanged(int familyIndex, bool reachable);
    void OnLinkStateChanged(int code);

    // ---- Operations ---------------------------------------------------------
    // Position of the new entry, or -1 (no family row, or a build failed).
    int CreateDeviceEntry(size_t presenceIndex, int attachRole);
    void DestroyDeviceEntry(int familyRow);
    void ConnectInterface(size_t presenceIndex);
    void DisconnectInterface(size_t presenceIndex);
    // `presenceIndex` is the cable's interface; the device moves to its receiver or to the cable.
    void SwitchDualMode(size_t presenceIndex, bool toReceiver);
    void ShowDeviceEntry(int position, bool show, bool select);
    void HideDeviceEntry(int position);
    void RemoveDeviceEntry(int powerIndex, int pageIndex);
    void SetSyncAvailable(bool available);
    void SetBusy(bool lockList, bool enabled);
    bool ListEnabled() const { return listEnabled_; }
    // Whether an exchange with the device is queued or running.
    bool DeviceBusy(const devices::CUlviraUSBDevice* device) const;
    const features::device_list::DeviceSessions& Sessions() const { return sessions_; }
    bool SyncAvailable() const { return syncAvailable_; }

    devices::CUlviraUSBDevice* CurrentDevice() const;
    CDevicePageUI* CurrentPage() const;
    // A device's page is built when its entry is first selected: most users
    // look at one or two devices, and a page is the bulk of a device's
    // start-up time and memory. Until then the page's place in
    // "device_switch" holds an empty widget.
    // The page of a device, or null (no such device, its page not built yet,
    // or a page of a test's own).
    CDevicePageUI* PageOf(const devices::CUlviraUSBDevice* device) const;
    // The pages built so far.
    std::vector<CDevicePageUI*> Pages() const;
    // Every device object, built page or not, in creation order.
    std::vector<devices::CUlviraUSBDevice*> Devices() const;
    // What "device_switch" shows for the current device (its page's place).
    QWidget* CurrentPageWidget() const;
    int SelectedPosition() const { return selected_; }
    void SelectionChanged(CDeviceOptionUI* entry);
    // Nearest shown entry before / after the selected one; false at the end.
    bool SelectPrevious();
    bool SelectNext();

    int EntryCount() const { return static_cast<int>(entries_.size()); }
    CDeviceOptionUI* Entry(int position) const;
    CMpDevicePowerUI* PowerEntry(int index) const;
    CDeviceOptionUI* EntryOf(const devices::CUlviraUSBDevice* device) const;
    CMpDevicePowerUI* PowerOf(const devices::CUlviraUSBDevice* device) const;
    // The device object of a family-table row, once its entry exists.
    devices::CUlviraUSBDevice* DeviceOfFamilyRow(int familyRow) const;
    int ShownCount() const;
    bool NoDeviceNoticeVisible() const;

    // Set before CreateStartupEntries; default: the device page factory.
    void SetPageFactory(DevicePageFactory factory) { pageFactory_ = std::move(factory); }
    // Called with every device object right after it is defined (tests set
    // the screen size, clocks, …).
    void SetDeviceSetup(std::function<void(devices::CUlviraUSBDevice&)> setup) { deviceSetup_ = std::move(setup); }
    // Whether the main window is hidden: the devices' lighting threads stop
    // animating the picture nobody sees.
    void SetWindowHidden(bool hidden);
    // Stops every device's threads and closes its interfaces (shutdown).
    void CloseAll();

signals:
    // The current device changed (selection, removal) or its pages need a refresh.
    void CurrentDeviceChanged(devices::CUlviraUSBDevice* device);
    // The device finished its read-out or changed what its pages show.
    void DeviceRefreshed(devices::CUlviraUSBDevice* device);
    void ActiveProfileChanged(devices::CUlviraUSBDevice* device, int profile, int second);
    // The device's lighting mode changed (from any source).
    void LightingModeChanged(devices::CUlviraUSBDevice* device);
    // A devices::DeviceMessage for the user.
    void DeviceMessageRaised(devices::CUlviraUSBDevice* device, int message, int value);
    void SyncAvailabilityChanged(bool available);
    // A device object is about to be destroyed: whoever keeps it lets go.
    void DeviceDestroying(devices::CUlviraUSBDevice* device);
    void BusyChanged(bool lockList, bool enabled);
    // Requests to the main window.
    void BringToFrontRequested();
    void ChildWindowsCloseRequested();
    void RecordingStopRequested();

private:
    struct Slot;
    class ObserverBridge;

    Slot* SlotOf(const devices::CUlviraUSBDevice* device) const;
    Slot* SlotOfFamilyRow(int familyRow) const;
    int PositionOf(const Slot& slot) const;
    void RefreshNoDevice(bool anyShown);
    // Stops the device's worker and closes its interfaces; nothing of it runs after.
    void CloseDevice(Slot& slot);
    // Posts an exchange for the device of `row`; `done` runs on the UI thread
    // unless the exchange was cancelled (the device went away).
    void PostExchange(int row, std::function<int(devices::CUlviraUSBDevice&)> exchange,
                      std::function<void(int)> done = {},
                      DeviceOperations::Kind kind = DeviceOperations::Kind::User);
    // The session timer follows the earliest due job.
    void ArmSessionTimer();
    void TellSessionsWhatIsShown();
    // DeviceRefreshed now, or once the device's exchanges have all completed.
    void RefreshWhenIdle(devices::CUlviraUSBDevice& device);
    // The device has read (or re-read) its profile: its pages show it.
    void OnReadOut(devices::CUlviraUSBDevice& device);
    // Builds the slot's page into its place; true when it was built now.
    bool BuildPage(Slot& slot);

    // IDeviceSessionsListener
    void CheckLink(int id) override;
    void WatchLink(int id) override;
    void RefreshPower(int id) override;
    void ReadOut(int id) override;
    void ReRead(int id) override;
    bool PushLightColours(int id) override;
    bool WatchLights(int id) override;
    void SetReachable(int id, bool reachable) override;
    void OpenConsumer(size_t presenceIndex, bool open);
    bool ChannelOpen(const devices::CUlviraUSBDevice& device) const;

    CWindowBase& window_;
    detection::PresenceList& presence_;
    devices::DeviceEnvironment environment_;
    DevicePageFactory pageFactory_;
    std::function<void(devices::CUlviraUSBDevice&)> deviceSetup_;
    QPointer<QWidget> list_;
    QPointer<QStackedWidget> pages_;
    QPointer<QStackedWidget> powers_;
    QPointer<QWidget> noDevice_;
    std::vector<std::unique_ptr<Slot>> slots_;  // by family row creation order
    std::vector<CDeviceOptionUI*> entries_;     // list order = page order
    std::vector<CMpDevicePowerUI*> powerEntries_;
    int selected_ = -1;
    bool listEnabled_ = true;
    bool syncAvailable_ = false;
    bool windowHidden_ = true;
    features::device_list::DeviceSessions sessions_;
    QTimer sessionTimer_;
};

}  // namespace pinecrest::ui
