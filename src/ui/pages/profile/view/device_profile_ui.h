#pragma once
// The profile page of one device: its profiles in "device_profile_combo", the
// selected one's name in "device_profile_name_edit", the collapsible
// "profile_menu_layout" and the function tabs that suit the device family.
// The device's ProfileStore holds the truth; the page mirrors it after every
// change, so the combo's item i is always the store's entry i.
//
// A selection in the combo does not switch at once: RequestSwitch (re)starts
// a one-shot timer and only the last selection made before it fires is
// loaded into the device and written to it.
#include <filesystem>
#include <functional>
#include <string>

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "core/devices/write_result.h"

class QAbstractButton;
class QTimer;

namespace pinecrest::devices {
class CUlviraUSBDevice;
}

namespace pinecrest::ui {

class CDeviceProfileUI : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSwitchDelayMs = 400;
    static constexpr int kTabCount = 8;
    // Tab names in the order of their numbers 1 … 8.
    static const char* const kTabNames[kTabCount];

    // Builds the page's controls (combo, name edit, buttons, menu, tabs) as
    // children named as the routes expect.
    explicit CDeviceProfileUI(devices::CUlviraUSBDevice& device, QWidget* parent = nullptr);
    ~CDeviceProfileUI() override;

    devices::CUlviraUSBDevice& Device() { return device_; }

    void SetDeviceKind(int kind);
    int DeviceKind() const { return kind_; }
    // Reads the store (creating the first profile when there is none), fills
    // the combo, selects the recorded profile without a notification and shows
    // the tabs of the device kind.
    void InitProfilePage();
    // Shows the store as it is now: its names, and its selection in the combo
    // and the name edit (no notifications). After anything that changed the
    // store behind the page (import, a switch reported by the device).
    void ShowStore();
    // Checks exactly tab n (1 … 8) without notifications; another n clears
    // them all. Nothing changes when one of the tabs is missing.
    void SelectOptionTab(int n);

    QString GetCurrentUUID() const;
    // The combo's selection, or -1.
    int GetCurSelIndex() const;
    // Selects item `index` in the combo (notifying only when asked), shows its
    // name in the edit and records it as the store's selection.
    bool SelectProfile(int index, bool notify);

    bool AddProfile();
    bool DeleteProfile();
    bool CopyProfile();
    bool ResetProfile();
    bool CanImport(const QString& path) const;
    bool ImportProfile(const QString& path);
    bool ExportProfile(const QString& path);
    // 0 name taken (or no combo), 1 renamed, 2 blank.
    int RenameProfile(const QString& name);

    QString GetNameEditText() const;
    void SetNameEditText(const QString& text);
    void ShowProfileMenu(bool show);
    bool IsProfileMenuVisible() const;

    int GetProfileCount();
    QString GetProfileFilePath(int index);

    // ---- The delayed switch ------------------------------------------------
    // What a switch does once the timer fires; by default
    // SwitchDeviceToSelectedProfile. Tests count calls here.
    using SwitchAction = std::function<void(CDeviceProfileUI&)>;
    void SetSwitchAction(SwitchAction action) { switchAction_ = std::move(action); }
    void SetSwitchDelay(int ms);
    // (Re)starts the one-shot timer.
    void RequestSwitch();
    bool SwitchPending() const;
    // What the timer runs: records the combo's selection and hands it to the
    // device through the switch action.
    void SwitchNow();

    QComboBox* Combo() const { return combo_; }
    QWidget* FindSubControl(const QString& name) const;

private:
    void Build();
    // Puts the store's names into the combo (no notifications).
    void MirrorStore();
    void ApplyKindToTabs();

    devices::CUlviraUSBDevice& device_;
    int kind_ = 0;
    QPointer<QComboBox> combo_;
    QPointer<QLineEdit> nameEdit_;
    QPointer<QWidget> menu_;
    QTimer* switchTimer_ = nullptr;
    SwitchAction switchAction_;
};

// Device layouts hold a "DeviceProfile" control named "DeviceProfileItem"
// where the profile page goes; the page itself needs the device, so the
// layout gets an empty stand-in that the device's page replaces (idempotent).
void RegisterProfilePagePlaceholder();

// Loads the store's selected profile into the device and sends it (macros,
// key table, settings). Written only when the device confirmed all of it; the
// selection and the profile on disk stay either way.
devices::WriteResult SwitchDeviceToSelectedProfile(devices::CUlviraUSBDevice& device);

}  // namespace pinecrest::ui
