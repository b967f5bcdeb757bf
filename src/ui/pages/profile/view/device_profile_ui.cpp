/*
 * Builds a device's profile page and keeps it in step with the device's profile store. Each action
 * that changes the store calls the store first and then MirrorStore, so the combo lists the
 * store's names in the store's order. Combo changes made by code run under a QSignalBlocker, so
 * that only user selections reach the routes. A user selection calls RequestSwitch, and a one-shot
 * timer then runs SwitchNow, which records the combo's index in the store and hands it to the
 * switch action.
 */
#include "ui/pages/profile/view/device_profile_ui.h"

#include <array>

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include "core/devices/common/capabilities.h"
#include "core/devices/common/usb_device.h"
#include "core/features/profile/profile_page.h"
#include "ui/kit/control_factory.h"
#include "ui/kit/ui_trace.h"
#include "ui/kit/window_base.h"
#include "ui/pages/profile/profile_controls.h"

namespace pinecrest::ui {

namespace pc = profile_controls;

namespace {

// The size hint given to every combo row, in pixels of height.
constexpr int kItemHeight = 30;

QString FromUtf8(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
// Going through UTF-16 keeps non-ASCII characters of the path intact on every platform.
std::filesystem::path ToPath(const QString& s) { return std::filesystem::path(s.toStdU16String()); }

QPushButton* MakeButton(QWidget* parent, const char* name, const char* textId, bool checkable = false) {
    auto* button = new QPushButton(parent);
    // The object name is what the routes and FindSubControl match on.
    button->setObjectName(QLatin1String(name));
    button->setCheckable(checkable);
    CWindowBase::SetTextId(button, QLatin1String(textId));
    return button;
}

}  // namespace

CDeviceProfileUI::CDeviceProfileUI(devices::CUlviraUSBDevice& device, QWidget* parent)
    : QWidget(parent), device_(device) {
    setObjectName(QLatin1String(pc::kPage));
    kind_ = device.Traits().profileKind;
    // The timer is a child of the page, so it is destroyed with it and cannot fire into a page
    // that is gone.
    switchTimer_ = new QTimer(this);
    switchTimer_->setSingleShot(true);
    switchTimer_->setInterval(kSwitchDelayMs);
    // Each timeout makes exactly one SwitchNow call, however many RequestSwitch calls restarted it
    // before.
    connect(switchTimer_, &QTimer::timeout, this, [this] { SwitchNow(); });
    switchAction_ = [](CDeviceProfileUI& page) { SwitchDeviceToSelectedProfile(page.Device()); };
    Build();
}

CDeviceProfileUI::~CDeviceProfileUI() = default;

void CDeviceProfileUI::Build() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);

    auto* row = new QHBoxLayout;
    combo_ = new QComboBox(this);
    combo_->setObjectName(QLatin1String(pc::kCombo));
    // The stretch factor of 1 gives the combo the row's spare width, next to the spread button.
    row->addWidget(combo_, 1);
    row->addWidget(MakeButton(this, pc::kSpread, "profile_spread_text"));
    column->addLayout(row);

    menu_ = new QWidget(this);
    menu_->setObjectName(QLatin1String(pc::kMenu));
    auto* menuColumn = new QVBoxLayout(menu_);
    menuColumn->setContentsMargins(0, 0, 0, 0);
    auto* nameRow = new QHBoxLayout;
    nameEdit_ = new QLineEdit(menu_);
    nameEdit_->setObjectName(QLatin1String(pc::kNameEdit));
    nameRow->addWidget(nameEdit_, 1);
    nameRow->addWidget(MakeButton(menu_, pc::kSaveName, "profile_save_name_text"));
    menuColumn->addLayout(nameRow);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(MakeButton(menu_, pc::kAdd, "profile_add_text"));
    buttons->addWidget(MakeButton(menu_, pc::kDelete, "profile_delete_text"));
    buttons->addWidget(MakeButton(menu_, pc::kCopy, "profile_copy_text"));
    buttons->addWidget(MakeButton(menu_, pc::kImport, "profile_import_text"));
    buttons->addWidget(MakeButton(menu_, pc::kExport, "profile_export_text"));
    buttons->addWidget(MakeButton(menu_, pc::kReset, "profile_reset_text"));
    menuColumn->addLayout(buttons);
    column->addWidget(menu_);
    // Folded away until asked for: the function page below needs the height.
    menu_->hide();

    auto* tabs = new QHBoxLayout;
    // Checkable, so SelectOptionTab can show which function page is current.
    for (const pc::TabControl& tab : pc::kTabs) tabs->addWidget(MakeButton(this, tab.name, tab.textId, true));
    column->addLayout(tabs);
    // The stretch keeps the rows at the top when the page is taller than they need.
    column->addStretch(1);
}

