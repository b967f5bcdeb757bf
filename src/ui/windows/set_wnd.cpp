/*
 * Drives the settings window: a language list, a start-at-login switch, a sound-capture switch and
 * a firmware-update page with one row per UpdateRecord. The overall update status lives in status_
 * and changes only through SetUpdateStatus. Each row keeps its own state, and the update button
 * follows the rows' check boxes. Progress for the row at currentRow_ arrives as a custom message
 * that moves that row's state and, once no row still waits, the overall status. Language choices
 * and a finished update are reported to main_ as messages.
 */
#include "ui/windows/set_wnd.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QSignalBlocker>
#include <QLabel>
#include <QLayout>
#include <QStackedWidget>

#include "ui/shell/app_paths.h"
#include "ui/shell/audio_capture_shell.h"
#include "ui/shell/autostart.h"
#include "ui/windows/msg_wnd.h"
#include "ui/windows/update_time.h"
#include "ui/shell/window_messages.h"
#include "ui/kit/notify_bridge.h"
#include "ui/kit/skin.h"

namespace pinecrest::ui {
namespace {
// Status text ids indexed by status 0 to kNoUpdateSource. Status 4 uses its id only as the start
// of a literal text with the remembered date appended.
constexpr const char* kStatusTextIds[] = {"GetUpdateInfoText", "HaveUpdateInfoText", "NoUpdateInfoText",
                                          "ISUpdateINGText", "UpdateIsLastText", "NoUpdateSourceText"};
}

// No update source is configured in this build: nothing would ever answer a
// check, so the list says so instead of spinning for ever.
void CSetWnd::InitWindow() { SetUpdateStatus(kNoUpdateSource); }

std::vector<CUpdateInfoListItemUI*> CSetWnd::Rows() const {
    std::vector<CUpdateInfoListItemUI*> rows;
    if (QWidget* list = FindControl(QStringLiteral("device_update_list_info"))) {
        // findChildren searches recursively, so any such widget below the list counts as a row;
        // currentRow_ indexes this vector.
        for (auto* row : list->findChildren<CUpdateInfoListItemUI*>()) rows.push_back(row);
    }
    return rows;
}

void CSetWnd::SetUpdateRecords(const std::vector<UpdateRecord>& records) {
    QWidget* list = FindControl(QStringLiteral("device_update_list_info"));
    if (!list || !list->layout()) return;
    // Old rows are deleted before the new ones are added. Without a list or a layout nothing
    // changes.
    for (auto* row : Rows()) delete row;
    for (const UpdateRecord& record : records) {
        auto* row = new CUpdateInfoListItemUI(list);
        row->SetRecord(record);
        list->layout()->addWidget(row);
        // Binding routes each row's check box, named check_name_select, to Notify, which then
        // refreshes the update button.
        BindNotifications(row);
    }
    RefreshUpdateButton();
}

void CSetWnd::SetUpdateStatus(int status) {
    // Values outside 0 to kNoUpdateSource are ignored, and status_ keeps its previous value.
    if (status < 0 || status > kNoUpdateSource) return;
    status_ = status;
    // The ring shows only while checking (0); the image shows only for statuses 1 to 4.
    if (QWidget* ring = FindControl(QStringLiteral("update_status_ring"))) ring->setVisible(status == 0);
    if (QWidget* image = FindControl(QStringLiteral("update_status_image")))
        image->setVisible(status != 0 && status != kNoUpdateSource);
    auto* text = FindControl<QLabel>(QStringLiteral("Update_Status_text"));
    // Up to date: the text is a literal built from the UpdateIsLastText string and date_, not a
    // text id, so a language change must rebuild it. The main window is also told to clear its
    // settings badge.
    if (status == 4) {
        if (text) {
            text->setProperty("textId", QVariant());
            text->setText(Skin::Instance().Text(QStringLiteral("UpdateIsLastText")) + QLatin1Char(' ') + date_);
        }
        if (main_) main_->SendMessage(wm::kSettingsBadgeClear);
    } else {
        SetTextId(text, QString::fromLatin1(kStatusTextIds[status]));
    }
}

void CSetWnd::OnWindowInit() {
    languages_ = ReadInstalledLanguageList();
    if (auto* combo = FindControl<QComboBox>(QStringLiteral("Language_combox_info"))) {
        combo->clear();
        for (const LanguageEntry& language : languages_) combo->addItem(language.text);
        // languageIndex_ comes from SetLanguageIndex, so that call must come before window init
        // for the combo to start on the right entry.
        combo->setCurrentIndex(languageIndex_);
    }
    if (auto* login = FindControl<QCheckBox>(QStringLiteral("start_at_login_check"))) {
        login->setVisible(AutostartSupported());
        // Blocked so that showing the current setting is not taken as the user switching it.
        const QSignalBlocker quiet(login);
        login->setChecked(StartsAtLogin());
    }
    ShowAudioCapture();
    date_ = EnsureUpdateDate(Paths().UserDataFile(QStringLiteral("updatetime.config")), QDate::currentDate());
    RefreshUpdateButton();
}

void CSetWnd::OnStartAtLoginChanged(bool on) {
    QString error;
    // On failure the check is put back to the actual state. A confirm-only box then shows the
    // localised failure text followed by the error.
    if (SetStartAtLogin(on, QCoreApplication::applicationFilePath(), error)) return;
    // The check shows what is on disk, never a wish that could not be kept.
    if (auto* login = FindControl<QCheckBox>(QStringLiteral("start_at_login_check"))) {
        const QSignalBlocker quiet(login);
        login->setChecked(StartsAtLogin());
    }
    ShowMessageBox(this, {}, Skin::Instance().Text(QStringLiteral("start_at_login_failed_text")) + QLatin1Char('\n') + error,
                   Scale(), false, 0);
}

void CSetWnd::ShowAudioCapture() {
    auto* check = FindControl<QCheckBox>(QStringLiteral("audio_capture_check"));
    if (!check) return;
    QString reason;
    // Without a capture object the switch is shown unchecked and disabled. When capture is
    // unavailable, the check still shows whether it is enabled but cannot be changed.
    const bool available = capture_ && capture_->Available(&reason);
    {
        const QSignalBlocker quiet(check);
        check->setChecked(capture_ && capture_->Enabled());
    }
    check->setEnabled(available);
    // The detail (where the server was looked for) is for the tooltip.
    check->setToolTip(available ? QString() : reason);
    if (auto* label = FindControl<QLabel>(QStringLiteral("audio_capture_reason"))) {
        label->setText(available ? QString() : Skin::Instance().Text(QStringLiteral("audio_capture_no_server_text")));
        label->setVisible(!available);
    }
}

void CSetWnd::RefreshUpdateButton() {
    bool any = false;
    // The update button is enabled and visible only while at least one row is checked.
    for (auto* row : Rows()) any = any || row->Checked();
    if (QWidget* button = FindControl(QStringLiteral("update_fw_and_ap"))) {
        button->setEnabled(any);
        button->setVisible(any);
    }
}

void CSetWnd::Notify(TNotifyUI& msg) {
    if (msg.Is(notify::kWindowInit)) {
        OnWindowInit();
    } else if (msg.Is(notify::kItemSelect) && msg.From("Language_combox_info")) {
        languageIndex_ = static_cast<int>(msg.wParam);
        // The chosen index goes to the main window as wParam.
        if (main_) main_->SendMessage(wm::kLanguageChanged, languageIndex_, 0);
    } else if (msg.Is(notify::kSelectChanged) && msg.From("check_name_select")) {
        RefreshUpdateButton();
    } else if (msg.Is(notify::kSelectChanged) && msg.From("start_at_login_check")) {
        OnStartAtLoginChanged(msg.wParam != 0);
    } else if (msg.Is(notify::kSelectChanged) && msg.From("audio_capture_check")) {
        if (capture_) capture_->SetEnabled(msg.wParam != 0);
    } else if (msg.Is(notify::kClick)) {
        if (msg.From("closebtn") || msg.From("laterbtn")) {
            Close(0);
        } else if (msg.From("minbtn")) {
            showMinimized();
        } else if (msg.From("set_in_update_wnd_btn")) {
            if (QWidget* notice = FindControl(QStringLiteral("update_tishi_layout"))) notice->hide();
            ApplyScaledSize();
        } else if (msg.From("update_fw_and_ap")) {
            if (auto* tab = FindControl<QStackedWidget>(QStringLiteral("get_update_tab_layout"))) tab->setCurrentIndex(1);
        } else if (msg.From("update_OK_btn")) {
            // Checked rows in state 1 or 2 move to state 3, which disables their check; every
            // other row is unchecked. The button is then disabled and the tab returns to page 0.
            for (auto* row : Rows()) {
                if ((row->State() == 1 || row->State() == 2) && row->Checked()) row->SetState(3);
                else row->SetChecked(false);
            }
            if (QWidget* button = FindControl(QStringLiteral("update_fw_and_ap"))) button->setEnabled(false);
            if (auto* tab = FindControl<QStackedWidget>(QStringLiteral("get_update_tab_layout"))) tab->setCurrentIndex(0);
        }
    }
}

void CSetWnd::OnUpdateStatusMessage(qintptr wParam, qintptr lParam) {
    const auto rows = Rows();
    if (currentRow_ < 0 || currentRow_ >= static_cast<int>(rows.size())) return;
    CUpdateInfoListItemUI* row = rows[static_cast<size_t>(currentRow_)];
    // Code 1 finishes the current row (state 7); the overall status then becomes 1 if any row
    // still waits in state 1 or 2, else 4. Codes 2 and 3 mark the row failed (state 8), and 4 sets
    // its progress from lParam. Any other code returns without closing.
    switch (wParam) {
        case 1: {
            row->SetState(7);
            bool more = false;
            for (auto* other : rows) more = more || other->State() == 1 || other->State() == 2;
            SetUpdateStatus(more ? 1 : 4);
            break;
        }
        case 2:
        case 3: row->SetState(8); break;
        case 4: row->SetProgress(static_cast<int>(lParam)); break;
        default: return;
    }
    Close(0);  // refused while another update still runs
}

qintptr CSetWnd::HandleCustomMessage(unsigned msg, qintptr wParam, qintptr lParam, bool& handled) {
    handled = true;
    if (msg == UwmUpdateStatusMsg()) {
        OnUpdateStatusMessage(wParam, lParam);
    } else if (msg == wm::kLanguageChanged) {
        // Status 4's text is not a text id, so it is rebuilt in the new language; update() then
        // repaints.
        if (status_ == 4) SetUpdateStatus(4);
        update();
    } else {
        // Unknown messages are reported as unhandled; the return value is 0 in every case.
        handled = false;
    }
    return 0;
}

bool CSetWnd::CanClose() {
    // Closing is refused while UpdateRunning reports any row's state as running.
    for (auto* row : Rows()) {
        if (UpdateRunning(row->State())) return false;
    }
    return true;
}

}  // namespace pinecrest::ui
