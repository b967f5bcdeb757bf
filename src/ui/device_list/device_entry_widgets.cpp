// The list entry and the power entry of a device.
#include <algorithm>
#include <cstring>

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>

#include "ui/device_list/device_list.h"
#include "ui/kit/accessible_names.h"
#include "ui/kit/skin.h"
#include "ui/kit/window_base.h"

namespace pinecrest::ui {

namespace {

// Builds the skin path of one device icon; for example, prefix "kb" and state "selected" give
// "common/device_ico/kb_device_selected.png".
QString ImageName(const QString& prefix, const char* state) {
    return QStringLiteral("common/device_ico/%1_device_%2.png").arg(prefix, QLatin1String(state));
}

}  // namespace

// ---- CDeviceOptionUI ----------------------------------------------------------

CDeviceOptionUI::CDeviceOptionUI(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("DeviceOption"));
    // From left to right the entry holds the checkable select button, the name label (which takes
    // the spare width) and a narrow checkable synchro button.
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* select = new QPushButton(this);
    select->setObjectName(QStringLiteral("device_select"));
    select->setCheckable(true);
    select->setProperty("role", QStringLiteral("device_option"));
    auto* synchro = new QPushButton(this);
    synchro->setObjectName(QStringLiteral("synchro_device_select"));
    synchro->setCheckable(true);
    synchro->setFixedWidth(18);
    auto* name = new QLabel(this);
    name->setObjectName(QStringLiteral("device_select_name"));
    // The buttons show only images: a screen reader says the device's name
    // (and whether it is selected, from the checked state).
    select->setProperty("nameFrom", name->objectName());
    synchro->setProperty("nameFrom", name->objectName());
    synchro->setProperty("nameFormatId", QStringLiteral("a11y_sync_device"));
    layout->addWidget(select);
    layout->addWidget(name, 1);
    layout->addWidget(synchro);
    // The controls are kept so that later calls reach them without a look-up; each use reads them
    // through data() or checks them for null first.
    selectOption_ = select;
    synchroOption_ = synchro;
    nameLabel_ = name;
    // The user's click selects; programmatic changes are told apart by the list.
    connect(select, &QPushButton::clicked, this, [this] { emit Activated(this); });
    // A toggle from a click or from the keyboard restyles the entry here, while SetDeviceSelected
    // blocks this signal and calls ShowSelection itself, so both paths keep the "selected"
    // property current.
    connect(select, &QPushButton::toggled, this, [this] { ShowSelection(); });
}

CDeviceOptionUI::~CDeviceOptionUI() = default;

// Maps kind and subKind to an icon prefix and a name text id. Only kind 3 with a subKind other
// than 0 or 1 returns false, and then out is left untouched. Kinds 4 and 7 share the "hd" look,
// and every other kind falls back to "unknow".
bool CDeviceOptionUI::LookOfKind(int kind, int subKind, KindLook& out) {
    switch (kind) {
        case 1: out = {QStringLiteral("kb"), QStringLiteral("kb_device_name_text")}; return true;
        case 2: out = {QStringLiteral("ms"), QStringLiteral("ms_device_name_text")}; return true;
        case 3:
            if (subKind == 0) {
                out = {QStringLiteral("hard_mp"), QStringLiteral("hard_mp_device_name_text")};
                return true;
            }
            if (subKind == 1) {
                out = {QStringLiteral("soft_mp"), QStringLiteral("soft_mp_device_name_text")};
                return true;
            }
            return false;
        case 4:
        case 7: out = {QStringLiteral("hd"), QStringLiteral("hd_device_name_text")}; return true;
        case 5: out = {QStringLiteral("hub"), QStringLiteral("hub_device_name_text")}; return true;
        default: out = {QStringLiteral("unknow"), QStringLiteral("unknow_device_name_text")}; return true;
    }
}

void CDeviceOptionUI::SetKind(int kind, int subKind) {
    // The kind is stored even when no look is found; in that case the images, the label text and
    // the control names keep their earlier values.
    kind_ = kind;
    subKind_ = subKind;
    KindLook look;
    if (!LookOfKind(kind, subKind, look)) return;
    // The order is fixed (normal, selected, synchro normal, synchro selected) because ImagePath
    // and ApplyImages index this array as 0 to 3.
    images_ = {ImageName(look.imagePrefix, "normal"), ImageName(look.imagePrefix, "selected"),
               ImageName(look.imagePrefix, "synchro_normal"), ImageName(look.imagePrefix, "synchro_selected")};
    // The label's text changes first, so that NameControl afterwards works from the new name.
    if (nameLabel_) CWindowBase::SetTextId(nameLabel_, look.nameTextId);
    NameControl(selectOption_);
    NameControl(synchroOption_);
    ApplyImages();
}