QWidget* CDeviceProfileUI::FindSubControl(const QString& name) const {
    // The const_cast is needed only because the lookup helper takes a non-const widget, and the
    // lookup itself changes nothing.
    return CWindowBase::FindSubControlByName(const_cast<CDeviceProfileUI*>(this), name);
}

void CDeviceProfileUI::SetDeviceKind(int kind) {
    kind_ = kind;
    // The page's copy drives ApplyKindToTabs, and the store's copy drives the store's own
    // behaviour.
    device_.Profiles().SetDeviceKind(kind);
}

void CDeviceProfileUI::InitProfilePage() {
    // The store is initialised before the combo is filled, because MirrorStore and GetCurSelIndex
    // read the store's list.
    device_.Profiles().InitProfilePage();
    if (!combo_) return;
    MirrorStore();
    SelectProfile(device_.Profiles().GetCurSelIndex(), false);
    ApplyKindToTabs();
}

void CDeviceProfileUI::ShowStore() {
    if (!combo_) return;
    MirrorStore();
    const int selected = device_.Profiles().GetCurSelIndex();
    // An out-of-range selection leaves the combo at whatever MirrorStore kept and the name edit
    // unchanged.
    if (selected < 0 || selected >= combo_->count()) return;
    {
        const QSignalBlocker block(combo_);
        combo_->setCurrentIndex(selected);
    }
    if (nameEdit_) nameEdit_->setText(combo_->itemText(selected));
}

void CDeviceProfileUI::MirrorStore() {
    if (!combo_) return;
    const QSignalBlocker block(combo_);
    // The old index survives only when it still exists. For example, index 2 with two names left
    // becomes -1, an empty selection.
    const int keep = combo_->currentIndex();
    combo_->clear();
    for (const std::string& name : device_.Profiles().Names()) {
        const QString text = FromUtf8(name);
        // Each item's user data is its name text.
        combo_->addItem(text, text);
        combo_->setItemData(combo_->count() - 1, QSize(0, kItemHeight), Qt::SizeHintRole);
    }
    combo_->setCurrentIndex(keep < combo_->count() ? keep : -1);
}

void CDeviceProfileUI::ApplyKindToTabs() {
    const std::array<bool, features::profile::kTabCount> visible = features::profile::VisibleTabs(kind_);
    for (size_t i = 0; i < visible.size(); ++i) {
        QWidget* tab = FindSubControl(QLatin1String(pc::kTabs[i].name));
        if (!tab) continue;
        tab->setVisible(visible[i]);
        const std::string_view familyText = features::profile::TabTextIdFor(kind_, static_cast<int>(i) + 1);
        // An empty family text id falls back to the tab's default one from kTabs.
        CWindowBase::SetTextId(tab, QLatin1String(familyText.empty() ? std::string_view(pc::kTabs[i].textId)
                                                                       : familyText));
    }
}

void CDeviceProfileUI::SelectOptionTab(int n) {
    constexpr int kTabCount = features::profile::kTabCount;
    QAbstractButton* tabs[kTabCount] = {};
    for (int i = 0; i < kTabCount; ++i) {
        tabs[i] = qobject_cast<QAbstractButton*>(FindSubControl(QLatin1String(pc::kTabs[i].name)));
        // All eight tabs are looked up before any change, so a missing tab leaves every check as
        // it was.
        if (!tabs[i]) return;
    }
    for (int i = 0; i < kTabCount; ++i) {
        const QSignalBlocker block(tabs[i]);
        // n = 3 checks only "macro_Op_tab", and n = 0 or 9 unchecks all of them.
        tabs[i]->setChecked(i + 1 == n);
    }
}

QString CDeviceProfileUI::GetCurrentUUID() const { return FromUtf8(device_.Profiles().GetCurrentUUID()); }

int CDeviceProfileUI::GetCurSelIndex() const { return combo_ ? combo_->currentIndex() : -1; }

bool CDeviceProfileUI::SelectProfile(int index, bool notify) {
    // An index outside the combo returns false before anything, store included, is touched.
    if (!combo_ || index < 0 || index >= combo_->count()) return false;
    {
        const QSignalBlocker block(combo_);
        combo_->setCurrentIndex(index);
    }
    if (nameEdit_) nameEdit_->setText(combo_->itemText(index));
    const bool recorded = device_.Profiles().SelectProfile(index);
    // activated is emitted by hand because the blocked setCurrentIndex sends nothing.
    if (notify) emit combo_->activated(index);
    // The result is the store's, so a combo change can stand while the store refuses the record.
    return recorded;
}

