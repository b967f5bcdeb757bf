#pragma once
// The page of one device in the main window: the device picture on its
// "SelectPanel" with a "key_N" button per key and a "light_N" button per
// light, and the function pages. The layout's "DeviceProfileItem" is where
// the profile page, with the function tabs, goes. Built from the family's
// device layout; the driver (CUlviraUSBDevice) stays the owner of every value shown.
//
// UI thread only. PushLightColours reads the driver's light records (a locked
// snapshot), so the lighting thread may keep rendering meanwhile.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <QString>
#include <QWidget>

#include "core/devices/common/usb_device.h"

class QStackedWidget;

namespace pinecrest::ui {

class CWindowBase;
class CDeviceKeyButtonUI;
class CSelectPanelUI;

class CDevicePageUI : public QWidget {
    Q_OBJECT
public:
    // `layout` is the root built from the device layout; the page takes it
    // (null: SetLayout follows).
    CDevicePageUI(devices::CUlviraUSBDevice& device, QWidget* layout, QWidget* parent = nullptr);
    ~CDevicePageUI() override;

    // Takes the root built from the device layout, best built inside this
    // page already; once.
    void SetLayout(QWidget* layout);

    devices::CUlviraUSBDevice& Device() { return device_; }

    // Finds "SelectPanel" and binds its "key_N" / "light_N" buttons (N below
    // the device's key and light counts); lights start white at full
    // brightness. Called by the constructor; again after a count changes.
    void BindControls();

    // Shows the driver's light records on the light buttons (colour and
    // brightness of each record); false when they had not changed since.
    bool PushLightColours();
    // Whether the records changed since they were last shown.
    bool LightsChangedSincePush() const;

    // Asks the driver which page the type selects and shows it.
    devices::FunctionPageSelection SetFunctionPage(int type);
    int FunctionPage() const { return device_.GetFunctionPage(); }

    // Gives every key button its tooltip and key-set mark from the driver's
    // current key list (keyboards and mice).
    void RefreshKeyCaptions();

    // Marks the key being edited (`SelectKey` of the key page): on a keyboard
    // the second key table marks with the key-set image, everything else
    // with the key-unset image.
    void MarkSelectedKey(int index, bool secondTable = false);
    // After the key table was written: a key shows the key-set mark when it
    // no longer does its own job; edit marks go.
    void RefreshKeyMarks();
    // Factory reset or a profile change on the device: no marks at all.
    void ClearKeyMarks();

    // Whether the controls show the device's loaded profile. Until they do,
    // a control's value is the layout's (or a profile not yet read) and must
    // never be stored: the routes refuse to read such a page.
    bool ShowsProfile() const { return showsProfile_; }
    void SetShowsProfile(bool shows) { showsProfile_ = shows; }

    // The first control below this page with that name, or null.
    QWidget* FindSubControl(const QString& name) const;

    CSelectPanelUI* SelectPanel() const { return selectPanel_; }
    // Bound buttons by index; null where the layout has none.
    CDeviceKeyButtonUI* KeyButton(int index) const;
    CDeviceKeyButtonUI* LightButton(int index) const;
    int BoundKeyCount() const;
    int BoundLightCount() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The function pages get the height the tallest of them asks for (the
    // picture shrinks to make room); they scroll only when even the smallest
    // picture leaves too little.
    void FitFunctionArea();

    devices::CUlviraUSBDevice& device_;
    QWidget* layout_ = nullptr;
    CSelectPanelUI* selectPanel_ = nullptr;
    QStackedWidget* functionSwitch_ = nullptr;     // "device_function_switch"
    QStackedWidget* keyFunctionSwitch_ = nullptr;  // "device_key_function_switch"
    std::vector<CDeviceKeyButtonUI*> keys_;
    std::vector<CDeviceKeyButtonUI*> lights_;
    bool showsProfile_ = false;
    // The records' change count the buttons show; none after a (re)bind.
    std::optional<uint64_t> pushedChanges_;
};

// The device layout of `device`'s family (its traits' deviceLayoutFile,
// "XML\\DeviceXml\\...") built into a page for `device`, inside `owner` (its
// controls' notifications reach the owner). The page is a child of `parent`
// (a widget of `owner`; null: `owner` itself): destroy it before the owner,
// or give it another parent. Null when the layout cannot be loaded.
std::unique_ptr<CDevicePageUI> CreateDevicePage(devices::CUlviraUSBDevice& device, CWindowBase& owner,
                                                QWidget* parent = nullptr);

// Registers the custom control classes of the device pages with the control
// factory (idempotent).
void RegisterDeviceControls();

}  // namespace pinecrest::ui