QString CDeviceOptionUI::ImagePath(int which) const {
    // Any index outside 0 to 3 gives an empty string; for example, ImagePath(4) is empty.
    return which >= 0 && which < 4 ? images_[static_cast<size_t>(which)] : QString();
}

void CDeviceOptionUI::ApplyImages() {
    if (!selectOption_) return;
    // While the synchro button is checked, the synchro pair (indices 2 and 3) replaces the plain
    // pair (0 and 1).
    const bool synchro = IsSynchroSelected();
    const QString normal = images_[synchro ? 2 : 0];
    const QString selected = images_[synchro ? 3 : 1];
    selectOption_->setProperty("normalimage", normal);
    selectOption_->setProperty("selectedimage", selected);
    const QString normalPath = Skin::Instance().Index().Resolve(normal);
    const QString selectedPath = Skin::Instance().Index().Resolve(selected);
    // The style sheet is replaced only when both names resolve to files; otherwise only the two
    // properties change and the previous sheet stays.
    if (!normalPath.isEmpty() && !selectedPath.isEmpty()) {
        // The image sits inside the button, so the theme's frame and
        // highlight of the selected entry stay visible around it.
        selectOption_->setStyleSheet(QStringLiteral("QPushButton { image: url(\"%1\"); }"
                                                    "QPushButton:checked { image: url(\"%2\"); }")
                                         .arg(normalPath, selectedPath));
    }
}

void CDeviceOptionUI::BindDevicePage(const QString& tabName, int index) {
    tabName_ = tabName;
    pageIndex_ = index;
}

void CDeviceOptionUI::SetPowerSwitch(const QString& containerName, int index) {
    powerContainer_ = containerName;
    // A negative index keeps the earlier power index, while the container name is always replaced.
    if (index >= 0) powerIndex_ = index;
}

void CDeviceOptionUI::setVisible(bool visible) {
    // Overridden so that the entry records the visibility it was asked for, independent of whether
    // its parents are visible.
    shown_ = visible;
    QWidget::setVisible(visible);
}

bool CDeviceOptionUI::IsDeviceSelected() const {
    auto* button = qobject_cast<QPushButton*>(selectOption_.data());
    return button && button->isChecked();
}

void CDeviceOptionUI::ShowSelection() {
    // Setting a property does not restyle by itself; unpolishing and polishing the label makes
    // style rules that depend on the entry's "selected" property take effect.
    setProperty("selected", IsDeviceSelected());
    if (nameLabel_) {
        nameLabel_->style()->unpolish(nameLabel_);
        nameLabel_->style()->polish(nameLabel_);
    }
}

void CDeviceOptionUI::SetDeviceSelected(bool selected) {
    if (auto* button = qobject_cast<QPushButton*>(selectOption_.data())) {
        // Signals are blocked so that a programmatic change emits neither clicked nor toggled: the
        // list is not told of an activation, and ShowSelection is called directly below.
        const QSignalBlocker block(button);
        button->setChecked(selected);
    }
    ShowSelection();
}

bool CDeviceOptionUI::IsSynchroSelected() const {
    auto* button = qobject_cast<QPushButton*>(synchroOption_.data());
    return button && button->isChecked();
}

void CDeviceOptionUI::SetSynchroSelected(bool selected) {
    if (auto* button = qobject_cast<QPushButton*>(synchroOption_.data())) {
        const QSignalBlocker block(button);
        button->setChecked(selected);
    }
    // The shown images depend on the synchro state, so they are applied again.
    ApplyImages();
}

void CDeviceOptionUI::SetGroup(const QString& group) { group_ = group; }

void CDeviceOptionUI::SetBusy(bool busy) {
    // Setting the same state again does nothing, so the cursor is not reset needlessly.
    if (busy_ == busy) return;
    busy_ = busy;
    setProperty("busy", busy);
    // The entry stays clickable: choosing a device never waits for another's exchange.
    if (busy) setCursor(Qt::BusyCursor);
    else unsetCursor();
}

void CDeviceOptionUI::SetNameText(const QString& text) {
    if (nameLabel_) nameLabel_->setText(text);
    NameControl(selectOption_);
    NameControl(synchroOption_);
}

QString CDeviceOptionUI::NameText() const { return nameLabel_ ? nameLabel_->text() : QString(); }

QWidget* CDeviceOptionUI::SelectOption() const { return selectOption_; }
QWidget* CDeviceOptionUI::SynchroOption() const { return synchroOption_; }

// ---- CMpDevicePowerUI -----------------------------------------------------------