bool CDeviceProfileUI::AddProfile() {
    if (!combo_) return false;
    const bool added = device_.Profiles().AddProfile();
    // The combo is refilled even when the store refused, and the combo's selection stays at the
    // kept index rather than moving to the new entry.
    MirrorStore();
    return added;
}

bool CDeviceProfileUI::CopyProfile() {
    if (!combo_) return false;
    const bool copied = device_.Profiles().CopyProfile();
    MirrorStore();
    return copied;
}

bool CDeviceProfileUI::CanImport(const QString& path) const {
    // An empty path is refused without asking the store.
    return !path.isEmpty() && device_.Profiles().CanImport(ToPath(path));
}

bool CDeviceProfileUI::ImportProfile(const QString& path) {
    if (!combo_ || path.isEmpty()) return false;
    const bool imported = device_.Profiles().ImportProfile(ToPath(path));
    MirrorStore();
    return imported;
}

bool CDeviceProfileUI::ExportProfile(const QString& path) {
    if (!combo_ || path.isEmpty()) return false;
    return device_.Profiles().ExportProfile(ToPath(path));
}

bool CDeviceProfileUI::DeleteProfile() {
    // CanDelete decides from the combo's index and count, and a refusal leaves the store and the
    // combo untouched.
    if (!combo_ || !features::profile::CanDelete(combo_->currentIndex(), combo_->count())) return false;
    const bool deleted = device_.Profiles().DeleteProfile();
    MirrorStore();
    const int next = device_.Profiles().GetCurSelIndex();
    {
        const QSignalBlocker block(combo_);
        // The combo follows the store's new selection, and -1 empties the combo and leaves the
        // name edit as it was.
        combo_->setCurrentIndex(next);
    }
    if (nameEdit_ && next >= 0) nameEdit_->setText(combo_->itemText(next));
    return deleted;
}

// Without a combo this is false and the store is not reset.
bool CDeviceProfileUI::ResetProfile() { return combo_ && device_.Profiles().ResetProfile(); }

int CDeviceProfileUI::RenameProfile(const QString& name) {
    if (!combo_) return profiles::ProfileStore::kNameTaken;
    const int result = device_.Profiles().RenameProfile(name.toStdString());
    // The combo and the edit change only after a successful rename, so a refused name stays in the
    // edit for the user to change.
    if (result == profiles::ProfileStore::kRenamed) {
        MirrorStore();
        SetNameEditText(name);
    }
    return result;
}

QString CDeviceProfileUI::GetNameEditText() const { return nameEdit_ ? nameEdit_->text() : QString(); }

void CDeviceProfileUI::SetNameEditText(const QString& text) {
    if (nameEdit_) nameEdit_->setText(text);
}

void CDeviceProfileUI::ShowProfileMenu(bool show) {
    if (menu_) menu_->setVisible(show);
}

// isHidden tracks only ShowProfileMenu's own hide and show, so the menu counts as visible even
// while an ancestor is hidden.
bool CDeviceProfileUI::IsProfileMenuVisible() const { return menu_ && !menu_->isHidden(); }

int CDeviceProfileUI::GetProfileCount() { return device_.Profiles().GetProfileCount(); }

QString CDeviceProfileUI::GetProfileFilePath(int index) {
    const std::filesystem::path path = device_.Profiles().GetProfileFilePath(index);
    return QString::fromStdU16String(path.u16string());
}

// The new interval applies from the next start, and a countdown already running keeps its
// interval.
void CDeviceProfileUI::SetSwitchDelay(int ms) { switchTimer_->setInterval(ms); }

// start on a running timer begins the countdown again. Three selections 100 ms apart with a 400 ms
// delay give one switch, 400 ms after the last selection.
void CDeviceProfileUI::RequestSwitch() { switchTimer_->start(); }

bool CDeviceProfileUI::SwitchPending() const { return switchTimer_->isActive(); }

void CDeviceProfileUI::SwitchNow() {
    // Stopping first means a direct call, such as the delete route's, cancels a pending timed
    // switch instead of switching twice.
    switchTimer_->stop();
    // With no selection (-1) or a store that refuses the record, the device is not switched.
    if (!SelectProfile(GetCurSelIndex(), false)) return;
    if (switchAction_) switchAction_(*this);
}

void RegisterProfilePagePlaceholder() {
    ControlFactory::Instance().RegistControl(QLatin1String(pc::kPagePlaceholderClass),
                                             [](QWidget* parent) { return new QWidget(parent); });
}

devices::WriteResult SwitchDeviceToSelectedProfile(devices::CUlviraUSBDevice& device) {
    return device.SwitchToSelectedProfile();
}

}  // namespace pinecrest::ui
