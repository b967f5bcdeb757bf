/*
 * Builds one row of the firmware-update list: a check box with the device name, old and new
 * revisions, a status text, a progress bar with its percentage, and a done mark. kStates maps each
 * row state to a text id, to whether the progress and done parts show, and to what happens to the
 * check box. SetState applies that mapping.
 */
#include "ui/windows/update_info_list_item.h"

#include <array>

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>

#include "ui/kit/window_base.h"

namespace pinecrest::ui {
namespace {

using Check = UpdateStateView::Check;
// Columns: state, status text id, progress shown, done mark shown, check box action. States 1 and
// 2 look the same.
constexpr std::array<UpdateStateView, 9> kStates = {{
    {0, "LessUpdateText", false, false, Check::Clear},
    {1, "NeedUpdateText", false, false, Check::Enable},
    {2, "NeedUpdateText", false, false, Check::Enable},
    {3, "DownloadWaitText", false, false, Check::Disable},
    {4, "DownloadIngText", true, false, Check::Disable},
    {5, "DownloadOkText", false, true, Check::Keep},
    {6, "UpdateIngText", true, false, Check::Clear},
    {7, "UpdateOkText", false, false, Check::Keep},
    {8, "UpdateFailText", false, false, Check::Enable},
}};

QLabel* NamedLabel(const char* name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

}  // namespace

// Linear search; an unknown state gives null.
const UpdateStateView* UpdateStateViewOf(int state) {
    for (const auto& view : kStates) {
        if (view.state == state) return &view;
    }
    return nullptr;
}

CUpdateInfoListItemUI::CUpdateInfoListItemUI(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("UpdateInfoListItemUI"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 8, 4);
    check_ = new QCheckBox(this);
    // This is the name the settings window listens for to refresh its update button.
    check_->setObjectName(QStringLiteral("check_name_select"));
    oldRev_ = NamedLabel("OldRev", this);
    newRev_ = NamedLabel("updateRev", this);
    statusText_ = NamedLabel("update_status_text", this);
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("update_status_ing"));
    progress_->setTextVisible(false);
    progress_->setRange(0, 100);
    progressValue_ = NamedLabel("update_progress_value", this);
    doneMark_ = NamedLabel("update_status_ok", this);
    doneMark_->setText(QStringLiteral("✓"));
    // Stretch factors 3:1:1:2:1 share the width between name, revisions, status and bar; the
    // percentage and the mark take their natural size.
    row->addWidget(check_, 3);
    row->addWidget(oldRev_, 1);
    row->addWidget(newRev_, 1);
    row->addWidget(statusText_, 2);
    row->addWidget(progress_, 1);
    row->addWidget(progressValue_);
    row->addWidget(doneMark_);
    // State 0 starts the row unchecked and disabled.
    SetState(0);
}

void CUpdateInfoListItemUI::SetRecord(const UpdateRecord& record) {
    check_->setText(record.name);
    oldRev_->setText(record.oldRev);
    newRev_->setText(record.newRev);
    SetState(record.state);
}

void CUpdateInfoListItemUI::SetState(int state) {
    const UpdateStateView* view = UpdateStateViewOf(state);
    // Unknown states are ignored, so the row keeps its previous state and look.
    if (!view) return;
    state_ = state;
    CWindowBase::SetTextId(statusText_, QString::fromLatin1(view->statusTextId));
    progress_->setVisible(view->progressShown);
    progressValue_->setVisible(view->progressShown);
    doneMark_->setVisible(view->doneMarkShown);
    switch (view->check) {
        case Check::Clear:
            check_->setChecked(false);
            // Clear always unchecks. Only state 0 also disables the check; state 6 keeps whatever
            // enabled state it had.
            check_->setEnabled(state != 0 ? check_->isEnabled() : false);
            break;
        case Check::Enable: check_->setEnabled(true); break;
        case Check::Disable: check_->setEnabled(false); break;
        case Check::Keep: break;
    }
}

void CUpdateInfoListItemUI::SetProgress(int percent) {
    // Clamped to 0-100, so 150 shows a full bar and "100%".
    percent = std::clamp(percent, 0, 100);
    progress_->setValue(percent);
    progressValue_->setText(QStringLiteral("%1%").arg(percent));
}

bool CUpdateInfoListItemUI::Checked() const { return check_->isChecked(); }
void CUpdateInfoListItemUI::SetChecked(bool on) { check_->setChecked(on); }

}  // namespace pinecrest::ui