CMpDevicePowerUI::CMpDevicePowerUI(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("MpDevicePower"));
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    layout_ = new QWidget(this);
    layout_->setObjectName(QStringLiteral("device_power_Layout"));
    outer->addWidget(layout_);
    auto* row = new QHBoxLayout(layout_);
    row->setContentsMargins(4, 2, 4, 2);
    wireless_ = new QLabel(layout_);
    wireless_->setObjectName(QStringLiteral("device_wuxian_logo"));
    wireless_->setText(QStringLiteral("2.4G"));
    wireless_->hide();
    status_ = new QLabel(layout_);
    status_->setObjectName(QStringLiteral("device_power_status"));
    progress_ = new QProgressBar(layout_);
    progress_->setObjectName(QStringLiteral("device_Power_progress"));
    progress_->setRange(0, 100);
    progress_->setTextVisible(false);
    progress_->setFixedWidth(60);
    value_ = new QLabel(layout_);
    value_->setObjectName(QStringLiteral("device_power_value"));
    phone_ = new QLabel(layout_);
    phone_->setObjectName(QStringLiteral("device_phone_type"));
    phone_->hide();
    row->addWidget(wireless_);
    row->addWidget(status_);
    row->addWidget(progress_);
    row->addWidget(value_);
    row->addWidget(phone_);
    row->addStretch(1);
}

void CMpDevicePowerUI::SetKind(int kind, int subKind) {
    kind_ = kind;
    subKind_ = subKind;
}

void CMpDevicePowerUI::SetPowerVisible(bool visible) { layout_->setVisible(visible); }
bool CMpDevicePowerUI::PowerVisible() const { return !layout_->isHidden(); }

void CMpDevicePowerUI::ShowPowerStatus(const uint8_t* bytes, size_t length) {
    record_.fill(0);
    // At most record_'s size is copied; a shorter input leaves the remaining bytes at zero, and
    // null bytes leave the whole record zero.
    if (bytes) std::memcpy(record_.data(), bytes, std::min(length, record_.size()));
    const int battery = record_[0];
    const int charging = record_[1];
    const bool wireless = record_[3] != 0;

    // Traced: a first byte of 30 puts the bar at 70, "power_value" at 70 and the text at "30%"; a
    // first byte of 120 puts the bar at 0 but the property at -20.
    progress_->setValue(std::clamp(100 - battery, 0, 100));
    progress_->setProperty("power_value", 100 - battery);
    value_->setText(QStringLiteral("%1%").arg(battery));
    // The wireless mark changes only for kinds 1 and 2; for other kinds it keeps its state, which
    // is hidden from the constructor.
    if (kind_ == 1 || kind_ == 2) wireless_->setVisible(wireless);

    auto setStatus = [this](bool barVisible, const char* image) {
        progress_->setVisible(barVisible);
        statusImage_ = QString::fromLatin1(image);
        status_->setProperty("bkimage", statusImage_);
    };
    // For charging values 0 and 2 the bar is shown; value 1 hides it when the link is wireless.
    // Any other value leaves both the bar and the image as they were.
    switch (charging) {
        case 0: setStatus(true, "file='power/powered.png'"); break;
        case 1: setStatus(!wireless, "file='power/powering.png'"); break;
        case 2: setStatus(true, "file='power/power.png'"); break;
        default: break;
    }

    // Only kind 3 shows the phone label. Byte 5 picks the text id, and any value other than 1 to 3
    // gives "Phone_type_no_device"; the image file is named after that text id.
    if (kind_ == 3) {
        const char* id = "Phone_type_no_device";
        switch (record_[5]) {
            case 1: id = "Phone_type_iphone"; break;
            case 2: id = "Phone_type_samsung"; break;
            case 3: id = "Phone_type_other"; break;
            default: break;
        }
        phoneTextId_ = QString::fromLatin1(id);
        phoneImage_ = QStringLiteral("file='power/%1.png'").arg(phoneTextId_);
        CWindowBase::SetTextId(phone_, phoneTextId_);
        phone_->setProperty("bkimage", phoneImage_);
        phone_->show();
    } else {
        phoneTextId_.clear();
        phoneImage_.clear();
        phone_->hide();
    }
}

QString CMpDevicePowerUI::ValueText() const { return value_->text(); }
// Reads the stored property rather than the bar's value, so the unclamped figure is returned.
int CMpDevicePowerUI::ProgressValue() const { return progress_->property("power_value").toInt(); }
bool CMpDevicePowerUI::ProgressVisible() const { return !progress_->isHidden(); }
bool CMpDevicePowerUI::WirelessMarkVisible() const { return !wireless_->isHidden(); }

}  // namespace pinecrest::ui
